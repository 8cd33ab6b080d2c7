// The import of the older version over a verified data folder, from an old
// folder written in the older formats.
#include <gtest/gtest.h>

#include <fstream>

#include "data/legacy_import/cnv_bazy_pl.h"
#include "data/legacy_import/old_version_import.h"
#include "data/legacy_import/polish_letters.h"
#include "data/library/cnv_nip.h"
#include "data/open/cached_folder.h"
#include "data/open/open_test_kit.h"
#include "data/register_data.h"
#include "old_version_folder.h"
#include "platform/text/codepage.h"

namespace qel::data {
namespace {

class Progress : public ImportView {
 public:
  void status(const std::string& t) override { statuses.push_back(t); }
  void folder_box(const std::string& t) override { boxes.push_back(t); }
  std::vector<std::string> statuses, boxes;
};

TEST(PolishLetters, ConvertTheEighteenLettersOneForOne) {
  const std::string all = "ęĘóÓąĄśŚłŁżŻźŹćĆńŃ";
  for (auto [page, letter] :
       {std::pair{text::CodePage::Cp852, "L"}, std::pair{text::CodePage::Mazovia, "M"}}) {
    // The letters as an unmarked old table gives them to the program.
    std::string stored =
        text::to_utf8(text::from_utf8(all + " ü ß x", page), text::CodePage::Win1250);
    EXPECT_EQ(
        convert_polish_letters(stored, letter, "W"),
        all + " " + text::to_utf8(text::from_utf8("ü ß", page), text::CodePage::Win1250) + " x")
        << letter;
    EXPECT_EQ(convert_polish_letters(all, "W", letter), text::substr(stored, 0, 18)) << letter;
  }
  EXPECT_EQ(convert_polish_letters("Łódź żźŻŹ", "W", "N"), "Lodz zzZZ");
  EXPECT_EQ(convert_polish_letters("Łódź", "W", "A"), "Lodz") << "any other target: plain";
  EXPECT_EQ(convert_polish_letters("Ą", "N", "W"), "ą") << "any other source: 852";
  EXPECT_EQ(convert_polish_letters("Zażółć", "W", "W"), "Zażółć");
}

// One import per kind of old folder, kept for the tests that look at its
// outcome (an import verifies three warehouse databases, which takes a few
// seconds). The progress lines it showed are kept beside it.
void add_record(store::Session& s, const std::string& table,
                const std::vector<std::pair<std::string, Value>>& values) {
  store::UseOptions uo;
  uo.area = 1;
  ASSERT_TRUE(s.use(table, uo)) << table;
  ASSERT_TRUE(s.append_blank() && s.replace("", values)) << table;
  s.close(1);
}

void save_lines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (const std::string& l : lines) out << l << "\n";
}

std::vector<std::string> read_lines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

void run_import(const std::filesystem::path& dir, text::CodePage page, OldLetters option) {
  testing::copy_built_folder(dir);
  Context cx(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 10, 20, 30)));
  cx.set_data_dir(dir);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  install_error_handler(cx);
  register_data(cx.registry());
  // Rows the import must empty: a table missing in the old folder, a
  // warehouse table missing there, the customer orders split anew.
  add_record(*cx.session, "DEPOZYTY", {{"kontrah", Value(4)}});
  add_record(*cx.session, "ZAM_ARCO", {{"rodzaj", Value("Q")}});
  add_record(*cx.session, "MAG_02\\SERIES", {{"indeks", Value(4)}});
  std::filesystem::path old = dir / "stary";
  testing::write_old_version(old, page);
  Progress progress;
  ASSERT_EQ(check_before_import(cx, old.string(), progress), ImportStart::Go);
  import_old_version(cx, old.string(), option, progress);
  save_lines(dir / "boxes.txt", progress.boxes);
  save_lines(dir / "statuses.txt", progress.statuses);
}

// Reads the outcome of an import, never changing it.
class OldImport : public testing::DataTest {
 protected:
  void after_import(text::CodePage page, OldLetters option) {
    std::string name = "import-" + std::to_string(static_cast<int>(page)) + "-" +
                       std::to_string(static_cast<int>(option));
    std::filesystem::path result = testing::cached_folder(
        name, [&](const std::filesystem::path& dir) { run_import(dir, page, option); });
    cx_.set_data_dir(result);
    progress.boxes = read_lines(result / "boxes.txt");
    progress.statuses = read_lines(result / "statuses.txt");
  }

