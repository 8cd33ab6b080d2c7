// The production co-operation settings: the defaults of a first start, the
// mode boxes excluding each other, no box saving mode "S", Esc writing
// nothing, and a save refused to a user without "A" or "D".
#include "production/settings/jux_settings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/option_group.h"
#include "platform/vars/var_store.h"
#include "production/production_fixture.h"
#include "production/settings/jux_opc_window.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/temp_dir.h"

namespace qel::production {
namespace {

// Each test starts with JUX.MEM absent and four known variables, drives the window's widgets by
// their object names, then judges the outcome from the file. stored() therefore has to run after
// the save or Esc being tested, and it also leaves the variable holding the file's value.
class JuxOpc : public testing::ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    std::filesystem::remove(dir_.path() / "JUX.MEM");
    cx_.vars->set("jux_pth", Value("..\\..\\win_jux\\dane"));
    cx_.vars->set("jux_typ", Value("S"));
    cx_.vars->set("jux_typ2", Value("I"));
    cx_.vars->set("has_status", Value("D"));
  }
  // The settings as JUX.MEM holds them, read into fresh variables.
  std::string stored(const char* name) {
    // The "?" wipes what the window left in memory, so a value that never reached the file cannot
    // pass as saved.
    cx_.vars->set(name, Value("?"));
    shell::settings::read_group(cx_, shell::settings::groups::kJux);
    return trade::var_text(cx_, name);
  }
  QCheckBox* box(JuxOpcWindow& w, const char* n) { return w.findChild<QCheckBox*>(n); }
};

TEST_F(JuxOpc, FirstStartThenModesThatExcludeEachOther) {
  JuxOpcWindow w(cx_);
  w.open_modal();
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_pth")->text(), "..\\..\\win_jux\\dane");
  EXPECT_TRUE(box(w, "ch_s")->isChecked());
  EXPECT_EQ(w.findChild<ui::OptionGroup*>("opc_wer")->value(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "JUX.MEM")) << "written with the defaults";
  // The rows build on each other: "S" is ticked at first, ch_w moves the tick, ch_i moves it
  // again, and the second ch_i click leaves none.
  const struct {
    const char* click;
    bool s, w, i;
  } clicks[] = {
      {"ch_w", false, true, false}, {"ch_i", false, false, true}, {"ch_i", false, false, false}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.click);
    box(w, c.click)->click();
    EXPECT_EQ(box(w, "ch_s")->isChecked(), c.s);
    EXPECT_EQ(box(w, "ch_w")->isChecked(), c.w);
    EXPECT_EQ(box(w, "ch_i")->isChecked(), c.i);
  }
  w.findChild<ui::OptionGroup*>("opc_wer")->set_value(2);
  auto* pth = w.findChild<QLineEdit*>("pole_pth");
  pth->selectAll();
  QTest::keyClicks(pth, "\\\\srv\\jux");
  w.findChild<QPushButton*>("bt_zapisz")->click();
  // "S" is also the starting mode, so this line alone would not prove a write; the changed
  // jux_typ2 and path do.
  EXPECT_EQ(stored("jux_typ"), "S") << "no box ticked";
  EXPECT_EQ(stored("jux_typ2"), "S");
  EXPECT_EQ(stored("jux_pth"), "\\\\srv\\jux");
}

TEST_F(JuxOpc, EscAndAUserWithoutTheRightWriteNothing) {
  {
    JuxOpcWindow w(cx_);
    w.open_modal();
    box(w, "ch_w")->click();
    QTest::keyClick(&w, Qt::Key_Escape);
  }
  EXPECT_EQ(stored("jux_typ"), "S");
  // "RS" replaces the "D" of SetUp. The stored() call just above has already put jux_typ back to
  // "S" for the second window.
  cx_.vars->set("has_status", Value("RS"));
  JuxOpcWindow w(cx_);
  w.open_modal();
  box(w, "ch_w")->click();
  // Calling zapisz() directly tests the refusal in the method itself, whatever state the save
  // button is in.
  w.zapisz();
  EXPECT_EQ(dialogs->last().title, "Nic z tego...");
  EXPECT_TRUE(w.is_open());
  EXPECT_EQ(stored("jux_typ"), "S");
}

}  // namespace
}  // namespace qel::production
