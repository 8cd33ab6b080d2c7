// The supplier card's orders page: orders of every warehouse newest first,
// the ready flag written back, another warehouse's order left alone but
// switchable, new orders and lines, the deletions and the printout zam_d.
#include "contractors/card/supplier_order_list.h"

#include <QPushButton>
#include <QTableWidget>

#include "contractors/card/supplier_orders_page.h"
#include "contractors/printout_fixture.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

using testing::pdf_text;

// Shared ground for the tests: warehouse 1 is the current one, supplier 12 exists and item 100
// carries 23 % VAT. The tests add their own orders and lines, many of them as raw records that a
// list sees once it is filled.
class SupplierOrdersTest : public testing::PrintoutTest {
 protected:
  void SetUp() override {
    PrintoutTest::SetUp();
    cx_.vars->set("mag_akt", Value(1));
    row("DST", {{"kod", Value(12, 0)}, {"nazwa_1", Value("Hurtownia")}});
    goods(100, {{"kod_prod", Value("AB123")}, {"nazwa", Value("Filtr")}, {"vat", Value(23)}});
  }
  // Writes a raw ZMA_D record for supplier 12. Order and line records have num_ewid, data and
  // godzina in common, so a test passes the same number and date to both helpers; the hour is
  // fixed at 10:00 in each.
  void header(double mag, double ewid, Date d, double nr, const char* status = "1") {
    row("ZMA_D", {{"magazyn", Value(mag, 0)},
                  {"num_ewid", Value(ewid, 0)},
                  {"data", Value(d)},
                  {"godzina", Value("10:00")},
                  {"kontrahent", Value(12, 0)},
                  {"zamowienie", Value(nr, 0)},
                  {"rok", Value(24, 0)},
                  {"opis", Value("_01")},
                  {"priorytet", Value("P")},
                  {"status", Value(status)},
                  {"blok", Value("N")}});
  }
  // il is the quantity ordered and real the part already realised, so 5 and 2 leave the line open.
  // The record holds no warehouse.
  void line(double ewid, Date d, double ind, double il, double real, double price = 0) {
    row("ZMP_D", {{"num_ewid", Value(ewid, 0)},
                  {"data", Value(d)},
                  {"godzina", Value("10:00")},
                  {"indeks", Value(ind, 0)},
                  {"ilosc", Value(il, 3)},
                  {"realizacja", Value(real, 3)},
                  {"cenar", Value(price, 4)},
                  {"kontrahent", Value(12, 0)}});
  }
  // Reads the status from the table, not from the list object, through a key of fixed widths:
  // warehouse in two characters, number in six. A missing order gives "?", which the deletion test
  // relies on.
  std::string stored_status(double mag, double ewid) {
    if (!trade::seek_in(s(), "ZMA_D", 4, Value(text::str(mag, 2) + text::str(ewid, 6)))) return "?";
    return text_of("ZMA_D", "status");
  }
};

TEST_F(SupplierOrdersTest, ReadyFlagWrittenAndAnotherWarehousesOrderLeftAlone) {
  header(1, 1, today_.plus_days(-3), 1, "1");  // no lines: ready
  header(2, 2, today_.plus_days(-1), 2, "1");  // another warehouse
  header(1, 3, today_.plus_days(-2), 3, "2");  // a line still open
  line(3, today_.plus_days(-2), 100, 5, 2);
  SupplierOrders o(cx_);
  o.fill(12);
  EXPECT_EQ(cx_.vars->get("glob_ktr").number(), 12);
  ASSERT_EQ(o.headers().size(), 3u);
  // Dates one, two and three days back put the numbers in the order 2, 3, 1.
  EXPECT_EQ(o.headers()[0].num_ewid, 2);
  // Row 0 is an order of warehouse 2 while mag_akt is 1, so it is listed but not opened for work:
  // no lines, no editing, and its status stays as stored.
  EXPECT_EQ(o.selected(), nullptr);
  EXPECT_TRUE(o.lines().empty());
  EXPECT_FALSE(o.editable());
  EXPECT_EQ(stored_status(2, 2), "1");  // untouched
  // The lock still changes on such an order: N becomes blank.
  o.toggle_lock();
  EXPECT_EQ(o.headers()[0].blok, "");
  o.select(1);
  EXPECT_EQ(o.lines().size(), 1u);
  // With 5 ordered and 2 realised the line is open, so the stored 2 gives way to 0.
  EXPECT_EQ(stored_status(1, 3), "0");
  EXPECT_EQ(order_status_text(o.headers()[1]), "niezrealizowane  otwarte");
  o.select(2);
  // An order without lines has nothing open and counts as ready: the stored 1 becomes 2, and the
  // first half of the text is empty.
  EXPECT_EQ(stored_status(1, 1), "2");
  EXPECT_EQ(order_status_text(o.headers()[2]), "  otwarte");
}