  // The visible records of a table of the data folder, one field's values.
  std::vector<Value> values(const std::string& table, const char* field) {
    std::vector<Value> out;
    auto t =
        store::Table::open(data_file(cx_, table + ".DBF"), store::OpenMode::Shared, cx_.errors());
    EXPECT_TRUE(t) << table;
    if (!t) return {};
    int i = t->field_index(field);
    for (uint32_t r = 1; r <= t->record_count(); ++r) {
      t->read(r);
      if (!t->deleted()) out.push_back(i >= 0 ? t->get(i) : Value());
    }
    return out;
  }
  std::vector<std::string> texts(const std::string& table, const char* field) {
    std::vector<std::string> out;
    for (const Value& v : values(table, field)) out.push_back(text::rtrim(v.text()));
    return out;
  }
  size_t records(const std::string& table) { return values(table, "").size(); }
  DateTime at(int y, int mo, int d, int h, int mi, int s) {
    return *DateTime::from_parts(y, mo, d, h, mi, s);
  }

  Progress progress;
};

// Before the import, on a copy of a verified folder.
class ImportChecks : public testing::OpenTest {
 protected:
  std::filesystem::path old() { return dir_ / "stary"; }
  std::vector<std::string> texts(const std::string& table, const char* field) {
    std::vector<std::string> out;
    auto t =
        store::Table::open(data_file(cx_, table + ".DBF"), store::OpenMode::Shared, cx_.errors());
    for (uint32_t r = 1; t && r <= t->record_count(); ++r) {
      t->read(r);
      out.push_back(text::rtrim(t->get(t->field_index(field)).text()));
    }
    return out;
  }
};

TEST_F(OldImport, FillsTheCurrentTablesFromTheOldOnes) {
  after_import(text::CodePage::Cp852, OldLetters::Latin2);
  testing::OldCounts counts = testing::write_old_version(dir_ / "counted", text::CodePage::Cp852);

  for (std::string_view t : old_main_tables()) {
    std::string name(t);
    if (name == "MAGAZYNY") continue;
    EXPECT_EQ(records(name), counts[name]) << name;
  }
  EXPECT_EQ(records("DEPOZYTY"), 0u) << "missing in the old folder: emptied, stays empty";
  for (int n : {2, 3})
    for (std::string_view t : old_warehouse_tables()) {
      std::string name = "MAG_0" + std::to_string(n) + "\\" + std::string(t);
      EXPECT_EQ(records(name), counts[name]) << name;
    }
  EXPECT_EQ(records("MAG_02\\SERIES"), 1u);
  EXPECT_EQ(records("MAG_03\\SERIES"), 0u);
  EXPECT_TRUE(progress.boxes.size() > 30) << "the folder box named the tables";
  EXPECT_EQ(progress.boxes.front(), "TAB_KUR");
  EXPECT_NE(std::find(progress.boxes.begin(), progress.boxes.end(), "mag_03\\WYP_ZWRT"),
            progress.boxes.end());
  EXPECT_EQ(cx_.session->used_areas().size(), 0u) << "all databases closed";
}

TEST_F(OldImport, ClearsThePasswordsAndListsTheWarehouses) {
  after_import(text::CodePage::Cp852, OldLetters::Latin2);
  EXPECT_EQ(texts("KODY", "pasword"), (std::vector<std::string>{"", ""}));
  std::vector<double> numbers;
  for (const Value& v : values("MAGAZYNY", "magazyn")) numbers.push_back(v.number());
  EXPECT_EQ(numbers, (std::vector<double>{3, 2, 1})) << "number 0 gone, 1 added";
  EXPECT_EQ(texts("MAGAZYNY", "nazwa").back(), "Magazyn podstaw") << "\"… - nr 1\" in 15";
  for (const char* dbc : {"MAG_01\\QEL_01.DBC", "MAG_03\\QEL_03.DBC", "MAG_03\\MAGAZYN.DBF"})
    EXPECT_TRUE(data_file_exists(cx_, dbc)) << dbc << ": verified by gen_mag";
  EXPECT_TRUE(std::filesystem::is_directory(cx_.data_dir() / "MAG_03" / "DOKS"));
}

