// Writes a small data folder of the older text-mode version: its tables as
// older-format files (FoxPro 2 for the main tables, dBase III for the
// warehouse tables), without a code-page mark, their Polish letters stored
// in one code page (852, Mazovia, or reduced to plain letters). Structures
// are the current ones without the date-time fields the older version
// lacked. Two warehouses, 2 and 3, and a list without warehouse 1; every
// imported table is there but DEPOZYTY, and MAG_03 lacks SERIES.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue/catalogue.h"
#include "data/legacy_import/old_version_import.h"
#include "platform/core/context.h"
#include "platform/store/table.h"

namespace qel::data::testing {

using OldRow = std::vector<std::pair<std::string, Value>>;
using OldRows = std::map<std::string, std::vector<OldRow>>;

inline Date day(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

// Every Polish letter, small and capital.
inline const std::string kAllLetters = "ĄĘÓŚŁŻŹĆŃ ąęóśłżźćń";

inline OldRows old_main_rows() {
  return {
      {"CENNIK",
       {{{"indeks", Value(1)}, {"nazwa", Value("Łożysko źródłowe")}, {"kod_prod", Value("ŻÓŁW-1")}},
        {{"indeks", Value(2)}, {"nazwa", Value("Ćwiek")}, {"kod_prod", Value("AB")}}}},
      {"KODY",
       {{{"kod", Value("ADM")},
         {"imie", Value("Józef")},
         {"nazwisko", Value("Żółkiewski")},
         {"pasword", Value("TAJNE")}},
        {{"kod", Value("EWA")}, {"imie", Value("Ewa")}, {"pasword", Value("X")}}}},
      {"ADRESY", {{{"nazwa_1", Value("Gdańsk")}, {"nazwa_4", Value("ul. Długa")}}}},
      {"ODBIORCY",
       {{{"kod", Value(1)},
         {"nazwa", Value("Świętość")},
         {"nazwa_1", Value("Łódź Sp.")},
         {"kontakt", Value("Pan Żak")},
         {"info", Value(kAllLetters)},
         {"nip", Value("PL 111-222-33")}}}},
      {"DOSTAWCY", {{{"kod", Value(5)}, {"nazwa", Value("Dąb")}, {"nip", Value("555-66")}}}},
      {"OPER_KAS", {{{"nazwa_ktr", Value("Pączek")}}}},
      {"CLA", {{{"taryfa", Value("1")}, {"opis", Value("Cło źle")}}}},
      {"MAGAZYNY",
       {{{"magazyn", Value(0)}, {"nazwa", Value("zero")}},
        {{"magazyn", Value(3)}, {"nazwa", Value("Trzeci")}},
        {{"magazyn", Value(2)}, {"nazwa", Value("Drugi")}}}},
      {"ZAM_ARCH",
       {{{"rodzaj", Value("O")}, {"zamowienie", Value(1)}},
        {{"rodzaj", Value("D")}, {"zamowienie", Value(2)}},
        {{"rodzaj", Value("X")}, {"zamowienie", Value(3)}}}},
      {"FAKTURY",
       {{{"magazyn", Value(2)},
         {"num_ewid", Value(10)},
         {"data_rej", Value(day(2023, 5, 6))},
         {"godzina", Value("12:34:56")}},
        {{"magazyn", Value(2)},
         {"num_ewid", Value(11)},
         {"data_rej", Value(day(2023, 5, 7))},
         {"godzina", Value("08:00")}}}},
      {"DOSTAWY", {{{"data_rej", Value(day(2023, 6, 1))}, {"godzina", Value("07:15:00")}}}},
      {"WPLATY",
       {{{"magazyn", Value(2)},
         {"num_ewid", Value(77)},
         {"data_dok", Value(day(2023, 1, 2))},
         {"godz_dok", Value("10:00:00")}},
        {{"magazyn", Value(2)}, {"num_ewid", Value(11)}}}},
  };
}

inline OldRows old_warehouse_rows(int n) {
  double indeks = n;
  return {
      {"MAGAZYN", {{{"indeks", Value(indeks)}, {"last_fakt", Value("F/" + std::to_string(n))}}}},
      {"REJESTR",
       {{{"num_ewid", Value(10)},
         {"data", Value(day(2023, 5, 6))},
         {"data_rej", Value(day(2023, 5, 6))},
         {"godzina", Value("12:34:56")}}}},
      {"OBROTY",
       {{{"num_ewid", Value(10)}, {"data", Value(day(2023, 5, 6))}, {"indeks", Value(indeks)}},
        {{"num_ewid", Value(99)}, {"data", Value(day(2023, 5, 6))}}}},
      {"ZAM_PART",
       {{{"rodzaj", Value("ZO")}, {"indeks", Value(1)}},
        {{"rodzaj", Value("ZD")}, {"indeks", Value(2)}},
        {{"rodzaj", Value("ZX")}, {"indeks", Value(3)}}}},
  };
}

// The current structure without the fields the older version lacked.
inline store::Structure old_structure(std::string_view table) {
  store::Structure out;
  for (const store::FieldDef& f : structure_of(table))
    if (f.type != 'T') out.push_back(f);
  return out;
}

inline void write_old_table(const std::filesystem::path& file, std::string_view table,
                            const std::vector<OldRow>& rows, store::TableFormat format,
                            text::CodePage page) {
  ErrorSink errors;
  store::CreateOptions co;
  co.format = format;
  co.code_page = page;
  co.mark_code_page = false;
  store::Structure fields = old_structure(table);
  ASSERT_FALSE(fields.empty()) << table;
  auto t = store::Table::create(file, fields, errors, co);
  ASSERT_TRUE(t) << file << " " << errors.last().message;
  // A table the fixture says nothing of carries one blank record.
  std::vector<OldRow> all = rows.empty() ? std::vector<OldRow>{OldRow{}} : rows;
  for (const OldRow& row : all) {
    ASSERT_TRUE(t->append_blank());
    for (const auto& [name, v] : row) {
      int i = t->field_index(name);
      ASSERT_GE(i, 0) << table << " " << name;
      ASSERT_TRUE(t->replace(i, v)) << table << " " << name;
    }
  }
}

// How many records each old table got (the missing ones are absent).
using OldCounts = std::map<std::string, size_t>;

inline OldCounts write_old_version(const std::filesystem::path& folder, text::CodePage page) {
  OldCounts counts;
  std::filesystem::create_directories(folder);
  OldRows main = old_main_rows();
  for (std::string_view t : old_main_tables()) {
    std::string name(t);
    if (name == "DEPOZYTY") continue;
    write_old_table(folder / (name + ".DBF"), name, main[name], store::TableFormat::FoxPro2, page);
    counts[name] = std::max<size_t>(main[name].size(), 1);
  }
  for (int n : {2, 3}) {
    std::string sub = "MAG_0" + std::to_string(n);
    std::filesystem::create_directories(folder / sub);
    OldRows rows = old_warehouse_rows(n);
    for (std::string_view t : old_warehouse_tables()) {
      std::string name(t);
      if (n == 3 && name == "SERIES") continue;
      write_old_table(folder / sub / (name + ".DBF"), name, rows[name], store::TableFormat::DBase3,
                      page);
      counts[sub + "\\" + name] = std::max<size_t>(rows[name].size(), 1);
    }
  }
  return counts;
}

}  // namespace qel::data::testing