TEST_F(SupplierOrdersTest, NewOrderAndLinesThenDeletions) {
  SupplierOrders o(cx_);
  o.fill(12);
  NewHeader n = o.new_header_defaults();
  EXPECT_EQ(n.termin, today_.plus_days(7));
  // A priority outside the accepted letters refuses the whole order; the same defaults pass once
  // it is E.
  n.priorytet = "X";
  EXPECT_FALSE(o.add_header(n));
  n.priorytet = "E";
  n.zam_ktr = "REF-1";
  ASSERT_TRUE(o.add_header(n));
  ASSERT_EQ(o.headers().size(), 1u);
  const OrderHeader h = o.headers()[0];
  EXPECT_EQ(h.opis, "_01");
  EXPECT_EQ(h.blok, "N");
  EXPECT_EQ(h.godzina, "10:20");
  EXPECT_TRUE(o.editable());
  EXPECT_FALSE(o.add_line(0, 3, "1"));  // no item
  EXPECT_FALSE(o.add_line(100, 0, "1"));
  // The same item may stand on an order twice: the second call adds a line of its own and does not
  // raise the first quantity.
  ASSERT_TRUE(o.add_line(100, 3, "0"));
  ASSERT_TRUE(o.add_line(100, 2, "1"));
  ASSERT_EQ(o.lines().size(), 2u);
  EXPECT_EQ(o.lines()[0].priorytet, "0");
  // Deletion goes by the record number, since item 100 would fit both lines.
  ASSERT_TRUE(o.delete_line(o.lines()[0].rekord));
  EXPECT_EQ(o.lines().size(), 1u);
  header(1, 50, today_.plus_days(-9), 9);
  line(50, today_.plus_days(-9), 100, 1, 0);
  // The two records were written past the list, so it is filled again. Nine days back puts order
  // 50 below the new one, in row 1.
  o.fill(12);
  ASSERT_EQ(o.headers().size(), 2u);
  o.select(1);
  ASSERT_TRUE(o.delete_order());
  EXPECT_EQ(o.row(), 0);  // the row before
  EXPECT_EQ(o.headers().size(), 1u);
  // Both tables are checked, since lines left behind would have no header to reach them by.
  EXPECT_EQ(stored_status(1, 50), "?");
  EXPECT_FALSE(trade::seek_in(s(), "ZMP_D", 4, Value(text::str(50, 6))));
}