TEST_F(OldImport, SplitsTheOrdersByKind) {
  after_import(text::CodePage::Cp852, OldLetters::Latin2);
  EXPECT_EQ(texts("ZAM_ARCH", "rodzaj"), (std::vector<std::string>{"O", "D", "X"}));
  EXPECT_EQ(texts("ZAM_ARCO", "rodzaj"), (std::vector<std::string>{"O"}));
  EXPECT_EQ(texts("ZAM_ARCD", "rodzaj"), (std::vector<std::string>{"D"}));
  for (const char* mag : {"MAG_02\\", "MAG_03\\"}) {
    std::string m = mag;
    EXPECT_EQ(texts(m + "ZAM_PART", "rodzaj"), (std::vector<std::string>{"ZO", "ZD", "ZX"}));
    EXPECT_EQ(texts(m + "ZAM_PARO", "rodzaj"), (std::vector<std::string>{"ZO"})) << mag;
    EXPECT_EQ(texts(m + "ZAM_PARD", "rodzaj"), (std::vector<std::string>{"ZD"})) << mag;
  }
}

TEST_F(OldImport, FillsTheTimeStampsTheOlderVersionLacked) {
  after_import(text::CodePage::Cp852, OldLetters::Latin2);
  auto stamps = [&](const std::string& table, const char* field) {
    std::vector<DateTime> out;
    for (const Value& v : values(table, field)) out.push_back(v.datetime());
    return out;
  };
  EXPECT_EQ(stamps("FAKTURY", "time_rej"),
            (std::vector<DateTime>{at(2023, 5, 6, 12, 34, 56), at(2023, 5, 7, 8, 0, 0)}));
  EXPECT_EQ(stamps("DOSTAWY", "time_rej"), (std::vector<DateTime>{at(2023, 6, 1, 7, 15, 0)}));
  EXPECT_EQ(stamps("WPLATY", "time_dok"),
            (std::vector<DateTime>{at(2023, 1, 2, 10, 0, 0), at(2023, 5, 7, 8, 0, 0)}));
  EXPECT_EQ(values("WPLATY", "data_dok")[1].date(), testing::day(2023, 5, 7))
      << "from the sales header of warehouse 2, entry 11";
  EXPECT_EQ(texts("WPLATY", "godz_dok")[1], "08:00");
  for (const char* mag : {"MAG_02\\", "MAG_03\\"}) {
    std::string m = mag;
    EXPECT_EQ(stamps(m + "REJESTR", "time_rej"),
              (std::vector<DateTime>{at(2023, 5, 6, 12, 34, 56)}));
    EXPECT_EQ(stamps(m + "OBROTY", "time_rej"),
              (std::vector<DateTime>{at(2023, 5, 6, 12, 34, 56), DateTime()}))
        << "the movement without a register entry keeps none";
  }
  EXPECT_EQ(texts("MAG_02\\MAGAZYN", "lokal"), (std::vector<std::string>{"F/2"}));
  EXPECT_EQ(texts("MAG_03\\MAGAZYN", "lokal"), (std::vector<std::string>{"F/3"}));
}

struct LetterCase {
  text::CodePage page;
  OldLetters option;
};

TEST_F(OldImport, ConvertsEveryPolishLetterOfEitherCodePage) {
  for (LetterCase c : {LetterCase{text::CodePage::Cp852, OldLetters::Latin2},
                       LetterCase{text::CodePage::Mazovia, OldLetters::Mazovia}}) {
    after_import(c.page, c.option);
    EXPECT_EQ(texts("CENNIK", "nazwa"), (std::vector<std::string>{"Łożysko źródłowe", "Ćwiek"}));
    EXPECT_EQ(texts("CENNIK", "kod_prod")[0], "ŻÓŁW-1");
    EXPECT_EQ(texts("KODY", "nazwisko")[0], "Żółkiewski");
    EXPECT_EQ(texts("KODY", "imie")[0], "Józef");
    EXPECT_EQ(texts("ADRESY", "nazwa_1")[0], "Gdańsk");
    EXPECT_EQ(texts("ADRESY", "nazwa_4")[0], "ul. Długa");
    EXPECT_EQ(texts("ODBIORCY", "nazwa")[0], "Świętość");
    EXPECT_EQ(texts("ODBIORCY", "nazwa_1")[0], "Łódź Sp.");
    EXPECT_EQ(texts("ODBIORCY", "kontakt")[0], "Pan Żak");
    EXPECT_EQ(texts("ODBIORCY", "info")[0], testing::kAllLetters);
    EXPECT_EQ(texts("ODBIORCY", "nip_0")[0], text::rtrim(cnv_nip("PL 111-222-33")));
    EXPECT_EQ(texts("DOSTAWCY", "nazwa")[0], "Dąb");
    EXPECT_EQ(texts("DOSTAWCY", "nip_0")[0], "55566");
    EXPECT_EQ(texts("OPER_KAS", "nazwa_ktr")[0], "Pączek");
    EXPECT_EQ(texts("CLA", "opis")[0], "Cło źle");
    EXPECT_EQ(progress.statuses.back(), "A teraz dokonam konwersji polskich znaków...");
  }
}

