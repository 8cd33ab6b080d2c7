#include "platform/ui/menu_builder.h"

#include <QMainWindow>
#include <QShortcut>
#include <algorithm>

#include "platform/ui/menu_caption.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

TEST(MenuCaptionTest, AccessLettersBecomeAccelerators) {
  struct Case {
    const char* prompt;
    const char* access;
    const char* caption;
  };
  for (Case c : {Case{"\\<System", "", "&System"}, Case{"1 - System QEL ", "S", "1 - &System QEL "},
                 Case{"Wiersz  polecenia", "c", "Wiersz  pole&cenia"},
                 Case{"Porządkowanie wewnętrzne", "w", "Porządkowanie &wewnętrzne"},
                 Case{"Import danych", "i", "&Import danych"},  // no small i: case ignored
                 Case{"Ceny & rabaty", "C", "&Ceny && rabaty"}, Case{"Koniec", "", "Koniec"}}) {
    EXPECT_EQ(menu_caption(c.prompt, c.access), QString::fromUtf8(c.caption)) << c.prompt;
  }
  EXPECT_TRUE(is_separator("\\-"));
}

// A bar in the shape of the program's: two pads, a popup opening a popup.
MenuTable sample_table(std::vector<std::string>* ran) {
  MenuTable t;
  t.pads = {{.name = "sys_m_start",
             .prompt = "System Tarmel-QEL ",
             .access = "S",
             .message = "Rozpoczęcie pracy",
             .popup = "sm_start"},
            {.name = "sys_m_tools",
             .prompt = "Narzędzia pomocnicze",
             .access = "N",
             .message = "Opcje pomocnicze",
             .popup = "sm_tools"}};
  t.popups = {
      {"sm_start",
       {{.prompt = "1 - System QEL ",
         .access = "S",
         .key = "Alt+S",
         .message = "Uruchomienie programu",
         .procedure = "main_qel"},
        {.prompt = "2 - Moduł LADA ", .access = "L", .key = "Alt+L", .procedure = "main_lada"},
        {.prompt = "\\-"},
        {.prompt = "Zakończenie pracy",
         .access = "Z",
         .key = "Alt+Z",
         .action = [ran] { ran->push_back("end"); }}}},
      {"sm_tools",
       {{.prompt = "Weryfikacja struktury programu", .access = "W", .popup = "hier"},
        {.prompt = "Nieznana", .access = "N", .procedure = "nie_ma_takiej"}}},
      {"hier",
       {{.prompt = "Pliki indeksowe", .access = "P", .procedure = "check_sys", .args = {1}},
        {.prompt = "Struktura baz danych", .access = "S", .procedure = "check_sys", .args = {2}}}}};
  return t;
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto note = [this](Context&, std::vector<Value>& args) {
      std::string s = "check_sys";
      for (auto& a : args) s += " " + std::to_string(static_cast<int>(a.number()));
      ran.push_back(s);
      return Value(true);
    };
    cx.registry().add("check_sys", note);
    cx.registry().add("MAIN_QEL", [this](Context&, std::vector<Value>&) {
      ran.push_back("main_qel");
      return Value(true);
    });
    menu = build_menu(*frame.menuBar(), sample_table(&ran), cx);
  }

  std::vector<std::string> ran;
  Context cx{std::make_shared<TestClock>()};
  QMainWindow frame;
  Menu menu;
};

TEST_F(MenuTest, PadsAndPopupsCarryCaptionsNamesAndStatusTexts) {
  QAction* pad = menu.pad("sys_m_start");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->text(), "&System Tarmel-QEL ");
  EXPECT_EQ(pad->statusTip(), QString::fromUtf8("Rozpoczęcie pracy"));
  EXPECT_EQ(pad->menu(), menu.popup("sm_start"));
  EXPECT_EQ(menu.popup("sm_start")->objectName(), "sm_start");
  EXPECT_EQ(menu.item("sm_start", 1)->text(), "1 - &System QEL ");
  EXPECT_EQ(menu.item("sm_start", 1)->statusTip(), "Uruchomienie programu");
  EXPECT_TRUE(menu.item("sm_start", 3)->isSeparator());
  EXPECT_EQ(menu.item("sm_start", 4)->objectName(), "sm_start_4");
  EXPECT_EQ(menu.item("sm_tools", 1)->menu(), menu.popup("hier"));
  EXPECT_EQ(menu.item("sm_tools", 1)->text(), "&Weryfikacja struktury programu");
  EXPECT_EQ(menu.item("sm_start", 5), nullptr);
  // No shortcut text beside the prompts: keys are bound apart from the items.
  EXPECT_TRUE(menu.item("sm_start", 2)->shortcut().isEmpty());
}

TEST_F(MenuTest, ItemsRunTheirProceduresFunctionsAndArguments) {
  menu.item("sm_start", 1)->trigger();
  menu.item("hier", 2)->trigger();
  menu.item("sm_start", 4)->trigger();
  EXPECT_EQ(ran, (std::vector<std::string>{"main_qel", "check_sys 2", "end"}));
  menu.item("sm_tools", 2)->trigger();
  EXPECT_EQ(cx.errors().last().number, err::kUnknownFunction);
  EXPECT_EQ(cx.errors().last().statement, "nie_ma_takiej");
}

TEST_F(MenuTest, AShortcutNamedTwiceStaysWithTheFirst) {
  std::vector<QString> keys;
  for (auto* sc : frame.menuBar()->findChildren<QShortcut*>())
    keys.push_back(sc->key().toString(QKeySequence::PortableText));
  // Alt+S belongs to the System pad's access letter; Alt+L and Alt+Z are free.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "Alt+S"), 0);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "Alt+L"), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "Alt+Z"), 1);
}

TEST_F(MenuTest, ABarShortcutRunsItsItemWithThePopupClosed) {
  cx.registry().add("main_lada", [this](Context&, std::vector<Value>&) {
    ran.push_back("main_lada");
    return Value(true);
  });
  ASSERT_TRUE(testing::show_active(&frame));
  QTest::keyClick(&frame, Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(ran, std::vector<std::string>{"main_lada"});
}

}  // namespace
}  // namespace qel::ui
