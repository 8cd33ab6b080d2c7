/*
 * Checks the printed forms of an order: how the form is chosen, what is stored and computed before
 * printing, the text of the finished PDF, and the dialog that starts it. The fixture writes an
 * order into ZMA_O and ZMP_O and the same lines into the working copy RZMP_O; open_order_print
 * turns the header into an OrderPrintForm, and prepare_order_form stores its values, fills DOK_DR
 * and sets the variables checked here. Much of this works on the record ZMA_O's pointer stands on,
 * so the fixture remembers that record and returns to it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fstream>
#include <iterator>

#include "orders/order_form_print.h"
#include "orders/order_tables.h"
#include "orders/orders_fixture.h"
#include "orders/register_orders2.h"
#include "orders/zam_o_dr_window.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/qt/close_windows.h"

namespace qel::orders::testing {
namespace {

// One line for both the stored order and the copy. A vat of -1 means exempt, and a cenar of 0
// makes the totals use the list price.
struct CopyLine {
  double indeks, ilosc, rezerwacja, cenar, vat;
  const char* komentarz = "";
};

class OrderFormPrintTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    register_orders2(cx_.registry());
    customer(10, "111-22-33", {{"nazwa_2", Value("S.A.")}});
    shell::settings::load_group(cx_, shell::settings::groups::kStd);  // the layout's flags
  }
  // The printout leaves the data folder current, as the program keeps it.
  void TearDown() override {
    testkit::close_open_windows();
    // The working directory belongs to the whole process, so without this the next test would
    // start in another folder.
    std::filesystem::current_path(cwd_);
    OrdersTest::TearDown();
  }
  // Initialised when the fixture is constructed, before SetUp or a printout can change the folder.
  std::filesystem::path cwd_ = std::filesystem::current_path();
  // The order under ZMA_O's pointer, its stored lines and the window's copy.
  void order(const char* blok, const std::vector<CopyLine>& lines) {
    const Date d = day(2024, 3, 1);
    ASSERT_TRUE(s().append_blank("ZMA_O"));
    ASSERT_TRUE(s().replace("ZMA_O", {{"magazyn", Value(1)},
                                      {"num_ewid", Value(4)},
                                      {"zamowienie", Value(57)},
                                      {"rok", Value(24)},
                                      {"opis", Value("_01")},
                                      {"data", Value(d)},
                                      {"godzina", Value("11:00")},
                                      {"kontrahent", Value(10)},
                                      {"priorytet", Value("P")},
                                      {"osoba", Value(" Jan ")},
                                      {"tel_osoba", Value("600")},
                                      {"termin", Value(day(2024, 3, 15))},
                                      {"data_rez", Value(day(2024, 3, 8))},
                                      {"blok", Value(blok)}}));
    // Kept as a record number because the pointer moves during later work; each call replaces it,
    // so the helpers refer to the latest order.
    head_ = s().recno("ZMA_O");
    ASSERT_TRUE(create_lines_copy(cx_, "RZMP_O", true));
    for (const CopyLine& l : lines) {
      // One field list serves both tables, so the stored line and its copy start out identical.
      trade::Fields f = {{"indeks", Value(l.indeks, 0)},
                         {"ilosc", Value(l.ilosc, 3)},
                         {"rezerwacja", Value(l.rezerwacja, 3)},
                         {"cenar", Value(l.cenar, 2)},
                         {"vat", Value(l.vat)},
                         {"komentarz", Value(l.komentarz)},
                         {"kod_prod", Value("KP" + trade::int_text(l.indeks))},
                         {"nazwa", Value("Towar " + trade::int_text(l.indeks))},
                         {"num_ewid", Value(4)},
                         {"data", Value(d)},
                         {"godzina", Value("11:00")}};
      ASSERT_TRUE(s().append_blank("ZMP_O"));
      ASSERT_TRUE(s().replace("ZMP_O", f));
      ASSERT_TRUE(s().append_blank("RZMP_O"));
      ASSERT_TRUE(s().replace("RZMP_O", f));
    }
    s().go(head_, "ZMA_O");
  }
  OrderPrintForm opened() {
    // The form takes its lock, termin and data_rez from the current header, so the pointer must be
    // there first.
    s().go(head_, "ZMA_O");
    return open_order_print(cx_, day(2024, 3, 1), 10, "   57/24/_01", "ZAM-7", "Uwagi stałe");
  }
  // Prints the form and reads it back as text. It needs the pdftotext program on the path, and
  // -layout keeps the columns apart as on the page, which the searches for spaced text depend on.
  std::string pdf_text(const OrderPrintForm& f) {
    const std::string pdf = (dir_.path() / "zam_o.pdf").string();
    const std::string txt = (dir_.path() / "zam_o.txt").string();
    s().go(head_, "ZMA_O");
    EXPECT_TRUE(print_order_form(cx_, f, pdf))
        << cx_.errors().last().number << cx_.errors().last().message;
    EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // The header's typ_zam comes first, then that of each line in ZMP_O, so an order with two lines
  // gives three marks.
  std::vector<std::string> marks() {
    std::vector<std::string> out = {text_field("ZMA_O", head_, "typ_zam")};
    s().scan(*s().area(s().area_of("ZMP_O")), [&] {
      out.push_back(trade::txt(s(), "ZMP_O", "typ_zam"));
      return true;
    });
    return out;
  }
  double var(const char* n) { return trade::var_num(cx_, n); }
  uint32_t head_ = 0;
};

TEST_F(OrderFormPrintTest, TheOrdersLockChoosesTheFormAndTheFormTheBoxes) {
  struct Case {
    const char* blok;
    int jako;
    bool blokuj;
  } cases[] = {{"N", 2, true}, {"T", 1, false}, {" ", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blok);
    // Each pass adds another header and moves head_ to it, so opened() sees this pass's blok and
    // not an earlier one.
    order(c.blok, {});
    const OrderPrintForm f = opened();
    EXPECT_EQ(f.jako, c.jako);
    EXPECT_EQ(f.blokuj, c.blokuj);
    EXPECT_FALSE(f.tylko_rez);
    EXPECT_EQ(f.termin, day(2024, 3, 15));
    EXPECT_EQ(f.data_rez, day(2024, 3, 8));
  }
  struct Form {
    int jako;
    bool tylko_rez, blokuj;
    const char* title;
  } forms[] = {{1, false, false, "ZAMÓWIENIE Nr:    57/24/_01"},
               {2, false, true, "O F E R T A   nr:    57/24/_01"},
               {3, false, true, "PROFORMA Nr:    57/24/_01"},
               {4, true, false, "LISTA WYSYŁKOWA Nr:    57/24/_01"}};
  // choose_form sets both boxes from the form alone: only 4 limits printing to reserved lines, and
  // only 2 and 3 tick blokuj. In the titles the order number is padded to five places, so 57 has
  // three blanks before it besides the one after the colon.
  for (const Form& c : forms) {
    OrderPrintForm f;
    choose_form(f, c.jako);
    EXPECT_EQ(f.tylko_rez, c.tylko_rez) << c.jako;
    EXPECT_EQ(f.blokuj, c.blokuj) << c.jako;
    EXPECT_EQ(form_title(c.jako, 57, 24, "_01"), c.title);
  }
}

TEST_F(OrderFormPrintTest, PrintingStoresTheOrderAndMarksItAnOfferOrNot) {
  stock(100, 10, 10, {{"lokal", Value(" A-01 ")}});
  // With blok "N" the form opens as an offer, hence the O marks below.
  order("N", {{100, 2, 2, 10, 23, "pilne"}, {100, 1, 0, 10, 23}});
  OrderPrintForm f = opened();
  f.uwagi = "Nowe uwagi";
  f.termin = day(2024, 3, 20);
  ASSERT_TRUE(prepare_order_form(cx_, f));
  EXPECT_EQ(marks(), (std::vector<std::string>{"O", "O", "O"}));
  EXPECT_EQ(text_field("ZMA_O", head_, "info"), "Nowe uwagi");
  // trade::val is given no record number and reads the current one, so the header is selected
  // again after the preparation.
  s().go(head_, "ZMA_O");
  EXPECT_EQ(trade::val(s(), "ZMA_O", "termin").date(), day(2024, 3, 20));
  EXPECT_EQ(trade::var_text(cx_, "zz_ter"), "2024.03.20");
  EXPECT_EQ(trade::var_text(cx_, "zz_prio"), "P (v)");
  // The blank before the name in osoba is dropped, then the telephone follows.
  EXPECT_EQ(trade::var_text(cx_, "zz_uwag6"), "Jan  600");
  EXPECT_EQ(trade::var_text(cx_, "zz_pds"), "ZAM-7");
  // The customer's number, filled with zeros to six digits.
  EXPECT_EQ(trade::var_text(cx_, "ops_kod"), "[000010]");
  EXPECT_EQ(trade::var_text(cx_, "ops_odb"), "Klient\nS.A.\n ");
  // Changing to the plain order form must replace the O marks on the header and on both lines, not
  // just stop adding them.
  choose_form(f, 1);
  ASSERT_TRUE(prepare_order_form(cx_, f));
  EXPECT_EQ(marks(), (std::vector<std::string>{"S", "S", "S"}));
  // Twice: the location stands once before the comment; the copy is as it was.
  ASSERT_TRUE(prepare_order_form(cx_, f));
  // If the location were written back to RZMP_O, repeated preparation would give "A-01 A-01
  // pilne".
  s().go_top("DOK_DR");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "DOK_DR", "komentarz")), "A-01 pilne");
  s().go_top("RZMP_O");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "RZMP_O", "komentarz")), "pilne");
}

TEST_F(OrderFormPrintTest, TotalsTakeEachLinesRateAndPricelessLinesTheListPrice) {
  stock(100, 10, 10);  // its card's rate is 23
  stock(101, 10, 10, {}, {{"vat", Value(-1)}});
  // The first line's own rate of 8 beats the card's 23: the tax is 1.60, where the card would give
  // 4.60. Item 555 has no stock card, so it counts with the price and rate on its line.
  order("T", {{100, 2, 2, 10, 8}, {101, 3, 0, 0, -1}, {555, 1, 1, 5, 23}});
  ASSERT_TRUE(prepare_order_form(cx_, opened()));
  // 2 x 10 at 8 %, 3 x 100 (the level-D price) exempt, 1 x 5 at 23 %.
  EXPECT_DOUBLE_EQ(var("zz_netto"), 325);
  EXPECT_DOUBLE_EQ(var("zz_brutto"), 325 + 1.6 + 1.15);
  EXPECT_DOUBLE_EQ(var("zz_vat"), 2.75);
  s().go_bottom("DOK_DR");
  EXPECT_EQ(trade::txt(s(), "DOK_DR", "komentarz").substr(0, 1), " ") << "no stock card";
}

// The false result means only that there is nothing to print: the remarks and the offer mark are
// already stored by then.
TEST_F(OrderFormPrintTest, AnOrderWithoutLinesIsStoredAndNotPrinted) {
  order("N", {});
  OrderPrintForm f = opened();
  f.uwagi = "bez pozycji";
  EXPECT_FALSE(prepare_order_form(cx_, f));
  EXPECT_EQ(dialogs_->shown().back().text, "Nie ma nic do drukowania...");
  EXPECT_EQ(text_field("ZMA_O", head_, "info"), "bez pozycji");
  EXPECT_EQ(text_field("ZMA_O", head_, "typ_zam"), "O");
}

TEST_F(OrderFormPrintTest, TheShippingListPrintsOnlyReservedLinesAndReadsBack) {
  stock(100, 10, 10);
  stock(101, 10, 10);
  // Item 101 has 4 ordered and none reserved. It is missing from the printed lines but still
  // counts in the net value: 2 x 10 + 4 x 10 = 60.
  order("T", {{100, 2, 2, 10, 23}, {101, 4, 0, 10, 23}});
  OrderPrintForm f = opened();
  choose_form(f, 4);
  const std::string text = pdf_text(f);
  EXPECT_NE(text.find("LISTA WYSYŁKOWA Nr:"), std::string::npos) << text;
  EXPECT_NE(text.find("57/24/_01"), std::string::npos);
  EXPECT_NE(text.find("Towar 100"), std::string::npos);
  EXPECT_EQ(text.find("Towar 101"), std::string::npos) << "no reservation, not listed";
  EXPECT_NE(text.find("Netto:     60.00 PLN"), std::string::npos) << "the net value of every line";
  EXPECT_NE(text.find("[000010]"), std::string::npos);
  EXPECT_DOUBLE_EQ(var("glob_rez_dr"), 1);
}

TEST_F(OrderFormPrintTest, TheDialogIsWorkedFromTheKeyboard) {
  stock(100, 10, 10);
  order("T", {{100, 2, 2, 10, 23}});
  ZamODrWindow w(cx_, opened());
  EXPECT_TRUE(w.option("opc_jako1")->isChecked());
  EXPECT_EQ(w.box("pole_numer")->value(), "   57/24/_01");
  QTest::keyClick(w.button("bt_t7"), Qt::Key_Space);
  EXPECT_EQ(w.box("pole_termin")->value(), "2024.03.08") << "the order's date plus 7";
  QTest::keyClick(w.button("bt_r3"), Qt::Key_Space);
  EXPECT_EQ(w.box("pole_rez")->value(), "2024.03.04");
  // Choosing the form resets the boxes, so the manual change to ch_blok has to come after it to
  // last.
  QTest::keyClick(w.option("opc_jako3"), Qt::Key_Space);
  EXPECT_TRUE(w.check("ch_blok")->isChecked());
  EXPECT_FALSE(w.check("ch_rez")->isChecked());
  QTest::keyClick(w.check("ch_blok"), Qt::Key_Space);  // changed after the form
  const std::string pdf = (dir_.path() / "dr.pdf").string();
  EXPECT_TRUE(w.drukuj(pdf));
  // The header and its single line: form 3 with the box cleared leaves both blank, neither O nor
  // S.
  EXPECT_EQ(marks(), (std::vector<std::string>{" ", " "})) << "no offer mark asked";
  s().go(head_, "ZMA_O");
  // The dates set by the buttons replace the 2024.03.15 and 2024.03.08 the header started with.
  EXPECT_EQ(trade::val(s(), "ZMA_O", "termin").date(), day(2024, 3, 8));
  EXPECT_EQ(trade::val(s(), "ZMA_O", "data_rez").date(), day(2024, 3, 4));
  EXPECT_NE(cx_.registry().find("zam_o_dr"), nullptr);
}

}  // namespace
}  // namespace qel::orders::testing
