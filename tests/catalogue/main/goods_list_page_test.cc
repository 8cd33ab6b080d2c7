// The goods list's page as the clerk reads it: every cell text of the price,
// stock, location, order type, minimum / maximum and margin columns over
// goods of every kind (service, kit, no card, deleted card, stock differing
// from the available, large and negative figures, a fixed price by margin,
// stock in another branch), read once in the list's order and again in
// reverse, so that what one row leaves behind never shows in the next.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "catalogue/main/main_grid.h"
#include "catalogue_fixture.h"
#include "data/open/open_tables.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/value_text.h"
#include "platform/vars/var_store.h"
#include "trade/station_context.h"
#include "trade/documents/prices.h"
#include "trade/documents/stock_lookups.h"

namespace qel::catalogue {
namespace {

class GoodsListPage : public testing::CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    set("glob_cen", Value("D"));
    set("glob_pic", Value("99999999"));
    goods(1, {{"uzup", Value("U")}, {"kod_prod", Value("SRV")}, {"vat", Value(23)}});
    goods(2, {{"kod_prod", Value("NOCARD")}, {"vat", Value(8)}});
    goods(3, {{"kod_prod", Value("AB-1")}, {"vat", Value(23)}});
    card(3, {{"stan", Value(10)},
             {"stan_dp", Value(10)},
             {"stan_wz", Value(70)},
             {"lokal", Value("  A-1")},
             {"typ_zam", Value("ABC")},
             {"stan_min", Value(2.5)},
             {"cenas", Value(12.35)},
             {"cenar", Value(11)}});
    goods(4, {{"kod_prod", Value("CD-2")}, {"vat", Value(23)}, {"blok_min", Value("T")}});
    card(4, {{"stan", Value(1234.5)},
             {"stan_dp", Value(1000)},
             {"stan_wz", Value(2469)},
             {"stan_min", Value(4)},
             {"stan_max", Value(10)},
             {"cenas", Value(1234567.891)}});
    goods(5, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}, {"kod_prod", Value("KIT")}});
    card(5, {{"stan", Value(3)}, {"stan_max", Value(10)}, {"cenas", Value(40)}});
    goods(6, {{"kod_prod", Value("NEG")}, {"vat", Value(5)}});
    card(6, {{"stan", Value(-3)},
             {"stan_dp", Value(-3)},
             {"cenas", Value(0.005)},
             {"cenad", Value(2)}});
    goods(7, {{"kod_prod", Value("MRG")},
              {"status_1", Value("M")},
              {"marza_2", Value(20)},
              {"vat", Value(23)}});
    card(7, {{"cenaz", Value(8)}, {"cenas", Value(9)}});
    goods(8, {{"kod_prod", Value("BIG")}, {"vat", Value(0)}, {"blok_typ", Value("T")}});
    card(8, {{"stan", Value(1234567.125)},
             {"stan_dp", Value(1234567.125)},
             {"cenas", Value(99.999)},
             {"cenaz", Value(50)}});
    goods(9, {{"kod_prod", Value("GONE")}});
    card(9, {{"stan", Value(5)}, {"stan_dp", Value(5)}, {"cenas", Value(5)}});
    EXPECT_TRUE(s().delete_record("MG"));
    ASSERT_TRUE(s().append_blank("ODZ"));
    ASSERT_TRUE(s().replace("ODZ", {{"kod_prod", Value("CD-2")}, {"odz_0_ks", Value(1)}}));
    set("std_param", Value(std::string(25, '0') + "02" + std::string(26, '0')));
    ASSERT_TRUE(on(1));
  }
};

