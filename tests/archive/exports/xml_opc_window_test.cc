// The electronic-invoice settings window driven offscreen with the keyboard:
// the boxes filled from XML.MEM, typed values saved by "Zapisz", nothing by
// "Rezygnacja", and the rights it asks for.
#include <gmock/gmock.h>

#include <QPushButton>
#include <QtTest/QTest>

#include "archive/archive_fixture.h"
#include "archive/exports/register_exports.h"
#include "archive/exports/xml_opc_window.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::archive::testing {
namespace {

// Checks that the settings window works on the stored group and not on whatever the variables hold
// at the moment. SetUp declares the group and writes it out, so each test begins with a file of
// known values. The tests type into boxes found by name, press a button with the space key, and
// use saved() to read the file back.
class XmlOpcWindowTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // A fatal failure in the base SetUp merely returns from it, so without this check the lines
    // below would run on a half-built context.
    if (HasFatalFailure()) return;
    exports::register_exports(cx_.registry());
    // Declared before it is written: the write stores what the variables hold.
    shell::settings::declare_group(cx_, shell::settings::groups::kXml);
    ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kXml));
  }
  // Nothing is erased here; a test that needs the exact text clears the box first.
  void type(QWidget* w, const QString& text) {
    w->setFocus();
    for (QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  ui::TextBox* box(exports::XmlOpcWindow& w, const char* name) {
    auto* b = w.findChild<ui::TextBox*>(name);
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  // The group as XML.MEM holds it.
  std::string saved(const char* name) {
    // The variable is spoilt first, so a value left in memory cannot pass for one read from the
    // file.
    cx_.vars->set(name, Value("?"));
    shell::settings::read_group(cx_, shell::settings::groups::kXml);
    return cx_.vars->get(name).text();
  }
};

TEST_F(XmlOpcWindowTest, TypedValuesAreSavedByZapisz) {
  cx_.vars->set("xml_iln", Value("5900000000017"));
  ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kXml));
  // File and memory now differ, which shows which of them the window takes.
  cx_.vars->set("xml_iln", Value("changed in memory"));
  exports::XmlOpcWindow w(cx_);
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Parametry faktury elektronicznej"));
  // Opening reads the file again.
  EXPECT_EQ(box(w, "xml_iln")->value(), "5900000000017");
  EXPECT_EQ(box(w, "xml_pth")->value(), "c:\\raporty");
  box(w, "xml_wydzial")->clear();
  type(box(w, "xml_wydzial"), "ab7");
  // Of "ab7" the two letters are raised to capitals and the third character is not taken.
  EXPECT_EQ(box(w, "xml_wydzial")->text(), "AB");
  box(w, "xml_n2")->clear();
  type(box(w, "xml_n2"), QString::fromUtf8("Spółka Jawna"));
  auto* ok = w.findChild<QPushButton*>("bt_zapisz");
  ASSERT_NE(ok, nullptr);
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Space);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(saved("xml_wydzial"), "AB");
  EXPECT_EQ(saved("xml_n2"), "Spółka Jawna");
  // A box nobody touched is saved with the value read on opening, not with the one changed in
  // memory.
  EXPECT_EQ(saved("xml_iln"), "5900000000017");
}

TEST_F(XmlOpcWindowTest, RezygnacjaKeepsTheFile) {
  exports::XmlOpcWindow w(cx_);
  type(box(w, "xml_miasto"), "Radom");
  auto* no = w.findChild<QPushButton*>("bt_rezygnacja");
  ASSERT_NE(no, nullptr);
  no->setFocus();
  QTest::keyClick(no, Qt::Key_Space);
  EXPECT_EQ(w.result(), QDialog::Rejected);
  // "Miasto" is the value SetUp wrote, so the typed "Radom" never reached the file.
  EXPECT_EQ(saved("xml_miasto"), "Miasto");
}

TEST_F(XmlOpcWindowTest, OnlyAnAdministratorOrADispatcherOpensIt) {
  // "S" is refused but "SD" is let in, so the letter D inside a longer status counts. An empty
  // status is refused.
  struct {
    const char* status;
    bool opens;
  } cases[] = {{"S", false}, {"", false}, {"A", true}, {"SD", true}};
  for (const auto& c : cases) {
    cx_.vars->set("has_status", Value(c.status));
    // Emptied for each case, because the number of messages is compared: one for a refusal, none
    // when the window opens.
    dialogs_->clear();
    std::vector<Value> none;
    const Value r = cx_.registry().find("xml_opc")->operator()(cx_, none);
    EXPECT_EQ(r.logical(), c.opens) << c.status;
    EXPECT_EQ(shown_texts().size(), c.opens ? 0u : 1u) << c.status;
  }
}

}  // namespace
}  // namespace qel::archive::testing
