// Data folders of the sibling systems as real database containers with the
// tables the opening procedures name and the fields the system reads there:
// the car-service system (VUD), the production system (JUX), and central
// contractor (XOT) and staff (YOP) databases. Each REZERW holds one
// reservation whose quantity tells the siblings apart, with a tag on the
// goods index so that a test can seek it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue/catalogue.h"
#include "platform/core/context.h"
#include "platform/store/dbc.h"
#include "platform/store/session.h"
#include "platform/store/table.h"

namespace qel::data::testing {

using Row = std::vector<std::pair<std::string, Value>>;

struct SiblingTable {
  std::string file;  // upper case, without extension
  store::Structure fields;
  std::vector<Row> rows;
};

inline const store::Structure kReservation{
    {"INDEKS", 'N', 8}, {"MAGAZYN", 'N', 2}, {"REZERWACJA", 'N', 12, 3}, {"ZLECENIE", 'N', 6}};
inline const store::Structure kStaff{{"KOD", 'N', 6},     {"NAZWA", 'C', 25}, {"NAZWISKO", 'C', 30},
                                     {"IMIE", 'C', 20},   {"NIP", 'C', 14},   {"NIP_0", 'C', 14},
                                     {"TYP_PRAC", 'C', 3}};
inline const store::Structure kOrders{{"ZLECENIE", 'N', 6}, {"OPIS", 'C', 30}, {"INDEKS", 'N', 8}};

// Writes a container `base`.DBC in `folder` with the tables and their rows.
inline void make_database(const std::filesystem::path& folder, const std::string& base,
                          const std::vector<SiblingTable>& tables) {
  std::filesystem::create_directories(folder);
  Context cx;
  cx.set_data_dir(folder);
  auto db = store::Database::create(folder / (base + ".DBC"), cx.errors());
  ASSERT_TRUE(db) << base;
  for (const SiblingTable& t : tables) {
    ASSERT_TRUE(db->create_table(folder / (t.file + ".DBF"), t.fields)) << t.file;
    auto table =
        store::Table::open(folder / (t.file + ".DBF"), store::OpenMode::Exclusive, cx.errors());
    ASSERT_TRUE(table) << t.file;
    for (const Row& row : t.rows) {
      ASSERT_TRUE(table->append_blank());
      for (const auto& [name, v] : row) ASSERT_TRUE(table->replace(table->field_index(name), v));
    }
  }
  db.reset();
  if (!std::filesystem::exists(folder / "REZERW.DBF")) return;
  store::Session s(cx);
  store::UseOptions uo;
  uo.mode = store::OpenMode::Exclusive;
  ASSERT_TRUE(s.use("REZERW", uo));
  ASSERT_TRUE(s.index_on(*s.cur(), "INDEKS", "STR(indeks,8)"));
}

// The car-service system: `quantity` is the reservation of goods 100.
inline void make_vud(const std::filesystem::path& folder, double quantity) {
  const store::Structure code{{"KOD", 'C', 4}, {"OPIS", 'C', 30}};
  const store::Structure goods{{"INDEKS", 'N', 8}, {"ILOSC", 'N', 12, 3}};
  make_database(
      folder, "VUD",
      {{"MAIN", {{"KOD", 'N', 6}, {"KONTRAHENT", 'N', 6}, {"NR_REJ", 'C', 10}}, {}},
       {"TYPY_MDL", code, {}},
       {"ZLECENIA", kOrders, {{{"zlecenie", Value(7)}, {"opis", Value("serwis")}}}},
       {"REZERW",
        kReservation,
        {{{"indeks", Value(100)}, {"magazyn", Value(1)}, {"rezerwacja", Value(quantity)}}}},
       {"DEKS", code, {}},
       {"LISTA_RW", {{"ZLECENIE", 'N', 6}, {"NUM_EWID", 'N', 6}}, {}},
       {"NIS_PAR", goods, {}},
       {"FAKTURY", {{"FAKTURA", 'N', 6}, {"DATA", 'D', 8}}, {}},
       {"ZWR_QEL", goods, {}},
       {"REZ_HIST", goods, {}},
       {"SPADY", kReservation, {}},
       {"PRAC", kStaff, {{{"kod", Value(1)}, {"nazwa", Value("mechanik")}}}},
       {"OBROTY", {{"ZLECENIE", 'N', 6}, {"INDEKS", 'N', 8}, {"ILOSC", 'N', 12, 3}}, {}},
       {"CRM", structure_of("CRM"), {{{"status", Value("VUD")}}}}});
}

// The production system: `quantity` is the reservation of goods 100.
inline void make_jux(const std::filesystem::path& folder, double quantity) {
  make_database(
      folder, "JUX",
      {{"ZLECENIA", kOrders, {{{"zlecenie", Value(9)}, {"opis", Value("produkcja")}}}},
       {"ZLEC_OP", {{"ZLECENIE", 'N', 6}, {"OPERACJA", 'N', 4}, {"MASZYNA", 'N', 4}}, {}},
       {"MASZYNY", {{"KOD", 'N', 4}, {"NAZWA", 'C', 30}}, {}},
       {"REZERW",
        kReservation,
        {{{"indeks", Value(100)}, {"magazyn", Value(1)}, {"rezerwacja", Value(quantity)}}}},
       {"LISTA_RW", {{"ZLECENIE", 'N', 6}, {"OPERACJA", 'N', 4}, {"NUM_EWID", 'N', 6}}, {}},
       {"PRAC", kStaff, {{{"kod", Value(2)}, {"nazwa", Value("operator")}}}}});
}

// A central database (XOT) with the customer and supplier files, each with
// one card named `name`.
inline void make_xot(const std::filesystem::path& folder, const std::string& name) {
  std::vector<SiblingTable> tables;
  for (const char* t : {"ODBIORCY", "DOSTAWCY", "KATEGOR", "KONTAKTY", "KLUCZE"})
    tables.push_back({t, structure_of(t), {}});
  tables[0].rows = {{{"kod", Value(1)}, {"nazwa", Value(name)}}};
  tables[1].rows = {{{"kod", Value(2)}, {"nazwa", Value(name)}}};
  tables.push_back({"PRAC", kStaff, {{{"kod", Value(3)}, {"nazwa", Value(name)}}}});
  make_database(folder, "XOT", tables);
}

}  // namespace qel::data::testing