TEST_F(GoodsListPage, CellTextsOfEveryKindOfGoods) {
  ui::AliasGridSource src(cx_, "CN");
  const std::vector<ui::GridColumn> all = catalogue_columns(src, Layout::Pln, true, 1);
  const std::vector<QString> shown = {"Indeks",      "Cena netto", "Cena brutto", "Stan - Mag.1",
                                      "Lokalizacja", "Marża",      "Typ z.",      "Min / Max"};
  std::vector<const ui::GridColumn*> cols;
  for (const QString& h : shown)
    for (const ui::GridColumn& c : all)
      if (c.header == h && c.compute) {
        cols.push_back(&c);
        break;
      }
  ASSERT_EQ(cols.size(), shown.size());
  // A fixed price by margin shows its price in the margin column too.
  const std::vector<std::vector<std::string>> expected = {
      {"       1", "      0.00", "      0.00", "usługa", "", "", "", ""},
      {"       2", "      0.00", "      0.00", "---.--", "", "", "", ""},
      {"       3", "     12.35", "     15.19", "         10.00", "A-1", "  43.3%", "ABC", "3"},
      {"       4", "1234567.89", "1518518.51", "(1,000.00)/1,234.50*", "", " 100.0%", "   -!",
       "4 / 10"},
      {"       5", "     40.00", "     40.00", " zestaw (K)", "", "", "   ", ""},
      {"       6", "      0.01", "      0.01", "         -3.00", "", "", "   ", ""},
      {"       7", "     10.00", "     12.30", "          0.00", "", "     10.00", "   ", ""},
      {"       8", "    100.00", "    100.00", "  1,234,567.13", "", "", "   !", ""},
      {"       9", "      0.00", "      0.00", "---.--", "", "", "", ""},
  };
  src.row_count();
  const auto cell = [&](int64_t pos, size_t col) {
    const ui::GridRow row(src, pos, src.record_at(pos));
    return ui::value_text(cols[col]->compute(row)).toStdString();
  };
  // Cell by cell, and as the grid paints: a screenful under one hold of reads.
  for (const bool painted : {false, true}) {
    for (int pass = 0; pass < 2; ++pass) {
      if (painted) src.reading_screen(true);
      for (size_t i = 0; i < expected.size(); ++i) {
        const size_t r = pass == 0 ? i : expected.size() - 1 - i;
        for (size_t c = 0; c < cols.size(); ++c)
          EXPECT_EQ(cell(static_cast<int64_t>(r), c), expected[r][c])
              << "row " << r + 1 << ", " << shown[c].toStdString() << ", pass " << pass
              << (painted ? ", painted" : "");
      }
      if (painted) src.reading_screen(false);
      EXPECT_EQ(cn_index(), 1) << "reading the page leaves CN where it was";
      src.row_count();  // a refresh: the page is read afresh
    }
  }
  EXPECT_EQ(src.record_at(static_cast<int64_t>(expected.size())), 0);
  EXPECT_EQ(cn_index(), 1) << "reading the page leaves CN where it was";
}

// glob_stan and glob_stan_dp hold the card's figures after a stock text, and
// a whole 0 after a location, an order type, a minimum or a kit.
TEST_F(GoodsListPage, StockVariablesAfterEveryKindOfText) {
  struct Case {
    double ind;
    const char* tp;
    double stan, dp;
    int decimals;
  } cases[] = {{3, "S", 10, 10, -1}, {3, "L", 0, 0, 0},        {4, "K", 1234.5, 1000, -1},
               {4, "M", 0, 0, 0},    {5, "S", 0, 0, 0},        {2, "S", 0, 0, 0},
               {6, "D", -3, -3, -1}, {3, "Z", 0, 0, 0}};
  for (const Case& c : cases) {
    set("glob_stan", Value(99.5));
    trade::test_stan(cx_, c.ind, c.tp);
    const Value stan = cx_.vars->get("glob_stan"), dp = cx_.vars->get("glob_stan_dp");
    EXPECT_EQ(stan.number(), c.stan) << c.ind << " " << c.tp;
    EXPECT_EQ(dp.number(), c.dp) << c.ind << " " << c.tp;
    EXPECT_EQ(stan.decimals(), c.decimals) << c.ind << " " << c.tp;
    EXPECT_EQ(dp.decimals(), c.decimals) << c.ind << " " << c.tp;
  }
}

