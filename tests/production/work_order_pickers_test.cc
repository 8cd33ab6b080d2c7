// The work-order pickers at the keyboard: a main order and a work order
// saved on an empty table and after gaps, the refusals with their messages,
// the search comparing letter case, a cancel keeping the caller's answer,
// and a work order's link to its main order by the main order's entry date.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "platform/ui/text_box.h"
#include "production/pickers/get_zlct_window.h"
#include "production/pickers/get_zlcw_window.h"
#include "production/pickers/work_order_records.h"
#include "production/production_fixture.h"

namespace qel::production {
namespace {

// Drives the two picker windows by mouse and keys, then compares the tables, the text boxes, the
// dialogs shown and the answer left in glob_odb. A test first writes its rows with main_order or
// work_order, then opens a form and works its buttons. The two dates differ on purpose, so that an
// order's entry date can be told from its own date.
const Date kDay = *Date::from_ymd(2024, 3, 5);
const Date kOther = *Date::from_ymd(2024, 1, 9);

class Pickers : public testing::ProductionTest {
 protected:
  // z_dnia is kOther here while data defaults to kDay, so a check can see which of the two a
  // window took.
  void main_order(double ne, const char* number, Date data = kDay) {
    row("ZLT", {{"num_ewid", Value(ne, 0)},
                {"data", Value(data)},
                {"z_dnia", Value(kOther)},
                {"zlec_zemb", Value(number)}});
  }
  void work_order(double ne, const char* number) {
    row("ZLW", {{"num_ewid", Value(ne, 0)}, {"data", Value(kDay)}, {"zlec_qorv", Value(number)}});
  }
  // Every record deleted: the shared tables cannot be zapped.
  void clear(const char* alias) {
    for (s().go_top(alias); !s().eof(alias); s().skip(1, alias)) s().delete_record(alias);
  }
  // The entry numbers present, ascending.
  std::vector<double> ids(const char* alias) {
    // Sorting frees the checks from the table's current order and makes back() the highest number.
    std::vector<double> v = numbers(alias, "num_ewid");
    std::sort(v.begin(), v.end());
    return v;
  }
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
  // Returns the texts of the dialogs shown since the last clear, in the order shown; the cases
  // compare the whole list, so an extra message fails too.
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& m : dialogs->shown()) out.push_back(m.text);
    return out;
  }
};

TEST_F(Pickers, MainOrdersTakeTheNextEntryNumberAndABlankNumberIsRefused) {
  struct Case {
    std::vector<double> present;
    const char* number;
    double expected;      // 0: refused
    const char* message;  // the refusal's
  };
  // The next number is one past the highest, and gaps stay open: 1, 2, 7 gives 8, not 3. With
  // 999999 present the save is refused.
  const Case cases[] = {{{}, "ZG/1", 1, ""},
                        {{1, 2, 7}, "ZG/8", 8, ""},
                        {{1}, "   ", 0, "Nie założyłem, za mało danych"},
                        {{999999}, "ZG/X", 0, kNumbersUsedUp}};
  for (const Case& c : cases) {
    clear("ZLT");
    for (double ne : c.present) main_order(ne, "X");
    // The dialogs add up from case to case, so they are cleared before the form opens.
    dialogs->clear();
    GetZlctForm f(cx_);
    f.open_modal();
    // Qt reports a focus widget only for the active window, and the focus is checked below.
    QApplication::setActiveWindow(&f);
    click(f, "bt_new");
    type(box(f, "pole_numer"), c.number);
    type(box(f, "pole_opis"), "opis");
    click(f, "bt_save");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.findChild<QWidget*>("Grid1"))
        << "saved or refused, the list has the focus: " << c.number;
    const std::vector<double> now = ids("ZLT");
    if (c.expected == 0) {
      // ids() is ascending, so a case must list its present numbers in ascending order for this to
      // hold.
      EXPECT_EQ(now, c.present);
      EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    } else {
      ASSERT_FALSE(now.empty());
      EXPECT_EQ(now.back(), c.expected) << c.number;
      EXPECT_EQ(box(f, "pole_kod")->value(), trade::int_text(c.expected));
      // The expected date comes from the context's clock, not from the machine's.
      EXPECT_EQ(box(f, "pole_data")->value(), text::dtoc(cx_.clock().today()));
    }
    f.reject();
  }
}

TEST_F(Pickers, WorkOrdersTakeTheNextEntryNumberOrSayWhatIsMissing) {
  struct Case {
    std::vector<double> present;
    bool clear_date;
    const char* number;
    // Compared on success as well: an empty list means that the save has to pass without a
    // message.
    std::vector<std::string> shown;
    double expected;
  };
  const std::string too_little = "Nie założyłem, za mało danych";
  const Case cases[] = {
      {{}, false, "ZL/1", {}, 1},
      {{3, 7}, false, "ZL/8", {}, 8},
      {{}, true, "ZL/1", {"Wypełnij pole 'data', możesz dzisiejszą datą", too_little}, 0},
      {{}, false, "  ", {too_little}, 0},
      {{999999}, false, "ZL/X", {kNumbersUsedUp}, 0}};
  for (const Case& c : cases) {
    clear("ZLW");
    for (double ne : c.present) work_order(ne, "X");
    dialogs->clear();
    GetZlcwForm f(cx_, true);
    f.open_modal();
    click(f, "bt_new");
    type(box(f, "pole_numer"), c.number);
    // The cases that leave the date alone save without typing one, so the box is already filled
    // after "bt_new"; clearing it brings two messages, the field's own and then the general one.
    if (c.clear_date) box(f, "pole_data")->clear();
    click(f, "bt_save");
    EXPECT_EQ(messages(), c.shown) << c.number;
    const std::vector<double> now = ids("ZLW");
    if (c.expected) {
      ASSERT_FALSE(now.empty());
      EXPECT_EQ(now.back(), c.expected);
    } else {
      EXPECT_EQ(now, c.present);
    }
    // Saved or refused, the form is back in browse mode.
    EXPECT_EQ(f.mode(), GetZlcwForm::Mode::Browse);
    f.reject();
  }
}

