// The card's orders page: orders listed newest first with their warehouse,
// reservations taken off and given back to stan_dp, the top-up, the lock
// toggle and the refusals.
#include "contractors/card/customer_order_list.h"

#include <memory>

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "contractors/card/info_odb_window.h"
#include "contractors/card/orders_page.h"
#include "contractors/printout_fixture.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

using testing::pdf_text;

// Tests customer orders at three levels: the plain reservation arithmetic, the order list working
// on the tables, and the card's page driven through its buttons. Storing a line takes its
// reservation from the item's stan_dp, and deleting the line or its order gives it back, so most
// checks follow that figure. The active warehouse is 1, and orders of other warehouses are listed
// but cannot be edited. Rows seeded through the helpers go straight into the tables and leave
// stan_dp alone, so a test must seed stock that already allows for them.
class Orders : public testing::PrintoutTest {
 protected:
  void SetUp() override {
    PrintoutTest::SetUp();
    cx_.vars->set("mag_akt", Value(1));
  }
  void TearDown() override {
    card_.reset();  // the card goes before its context
    PrintoutTest::TearDown();
  }
  // Orders belong to customer 7 and are open by default: blok "N" means open, an empty one locked.
  void header(double mag, double ewid, Date d, double nr, const char* blok = "N") {
    row("ZMA_O", {{"magazyn", Value(mag, 0)},
                  {"num_ewid", Value(ewid, 0)},
                  {"data", Value(d)},
                  {"godzina", Value("10:00")},
                  {"kontrahent", Value(7, 0)},
                  {"zamowienie", Value(nr, 0)},
                  {"rok", Value(26, 0)},
                  {"status", Value("0")},
                  {"blok", Value(blok)}});
  }
  // Customer and hour match those header() writes; pass the same ewid and date as for the order
  // the line belongs to.
  void line(double ewid, Date d, double ind, double il, double real, double rez) {
    row("ZMP_O", {{"num_ewid", Value(ewid, 0)},
                  {"data", Value(d)},
                  {"godzina", Value("10:00")},
                  {"indeks", Value(ind, 0)},
                  {"ilosc", Value(il, 3)},
                  {"realizacja", Value(real, 3)},
                  {"rezerwacja", Value(rez, 3)},
                  {"kontrahent", Value(7, 0)}});
  }
  // Customer 7's card open on its orders page, with one order of warehouse
  // `mag` dated `d` and goods 5 (stock 4, available 3) that the goods picker gives.
  OrdersPage& card_page(double mag, Date d) {
    // Rows and the picker must be in place before the card is built and its second tab opened, as
    // the page shows what it finds then. The returned page belongs to card_ and is valid only
    // while that card lives.
    customer(7, {{"nazwa_1", Value("Nowak")}});
    card(5, {{"stan", Value(4)}, {"stan_dp", Value(3)}});
    header(mag, 1, d, 1);
    // The chosen item travels through glob_indeks; the return value does not carry it.
    cx_.registry().add("get_tow", [this](Context&, std::vector<Value>& a) {
      calls_["get_tow"].push_back(a);
      cx_.vars->set("glob_indeks", Value(5));
      return Value(true);
    });
    card_ = std::make_unique<InfoOdbWindow>(cx_, 7);
    card_->open_modal();
    card_->pages()->setCurrentIndex(1);
    return *card_->orders_page();
  }
  // A member, not a local, so that the page handed out by card_page() outlives that call.
  std::unique_ptr<InfoOdbWindow> card_;
};

// The expected values agree with the smallest of the four inputs, raised to zero when negative.
TEST(OrderReservations, SmallestOfQuantityStockAndAvailableNeverBelowZero) {
  struct Case {
    double rez, ilosc, stan, stan_dp, stored;
  } cases[] = {
      {10, 10, 4, 3, 3},     // proposed 3 with stock 4, available 3
      {12, 10, 50, 50, 10},  // typed above the quantity
      {5, 10, 50, -2, 0},    // available below zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stored_reservation(c.rez, c.ilosc, c.stan, c.stan_dp), c.stored) << c.rez;
  }
  EXPECT_EQ(proposed_reservation(10, 4, 3), 3);
  OrderHeader h;
  // The text is a word for the status followed by "  otwarte" for an open order. Status 2 has no
  // word, so only the ending with its two blanks remains; a locked order gets no ending.
  const std::pair<std::pair<const char*, const char*>, const char*> texts[] = {
      {{"2", "N"}, "  otwarte"}, {{"1", ""}, "ok"}, {{"0", "N"}, "niezrealizowane  otwarte"}};
  for (const auto& [in, out] : texts) {
    h.status = in.first;
    h.blok = in.second;
    EXPECT_EQ(order_status_text(h), out);
  }
}