// The columns decode a field once for the bytes it holds: a card another
// station changed, or one changed here, shows its new figures at the next
// refresh, and goods whose bytes are the same as another's show their own.
TEST_F(GoodsListPage, ChangedRecordsShowTheirNewFigures) {
  ui::AliasGridSource src(cx_, "CN");
  const int price = src.expression("test_cena(indeks, 'D')");
  const int gross = src.expression("test_cena(indeks, 'B')");
  const int stock = src.expression("test_stan(indeks, 'S')");
  ASSERT_GE(std::min({price, gross, stock}), 0);
  const auto cells = [&](int64_t pos) {
    const int64_t rec = src.record_at(pos);
    return ui::value_text(src.value(rec, price)).toStdString() + "|" +
           ui::value_text(src.value(rec, gross)).toStdString() + "|" +
           ui::value_text(src.value(rec, stock)).toStdString();
  };
  src.row_count();
  EXPECT_EQ(cells(2), "     12.35|     15.19|         10.00");
  EXPECT_EQ(cells(3), "1234567.89|1518518.51|(1,000.00)/1,234.50");
  {
    trade::testing::StationContext other(cx_.data_dir(), cx_.clock().now());
    ASSERT_TRUE(data::open_all(other.cx));
    ASSERT_TRUE(data::open_mag(other.cx, 1, false));
    store::Session& o = *other.cx.session;
    ASSERT_TRUE(trade::seek_index(o, "MG", 3));
    ASSERT_TRUE(o.replace("MG", {{"stan", Value(4)}, {"stan_dp", Value(4)}, {"cenas", Value(20)}}));
    ASSERT_TRUE(trade::seek_index(o, "CN", 4));
    ASSERT_TRUE(o.replace("CN", {{"vat", Value(8)}}));
  }
  src.row_count();
  EXPECT_EQ(cells(2), "     20.00|     24.60|          4.00");
  EXPECT_EQ(cells(3), "1234567.89|1333333.32|(1,000.00)/1,234.50");
  // Changed here: the same record with other bytes.
  ASSERT_TRUE(trade::seek_index(s(), "MG", 4));
  ASSERT_TRUE(s().replace("MG", {{"stan_dp", Value(1234.5)}, {"cenas", Value(3)}}));
  ASSERT_TRUE(on(1));
  src.row_count();
  EXPECT_EQ(cells(3), "      3.00|      3.24|      1,234.50");
  EXPECT_EQ(cells(2), "     20.00|     24.60|          4.00");
  EXPECT_EQ(cn_index(), 1);
}

// Within one screenful the price and the stock of a row find its card once;
// the card changed here in between shows its new figures all the same.
TEST_F(GoodsListPage, CardChangedBetweenPriceAndStockShows) {
  ui::AliasGridSource src(cx_, "CN");
  src.row_count();
  src.reading_screen(true);
  EXPECT_EQ(trade::test_cena(cx_, 3, "D", Date()), "     12.35");
  EXPECT_EQ(trade::test_stan(cx_, 3, "S"), "         10.00");
  EXPECT_EQ(trade::test_cena(cx_, 4, "D", Date()), "1234567.89");
  ASSERT_TRUE(trade::seek_index(s(), "MG", 3));
  ASSERT_TRUE(s().replace("MG", {{"stan", Value(4)}, {"stan_dp", Value(4)}}));
  EXPECT_EQ(trade::test_cena(cx_, 3, "D", Date()), "     12.35");
  ASSERT_TRUE(s().replace("MG", {{"stan", Value(6)}, {"stan_dp", Value(6)}}));
  EXPECT_EQ(trade::test_stan(cx_, 3, "S"), "          6.00");
  src.reading_screen(false);
  EXPECT_EQ(trade::test_stan(cx_, 3, "S"), "          6.00");
  EXPECT_EQ(cn_index(), 1);
}

// A card a walker stepped onto is taken there by the next price: under a
// hold as it stands, outside one read again, so that another station's
// change shows.
TEST_F(GoodsListPage, CardWalkedOntoIsReadAgainOutsideAHold) {
  const auto walk_onto = [&](double ind) {
    ASSERT_TRUE(trade::seek_index(s(), "MG", ind));
    trade::LookupTables::of(cx_).card_found(ind);
  };
  {
    store::ReadHold hold(s());
    walk_onto(3);
    EXPECT_EQ(trade::test_cena(cx_, 3, "D", Date()), "     12.35");
  }
  walk_onto(3);
  {
    trade::testing::StationContext other(cx_.data_dir(), cx_.clock().now());
    ASSERT_TRUE(data::open_all(other.cx));
    ASSERT_TRUE(data::open_mag(other.cx, 1, false));
    ASSERT_TRUE(trade::seek_index(*other.cx.session, "MG", 3));
    ASSERT_TRUE(other.cx.session->replace("MG", {{"cenas", Value(20)}}));
  }
  EXPECT_EQ(trade::test_cena(cx_, 3, "D", Date()), "     20.00");
  {
    store::ReadHold hold(s());
    walk_onto(3);
    ASSERT_TRUE(s().replace("MG", {{"cenas", Value(21)}}));
    EXPECT_EQ(trade::test_cena(cx_, 3, "D", Date()), "     21.00");
  }
}

