#include <optional>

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

}  // namespace
}  // namespace qel::shell::session