TEST_F(Orders, ListNewestFirstOtherWarehouseGreyAndItsTopUpRefused) {
  // Entered out of date order, 3, 1 and 2 days back, so that the list has to sort them into 2, 3,
  // 1.
  header(1, 1, today_.plus_days(-3), 1);
  header(2, 2, today_.plus_days(-1), 2);
  header(1, 3, today_.plus_days(-2), 3);
  // Another customer's order with the newest date: it would head the list if the customer were not
  // filtered.
  row("ZMA_O", {{"magazyn", Value(1)},
                {"num_ewid", Value(4)},
                {"kontrahent", Value(8)},
                {"data", Value(today_)}});
  CustomerOrders o(cx_);
  o.fill(7);
  EXPECT_EQ(cx_.vars->get("glob_ktr").number(), 7);
  ASSERT_EQ(o.headers().size(), 3u);
  EXPECT_EQ(o.headers()[0].num_ewid, 2);
  EXPECT_EQ(o.headers()[1].num_ewid, 3);
  EXPECT_EQ(o.selected(), nullptr);  // the newest belongs to warehouse 2
  EXPECT_FALSE(o.editable());
  // -1 is a refusal, unlike 0, which means that nothing could be reserved.
  EXPECT_EQ(o.top_up(), -1);
  EXPECT_EQ(o.add_line(5, 1, 1), -1);
  o.toggle_lock();  // still acts on another warehouse's order
  // The toggle changes the listed header as well as the table, which is read separately below.
  EXPECT_EQ(o.headers()[0].blok, "");
  // The key is the warehouse two characters wide followed by the order number six wide.
  ASSERT_TRUE(trade::seek_in(s(), "ZMA_O", 4, Value(text::str(2, 2) + text::str(2, 6))));
  EXPECT_EQ(text_of("ZMA_O", "blok"), "");
  EXPECT_EQ(text_of("ZMA_O", "user_upd"), "JK");
  // Row 1 is order 3, which is open and belongs to the active warehouse.
  o.select(1);
  EXPECT_TRUE(o.editable());
}

TEST_F(Orders, LinesReserveAndGiveBackTheAvailableStock) {
  card(5, {{"stan", Value(4)}, {"stan_dp", Value(3)}});
  card(6, {{"stan", Value(50)}, {"stan_dp", Value(50)}});
  CustomerOrders o(cx_);
  o.fill(7);
  EXPECT_TRUE(o.headers().empty());
  NewHeader n = o.new_header_defaults();
  EXPECT_EQ(n.termin, today_.plus_days(7));
  // An unknown priority is refused before anything is written, so the record count stays 0 and the
  // same defaults can be corrected and used.
  n.priorytet = "X";
  EXPECT_FALSE(o.add_header(n));
  EXPECT_EQ(s().reccount("ZMA_O"), 0u);
  n.priorytet = "P";
  ASSERT_TRUE(o.add_header(n));
  ASSERT_NE(o.selected(), nullptr);
  EXPECT_EQ(o.selected()->opis, "_01");
  EXPECT_EQ(o.selected()->priorytet, "P");
  EXPECT_EQ(order_status_text(*o.selected()), "  otwarte");  // no lines
  EXPECT_EQ(o.add_line(0, 1, 1), -1);
  EXPECT_EQ(o.add_line(5, 0, 0), -1);
  // Asks for 10 with only 3 available: 3 are reserved and stan_dp falls to 0. For item 6 the typed
  // 12 is held to the quantity of 10, so 50 falls to 40.
  EXPECT_EQ(o.add_line(5, 10, 10), 3);
  EXPECT_EQ(mg(5, "stan_dp"), 0);
  EXPECT_EQ(o.add_line(6, 10, 12), 10);
  // The result 0 still means a stored line, as the count of three below shows.
  EXPECT_EQ(o.add_line(9, 2, 2), 0);  // no stock card
  ASSERT_EQ(o.lines().size(), 3u);
  EXPECT_EQ(order_status_text(*o.selected()), "niezrealizowane  otwarte");
  EXPECT_EQ(mg(6, "stan_dp"), 40);
  // Gives back the 3 held by item 5; deleting the order does the same for the remaining line,
  // bringing item 6 from 40 to 50.
  EXPECT_TRUE(o.delete_line(o.lines()[0].rekord));
  EXPECT_EQ(mg(5, "stan_dp"), 3);
  EXPECT_EQ(o.lines().size(), 2u);
  EXPECT_TRUE(o.delete_order());
  EXPECT_EQ(mg(6, "stan_dp"), 50);
  EXPECT_TRUE(o.headers().empty());
  // Being at the end right after going to the top shows that no live record is left.
  s().go_top("ZMP_O");
  EXPECT_TRUE(s().eof("ZMP_O"));
  s().go_top("ZMA_O");
  EXPECT_TRUE(s().eof("ZMA_O"));
}