// Rows in the index order step from one card to the next; a new screenful
// (another hold) starts anywhere, and outside a hold each row reads afresh:
// every row shows its own card, with another station's change made between
// screenfuls.
TEST_F(GoodsListPage, CardsOfRowsInIndexOrderAcrossScreenfuls) {
  struct Row {
    int screen;  // the hold the row is read under; 0 none
    double ind;
    const char* price;
    const char* stock;
  };
  const std::vector<Row> rows = {
      {1, 3, "     12.35", "         10.00"},  {1, 4, "1234567.89", "(1,000.00)/1,234.50*"},
      {2, 5, "     40.00", " zestaw (K)"},     {2, 6, "      0.01", "         -4.00"},
      {2, 8, "    100.00", "  1,234,567.13"},  {3, 3, "     12.35", "         10.00"},
      {3, 4, "1234567.89", "(1,000.00)/1,234.50*"}, {0, 6, "      0.01", "         -4.00"},
      {0, 7, "     10.00", "          0.00"},  {0, 8, "    100.00", "  1,234,567.13"},
      {4, 8, "    100.00", "  1,234,567.13"},  {4, 9, "      0.00", "---.--"},
      {5, 2, "      0.00", "---.--"},          {5, 3, "     12.35", "         10.00"},
  };
  std::optional<store::ReadHold> hold;
  int screen = -1;
  for (const Row& r : rows) {
    if (r.screen != screen) {
      hold.reset();
      if (screen == 1) {  // between the first screenfuls
        trade::testing::StationContext other(cx_.data_dir(), cx_.clock().now());
        ASSERT_TRUE(data::open_all(other.cx));
        ASSERT_TRUE(data::open_mag(other.cx, 1, false));
        ASSERT_TRUE(trade::seek_index(*other.cx.session, "MG", 6));
        ASSERT_TRUE(
            other.cx.session->replace("MG", {{"stan", Value(-4)}, {"stan_dp", Value(-4)}}));
      }
      if (r.screen != 0) hold.emplace(s());
      screen = r.screen;
    }
    EXPECT_EQ(trade::test_cena(cx_, r.ind, "D", Date()), r.price)
        << "goods " << r.ind << ", screen " << r.screen;
    EXPECT_EQ(trade::test_stan(cx_, r.ind, "K"), r.stock)
        << "goods " << r.ind << ", screen " << r.screen;
  }
  hold.reset();
  EXPECT_EQ(cn_index(), 1);
}

// The stock and price texts given again for amounts shown before, under
// more pictures than are kept at once, are the pictures' own.
TEST(AmountTexts, RepeatedUnderManyPictures) {
  const char* pictures[] = {"999,999,999.99", "9999999.99", "99999", "999.9", "9,999", "99.999"};
  const double values[] = {0, -0.0, 1, 10.005, -3, 1234.5, 99999, 123456789.125, 0.5, -0.004};
  for (int round = 0; round < 3; ++round)
    for (const char* pic : pictures)
      for (double v : values)
        EXPECT_EQ(trade::amount_picture(v, pic), text::transform(Value(v), pic))
            << v << " " << pic << " round " << round;
}

// Texts outside ASCII are shown as stored, and a change of only such a
// character (the same bytes but one) shows at the next refresh.
TEST_F(GoodsListPage, TextsOutsideAsciiShowTheirChanges) {
  ui::AliasGridSource src(cx_, "CN");
  const int loc = src.expression("test_stan(indeks, 'L')");
  const int kit = src.expression("test_stan(indeks, 'K')");
  ASSERT_GE(std::min(loc, kit), 0);
  const auto cell = [&](int64_t pos, int id) {
    return ui::value_text(src.value(src.record_at(pos), id)).toStdString();
  };
  const auto texts = [&](const char* lokal, const char* typ) {
    ASSERT_TRUE(trade::seek_index(s(), "MG", 3));
    ASSERT_TRUE(s().replace("MG", {{"lokal", Value(std::string(lokal))}}));
    ASSERT_TRUE(trade::seek_index(s(), "CN", 5));
    ASSERT_TRUE(s().replace("CN", {{"typ_zest", Value(std::string(typ))}}));
    ASSERT_TRUE(on(1));
    src.row_count();
  };
  for (const auto& [lokal, typ, shown] :
       std::vector<std::tuple<const char*, const char*, const char*>>{
           {"  Ł-1", "Ż", "Ł-1"}, {"  Ś-1", "Ź", "Ś-1"}, {"  A-1", "K", "A-1"}, {"  Ą-1", "Ć", "Ą-1"}}) {
    texts(lokal, typ);
    EXPECT_EQ(cell(2, loc), shown) << lokal;
    EXPECT_EQ(cell(4, kit), std::string(" zestaw (") + typ + ")") << typ;
    EXPECT_EQ(cell(4, loc), "") << typ;
  }
  EXPECT_EQ(cn_index(), 1);
}

}  // namespace
}  // namespace qel::catalogue