TEST_F(SupplierOrdersTest, PageDrivenThroughItsControls) {
  header(1, 3, today_.plus_days(-2), 3);
  line(3, today_.plus_days(-2), 100, 5, 2, 10);
  SupplierOrdersPage p(cx_, 12);
  p.fill();
  ASSERT_EQ(p.order_list()->rowCount(), 1);
  EXPECT_EQ(p.order_list()->item(0, 0)->background().color(), QColor(0, 255, 0));
  EXPECT_EQ(p.line_list()->rowCount(), 1);
  EXPECT_EQ(p.box("zam_stat")->value(), "P");
  // The first click opens the entry and turns the button into the save button; a later click
  // saves. The entry starts with priority S.
  p.button("bt_nowe")->click();
  EXPECT_EQ(p.button("bt_nowe")->text(), "zapisz");
  EXPECT_EQ(p.box("zam_stat")->value(), "S");
  // Qt reports no change when the cell is already current, so select is also called directly.
  p.order_list()->setCurrentCell(0, 0);
  p.select(0);  // a header picked during entry loads its boxes
  EXPECT_EQ(p.box("zam_stat")->value(), "P");
  p.box("zam_stat")->set_value("X");
  // A refused save leaves the entry open, so the priority can be corrected and the same button
  // clicked again.
  p.button("bt_nowe")->click();
  EXPECT_EQ(dialogs_->last().text, "Niewłaściwy status zamówienia...");
  p.button("bt_stat_s")->click();
  p.button("bt_nowe")->click();
  EXPECT_EQ(p.order_list()->rowCount(), 2);
  // The new order took row 0, so the older one, with its single line, is now row 1.
  p.select(1);
  p.button("bt_nowy_zapis")->click();
  EXPECT_EQ(p.button("bt_nowy_zapis")->text(), "Zapisz");
  p.button("bt_nowy_zapis")->click();  // no item picked
  EXPECT_EQ(dialogs_->last().text, "Wybierz towar i podaj ilość większą od zera...");
  // The item picked comes back through glob_indeks, not in the return value.
  cx_.registry().add("get_tow", [this](Context&, std::vector<Value>& a) {
    EXPECT_EQ(a[1].text(), "ZD");
    cx_.vars->set("glob_indeks", Value(100));
    return Value(true);
  });
  p.button("bt_towar")->click();
  // The box takes a decimal comma; the list shows three decimals with a point.
  p.box("zam_ilosc")->set_value("2,5");
  p.button("bt_prio_0")->click();
  p.button("bt_nowy_zapis")->click();
  ASSERT_EQ(p.line_list()->rowCount(), 2);
  EXPECT_EQ(p.line_list()->item(1, 3)->text(), "2.500");
  EXPECT_EQ(p.line_list()->item(1, 8)->text(), "0");
  p.line_list()->setCurrentCell(1, 0);
  // The answer is set before the click because the question comes up within it. No keeps both
  // lines, Yes leaves one.
  dialogs_->answer(ui::Answer::No);
  p.button("bt_usun_zapis")->click();
  EXPECT_EQ(p.line_list()->rowCount(), 2);
  dialogs_->answer(ui::Answer::Yes);
  p.button("bt_usun_zapis")->click();
  EXPECT_EQ(p.line_list()->rowCount(), 1);
  dialogs_->answer(ui::Answer::No);
  p.button("bt_usun")->click();
  EXPECT_EQ(p.order_list()->rowCount(), 2);
}

TEST_F(SupplierOrdersTest, PrintoutToPdfWithThePriceOfLevelDForLinesWithout) {
  header(1, 3, today_, 17);
  line(3, today_, 100, 2, 0, 10);
  SupplierOrders o(cx_);
  o.fill(12);
  ASSERT_EQ(o.lines().size(), 1u);
  const auto pdf = dir_.path() / "zam_d.pdf";
  ASSERT_TRUE(supplier_order_pdf(cx_, o.headers()[0], o.lines(), pdf));
  const std::string t = pdf_text(pdf);
  // The title joins number, year and opis: 17, 24 and _01.
  EXPECT_NE(t.find("ZAMÓWIENIE DO DOSTAWCY NR 17/24/_01"), std::string::npos) << t;
  EXPECT_NE(t.find("Hurtownia"), std::string::npos) << t;
  EXPECT_NE(t.find("AB123"), std::string::npos) << t;
  // 2 pieces at 10 make 20,00 net, and 20,00 * 1.23 = 24,60 gross.
  EXPECT_NE(t.find("20,00"), std::string::npos) << t;
  EXPECT_NE(t.find("24,60"), std::string::npos) << t;  // with 23 % VAT
}

}  // namespace
}  // namespace qel::contractors