TEST_F(Orders, LinesOfItemsInTheMainPriceListAreLoggedWhileTheLogIsOn) {
  goods(5, {{"kod_prod", Value("oc90")}});
  goods(6, {{"kod_prod", Value("XX1")}});
  card(5, {{"stan", Value(4)}, {"stan_dp", Value(3)}});
  s().select(0);
  ASSERT_TRUE(s().create_cursor(
      "CEN_ZEW", {store::FieldDef{.name = "KOD_PROD", .type = 'C', .len = 20, .dec = 0}}));
  // The index is on the code in capitals, so the item's "oc90" is found as "OC90".
  ASSERT_TRUE(s().index_on(*s().area(s().area_of("CEN_ZEW")), "kod", "UPPER(KOD_PROD)"));
  row("CEN_ZEW", {{"kod_prod", Value("OC90")}});
  s().select(0);
  ASSERT_TRUE(s().create_cursor(
      "SG", {store::FieldDef{.name = "KOD_PROD", .type = 'C', .len = 20, .dec = 0},
             store::FieldDef{.name = "MAGAZYN", .type = 'N', .len = 3, .dec = 0},
             store::FieldDef{.name = "ILOSC", .type = 'N', .len = 12, .dec = 3},
             store::FieldDef{.name = "STAN", .type = 'N', .len = 12, .dec = 3},
             store::FieldDef{.name = "USER", .type = 'C', .len = 4, .dec = 0},
             store::FieldDef{.name = "TIME_REJ", .type = 'T', .len = 8, .dec = 0},
             store::FieldDef{.name = "STATUS", .type = 'C', .len = 2, .dec = 0},
             store::FieldDef{.name = "TYP_ZAP", .type = 'C', .len = 2, .dec = 0}}));
  header(1, 1, today_, 1);
  CustomerOrders o(cx_);
  o.fill(7);
  // Added before the log is switched on: it leaves no entry but uses up the available stock.
  o.add_line(5, 10, 10);
  cx_.vars->set("test_grad", Value(true));
  o.add_line(6, 1, 1);  // not in the price list
  o.add_line(5, 2, 2);
  // Of the three lines only the last is logged: the first came before the switch and the second is
  // not in the price list.
  ASSERT_EQ(s().reccount("SG"), 1u);
  s().go_top("SG");
  // The log takes the code as the item spells it, not as the price list does.
  EXPECT_EQ(text_of("SG", "kod_prod"), "oc90");
  EXPECT_EQ(text_of("SG", "typ_zap"), "ZO");
  EXPECT_EQ(text_of("SG", "user"), "JK");
  EXPECT_EQ(trade::num(s(), "SG", "stan"), 0);  // the first line took the 3 available
  EXPECT_EQ(text_of("SG", "status"), "NO");
}