TEST_F(Pickers, TheSearchComparesLetterCaseAndACancelKeepsTheCallersAnswer) {
  work_order(1, "ABC");
  work_order(2, "XYZ");
  // glob_odb carries the picker's answer; it starts at 0 so that a number written by mistake would
  // show.
  cx_.vars->set("glob_odb", Value(0));
  {
    GetZlcwForm f(cx_, false);
    f.open_modal();
    type(box(f, "pole_seek"), "abc");
    EXPECT_EQ(box(f, "pole_kod")->value(), "0") << "lower case finds no upper case";
    click(f, "Command4");
    EXPECT_EQ(gvar("glob_odb"), 0);
  }
  {
    GetZlcwForm f(cx_, false);
    f.open_modal();
    // The beginning of a number is enough: "XY" finds "XYZ", entry number 2.
    type(box(f, "pole_seek"), "XY");
    EXPECT_EQ(box(f, "pole_kod")->value(), "2");
    QTest::keyClick(f.grid(), Qt::Key_Escape);
    EXPECT_EQ(gvar("glob_odb"), 0) << "a cancel returns nothing";
    EXPECT_FALSE(f.isVisible());
  }
  {
    // Order 2 is set beforehand so that the check for order 1 below shows a change made while the
    // main orders' picker was open, not the state it started from.
    s().set_order(*s().area("ZLW"), 2);
    GetZlctForm t(cx_);
    t.open_modal();
    QTest::keyClick(t.grid(), Qt::Key_Escape);
    EXPECT_EQ(gvar("glob_odb"), 0);
  }
  EXPECT_EQ(s().order_number(*s().area("ZLW")), 1) << "the main orders' picker leaves it so";
  GetZlcwForm f(cx_, false);
  f.open_modal();
  type(box(f, "pole_seek"), "XY");
  // Enter is the accepting key: it writes the entry number to glob_odb and the order's number to
  // glob_nazwa_1, where Escape left the answer at 0.
  QTest::keyClick(f.grid(), Qt::Key_Return);
  EXPECT_EQ(gvar("glob_odb"), 2);
  EXPECT_EQ(text::rtrim(tvar("glob_nazwa_1")), "XYZ");
}

TEST_F(Pickers, AWorkOrdersLinkHoldsTheMainOrdersEntryDate) {
  main_order(4, "ZG/4", kDay);
  GetZlcwForm f(cx_, true);
  f.open_modal();
  click(f, "bt_new");
  type(box(f, "pole_numer"), "ZL/9");
  // Typing the entry number 4 looks up the main order, whose number and own date then fill the
  // boxes beside it.
  type(box(f, "pole_kod2"), "4");
  EXPECT_EQ(box(f, "pole_zlcg")->value(), "ZG/4");
  EXPECT_EQ(box(f, "pole_z_dnia_zlcg")->value(), text::dtoc(kOther)) << "its own date shown";
  click(f, "bt_save");
  // The main order has data 2024-03-05 and z_dnia 2024-01-09: the box shows January, while
  // dat_zemb must hold March, the date by which the link is found again.
  EXPECT_EQ(column("ZLW", "dat_zemb").back().date(), kDay) << "the entry date stored";
  EXPECT_EQ(box(f, "pole_zlcg")->value(), "ZG/4") << "the row's link found again";
}

// "popraw" rewrites the row and keeps its entry number and date; after
// "załóż nowe" a move to another row makes the save a correction of it.
TEST_F(Pickers, ACorrectionKeepsTheEntryNumberAndDate) {
  work_order(5, "FIVE");
  work_order(6, "SIX");
  // The first pass corrects order 6 through "bt_kor"; the second presses "bt_new", moves to order
  // 5 and saves there.
  for (bool after_new : {false, true}) {
    GetZlcwForm f(cx_, true);
    f.open_modal();  // newest first: 6, then 5
    if (after_new) {
      click(f, "bt_new");
      // A date unlike kDay is entered, so the date check at the end would catch it if the save
      // wrote it to row 5.
      box(f, "pole_data")->setText("2030.01.01");
      // Row 1 is order 5, as 6 stands in row 0. The click goes to the viewport, which is the part
      // of an item view that takes mouse events.
      QTest::mouseClick(f.grid()->viewport(), Qt::LeftButton, {},
                        f.grid()->visualRect(f.grid()->model()->index(1, 0)).center());
    } else {
      click(f, "bt_kor");
      EXPECT_TRUE(box(f, "pole_data")->isReadOnly());
    }
    box(f, "pole_numer")->clear();
    type(box(f, "pole_numer"), after_new ? "NEW5" : "NEW6");
    click(f, "bt_save");
  }
  // Still two numbers: neither pass appended a record.
  EXPECT_EQ(ids("ZLW"), (std::vector<double>{5, 6}));
  // The expected texts are listed with order 5 first, so the table's order is set before they are
  // read.
  s().set_order(*s().area("ZLW"), 1);
  EXPECT_EQ(codes("ZLW", "zlec_qorv"), (std::vector<std::string>{"NEW5", "NEW6"}));
  for (const Value& d : column("ZLW", "data")) EXPECT_EQ(d.date(), kDay);
}

}  // namespace
}  // namespace qel::production
