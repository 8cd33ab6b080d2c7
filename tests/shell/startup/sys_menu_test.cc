// The menu bar as built: every pad and bar with its prompt, access letter
// and status-bar message; the Alt shortcuts, each bound once, to the first
// item that names it; items call their procedures by name, and an item
// whose procedure is not registered does nothing.
#include "shell/startup/sys_menu.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <map>

#include "platform/core/registry.h"
#include "startup_fixture.h"

namespace qel::shell::startup {
namespace {

const std::string kTv = "Tarmel-QEL v.2.72e";

class SysMenu : public StartupTest {
 protected:
  void SetUp() override { menu = sys_menu(cx, *frame.menuBar()); }
  QMainWindow frame;
  ui::Menu menu;
};

TEST_F(SysMenu, PadsHaveTheirPromptsAndMessages) {
  struct Pad {
    const char* name;
    std::string caption, message;
  } pads[] = {
      {"sys_m_start", "&System Tarmel-QEL ", "Rozpoczęcie pracy z programem " + kTv},
      {"sys_m_tools", "&Narzędzia pomocnicze",
       "Opcje pomocnicze możliwe do wykonania bez uruchomienia systemu"},
      {"sys_m_quit", "&Koniec", "Koniec pracy - powrót do systemu operacyjnego"},
  };
  const QList<QAction*> bar = frame.menuBar()->actions();
  ASSERT_EQ(bar.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(pads[i].name);
    EXPECT_EQ(bar[i]->objectName().toStdString(), pads[i].name);
    EXPECT_EQ(bar[i]->text().toStdString(), pads[i].caption);
    EXPECT_EQ(bar[i]->statusTip().toStdString(), pads[i].message);
  }
}

TEST_F(SysMenu, EveryBarHasItsPromptAndMessage) {
  const std::string run = "Uruchomienie programu " + kTv;
  struct Bar {
    const char* popup;
    std::string caption, message;
  } bars[] = {
      {"sm_start", "1 - &System QEL ", run},
      {"sm_start", "2 - Moduł &LADA ", run + " (moduł lada)"},
      {"sm_start", "3 - Moduł &CRM ", run + " (moduł CRM)"},
      {"sm_start", "", ""},
      {"sm_start", "&Zakończenie pracy", "Wyjście z programu  " + kTv + " - powrót do Windows"},
      {"sm_tools", "&Informacje o programie", ""},
      {"sm_tools", "&Weryfikacja struktury programu",
       "Sprawdzenie wewnętrznej struktury przechowywanych informacji"},
      {"sm_tools", "&Kody dostępu", "Wprowadzanie indywidualnych haseł dostępu do programu"},
      {"sm_tools", "&Ustaw drukarki", "Określenie listy wykorzystywanych drukarek"},
      {"hier", "&Pliki indeksowe", ""},
      {"hier", "&Struktura baz danych", ""},
      {"hier", "Porządkowanie &wewnętrzne", ""},
      {"hier", "&Założenie dodatkowego magazynu", ""},
      {"hier", "Wiersz  pole&cenia", ""},
      {"hier", "&Import danych z  systemu QEL (DOS)", ""},
      {"hier", "&Rozrywka", ""},
      {"games", "&Biorytmy", ""},
      {"games", "&Powinowactwa", ""},
      {"sm_quit", "&Zakończenie pracy programu", ""},
  };
  std::map<std::string, int> count;
  for (const Bar& b : bars) {
    const int n = ++count[b.popup];
    SCOPED_TRACE(std::string(b.popup) + " " + std::to_string(n));
    QAction* a = menu.item(b.popup, n);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->isSeparator(), b.caption.empty());
    EXPECT_EQ(a->text().toStdString(), b.caption);
    EXPECT_EQ(a->statusTip().toStdString(), b.message);
    EXPECT_TRUE(a->shortcut().isEmpty());  // no shortcut text beside the prompts
  }
  for (const auto& [popup, n] : count) EXPECT_EQ(menu.item(popup, n + 1), nullptr) << popup;
  EXPECT_EQ(menu.item("sm_tools", 2)->menu(), menu.popup("hier"));
  EXPECT_EQ(menu.item("hier", 7)->menu(), menu.popup("games"));
}

TEST_F(SysMenu, EachAltKeyReachesTheFirstItemThatNamesIt) {
  // Alt+S, Alt+N and Alt+K open their pads.
  const std::map<std::string, std::string> expected = {
      {"Alt+L", "sm_start_2"}, {"Alt+C", "sm_start_3"}, {"Alt+Z", "sm_start_5"},
      {"Alt+I", "sm_tools_1"}, {"Alt+W", "sm_tools_2"}, {"Alt+D", "sm_tools_4"},
      {"Alt+P", "hier_1"},     {"Alt+R", "hier_7"},     {"Alt+B", "games_1"},
  };
  std::map<std::string, std::string> bound;
  for (auto* sc : frame.menuBar()->findChildren<QShortcut*>()) {
    std::string name = sc->objectName().toStdString();
    bound[sc->key().toString(QKeySequence::PortableText).toStdString()] =
        name.substr(0, name.size() - 4);  // "<item>_key"
  }
  EXPECT_EQ(bound, expected);
}

TEST_F(SysMenu, ItemsCallTheirProceduresByName) {
  std::vector<std::string> ran;
  auto note = [&ran](const char* name) {
    return [&ran, name](Context&, std::vector<Value>& a) {
      std::string s = name;
      for (const Value& v : a)
        s += " " + (v.is_text() ? v.text() : std::to_string(int(v.number())));
      ran.push_back(s);
      return Value(true);
    };
  };
  for (const char* n : {"main_qel", "main_lada", "main_crm", "sys_info", "SYS_KODY", "ustaw_druk",
                        "check_sys", "comm_line", "game1", "game2", "koniec_pracy"})
    cx.registry().add(n, note(n));
  const std::pair<const char*, int> items[] = {
      {"sm_start", 1}, {"sm_start", 2}, {"sm_start", 3}, {"sm_tools", 1}, {"sm_tools", 3},
      {"sm_tools", 4}, {"hier", 1},     {"hier", 2},     {"hier", 3},     {"hier", 4},
      {"hier", 5},     {"hier", 6},     {"games", 1},    {"games", 2},    {"sm_quit", 1}};
  for (auto [popup, n] : items) menu.item(popup, n)->trigger();
  const std::vector<std::string> want = {
      "main_qel",   "main_lada",   "main_crm",    "sys_info",    "SYS_KODY",
      "ustaw_druk", "check_sys 1", "check_sys 2", "check_sys 3", "check_sys 4",
      "comm_line",  "check_sys 5", "game1",       "game2",       "koniec_pracy FULL"};
  EXPECT_EQ(ran, want);
  EXPECT_EQ(ends, 0);
  menu.item("sm_start", 5)->trigger();  // "Zakończenie pracy": at once, nothing saved
  EXPECT_EQ(ends, 1);
}

// A part of the program not built yet: a notice per item, no error.
TEST_F(SysMenu, AnItemWithoutItsProcedureSaysSoInANotice) {
  const int errors = cx.errors().count();
  menu.item("sm_start", 1)->trigger();
  menu.item("hier", 5)->trigger();
  EXPECT_EQ(cx.errors().count(), errors);
  ASSERT_EQ(dialogs.shown().size(), 2u);
  for (const ui::Shown& s : dialogs.shown())
    EXPECT_NE(s.text.find("nie jest jeszcze dostępna"), std::string::npos) << s.text;
}

}  // namespace
}  // namespace qel::shell::startup