TEST_F(OldImport, TheThirdOptionLeavesTheLettersAsStored) {
  after_import(text::CodePage::Cp852, OldLetters::None);
  std::string stored = text::to_utf8(text::from_utf8("Łożysko źródłowe", text::CodePage::Cp852),
                                     text::CodePage::Win1250);
  EXPECT_EQ(texts("CENNIK", "nazwa")[0], stored);
  EXPECT_EQ(progress.statuses.back(), "");

  after_import(text::CodePage::Plain, OldLetters::None);
  EXPECT_EQ(texts("CENNIK", "nazwa")[0], "Lozysko zrodlowe");
}

TEST_F(ImportChecks, TheChecksBeforeTheImport) {
  Progress p;
  EXPECT_EQ(check_before_import(cx_, "  ", p), ImportStart::CloseDialog);
  EXPECT_EQ(dialogs_->last().text,
            "Wpisz właściwą ścieżkę do katalogu z poprzednią wersją QEL i powtórz wczytywanie");
  EXPECT_EQ(dialogs_->last().title, "CHYBA WPISAŁEŚ ZŁY KATALOG !");
  EXPECT_EQ(check_before_import(cx_, "nigdzie", p), ImportStart::CloseDialog);
  EXPECT_EQ(dialogs_->last().text, "Nie mogę odnaleźć pliku: nigdzie\\CENNIK.DBF");
  EXPECT_EQ(p.statuses, (std::vector<std::string>{"", ""}));

  testing::write_old_version(old(), text::CodePage::Cp852);
  dialogs_->clear();
  EXPECT_EQ(check_before_import(cx_, old().string(), p), ImportStart::Go);
  EXPECT_TRUE(dialogs_->shown().empty()) << "an empty CENNIK asks nothing";

  add("CENNIK", {{"indeks", Value(1)}});
  dialogs_->answer(ui::Answer::No);
  EXPECT_EQ(check_before_import(cx_, old().string(), p), ImportStart::StayOpen);
  EXPECT_EQ(dialogs_->last().text,
            "Czy na pewno skasować dane aktualnego WIN_QEL i ponownie wczytać z podanej przez "
            "Ciebie lokalizacji?!");
  EXPECT_EQ(dialogs_->last().title, "UWAGA !!! W folderze docelowym są już jakieś zapisy !!!");
  EXPECT_EQ(texts("CENNIK", "indeks").size(), 1u);

  auto other =
      store::Table::open(data_file(cx_, "CENNIK.DBF"), store::OpenMode::Shared, cx_.errors());
  EXPECT_EQ(check_before_import(cx_, old().string(), p), ImportStart::StayOpen);
  EXPECT_EQ(dialogs_->last().text, "Błąd... Nie mogę dostać się do danych w katalogu docelowym...");
}

TEST_F(ImportChecks, CnvBazyPlConvertsTheSevenTables) {
  add("KODY", {{"kod", Value("A")}, {"nazwisko", Value("\xC2\xA9")}});  // © is 852's ę
  add("CLA", {{"opis", Value("\xC2\xA9")}});
  cnv_bazy_pl(cx_, "L", "W");
  EXPECT_EQ(texts("KODY", "nazwisko"), (std::vector<std::string>{"ę"}));
  EXPECT_EQ(texts("CLA", "opis"), (std::vector<std::string>{"ę"}));
  EXPECT_EQ(cx_.session->used_areas().size(), 0u);
}

}  // namespace
}  // namespace qel::data
