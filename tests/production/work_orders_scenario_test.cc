// A client firm's work orders from start to export at the keyboard: a main
// order and two work orders saved in the pickers, the ordered lines as a ZL
// document writes them, every operation kind entered, registered and
// printed, the item's history showing each, and the work order's export
// read back by an independent reader.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/device/printers.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/print_destination.h"
#include "platform/ui/text_box.h"
#include "production/entry/zlec_qoro_window.h"
#include "production/history/zlec_wpob_window.h"
#include "production/pickers/get_zlct_window.h"
#include "production/pickers/get_zlcw_window.h"
#include "production/positions/zlec_qorv_window.h"
#include "production/production_fixture.h"
#include "shell/services/state.h"
#include "testkit/temp_dir.h"

namespace qel::production {
namespace {

namespace fs = std::filesystem;

// Takes one client job through the windows in working order, each step using the records the step
// before left, so the steps cannot be swapped. The pickers write the orders, ordered() adds the
// lines, and the positions window then opens an operation window for each kind. Item 10 of work
// order 1 is the line followed: its quantities are checked in the window's boxes, the printouts,
// the history and the exported workbook. Windows that block their caller are worked by callbacks
// queued before the click that opens them.
constexpr int kQuantity = 12;

class WorkOrdersScenario : public testing::ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    cx_.vars->set("has_status", Value("AS"));
    // An empty printer list keeps the printouts independent of the printers the machine has.
    shell::services::state(cx_).printers =
        std::make_shared<device::FixedPrinterList>(std::vector<device::PrinterInfo>{});
  }
  // A stock duplicate's printout makes the data folder current, as the program runs.
  void TearDown() override {
    // The working folder belongs to the whole process, so it is put back before the base class
    // tears down.
    fs::current_path(here_);
    ProductionTest::TearDown();
  }
  // Taken when the fixture is built, before a step of the test can change the folder.
  fs::path here_ = fs::current_path();
  static void type(QWidget* w, const QString& text) {
    w->setFocus();
    QTest::keyClicks(w, text);
  }
  template <class F>
  static ui::TextBox* box(F& f, const char* name) {
    return f.template findChild<ui::TextBox*>(name);
  }
  template <class F>
  static void click(F& f, const char* name) {
    QTest::mouseClick(f.template findChild<QPushButton*>(name), Qt::LeftButton);
  }
  // The line of a ZL document: the work-order line found or appended, its
  // ordered quantity added.
  void ordered(double nrw, Date day, double ind, const char* nazwa, double q) {
    // Order and item together are the key, so item 10 of order 1 goes from 6 to 10 with a second
    // call of 4, while item 10 of order 2 stays a line of its own.
    if (trade::seek_in(s(), "ZLP", 4, Value(text::str(nrw, 6) + text::str(ind, 8)))) {
      ASSERT_TRUE(s().replace("ZLP", {{"il_zam", Value(trade::num(s(), "ZLP", "il_zam") + q, 3)}}));
    } else {
      row("ZLP", {{"indeks", Value(ind, 0)},
                  {"nazwa", Value(nazwa)},
                  {"num_qorv", Value(nrw, 0)},
                  {"dat_qorv", Value(day)},
                  {"il_zam", Value(q, 3)}});
    }
    // ZLP is left in order 1 whichever branch ran.
    s().set_order(*s().area("ZLP"), 1);
  }
  double part_of(double nrw, double ind, const char* field) {
    if (!trade::seek_in(s(), "ZLP", 4, Value(text::str(nrw, 6) + text::str(ind, 8)))) return -1;
    return trade::num(s(), "ZLP", field);
  }
  // Text typed key by key: Polish letters go as the keys' text.
  static void letters(QWidget* w, const QString& text) {
    w->setFocus();
    // QTest::keyClicks reduces each character to Latin-1, which letters such as "ł" and "ź" do not
    // survive; here the character travels as the event's text.
    for (QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  // The quantity typed into the first line's "ILOŚĆ" and confirmed with Enter.
  static void quantity(ZlecQoroWindow& w, const std::string& text) {
    auto* g = w.findChild<QTableWidget*>("Grid1");
    g->setFocus();
    g->setCurrentCell(0, kQuantity);
    for (char ch : text) {
      // The first character can open a cell editor that takes the focus, so the receiver is looked
      // up again for each one; the grid itself gets the key while the focus is outside it.
      QWidget* to = QApplication::focusWidget();
      if (!to || !g->isAncestorOf(to)) to = g;
      QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(QChar(ch)), Qt::NoModifier);
    }
    // Enter goes to whatever has the focus by now, the editor if one is open, so that the typed
    // value is committed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // Runs fn on the modal window of type W once it is open, then closes it
  // if fn left it open, so a failed check never leaves the test waiting.
  template <class W>
  static void in_modal(std::function<void(W&)> fn) {
    // Call this before the click that opens the window: the click does not return while the window
    // is modal, and the timer fires inside that window's own event loop.
    QTimer::singleShot(0, [fn] {
      QPointer<W> w = qobject_cast<W*>(QApplication::activeModalWidget());
      if (!w) {
        ADD_FAILURE() << "no modal window of the expected kind";
        return;
      }
      EXPECT_TRUE(QTest::qWaitForWindowActive(w.data()));
      fn(*w);
      // fn may have closed or even destroyed the window; the QPointer turns null in the second
      // case.
      if (w && w->isVisible()) w->reject();
    });
  }
  std::string pdf_text(const fs::path& f) {
    std::string text;
    // Needs the pdftotext tool; "-" sends the text to standard output, where it is captured.
    testkit::run_command("pdftotext -layout " + f.string() + " -", &text);
    return text;
  }
  std::string workbook(const fs::path& f) {
    std::string out;
    // Prints each row of the first sheet with "|" between the cells. xlrd gives numbers as floats,
    // so a 10 in the sheet reads "10.0" in the checks below.
    testkit::run_command(
        "/usr/bin/python3 -c \"import xlrd,sys; s=xlrd.open_workbook(sys.argv[1])"
        ".sheet_by_index(0); [print('|'.join(str(c) for c in s.row_values(i))) "
        "for i in range(s.nrows)]\" " +
            f.string(),
        &out);
    return out;
  }
};

TEST_F(WorkOrdersScenario, FromTheMainOrderToTheExport) {
  {
    GetZlctForm f(cx_);
    f.open_modal();
    click(f, "bt_new");
    letters(box(f, "pole_numer"), QString::fromUtf8("ZG/Łódź"));
    type(box(f, "pole_opis"), "dla klienta");
    click(f, "bt_save");
    EXPECT_EQ(box(f, "pole_kod")->value(), "1");
    f.reject();
  }
  for (const char* number : {"ZL/1", "ZL/2"}) {
    GetZlcwForm f(cx_, true);
    f.open_modal();
    click(f, "bt_new");
    type(box(f, "pole_numer"), number);
    // 1 is the entry number the main order has just received; it links both work orders to it.
    type(box(f, "pole_kod2"), "1");
    EXPECT_EQ(box(f, "pole_zlcg")->value(), "ZG/Łódź");
    click(f, "bt_save");
    f.reject();
  }
  ASSERT_EQ(numbers("ZLW", "num_ewid"), (std::vector<double>{1, 2}));
  const Date day = cx_.clock().today();
  ordered(1, day, 10, "Blat", 6);
  ordered(1, day, 20, "Noga", 8);
  ordered(2, day, 10, "Blat", 5);
  ordered(1, day, 10, "Blat", 4);
  ordered(1, day, 500, "Stół", 2);
  ASSERT_EQ(part_of(1, 10, "il_zam"), 10) << "a second ZL line adds to the first";

  // The positions window on work order 1's line of item 10.
  ASSERT_GE(part_of(1, 10, "il_zam"), 0);
  ZlecQorvWindow p(cx_);
  p.show();
  click(p, "bt_fltz");
  EXPECT_EQ(box(p, "pole_zlec")->value(), "ZL/1");
  EXPECT_EQ(box(p, "pole_zlcg")->value(), "ZG/Łódź");
  // An assertion, since each operation below acts on the line the window stands on.
  ASSERT_EQ(box(p, "pole_ind")->value(), "10");

  // Each kind from its button, entered, registered, printed and closed;
  // every kind counts its own numbers.
  const struct {
    const char* button;
    const char* kind;
    const char* typed;
    const char* shown;  // the positions window's field of the kind's quantity
    const char* after;
    const char* printed;
  } operations[] = {
      {"Command2", "PT", "6", "pole_pot", "6.000", "DOKUMENT PT nr 00001/24/QOR"},
      {"Command3", "PZ", "5", "pole_pz", "5.000", "DUPLIKAT PZ. nr 00001"},
      {"Command4", "WD", "4", "pole_wyd", "4.000", "DOKUMENT WD nr 00001/24/QOR"},
      {"Command5", "ZW", "1", "pole_zwr", "1.000", "DOKUMENT ZW nr 00001/24/QOR"},
      {"Command7", "M1", "2", "pole_mm1", "-2.000", "DOKUMENT M1 nr 00001/24/QOR"},
      {"Command8", "M2", "1", "pole_mm2", "1.000", "DOKUMENT M2 nr 00001/24/QOR"},
      {"Command6", "RW", "3", "pole_zab", "3.000", "DUPLIKAT RW. nr 00001"},
  };
  testkit::TempDir out;
  for (const auto& op : operations) {
    SCOPED_TRACE(op.kind);
    const fs::path pdf = out / (std::string(op.kind) + ".pdf");
    std::string text;
    // Only queued here; it runs during the click on op.button below. It may hold text and pdf by
    // reference because that click returns after the window has closed.
    in_modal<ZlecQoroWindow>([&](ZlecQoroWindow& w) {
      EXPECT_EQ(box(w, "pole_typ")->value(), op.kind);
      type(box(w, "pole_dok"), "ZAM-7");
      letters(box(w, "pole_opis"), QString::fromUtf8("łóżka"));
      quantity(w, op.typed);
      if (std::string(op.kind) == "M1") {
        // A move needs a target order. The picker opens inside the operation window, so its
        // callback is queued in the same way, before "bt_zlc" is clicked.
        in_modal<GetZlcwForm>([](GetZlcwForm& picker) {
          QTest::keyClicks(picker.findChild<ui::TextBox*>("pole_seek"), "ZL/2");
          QTest::keyClick(picker.grid(), Qt::Key_Return);
        });
        click(w, "bt_zlc");
        EXPECT_EQ(box(w, "pole_zlec1")->value(), "2");
      }
      // Replies are laid down before the click that asks for them, as the dialog is answered while
      // the click is still being handled.
      dialogs->answer(ui::Answer::Yes);
      click(w, "bt_rej");
      dialogs->reply(ui::pdf_destination(pdf));
      click(w, "bt_dr");
      text = pdf_text(pdf);
      click(w, "bt_rez");
    });
    click(p, op.button);
    EXPECT_EQ(box(p, "pole_ind")->value(), "10") << "back on its row";
    EXPECT_EQ(box(p, op.shown)->value(), op.after);
    EXPECT_NE(text.find(op.printed), std::string::npos) << text;
    EXPECT_NE(text.find("Blat"), std::string::npos) << text;
    // The comment is looked for in the five work-order documents; the two duplicates are checked
    // for their title and item alone.
    if (std::string(op.printed).starts_with("DOKUMENT")) {
      EXPECT_NE(text.find("łóżka"), std::string::npos) << text;
    }
  }
  EXPECT_EQ(mg(10, "stan"), 2) << "received 5, consumed 3";
  // 5 received - 4 issued + 1 returned = 2.
  EXPECT_EQ(box(p, "pole_stan1")->value(), "2.000") << "received, less issued, plus returned";
  // The 2 above, less 2 moved out by M1, plus 1 from M2, gives 1.
  EXPECT_EQ(box(p, "pole_stan2")->value(), "1.000") << "and both moves";

  std::vector<std::string> kinds, quantities, documents, comments;
  // The cells are copied out as strings while the window is open, because its model is not to be
  // used after Escape closes it.
  in_modal<ZlecWpobWindow>([&](ZlecWpobWindow& h) {
    QAbstractItemModel* m = h.grid()->model();
    auto cell = [m](int r, int c) { return m->data(m->index(r, c)).toString().toStdString(); };
    for (int r = 0; r < m->rowCount(); ++r) {
      quantities.push_back(cell(r, 1));
      kinds.push_back(cell(r, 2));
      documents.push_back(cell(r, 3) + " " + cell(r, 4));
      comments.push_back(text::rtrim(cell(r, 5)));
    }
    QTest::keyClick(h.grid(), Qt::Key_Escape);
  });
  click(p, "Command9");
  EXPECT_EQ(kinds, (std::vector<std::string>{"PT", "WD", "ZW", "M1", "M2"}))
      << "receipts and consumptions are stock documents, without operation lines";
  EXPECT_EQ(quantities, (std::vector<std::string>{"6.00", "4.00", "1.00", "-2.00", "1.00"}));
  // Five kinds share the text 00001/24/QOR because each counts from 1 by itself; the kind tells
  // them apart.
  EXPECT_EQ(documents, std::vector<std::string>(5, "00001/24/QOR ZAM-7")) << "each its own entry";
  // The M1 line alone has the target order's number and date added to its comment.
  EXPECT_EQ(comments, (std::vector<std::string>{"łóżka", "łóżka", "łóżka",
                                                "łóżka   wg zlec.ZL/2 24.03.05", "łóżka"}));

  // The folder is made first, inside the data folder, against which the name typed into the box is
  // resolved.
  fs::create_directories(dir_.path() / "raporty");
  box(p, "pole_folder")->clear();
  type(box(p, "pole_folder"), "raporty");
  click(p, "bt_exp");
  EXPECT_EQ(dialogs->last().title, "GOTOWE :)");
  // The "/" of ZL/1 becomes "_" in the file name.
  const std::string rows = workbook(dir_.path() / "raporty" / "ZLEC_ZL_1.xls");
  EXPECT_NE(
      rows.find("indeks|nazwa|kod_prod|il_zam|il_pot|il_pz|il_wyd|il_zwr|il_mm1|il_mm2|il_zab"),
      std::string::npos)
      << rows;
  // Follows the heading's columns: 10 ordered (6 + 4), then PT 6, PZ 5, WD 4, ZW 1, M1 -2, M2 1
  // and RW 3.
  EXPECT_NE(rows.find("10.0|Blat|BL|10.0|6.0|5.0|4.0|1.0|-2.0|1.0|3.0"), std::string::npos) << rows;
  // Items 20 and 500 had no operation, so zero follows the ordered quantity.
  EXPECT_NE(rows.find("20.0|Noga|NG|8.0|0.0"), std::string::npos) << rows;
  EXPECT_NE(rows.find("500.0|Stół|ST-1|2.0|0.0"), std::string::npos) << rows;
  dialogs->reply(ui::pdf_destination(out / "zl.pdf"));
  click(p, "bt_drk");
  const std::string printed = pdf_text(out / "zl.pdf");
  for (const char* shown : {"ZLECENIE ZL/1", "ZG/Łódź", "Stół", "Noga"})
    EXPECT_NE(printed.find(shown), std::string::npos) << shown << "\n" << printed;
  // The counterpart of the -2 on work order 1: the target's line rises by the same 2.
  EXPECT_EQ(part_of(2, 10, "il_mm1"), 2) << "the move's target line";
}

}  // namespace
}  // namespace qel::production