TEST_F(Orders, TopUpTakesWhatIsAvailableThenNothingMore) {
  card(5, {{"stan", Value(10)}, {"stan_dp", Value(1)}});
  card(6, {{"stan", Value(10)}, {"stan_dp", Value(10)}});
  header(1, 1, today_, 1, "");  // locked orders are topped up too
  // Ordered 10 and delivered 4 leaves 6 open, of which 2 are reserved. Four more are wanted but
  // only 1 is available, so the reservation ends at 3 and stan_dp at 0.
  line(1, today_, 5, 10, 4, 2);
  line(1, today_, 6, 5, 0, 5);  // reserved up to its open quantity
  CustomerOrders o(cx_);
  o.fill(7);
  EXPECT_FALSE(o.editable());
  EXPECT_EQ(o.top_up(), 1);
  EXPECT_EQ(mg(5, "stan_dp"), 0);
  EXPECT_EQ(mg(6, "stan_dp"), 10);
  EXPECT_EQ(o.lines()[0].rezerwacja, 3);
  // The line still lacks 3, but nothing is available any more.
  EXPECT_EQ(o.top_up(), 0);
}

TEST_F(Orders, CardPageDrivenThroughItsControls) {
  // Registered before the card opens, so that the click on bt_niezreal near the end is recorded
  // instead of opening a window.
  stand_in("zam_kl");
  // The only order belongs to warehouse 2, so the page starts grey and without line entry; the
  // refusals are checked before an order of the active warehouse is added.
  OrdersPage& p = card_page(2, today_.plus_days(-1));
  ASSERT_EQ(p.order_list()->rowCount(), 1);
  EXPECT_EQ(p.order_list()->item(0, 0)->background().color(), QColor(240, 240, 240));
  EXPECT_FALSE(p.button("bt_nowy_zapis")->isEnabled());
  p.button("bt_dorezerwuj")->click();
  EXPECT_EQ(dialogs_->last().text, "Opcja działa tylko w zakresie zamówień aktywnego magazynu...");
  EXPECT_EQ(dialogs_->last().title, "Aktywny magazyn ma numer:  1");

  // One button opens the entry and stores it; its label tells which the next click does.
  p.button("bt_nowe")->click();
  EXPECT_EQ(p.button("bt_nowe")->text(), "zapisz");
  EXPECT_EQ(p.box("zam_termin")->value(), text::dtoc(today_.plus_days(7)));
  p.box("zam_stat")->setText("X");
  p.button("bt_nowe")->click();
  EXPECT_EQ(dialogs_->last().text, "Niewłaściwy status zamówienia...");
  EXPECT_EQ(p.button("bt_nowe")->text(), "zapisz");  // the entry stays open
  p.box("zam_stat")->setText("E");
  p.button("bt_nowe")->click();
  ASSERT_EQ(p.order_list()->rowCount(), 2);
  // The new order is dated today and so comes above yesterday's. Green marks an open order of the
  // active warehouse, and yellow, further down, a locked one.
  EXPECT_EQ(p.order_list()->item(0, 0)->background().color(), QColor(0, 255, 0));
  EXPECT_EQ(p.order_list()->item(0, 4)->text().toStdString(), "  otwarte");
  ASSERT_TRUE(p.button("bt_nowy_zapis")->isEnabled());

  p.button("bt_nowy_zapis")->click();
  EXPECT_EQ(p.button("bt_nowy_zapis")->text(), "Zapisz");
  p.button("bt_nowy_zapis")->click();  // no item yet: not stored
  EXPECT_TRUE(p.orders().lines().empty());
  p.button("bt_towar")->click();
  EXPECT_EQ(p.box("zam_stan_dp")->value(), "3.000");
  p.box("zam_ilosc")->setText("10");
  // Setting the text from code does not emit textEdited in Qt, so the signal is sent by hand to
  // make the page propose a reservation: 10 wanted and 3 available give 3.00.
  emit p.box("zam_ilosc")->textEdited("10");
  EXPECT_EQ(p.box("zam_rez")->value(), "3.00");
  p.button("bt_nowy_zapis")->click();
  ASSERT_EQ(p.line_list()->rowCount(), 1);
  EXPECT_EQ(mg(5, "stan_dp"), 0);
  EXPECT_EQ(p.order_list()->item(0, 4)->text().toStdString(), "niezrealizowane  otwarte");

  p.button("bt_blokada")->click();
  EXPECT_EQ(p.order_list()->item(0, 0)->background().color(), QColor(255, 255, 0));
  EXPECT_FALSE(p.button("bt_nowy_zapis")->isEnabled());
  // The order is unlocked again before the line is deleted.
  p.button("bt_blokada")->click();
  // The delete button works on the current row, so one is chosen first, and the answer to its
  // question is queued before the click.
  p.line_list()->setCurrentCell(0, 0);
  dialogs_->answer(ui::Answer::Yes);
  p.button("bt_usun_zapis")->click();
  EXPECT_EQ(p.line_list()->rowCount(), 0);
  EXPECT_EQ(mg(5, "stan_dp"), 3);
  p.button("bt_niezreal")->click();
  ASSERT_EQ(calls_["zam_kl"].size(), 1u);
  EXPECT_EQ(calls_["zam_kl"][0][0].number(), 7);
  card_->koniec();
}

