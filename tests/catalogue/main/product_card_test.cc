/*
 * Opens, repairs, displays and saves product cards against a small set of data tables and checks
 * both the returned values and the stored records. A test adds goods to CN and, where it needs
 * one, a stock card to MG, then calls on() to stand on the goods. Functions such as pole_ref and
 * licz_mr take no index and work from that position, so on() has to come first. After a save the
 * tests call on() again and read the fields back, so they see what was written and not what the
 * form held.
 */
#include "catalogue/main/card_repair.h"
#include "catalogue/main/card_save.h"
#include "catalogue/main/card_view.h"
#include "catalogue_fixture.h"

namespace qel::catalogue {
namespace {

using testing::CatalogueTest;

// Shares two helpers: cards() shows the whole MG table for one index, and form_of() builds a form
// that would change nothing in the four text fields it copies.
class CardTest : public CatalogueTest {
 protected:
  // Every MG record of goods `ind`, deleted ones too: {stan, deleted}.
  std::vector<std::pair<double, bool>> cards(double ind) {
    std::vector<std::pair<double, bool>> out;
    // The switch belongs to the session, not to this helper, so its old value is kept and put back
    // after the scan. Without turning it off, records marked as deleted would be passed over and a
    // fold could not be told from a missing card.
    const bool hidden = s().deleted_hidden;
    s().deleted_hidden = false;
    store::WorkArea* wa = s().area("MG");
    s().scan(*wa, [&] {
      if (trade::num(s(), "MG", "indeks") == ind)
        out.emplace_back(trade::num(s(), "MG", "stan"), s().deleted("MG"));
      // True keeps the scan going, so duplicates after the first match are collected too, in table
      // order.
      return true;
    });
    s().deleted_hidden = hidden;
    return out;
  }
  // Reads the CN record the session stands on; `ind` goes into the form but is not looked up. Call
  // on(ind) first, or the form pairs one product's index with another's texts.
  CardForm form_of(double ind) {
    CardForm f;
    f.indeks = ind;
    f.nazwa = cn("nazwa");
    f.kod_prod = cn("kod_prod");
    f.zamiennik = cn("zamiennik");
    f.kod_zam = cn("kod_zam");
    return f;
  }
};

// The first card takes the sums: stan 2 + 3 = 5, stan_dp 2 + 1 = 3, stan_wz 20 + 30 = 50, spr 1 +
// 4 = 5. The second is set to 0 and deleted, so its stock cannot be counted twice.
TEST_F(CardTest, DuplicateCardsHoldingStockAreFoldedAndTheCardCloses) {
  goods(5);
  card(5, {{"stan", Value(2)}, {"stan_dp", Value(2)}, {"stan_wz", Value(20)}, {"spr", Value(1)}});
  card(5, {{"stan", Value(3)}, {"stan_dp", Value(1)}, {"stan_wz", Value(30)}, {"spr", Value(4)}});
  card(5);  // all three 0: left as it is
  ASSERT_TRUE(on(5));
  EXPECT_TRUE(pole_ref(cx_).merged);
  EXPECT_EQ(cards(5), (std::vector<std::pair<double, bool>>{{5, false}, {0, true}, {0, false}}));
  EXPECT_EQ(mg(5, "stan_dp"), 3);
  EXPECT_EQ(mg(5, "stan_wz"), 50);
  EXPECT_EQ(mg(5, "spr"), 5);
  // Two undeleted cards still exist here, 5 and 0, yet no merge is reported: an empty duplicate
  // alone is no reason to fold.
  ASSERT_TRUE(on(5));
  EXPECT_FALSE(pole_ref(cx_).merged);  // opened again: the merged card
}

TEST_F(CardTest, DeletedGoodsAndItsOnlyCardAreUndeleted) {
  goods(6);
  card(6, {{"stan", Value(4)}});
  // Deletes the record MG stands on, which is the card just added, so this has to follow card()
  // directly. The goods record gets the same treatment two lines below, once on(6) has found it.
  ASSERT_TRUE(s().delete_record("MG"));
  ASSERT_TRUE(on(6));
  ASSERT_TRUE(s().delete_record("CN"));
  const CardView v = pole_ref(cx_);
  EXPECT_FALSE(s().deleted("CN"));
  EXPECT_TRUE(v.has_card);
  EXPECT_EQ(v.stan, 4);
  EXPECT_EQ(cards(6), (std::vector<std::pair<double, bool>>{{4, false}}));
}

// Only stan_dp changes, from 5 to 2.5, while stan keeps its 5. Unlike opening the card, which
// leaves an empty duplicate alone, this correction deletes the empty one.
TEST_F(CardTest, ZapSetsAvailableStockAndDropsTheEmptyDuplicateAfterIt) {
  goods(7);
  card(7, {{"stan", Value(5)}, {"stan_dp", Value(5)}});
  card(7);
  EXPECT_TRUE(set_available_stock(cx_, 7, 2.5));
  EXPECT_EQ(mg(7, "stan_dp"), 2.5);
  EXPECT_EQ(cards(7), (std::vector<std::pair<double, bool>>{{5, false}, {0, true}}));
  EXPECT_FALSE(set_available_stock(cx_, 8, 1));  // no stock card: nothing written
}

// Goods without a stock card still open: the caption comes from the goods record, a note names the
// warehouse, and the margin is empty as there is no price to work from.
TEST_F(CardTest, NoStockCardNote) {
  goods(9, {{"kod_prod", Value("K-9")}, {"nazwa", Value("Nazwa")}});
  ASSERT_TRUE(on(9));
  const CardView v = pole_ref(cx_);
  EXPECT_EQ(v.caption, "[9]  -  (K-9) Nazwa");
  EXPECT_EQ(v.card_note, "towar nie występuje w kartotece magazynu nr:  1");
  EXPECT_EQ(v.margin, "");
}

// What remains is quantity less realised: 5 - 5 = 0 for the orders and 3 - 1 = 2 for the issues.
// The supplier block is printed with zeros even though no such order exists, and has no
// reservations line. No stock card is needed for any of it.
TEST_F(CardTest, SummaryOfOrdersAndIssues) {
  goods(10);
  add("MAG_01/ZAM_PARO.DBF", {{"indeks", Value(10, 0)},
                              {"ilosc", Value(5)},
                              {"rezerwacja", Value(2)},
                              {"realizacja", Value(5)}});
  add("MAG_01/WYD_PART.DBF", {{"indeks", Value(10, 0)},
                              {"ilosc", Value(3)},
                              {"rezerwacja", Value(1)},
                              {"realizacja", Value(1)}});
  ASSERT_TRUE(on(10));
  const CardView v = pole_ref(cx_);
  EXPECT_EQ(v.summary.orders_wz, 3);
  EXPECT_EQ(v.summary.text,
            "Bieżący magazyn - nr:  1\r\r"
            "Suma zamówień klientów: 5.00  (zamówień: 1)\rDotychczas zrealizowano: 5.00\r"
            "Pozostaje do realizacji: 0.00\rRezerwacje na stanach mag.: 2.00\r\r"
            "Suma wydań WZ: 3.00  (wydań: 1)\rDotychczas zrealizowano: 1.00\r"
            "Pozostaje do realizacji: 2.00\rRezerwacje na stanach mag.: 1.00\r\r"
            "Suma zamówień do dostawców: 0.00  (zamówień: 0)\rDotychczas zrealizowano: 0.00\r"
            "Pozostaje do realizacji: 0.00\r");
  EXPECT_EQ(v.reservations.awaiting, 0);  // no car-service folder
}

// The margin is taken on the selling price: (12.5 - 10) / 12.5 = 20.0%. With cenaz 0 the cost is
// stan_wz / stan, 40 / 4 = 10, which gives the same result. No gain shows the warning text, no
// cost at all shows nothing, and 99.999% is held at 99.9 so that the text keeps its width.
TEST_F(CardTest, MarginIndicator) {
  struct Case {
    double cenaz, stan, stan_wz, cenas;
    const char* uzup;
    const char* shown;
  } cases[] = {
      {10, 0, 0, 12.5, "", "20.0%"}, {0, 4, 40, 12.5, "", "20.0%"},  // cost from value / stock
      {10, 0, 0, 10, "", "- % !!!"}, {10, 0, 0, 10.57, "", " 5.4%"},  {10, 0, 0, 12.5, "U", ""},
      {0, 0, 0, 12.5, "", ""},       {0.01, 0, 0, 1000, "", "99.9%"},
  };
  // Each case gets an index of its own, 101 to 107, so no case finds the card of an earlier one.
  double ind = 100;
  for (const Case& c : cases) {
    ++ind;
    goods(ind, {{"uzup", Value(c.uzup)}});
    card(ind, {{"cenaz", Value(c.cenaz)},
               {"stan", Value(c.stan)},
               {"stan_wz", Value(c.stan_wz)},
               {"cenas", Value(c.cenas)}});
    ASSERT_TRUE(on(ind));
    EXPECT_EQ(licz_mr(cx_, "ZL"), c.shown) << ind;
  }
}

// The rate of the later date counts: 10 EUR x 4.3 = 43.00, and (43 - 40) / 43 = 7.0%. The older
// 4.1 would give 41.00 and 2.4%. When the currency price does not apply, the margin is (100 - 40)
// / 100 = 60.0%.
TEST_F(CardTest, CurrencyRetailPriceAtTheNewestRate) {
  goods(200);
  card(200, {{"cenaz", Value(40)}, {"cenas", Value(100)}});
  add("CENY_DEW.DBF", {{"indeks", Value(200, 0)}, {"cenar", Value(10)}, {"waluta", Value("EUR")}});
  add("TAB_KUR.DBF", {{"waluta", Value("EUR")},
                      {"data", Value(*Date::from_ymd(2024, 1, 2))},
                      {"kurs_sr", Value(4.1)}});
  add("TAB_KUR.DBF", {{"waluta", Value("EUR")},
                      {"data", Value(*Date::from_ymd(2024, 2, 2))},
                      {"kurs_sr", Value(4.3)}});
  struct Case {
    const char* wal_cennik;
    const char* std_ncend;
    bool applies;
    const char* margin;
  } cases[] = {
      {"T", "N", true, " 7.0%"},   // 43.00 against 40
      {"T", "T", false, "60.0%"},  // the PLN price is not 0: it stays first
      {"N", "N", false, "60.0%"},
  };
  for (const Case& c : cases) {
    set("wal_cennik", Value(c.wal_cennik));
    set("std_ncend", Value(c.std_ncend));
    ASSERT_TRUE(on(200));
    const CardView v = pole_ref(cx_);
    EXPECT_EQ(v.currency.currency_applies, c.applies) << c.wal_cennik << c.std_ncend;
    EXPECT_EQ(v.margin, c.margin) << c.wal_cennik << c.std_ncend;
  }
  // Relies on the last case of the loop, which leaves wal_cennik at "N".
  EXPECT_EQ(pole_ref(cx_).currency.info, "Tryb wyceny w oparciu o cennik dewizowy jest wyłączony");
}

// Days past the end of a month are cut to its last day, 31 April to 30. February ends at 28 even
// though 2024 is a leap year, so the stored window also fits other years.
TEST_F(CardTest, SavedSeasonWindow) {
  struct Case {
    Season typed, stored;
  } cases[] = {
      {{31, 2, 31, 4}, {28, 2, 30, 4}},
      {{29, 2, 1, 3}, {28, 2, 1, 3}},
      {{5, 14, 40, 0}, {0, 0, 0, 0}},  // any 0: all 0
      {{1, 11, 31, 1}, {1, 11, 31, 1}},
  };
  for (const Case& c : cases) {
    const Season s = stored_season(c.typed, 2024);
    EXPECT_EQ(s.d_od, c.stored.d_od);
    EXPECT_EQ(s.m_od, c.stored.m_od);
    EXPECT_EQ(s.d_do, c.stored.d_do);
    EXPECT_EQ(s.m_do, c.stored.m_do);
  }
}

// A window whose start month comes after its end month is shown as two ranges inside the one year:
// from 1 January to its end, and from its start to 31 December. A window within the year leaves
// the second label empty, and a zero part leaves the first empty too.
TEST_F(CardTest, SeasonLabelsOverTheNewYear) {
  const SeasonLabels over = season_labels({1, 11, 31, 1}, 2024);
  EXPECT_EQ(over.first, "2024.01.01 - 2024.01.31");
  EXPECT_EQ(over.second, "i 2024.11.01 - 2024.12.31");
  const SeasonLabels within = season_labels({1, 5, 22, 7}, 2024);
  EXPECT_EQ(within.first, "2024.05.01 - 2024.07.22");
  EXPECT_EQ(within.second, "");
  EXPECT_EQ(season_labels({0, 5, 22, 7}, 2024).first, "");
}

// The class is read from the product code alone. The separator occurs as both x and X, and a code
// that is no tyre size gets an empty class.
TEST_F(CardTest, TyreClasses) {
  EXPECT_EQ(tyre_class("205/55R16"), "1");
  EXPECT_EQ(tyre_class("31x10.50R15"), "2");
  EXPECT_EQ(tyre_class("33X9.50R15"), "3");
  EXPECT_EQ(tyre_class("FILTR"), "");
}

// The form is filled with untidy input on purpose: outer spaces, lower case, a one-digit group and
// impossible dates. The save has to bring all of it into stored form.
TEST_F(CardTest, SaveWritesTheRecordAndCreatesTheStockCard) {
  goods(300, {{"kod_prod", Value("OLD")}, {"uzup", Value(" X05B")}});
  ASSERT_TRUE(on(300));
  CardForm f = form_of(300);
  f.nazwa = "  Opona  ";
  f.kod_prod = "205/55R16";
  f.fl = "m";
  f.gr = "7";
  f.kmr = "abcdefg";
  f.usluga = false;
  f.d_od = 31, f.m_od = 2, f.d_do = 31, f.m_do = 4;
  f.dod_min = 2;
  f.bub = true;
  f.zmc = true;
  f.blok = true;
  f.lokal = "a-1";
  f.cenas = 10;
  set("has_user", Value("JK"));
  ASSERT_TRUE(save_card(cx_, f));
  ASSERT_TRUE(on(300));
  EXPECT_EQ(text::alltrim(cn("nazwa")), "Opona");
  // Built by position: a blank, fl in upper case, gr filled to two digits as 07, a B as before the
  // save, then the first five letters of kmr in upper case. The full kmr goes to kod_nc.
  EXPECT_EQ(cn("uzup"), " M07BABCDE");
  EXPECT_EQ(text::alltrim(cn("kod_nc")), "ABCDEFG");
  // The same class that tyre_class gives for 205/55R16.
  EXPECT_EQ(cn("status_3"), "1");
  EXPECT_EQ(cn("status_1"), "B");
  EXPECT_EQ(cn("status_2"), "T");
  EXPECT_EQ(cn("status_6"), "X");
  // Typed as 31 February to 31 April, stored as 28 and 30 by the same rule as in
  // SavedSeasonWindow.
  EXPECT_EQ(trade::num(s(), "CN", "dod_d_od"), 28);
  EXPECT_EQ(trade::num(s(), "CN", "dod_d_do"), 30);
  EXPECT_EQ(trade::num(s(), "CN", "dod_min"), 2);
  EXPECT_EQ(text::alltrim(cn("user_upd")), "JK");
  // The test added no MG record, so a price found here proves that the save made the card.
  EXPECT_EQ(mg(300, "cenas"), 10);
  ASSERT_TRUE(trade::seek_index(s(), "MG", 300));
  EXPECT_EQ(text::alltrim(trade::txt(s(), "MG", "lokal")), "A-1");
}

// The goods are looked up by f.indeks, and a failed lookup leaves CN at the end of the file, where
// there is no record to write to.
TEST_F(CardTest, SaveOfAnUnknownIndexWritesNothing) {
  CardForm f;
  f.indeks = 999;
  EXPECT_FALSE(save_card(cx_, f));
  EXPECT_TRUE(s().eof("CN"));
}

// Setting `stock` overrides the substitute in the form: R2 gives way to the fixed text and the !!!
// code.
TEST_F(CardTest, StockOrderSkipAndBack) {
  goods(400, {{"kod_prod", Value("S1")}, {"zamiennik", Value("R2")}});
  ASSERT_TRUE(on(400));
  CardForm f = form_of(400);
  f.stock = true;
  ASSERT_TRUE(save_card(cx_, f));
  ASSERT_TRUE(on(400));
  EXPECT_EQ(text::alltrim(cn("zamiennik")), "NIE ZAMAWIAJ");
  EXPECT_EQ(cn("kod_zam"), "!!!");
  // The form now carries those two marks back as if they were typed. Saving with stock off has to
  // clear them, not store them as a substitute; the earlier R2 does not return.
  f = form_of(400);
  f.stock = false;
  ASSERT_TRUE(save_card(cx_, f));
  ASSERT_TRUE(on(400));
  EXPECT_EQ(text::alltrim(cn("zamiennik")), "");
  EXPECT_EQ(text::alltrim(cn("kod_zam")), "");
}

// Goods 502 and 503 name X1, the code of 501, as their substitute. Once 501 itself is given X2,
// both are moved on to X2, and the match ignores case, since 502 holds x1.
TEST_F(CardTest, SubstituteChain) {
  goods(501, {{"kod_prod", Value("X1")}, {"zamiennik", Value("X2")}});
  goods(502, {{"kod_prod", Value("Y")}, {"zamiennik", Value("x1")}});
  goods(503, {{"kod_prod", Value("W")}, {"zamiennik", Value("X1")}});
  s().unlock("CN");  // the appends' locks
  ASSERT_TRUE(on(501));
  CardForm f = form_of(501);
  f.zamiennik = "x1";  // the same code in lower case: nobody else changes
  ASSERT_TRUE(save_card(cx_, f));
  ASSERT_TRUE(on(502));
  EXPECT_EQ(text::alltrim(cn("zamiennik")), "x1");
  ASSERT_TRUE(on(501));
  f = form_of(501);
  f.zamiennik = "X2";
  ASSERT_TRUE(save_card(cx_, f));
  for (double ind : {502.0, 503.0}) {
    ASSERT_TRUE(on(ind));
    EXPECT_EQ(text::alltrim(cn("zamiennik")), "X2") << ind;
  }
}

TEST_F(CardTest, GraphPeriods) {
  goods(600);
  card(600, {{"stan", Value(10)}});
  ASSERT_TRUE(on(600));
  // Taken from the context's clock, so that the movements below are dated against the same day as
  // the graph.
  const Date today = cx_.clock().now().date();
  // Without movements the stock is level, so each period averages 10 and its bar has the full
  // height of 51. Zero draws a bar of 1, and a maximum of 0 gives 1 as well, with no division by
  // it.
  Graph g = turnover_graph(cx_, 600, 10, "D", today);
  EXPECT_EQ(g.maximum, 10);
  EXPECT_EQ(g.periods[29].average, 10);
  EXPECT_EQ(bar_height(g.periods[0].average, g.maximum), 51);
  EXPECT_EQ(bar_height(g.periods[0].receipts, g.maximum), 1);
  EXPECT_EQ(bar_height(0, 0), 1);

  auto movement = [&](int days, const char* kind, double qty) {
    add("MAG_01/OBROTY.DBF", {{"indeks", Value(600, 0)},
                              {"data", Value(today.plus_days(days))},
                              {"rodzaj", Value(kind)},
                              {"ilosc", Value(qty)}});
  };
  movement(1, "PZ", 4);   // tomorrow: the start only
  movement(-1, "FV", 2);  // yesterday: period 1
  movement(-8, "MM", 6);  // a receipt whatever its direction
  // The graph works back from today's stock of 10. Tomorrow's receipt is taken off, 10 - 4 = 6,
  // and yesterday's issue is added back, 6 + 2 = 8; the average is (6 + 8) / 2 = 7.
  g = turnover_graph(cx_, 600, 10, "D", today);
  EXPECT_EQ(g.periods[0].issues, 2);
  EXPECT_EQ(g.periods[0].average, 7);  // from 6 at its end to 8 at its start
  // By weeks, the movement 8 days back is the newest day of the second period, so this checks the
  // border between the two.
  g = turnover_graph(cx_, 600, 10, "T", today);
  EXPECT_EQ(g.periods[0].issues, 2);    // the 7 days before today
  EXPECT_EQ(g.periods[1].receipts, 6);  // the 7 before those
}

}  // namespace
}  // namespace qel::catalogue
