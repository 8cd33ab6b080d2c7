#include <optional>

#include "data/catalogue/catalogue.h"
#include "platform/store/cdx/cdx_file.h"
#include "platform/store/dbc.h"
#include "session_fixture.h"
#include "shell/session/check_ver.h"

namespace qel::shell::session {
namespace {

struct VersionCase {
  const char* name;
  std::optional<std::pair<const char*, const char*>> recorded;  // ver_nr, ver_dat; none: no file
  bool starts;
  bool rewritten;  // the file holds this program's version afterwards, written anew
};

class CheckVerTest : public SessionTest {
 protected:
  // The recorded version with one variable of another group, which a
  // rewrite of the ver_* group drops.
  void record(const char* nr, const char* dat) {
    vars::VarStore s;
    s.declare("ver_nr", Value(nr));
    s.declare("ver_dat", Value(dat));
    s.declare("ver_sys", Value("QEL"));
    s.declare("zz_obcy", Value("x"));
    ASSERT_TRUE(s.save(data / "VERSION.MEM"));
  }
  vars::VarStore file() {
    vars::VarStore s;
    s.restore(data / "VERSION.MEM");
    return s;
  }
};

TEST_F(CheckVerTest, RecordedVersionDecides) {
  const VersionCase cases[] = {
      {"no file", std::nullopt, false, false},
      {"older letter", std::pair{"v.2.72d", "2023.01.10"}, true, true},
      {"older number", std::pair{"v.2.71c", "2022.06.01"}, false, false},
      {"later letter", std::pair{"v.2.72f", "2023.05.01"}, true, true},
      {"other date only", std::pair{"v.2.72e", "2023.03.01"}, true, true},
      {"the same", std::pair{"v.2.72e", "2023.03.14"}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(data / "VERSION.MEM");
    if (c.recorded) record(c.recorded->first, c.recorded->second);
    dialogs->clear();
    EXPECT_EQ(check_ver(cx), c.starts);
    EXPECT_EQ(dialogs->shown().empty(), c.starts);
    if (!c.recorded) {
      EXPECT_FALSE(std::filesystem::exists(data / "VERSION.MEM"));
      continue;
    }
    const vars::VarStore f = file();
    EXPECT_EQ(f.exists("zz_obcy"), !c.rewritten);
    if (c.rewritten) {
      EXPECT_EQ(f.get("ver_nr").text(), "v.2.72e");
      EXPECT_EQ(f.get("ver_dat").text(), "2023.03.14");
      EXPECT_EQ(f.get("ver_sys").text(), "QEL");
    }
  }
}

TEST_F(CheckVerTest, MessageNamesBothVersionsAndTheDataFolder) {
  v().set("sys_dir", Value("/srv/dane"));
  record("v.2.71c", "2022.06.01");
  EXPECT_FALSE(check_ver(cx));
  const ui::Shown& box = dialogs->last();
  EXPECT_EQ(box.title, "NOWA WERSJA PROGRAMU Tarmel-QEL");
  EXPECT_EQ(box.timeout_ms, 10000);
  EXPECT_EQ(box.text,
            "Jest to pierwsze uruchomienie nowej wersji programu. Zakres zmian wymaga weryfikacji "
            "dotychczasowych baz danych.\r"
            "Uruchom program ponownie i zacznij od opcji 'narzędzia', 'weryfikacja struktur'...\r"
            "\r"
            "Poprzednia wersja: v.2.71c z dnia: 2022.06.01, aktualna: v.2.72e z dnia: 2023.03.14\r"
            "Folder podstawowy: /srv/dane");
}

TEST_F(CheckVerTest, WithoutFileThePreviousVersionIsEmpty) {
  v().set("ver_nr", Value("v.2.72e"));  // what the start-up set does not count
  EXPECT_FALSE(check_ver(cx));
  EXPECT_NE(dialogs->last().text.find("Poprzednia wersja:  z dnia: , aktualna: v.2.72e"),
            std::string::npos);
}

// A rebuild of the indexes cut short leaves tables without their structural
// index (and without its flag, so the table opens quietly and the first seek
// ends the program): the start says so and rebuilds them when the user agrees.
TEST_F(CheckVerTest, AMissingIndexIsReportedAndRebuiltWhenTheUserAgrees) {
  record("v.2.72e", "2023.03.14");
  {
    auto db = store::Database::create(data / "QEL.DBC", cx.errors());
    ASSERT_TRUE(db && db->create_table("KODY.DBF", qel::data::structure_of("KODY")));
  }
  std::filesystem::create_directories(data / "MAG_01");
  ASSERT_TRUE(store::Table::create(data / "MAG_01" / "MAGAZYN.DBF",
                                   qel::data::structure_of("MAGAZYN"), cx.errors()));

  dialogs->answer(ui::Answer::No);
  EXPECT_FALSE(check_ver(cx)) << "no module starts without its indexes";
  ASSERT_EQ(dialogs->shown().size(), 1u);
  const ui::Shown& q = dialogs->last();
  EXPECT_EQ(q.title, "Brak plików indeksowych");
  EXPECT_EQ(q.text.find("Brak plików indeksowych tabel: KODY, MAG_01\\MAGAZYN.\r"), 0u) << q.text;
  EXPECT_NE(q.text.find("'Weryfikacja struktury programu', 'Pliki indeksowe'"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(data / "KODY.CDX"));

  // Yes: the index is built and the start goes on.
  std::filesystem::remove_all(data / "MAG_01");
  dialogs->clear();
  dialogs->answer(ui::Answer::Yes);
  EXPECT_TRUE(check_ver(cx));
  auto f = cdx::CdxFile::open(data / "KODY.CDX", cx.errors());
  ASSERT_TRUE(f);
  ASSERT_EQ(f->tags().size(), 1u);
  EXPECT_EQ(f->tags()[0].name, "KODY");
  dialogs->clear();
  EXPECT_TRUE(check_ver(cx));
  EXPECT_TRUE(dialogs->shown().empty()) << "nothing missing any more";
}

}  // namespace
}  // namespace qel::shell::session