TEST_F(Orders, TheCardPageTakesOnlyAPlainNumberAsTheQuantity) {
  struct Case {
    // "inf" and "nan" are words that common number parsers accept, so they need refusing
    // explicitly; "2,5" has a decimal comma and must be read as 2.5.
    const char* typed;
    size_t lines;  // stored after "Zapisz"
  } cases[] = {{"inf", 0}, {"nan", 0}, {"-2", 0}, {"2,5", 1}};
  OrdersPage& p = card_page(1, today_);
  for (const Case& c : cases) {
    // The cases share one page, so each compares the line count with the one it started from.
    const size_t before = p.orders().lines().size();
    p.button("bt_nowy_zapis")->click();
    p.button("bt_towar")->click();
    p.box("zam_ilosc")->setText(c.typed);
    p.box("zam_rez")->setText("0");
    p.button("bt_nowy_zapis")->click();
    EXPECT_EQ(p.orders().lines().size() - before, c.lines) << c.typed;
    if (c.lines == 0) {
      EXPECT_EQ(dialogs_->last().text, "Wybierz towar i podaj ilość większą od zera...") << c.typed;
      // A refusal leaves the entry open, and without this the next round's first click would try
      // to store instead of opening a new entry.
      p.fill();  // the entry closed again
    }
  }
  ASSERT_FALSE(p.orders().lines().empty());
  EXPECT_EQ(p.orders().lines().back().ilosc, 2.5);
  card_->koniec();
}

TEST_F(Orders, PrintoutPricesLinesWithoutAPriceAndTotalsVatByItem) {
  customer(7, {{"nazwa_1", Value("Nowak")}});
  goods(5, {{"nazwa", Value("Filtr oleju")}, {"vat", Value(23)}});
  goods(6, {{"nazwa", Value("Świeca")}, {"vat", Value(0)}});
  header(1, 1, today_, 12);
  line(1, today_, 5, 2, 0, 0);
  line(1, today_, 6, 3, 0, 0);
  // The last line added is item 6; only this one gets a price of its own, under a record lock.
  ASSERT_TRUE(s().go_bottom("ZMP_O"));
  ASSERT_TRUE(s().rlock("ZMP_O"));
  s().replace("ZMP_O", {{"cenar", Value(10.5, 4)}});
  s().unlock("ZMP_O");
  // Item 5's line has no price and takes this one from the stock card.
  card(5, {{"cenas", Value(12.35)}});
  CustomerOrders o(cx_);
  // Filled only after the price is written, because the printout is given these lines.
  o.fill(7);
  ASSERT_EQ(o.lines().size(), 2u);
  const std::filesystem::path pdf = dir_.path() / "zam_o.pdf";
  ASSERT_TRUE(order_pdf(cx_, o.headers()[0], o.lines(), pdf));
  const std::string t = pdf_text(pdf);
  EXPECT_NE(t.find("ZAMÓWIENIE KLIENTA NR 12/26"), std::string::npos) << t;
  EXPECT_NE(t.find("Nowak"), std::string::npos) << t;
  EXPECT_NE(t.find("Świeca"), std::string::npos) << t;
  // 2 x 12.35 = 24.70 (+5.68 VAT) and 3 x 10.50 = 31.50 at 0 %
  EXPECT_EQ(cx_.vars->get("zz_netto").number(), 56.2);
  EXPECT_EQ(cx_.vars->get("zz_vat").number(), 5.68);
  EXPECT_EQ(cx_.vars->get("zz_brutto").number(), 61.88);
  // The total is printed with a decimal comma: 56.20 net and 5.68 VAT make 61,88.
  EXPECT_NE(t.find("61,88"), std::string::npos) << t;
  // The printout must leave no area of this name open.
  EXPECT_FALSE(s().area_of("ZAM_DRK"));
}

}  // namespace
}  // namespace qel::contractors
