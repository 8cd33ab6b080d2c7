// The operation entry window offscreen, typed at the keyboard: the limits of
// a confirmation (within them, past them marked "X", nothing typed), a move
// without its target, the kind's right, a receipt registered and printed as
// a stock duplicate, and a registration that writes nothing leaving the
// entry open.
#include "production/entry/zlec_qoro_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "data/tables/open_table.h"
#include "platform/device/printers.h"
#include "platform/ui/print_destination.h"
#include "platform/ui/window_class.h"
#include "production/work_order_fixture.h"
#include "shell/services/state.h"
#include "testkit/temp_dir.h"

namespace qel::production {
namespace {

// Column indexes in Grid1, which have to follow the window's column order: type() enters
// quantities in the first, and the limits test reads the "X" from the second.
constexpr int kQuantity = 12, kMark = 13;

// Drives the real window through its widgets, found by object name. Since press() runs the whole
// reaction to a button, the answers it will ask for have to be queued in dialogs beforehand.
class ZlecQoro : public testing::WorkOrderTest {
 protected:
  void SetUp() override {
    WorkOrderTest::SetUp();
    cx_.vars->set("has_status", Value("AS"));
    // The key is the order number in six characters followed by the item in eight. The 4 set on
    // this line gives the limits test a lower bound below zero as well as an upper one.
    ASSERT_TRUE(trade::seek_in(s(), "ZLP", 4, Value(text::str(1, 6) + text::str(10, 8))));
    ASSERT_TRUE(s().replace("ZLP", {{"il_pot", Value(4, 3)}}));
  }
  // A duplicate's printout makes the data folder current, as the program runs.
  void TearDown() override {
    std::filesystem::current_path(here_);
    WorkOrderTest::TearDown();
  }
  // Initialised when the fixture object is built, before SetUp runs, so it holds the folder the
  // test started in.
  std::filesystem::path here_ = std::filesystem::current_path();
  std::unique_ptr<ZlecQoroWindow> open(const char* kind) {
    auto w = std::make_unique<ZlecQoroWindow>(cx_, kind);
    w->open_modal();
    // Typing relies on QApplication::focusWidget(), which needs an active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    return w;
  }
  QTableWidget* grid(ZlecQoroWindow& w) { return w.findChild<QTableWidget*>("Grid1"); }
  // The quantity typed into row r's "ILOŚĆ" and confirmed with Enter.
  void type(ZlecQoroWindow& w, int r, const std::string& text) {
    QTableWidget* g = grid(w);
    g->setFocus();
    g->setCurrentCell(r, kQuantity);
    for (char ch : text) {
      // Focus is looked up again for each character, because the first one can open a cell editor
      // that must receive the rest. If the focus is outside the grid, the key goes to the grid
      // itself.
      QWidget* to = QApplication::focusWidget();
      if (!to || !g->isAncestorOf(to)) to = g;
      // The character travels as the event's text, without a real key code. QChar(ch) is built
      // from a single byte, so the text has to be plain ASCII.
      QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(QChar(ch)), Qt::NoModifier);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // click() does nothing on a disabled button, so a test that presses one sees no dialog and no
  // registration.
  void press(ZlecQoroWindow& w, const char* button) { w.findChild<QPushButton*>(button)->click(); }
};

TEST_F(ZlecQoro, TheLimitsOfAConfirmation) {
  auto w = open("PT");
  EXPECT_TRUE(w->windowTitle().startsWith(
      QString::fromUtf8("POTWIERDZENIE ZAMÓWIENIA   Zlecenie nr.     1 z dnia: 2024.03.05")));
  ASSERT_EQ(grid(*w)->rowCount(), 2);
  // Item 10 starts with il_pot 4: typing 6 brings it to 10 and -4 back to 0, both allowed, while 7
  // would give 11 and -5 would give -1.
  const struct {
    const char* typed;
    const char* message;
    const char* mark;
  } cases[] = {
      {"6", "Rejestrować dokument?", ""},
      {"-4", "Rejestrować dokument?", ""},
      {"7", "Wprowadziłeś nieprawidłowe ilości, zaznaczyłem gdzie, popraw", "X"},
      {"-5", "Wprowadziłeś nieprawidłowe ilości, zaznaczyłem gdzie, popraw", "X"},
      {"0", "Nie wprowadziłeś żadnych ilości", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    type(*w, 0, c.typed);
    dialogs->clear();
    // No turns down the question in the two allowed cases, so il_pot stays 4 and each case meets
    // the same limits.
    dialogs->answer(ui::Answer::No);
    press(*w, "bt_rej");
    ASSERT_FALSE(dialogs->shown().empty());
    EXPECT_EQ(dialogs->last().text, c.message);
    // The "0" case follows the marked "-5" in the same window, and only its message is checked,
    // not what the mark column still shows.
    if (std::string(c.typed) != "0") {
      EXPECT_EQ(grid(*w)->item(0, kMark)->text().toStdString(), c.mark);
    }
    EXPECT_TRUE(w->findChild<QPushButton*>("bt_rej")->isEnabled());
  }
  EXPECT_EQ(part_of(1, 10, "il_pot"), 4) << "nothing registered";
  // Yes registers what was typed.
  type(*w, 1, "3");
  dialogs->answer(ui::Answer::Yes);
  press(*w, "bt_rej");
  // Row 0 still holds the 0 typed last, so row 1 is the only one with a quantity to register.
  EXPECT_EQ(part_of(1, 20, "il_pot"), 3);
  EXPECT_FALSE(w->findChild<QPushButton*>("bt_rej")->isEnabled());
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_dr")->isEnabled());
  EXPECT_TRUE(w->findChild<QLineEdit*>("pole_dok")->isReadOnly());
}

TEST_F(ZlecQoro, AMoveNeedsItsTargetAndEachKindItsRight) {
  auto w = open("M1");
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_zlc")->isVisible());
  type(*w, 0, "2");
  press(*w, "bt_rej");
  EXPECT_EQ(dialogs->last().text, "Musisz wskazać zlecenie, na które następuje przesunięcie");
  EXPECT_EQ(part_of(1, 10, "il_mm1"), 0);
  // This is the window's own release(), not unique_ptr's: w still owns the window and destroys it
  // at the end of the test.
  w->release();
  const struct {
    const char* status;
    const char* kind;
    bool opens;
  } rights[] = {{"S", "RW", true}, {"A", "RW", false}, {"RS", "PT", false}, {"RS", "RW", true}};
  for (const auto& r : rights) {
    SCOPED_TRACE(std::string(r.status) + " " + r.kind);
    cx_.vars->set("has_status", Value(r.status));
    dialogs->clear();
    std::vector<Value> args{Value(r.kind)};
    // A kind the status does not allow yields null after the refusal message. Otherwise the caller
    // owns the window, hence the delete below, which does nothing on null.
    QWidget* made = ui::find_window_class(cx_.registry(), "zlec_qoro")->make(cx_, args);
    EXPECT_EQ(made != nullptr, r.opens);
    if (!r.opens) {
      EXPECT_EQ(dialogs->last().title, "Brak dostępu...");
    }
    delete made;
  }
}

TEST_F(ZlecQoro, AReceiptIsPrintedAsAStockDuplicate) {
  auto w = open("PZ");
  type(*w, 0, "5");
  dialogs->answer(ui::Answer::Yes);
  press(*w, "bt_rej");
  ASSERT_EQ(part_of(1, 10, "il_pz"), 5);
  EXPECT_EQ(mg(10, "stan"), 5);
  // An empty list keeps the printout independent of the printers installed on the machine running
  // the test.
  shell::services::state(cx_).printers =
      std::make_shared<device::FixedPrinterList>(std::vector<device::PrinterInfo>{});
  testkit::TempDir out;
  dialogs->reply(ui::pdf_destination(out / "pz.pdf"));
  press(*w, "bt_dr");
  std::string text;
  // The "-" makes pdftotext write to standard output, which is captured in text. The tool has to
  // be installed, or the searches below find nothing.
  testkit::run_command("pdftotext -layout " + (out / "pz.pdf").string() + " -", &text);
  EXPECT_NE(text.find("DUPLIKAT PZ. nr 00001"), std::string::npos) << text;
  EXPECT_NE(text.find("Blat"), std::string::npos) << text;
  EXPECT_EQ(s().area_of("ROB"), 0) << "the lines' cursor closed";
}

TEST_F(ZlecQoro, ARegistrationThatWritesNothingLeavesTheEntryOpen) {
  auto w = open("WD");
  type(*w, 0, "1");
  // The register's lock held: warehouse 1's DUMMY open exclusively here.
  s().select(0);
  data::DbcRequest r;
  r.baza = "MAG_01\\QEL_01";
  r.a_plik = "MAG_01\\DUMMY";
  r.stato = "E";
  // The alias is how the table is found again below, to be closed before the second press.
  r.ali = "HELD";
  ASSERT_TRUE(data::open_dbc(cx_, r));
  dialogs->answer(ui::Answer::Yes);
  press(*w, "bt_rej");
  EXPECT_EQ(dialogs->last().text,
            "Dokument nie został zarejestrowany, spróbuj ponownie za chwilę...");
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_rej")->isEnabled());
  EXPECT_FALSE(w->findChild<QPushButton*>("bt_dr")->isEnabled());
  EXPECT_FALSE(w->findChild<QLineEdit*>("pole_data")->isReadOnly());
  s().close(s().area_of("HELD"));
  dialogs->answer(ui::Answer::Yes);
  press(*w, "bt_rej");
  // The second press sends the quantity typed before the refusal, without retyping. A result of 1
  // rather than 2 also shows that the refused press added nothing.
  EXPECT_EQ(part_of(1, 10, "il_wyd"), 1) << "registered at the next press";
}

}  // namespace
}  // namespace qel::production
