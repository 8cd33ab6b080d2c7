// Line entry: the refusals of "dopisz" by kind, the available stock the
// reserving kinds take at entry and give back on correction, deletion and
// drop, service lines, and the VAT totals of the lines.
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/text/format.h"
#include "stock/document/line_totals.h"
#include "stock_fixture.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/vat.h"
#include "trade/trade_env.h"

namespace qel::stock::testing {
namespace {

constexpr const char* kNoStock =
    "Aktualny stan towaru w magazynie uniemożliwia wykonanie takiej operacji...";

class LineEntryTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    goods(7);
    card(7, {{"stan", Value(8.0)}, {"stan_dp", Value(4.0)}});
    goods(9, {{"uzup", Value("U")}});
  }
  double dp() { return mg(7, "stan_dp"); }
};

// The registered mark, the workstation and the default VAT rate are read
// through their places: each follows a new value, a text mark, and a
// variable released and made again.
TEST_F(LineEntryTest, StateVariablesFollowTheirVariables) {
  Context& cx = d().cx();
  struct Case {
    Value rejestr;
    bool registered;
  };
  const Case cases[] = {{Value(true), true}, {Value("T"), true},  {Value("1"), true},
                        {Value("N"), false}, {Value(false), false}, {Value(1), false}};
  for (const Case& c : cases) {
    trade::set_var(cx, "mm_rejestr", c.rejestr);
    EXPECT_EQ(d().registered(), c.registered);
  }
  cx.vars->release("mm_rejestr");
  EXPECT_FALSE(d().registered());
  trade::set_var(cx, "mm_rejestr", Value(true));
  EXPECT_TRUE(d().registered());
  trade::set_var(cx, "akt_stan_m", Value(3));
  EXPECT_EQ(d().station(), 3);
  cx.vars->release("akt_stan_m");
  EXPECT_EQ(d().station(), 0);
  trade::set_var(cx, "akt_stan_m", Value(5));
  EXPECT_EQ(d().station(), 5);
  cx.vars->release("glob_vat_A");
  d().clear_line_fields();
  EXPECT_EQ(d().num("pole_vat"), 23);
  trade::set_var(cx, "glob_vat_A", Value(8));
  d().clear_line_fields();
  EXPECT_EQ(d().num("pole_vat"), 8);
}

// Lines in a foreign currency and in zloty one after another: each line's
// record holds its own currency fields, none of the line before.
TEST_F(LineEntryTest, ForeignAndZlotyLinesInTurnKeepTheirOwnCurrencyFields) {
  start("PZ.");
  goods(8);
  struct Line {
    double ind;
    const char* currency;
    const char* tariff;
  };
  const Line entered[] = {{7, "", ""}, {8, "EUR", "8471"}, {7, "", "9999"}, {8, "EUR", ""}};
  for (const Line& l : entered) {
    d().set("pole_waluta", Value(l.currency));
    d().set("pole_cenat", Value(10.0));
    d().set("pole_taryfa", Value(l.tariff));
    line(l.ind, 2, 40);
  }
  ASSERT_EQ(lines(), std::size(entered));
  auto texts = [&](const char* field) {
    std::vector<std::string> out;
    for (const Value& v : column("DOK", field)) out.push_back(text::alltrim(v.text()));
    return out;
  };
  auto nums = [&](const char* field) {
    std::vector<double> out;
    for (const Value& v : column("DOK", field)) out.push_back(v.number());
    return out;
  };
  using S = std::vector<std::string>;
  EXPECT_EQ(texts("waluta"), (S{"PLN", "EUR", "PLN", "EUR"}));
  EXPECT_EQ(texts("wal_dew_t"), (S{"", "EUR", "", "EUR"}));
  EXPECT_EQ(texts("taryfa"), (S{"", "8471", "", ""}));
  EXPECT_EQ(nums("cena_dew_t"), (std::vector<double>{0, 10, 0, 10}));
  EXPECT_EQ(nums("cenat"), (std::vector<double>{40, 10, 40, 10}));
}

// A line's values are written in room kept from the line before: each
// record holds its own line's texts and dates, none left from the last.
TEST_F(LineEntryTest, EachLineRecordHoldsOnlyItsOwnTextsAndDates) {
  start("PZ.");
  goods(8);
  struct Line {
    double ind;
    const char* serial;
    const char* unit;
    const char* place;
    Date warranty;
    bool service;
  };
  const Date day = *Date::from_ymd(2026, 3, 14);
  const Line entered[] = {{7, "SER-1", "sztuki", "A-01", day, false},
                          {8, "", "", "", Date(), true},
                          {7, "S2", "kg", "", Date(), false},
                          {8, "", "op", "B-7", day, false}};
  for (const Line& l : entered) {
    d().set("pole_ser", Value(l.serial));
    d().set("pole_jedn_miary", Value(l.unit));
    d().set("pole_lok", Value(l.place));
    d().set("pole_gwar", Value(l.warranty));
    line(l.ind, 1, 10, 100, 100, l.service);
  }
  ASSERT_EQ(lines(), std::size(entered));
  auto texts = [&](const char* field) {
    std::vector<std::string> out;
    for (const Value& v : column("DOK", field)) out.push_back(text::alltrim(v.text()));
    return out;
  };
  using S = std::vector<std::string>;
  EXPECT_EQ(texts("seria"), (S{"SER-1", "", "S2", ""}));
  EXPECT_EQ(texts("jedn_miary"), (S{"szt", "", "kg", "op"}));
  // Goods 7's card took the first line's place: its next line without one has it.
  EXPECT_EQ(texts("lokal"), (S{"A-01", "", "A-01", "B-7"}));
  EXPECT_EQ(texts("status"), (S{"", "U", "", ""}));
  std::vector<Date> dates;
  for (const Value& v : column("DOK", "data_waz")) dates.push_back(v.date());
  EXPECT_EQ(dates, (std::vector<Date>{day, Date(), Date(), day}));
}

struct Entry {
  const char* kind;
  double qty;
  double stan, stan_dp;
  bool service;
  const char* refusal;  // nullptr: accepted
  double dp_after;      // available stock of goods 7 afterwards
};

// Names reach their controls also from a buffer used again for another
// name of the same length, and a name never asked for before makes its own.
TEST_F(LineEntryTest, ANameInABufferUsedAgainFindsItsOwnControl) {
  std::string name = "pole_nip";
  d().set(name, Value("A"));
  name.assign("pole_dok");
  d().set(name, Value("B"));
  name.assign("pole_xyz");
  d().set(name, Value("C"));
  EXPECT_EQ(d().text("pole_nip"), "A");
  EXPECT_EQ(d().text("pole_dok"), "B");
  EXPECT_EQ(d().text(std::string("pole_xyz")), "C");
  name.assign("pole_nip");
  EXPECT_EQ(d().text(name), "A");
  EXPECT_TRUE(d().has("pole_xyz"));
}

TEST_F(LineEntryTest, RefusalsAndReservationsByKind) {
  const Entry cases[] = {
      {"RW.", 5, 8, 4, false, kNoStock, 4},
      {"RW.", 4, 8, 4, false, nullptr, 0},
      {"PZK", -3, 2, 2, false, kNoStock, 2},
      {"PZK", -2, 2, 2, false, nullptr, 0},
      {"RWK", 2, 8, 4, false, "Dokumenty korygujące wprowadzamy z ilością 'na minus'...", 4},
      {"RWK", -2, 8, 4, false, nullptr, 4},  // not a reserving kind
      {"RW.", 1, 8, 4, true,
       "Indeksy typu 'USŁUGA' nie podlegają operacjom magazynowym innym niż zakup...", 4},
      {"PZ.", 3, 8, 4, false, nullptr, 4},
      {"PZ.", 0, 8, 4, false, "Zdefiniuj ilosc jednostek...", 4},
      {"ZL.", 0, 8, 4, false, nullptr, 4},
  };
  for (const Entry& e : cases) {
    SCOPED_TRACE(std::string(e.kind) + " " + std::to_string(e.qty));
    ASSERT_TRUE(trade::seek_index(s(), "MG", 7));
    s().replace("MG", {{"stan_dp", Value(e.stan_dp)}});
    start(e.kind);
    dialogs_->clear();
    line(e.service ? 9 : 7, e.qty, e.kind == std::string("ZL.") ? 0 : 10, e.stan, e.stan_dp,
         e.service);
    if (e.refusal) {
      EXPECT_EQ(last_text(), e.refusal);
      EXPECT_EQ(lines(), 0u);
    } else {
      EXPECT_TRUE(dialogs_->shown().empty()) << last_text();
      EXPECT_EQ(lines(), 1u);
      EXPECT_TRUE(cx_.vars->get("mm_fix").logical());
      EXPECT_FALSE(d().c("bt_pz").enabled);
    }
    EXPECT_DOUBLE_EQ(dp(), e.dp_after);
    // Dropping the document gives back what its lines took.
    d().bt_new_dok();
    EXPECT_DOUBLE_EQ(dp(), e.stan_dp);
  }
}

TEST_F(LineEntryTest, CorrectionAndDeletionMoveAvailableStockBack) {
  start("RW.");
  line(7, 4, 10, 8, 4);
  ASSERT_DOUBLE_EQ(dp(), 0);
  s().go_top("DOK");
  d().grid_click();
  d().set("pole_ilosc", Value(3.0));
  d().bt_popraw();
  EXPECT_DOUBLE_EQ(dp(), 1);
  s().go_top("DOK");
  d().grid_click();
  d().set("pole_ilosc", Value(6.0));
  d().bt_popraw();  // no check on a correction
  EXPECT_DOUBLE_EQ(dp(), -2);
  s().go_top("DOK");
  d().bt_usun();
  EXPECT_DOUBLE_EQ(dp(), 4);
  EXPECT_EQ(lines(), 0u);
}

TEST_F(LineEntryTest, AServiceOnAPurchaseIsAcceptedAndHoldsNoStock) {
  start("PZK");
  line(9, -1, 50, 0, 0, true);
  EXPECT_EQ(lines(), 1u);
  s().go_top("DOK");
  EXPECT_EQ(trade::txt(s(), "DOK", "status"), "U");
  d().bt_usun();
  EXPECT_TRUE(std::isnan(mg(9, "stan_dp")));
}

TEST_F(LineEntryTest, TotalsPerRateWithTheCostOfAPurchase) {
  start("PZ.");
  line(7, 2, 10.00, 8, 4, false, 23);
  goods(8);
  line(8, 1, 5.00, 0, 0, false, 8);
  EXPECT_DOUBLE_EQ(cx_.vars->get("mm_r23").number(), 20.00);
  EXPECT_DOUBLE_EQ(cx_.vars->get("mm_v23").number(), 4.60);
  EXPECT_DOUBLE_EQ(cx_.vars->get("mm_r8").number(), 5.00);
  EXPECT_DOUBLE_EQ(cx_.vars->get("mm_v8").number(), 0.40);
  d().set("pole_koszt2", Value(10.0));
  d().totals();
  EXPECT_DOUBLE_EQ(cx_.vars->get("mm_r23").number(), 30.00);
  EXPECT_DOUBLE_EQ(cx_.vars->get("mm_v23").number(), 6.90);
  EXPECT_DOUBLE_EQ(cx_.vars->get("mm_nettop").number(), 35.00);
}

// The totals are counted over the lines at once; every stock variable comes
// out as the line-by-line VAT count leaves it, roundings and odd rates too.
TEST_F(LineEntryTest, TotalsOverTheLinesMatchTheLineByLineVatCount) {
  struct Line {
    double qty, price, vat;
  };
  Line cases[] = {{3, 0.335, 23}, {7, 1.115, 8},   {1, 2.005, 0}, {2, 4.445, -1}, {5, 0.999, -2},
                  {1, 9.99, 15},  {-1, 3.335, 23}, {4, 0.125, 5}, {3, 1.005, 8},  {1, 12.5, 23}};
  start("PZ.");
  double ind = 100;
  for (const Line& l : cases) {
    goods(++ind);
    line(ind, l.qty, l.price, 0, 0, false, l.vat);
  }
  d().set("pole_koszt2", Value(7.775));
  ASSERT_EQ(lines(), std::size(cases));
  std::vector<std::string> names = {"mm_netto", "mm_vat", "mm_brutto"};
  for (const auto& k : trade::kRateSuffixes) names.push_back("mm_r" + std::string(k));
  for (int r : trade::kTaxedRates) names.push_back("mm_v" + std::to_string(r));
  auto expect_line_by_line = [&](const char* when) {
    d().totals();
    std::map<std::string, double> got;
    for (const auto& n : names) got[n] = cx_.vars->get(n).number();
    for (const auto& n : names) trade::set_var(cx_, n, Value(0.0));
    for (const Line& l : cases) trade::count_vat(cx_, l.qty, l.price, l.vat, "M");
    trade::count_vat(cx_, 1, 7.775, trade::var_num(cx_, "glob_vat_A", 23), "M");
    for (const auto& n : names) EXPECT_EQ(got[n], cx_.vars->get(n).number()) << when << " " << n;
  };
  expect_line_by_line("entered");
  // A line changed in the file after it was counted counts as it is now.
  s().go(3, "DOK");
  ASSERT_TRUE(s().replace("DOK", {{"ilosc", Value(9.0, 3)}}));
  cases[2].qty = 9;
  expect_line_by_line("changed");
}

// The sums kept line by line come out as a walk over every line adds them,
// to the last bit, whatever changed in the line file since the last count:
// lines on either side of the sums kept every 64 lines, and lines corrected
// and removed at the window. Amounts carry grosze that round.
TEST_F(LineEntryTest, KeptTotalsEqualAWalkOverTheLinesAfterEveryKindOfChange) {
  start("PZ.");
  for (int i = 1; i <= 140; ++i) {
    goods(200 + i);
    line(200 + i, 0.1 * (i % 13) + 0.07, 1.0 / 3 + i * 0.11, 0, 0, false, i % 3 ? 23 : 8);
  }
  store::WorkArea& dok = *s().area(kDokArea);
  auto sums = [&] {
    d().totals();
    std::vector<std::string> got = {d().c("lab_razem_il").caption, d().c("lab_razem_war").caption,
                                    d().c("lab_brutto").caption,
                                    std::to_string(d().num("pole_lp"))};
    for (const char* n : {"mm_nettop", "mm_nettot", "mm_netto", "mm_vat", "mm_brutto", "mm_r23",
                          "mm_v23", "mm_r8", "mm_v8"}) {
      char b[64];
      std::snprintf(b, sizeof b, "%s=%a", n, cx_.vars->get(n).number());
      got.push_back(b);
    }
    return got;
  };
  // A filter that passes every line makes the totals walk the lines.
  auto walked = [&] {
    s().set_filter(
        dok, [] { return true; }, ".T.");
    auto got = sums();
    s().set_filter(dok, nullptr, "");
    return got;
  };
  auto set_line = [&](uint32_t rec, trade::Fields f) {
    s().go(rec, "DOK");
    ASSERT_TRUE(s().replace("DOK", f));
  };
  auto correct = [&](uint32_t rec, double qty, double price) {
    s().go(rec, "DOK");
    d().grid_click();
    d().set("pole_ilosc", Value(qty));
    d().set("pole_cenar", Value(price));
    d().bt_popraw();
  };
  auto remove = [&](uint32_t rec) {
    s().go(rec, "DOK");
    d().grid_click();
    d().bt_usun();
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"entered", [] {}},
      {"a line in the middle changed",
       [&] {
         set_line(5, {{"cenar", Value(7.77, 4)}});
       }},
      {"the first line's quantity",
       [&] {
         set_line(1, {{"ilosc", Value(-2.5, 3)}});
       }},
      {"a line deleted", [&] { s().go(7, "DOK"), s().delete_record("DOK"); }},
      {"a line recalled", [&] { s().go(7, "DOK"), s().recall("DOK"); }},
      {"the line that ends the first 64 changed",
       [&] {
         set_line(64, {{"cenar", Value(2.345, 4)}});
       }},
      {"the line after it",
       [&] {
         set_line(65, {{"ilosc", Value(1.005, 3)}});
       }},
      {"a line past the second 64",
       [&] {
         set_line(129, {{"vat", Value(8, 0)}});
       }},
      {"the last line",
       [&] {
         set_line(140, {{"cenar", Value(0.015, 4)}});
       }},
      {"a line corrected at the window", [&] { correct(100, 2.5, 3.335); }},
      {"a line at 64 corrected at the window", [&] { correct(64, 0.333, 1.115); }},
      {"a line removed at the window", [&] { remove(63); }},
      {"the last line removed at the window", [&] { remove(140); }},
      {"a field the sums do not read",
       [&] {
         set_line(3, {{"nazwa", Value("Inna")}});
       }},
      {"lines appended outside the entry",
       [&] {
         for (int i = 0; i < 3; ++i) {
           ASSERT_TRUE(s().append_blank("DOK"));
           ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(300 + i, 0)},
                                           {"ilosc", Value(1.3, 3)},
                                           {"cenar", Value(0.7 + i, 4)},
                                           {"cenat", Value(0.7 + i, 4)},
                                           {"vat", Value(8, 0)}}));
         }
       }},
      {"a line entered again", [&] { line(205, 1.01, 2.22); }},
      {"the document registered", [&] { trade::set_var(cx_, "mm_rejestr", Value(true)); }},
      {"in preparation again", [&] { trade::set_var(cx_, "mm_rejestr", Value(false)); }},
      {"registered with a line past the first 64 changed",
       [&] {
         set_line(66, {{"cenar", Value(4.455, 4)}});
         trade::set_var(cx_, "mm_rejestr", Value(true));
       }},
      {"in preparation again with the first line changed",
       [&] {
         set_line(1, {{"vat", Value(8, 0)}});
         trade::set_var(cx_, "mm_rejestr", Value(false));
       }},
      {"the lines zapped", [&] { ASSERT_TRUE(s().zap("DOK")); }},
      {"one line after the zap", [&] { line(201, 2, 3.5); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    const auto kept = sums();
    EXPECT_EQ(kept, walked());
    EXPECT_EQ(kept, sums());  // counted again with nothing changed
  }
}

// Each line saves the header with the supplier's names; an EU supplier's
// currency fields stay open after it.
// The totals' captions read as TRANSFORM() writes them: rounding at the
// half, the sign before the first digit, commas only between digits,
// asterisks when too wide, and any other picture, one too long for its
// layout to be kept, or a value too large handed to it whole.
TEST(SumCaption, ReadsAsTransformWritesIt) {
  const double values[] = {
      0.0,           -0.0,       0.004,      0.005,     -0.005,       0.125,        1.005,
      2.675,         -1.5,       999.995,    1234.565,  -1234.565,    99999.99,     -99999.99,
      999999.99,     999999.995, -999999.99, 1000000.0, 123456789.12, -12345678.9,  999999999.99,
      999999999.995, 1e11,       -1e11,      1e13,      1e300,        std::nan(""), 1.0 / 0.0,
      3.0,           42.42,      999.0,      -999.0,    1000.0,       -1000.0};
  const char* pictures[] = {"999,999.99",
                            "999,999,999.99",
                            "9999",
                            "999.9999",
                            "99.99999",
                            ".99",
                            "@Z 999.99",
                            "99,9.9,9",
                            "9.9.9",
                            "###,###.##",
                            "9,999",
                            "9,999,999,999,999,999,999,999.99",
                            "9,999,999,999,999,999,999,999,999.99"};
  for (const char* pic : pictures)
    for (double v : values)
      EXPECT_EQ(sum_caption(v, pic), text::transform(Value(v), pic)) << pic << " " << v;
}

TEST_F(LineEntryTest, AnEuSuppliersCurrencyFieldsStayOpenAsLinesAreEntered) {
  supplier(501, "U");
  start("PZ.", 501);
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    line(7, 1, 10, 8, 4);
    ASSERT_EQ(lines(), static_cast<size_t>(i));
    EXPECT_TRUE(d().c("bt_w1").enabled);
    EXPECT_FALSE(d().c("pole_waluta").read_only);
    EXPECT_EQ(cx_.vars->get("mm_ktr_1").text().substr(0, 12), "Dostawca 501");
  }
}

// A line's save of the sums takes the supplier as the header save before
// found it, wherever DST stands meanwhile; a save of the header reads it
// again, and so does a line after another supplier is chosen. The supplier
// is the one of its code, not the file's first.
TEST_F(LineEntryTest, ALineKeepsTheSupplierTheHeaderWasSavedWith) {
  supplier(500);
  supplier(501, "U");
  supplier(502);
  start("PZ.", 501);
  EXPECT_EQ(cx_.vars->get("mm_ktr_1").text().substr(0, 12), "Dostawca 501");
  auto rename = [&](double kod, const std::string& name) {
    ASSERT_TRUE(seek_code(s(), "DST", kod));
    ASSERT_EQ(trade::num(s(), "DST", "kod"), kod);
    ASSERT_TRUE(s().replace("DST", {{"nazwa_1", Value(name)}, {"status", Value("")}}));
  };
  rename(501, "Nowa nazwa");
  ASSERT_TRUE(seek_code(s(), "DST", 502));  // DST away from the supplier
  line(7, 1, 10, 8, 4);
  ASSERT_EQ(lines(), 1u);
  EXPECT_EQ(cx_.vars->get("mm_ktr_1").text().substr(0, 12), "Dostawca 501");
  EXPECT_TRUE(d().c("bt_w1").enabled);  // the status it was saved with: EU
  d().fun_zap_mag();
  EXPECT_EQ(cx_.vars->get("mm_ktr_1").text().substr(0, 10), "Nowa nazwa");
  EXPECT_FALSE(d().c("bt_w1").enabled);
  d().pole_def_ktr(502);
  rename(502, "Trzeci");
  line(7, 1, 10, 8, 4);
  EXPECT_EQ(cx_.vars->get("mm_ktr_1").text().substr(0, 12), "Dostawca 502");
  // The header file says what the variables say once the waiting save goes out.
  d().flush_header();
  cx_.vars->set("mm_ktr_1", Value(""));
  ASSERT_TRUE(d().read_header());
  EXPECT_EQ(cx_.vars->get("mm_ktr_1").text().substr(0, 12), "Dostawca 502");
}

TEST_F(LineEntryTest, AReceiptLineCreatesTheMissingCardWithItsPrices) {
  goods(11);
  start("PZ.");
  d().set("pole_lok", Value("A-01"));
  d().set("pole_cenah", Value(14.0));
  line(11, 2, 10, 0, 0);
  EXPECT_DOUBLE_EQ(mg(11, "cenas"), 13.0);
  EXPECT_DOUBLE_EQ(mg(11, "cenab"), 15.99);
  EXPECT_DOUBLE_EQ(mg(11, "cenar"), 14.0);
  EXPECT_EQ(trade::txt(s(), "MG", "lokal").substr(0, 4), "A-01");
}

// A receipt's new net retail price takes its gross to the card, so the card
// and the pickers never show a net beside an older gross; a dropped
// document gives both back.
TEST_F(LineEntryTest, AReceiptLineWritesTheCardsGrossWithItsNet) {
  goods(12);
  card(12, {{"cenas", Value(10.0)}, {"cenab", Value(12.3)}});
  start("PZ.");
  line(12, 1, 8, 0, 0, false, 23);
  EXPECT_DOUBLE_EQ(mg(12, "cenas"), 10.4);
  EXPECT_DOUBLE_EQ(mg(12, "cenab"), 12.79);
  d().restore_all_card_prices("PZ.");
  EXPECT_DOUBLE_EQ(mg(12, "cenas"), 10.0);
  EXPECT_DOUBLE_EQ(mg(12, "cenab"), 12.3);
}

TEST_F(LineEntryTest, AFixedAssetPurchaseHoldsOneLineOnce) {
  goods(12);
  start("PZ.");
  d().set("ch_wlasne", Value(true));
  line(12, 3, 100, 0, 0);
  ASSERT_EQ(lines(), 1u);
  s().go_top("DOK");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "ilosc"), 1);
  d().set("ch_wlasne", Value(true));
  line(7, 1, 100, 8, 4);
  EXPECT_EQ(last_text(), "'PZ' typu 'środek trwały' pozwala na przyjęcie tylko jednego towaru...");
}

}  // namespace
}  // namespace qel::stock::testing

namespace qel::stock::testing {
namespace {

class GoodsLookupTest : public StockTest {};

TEST_F(GoodsLookupTest, TheItemsCardStockAndPricesFillTheLine) {
  goods(7,
        {{"nazwa", Value("Filtr")}, {"vat", Value(8)}, {"gwar", Value(2)}, {"uzup", Value(" B")}});
  card(7, {{"stan", Value(5.0)},
           {"stan_dp", Value(3.0)},
           {"cenas", Value(12.5)},
           {"stan_wz", Value(36.25)},
           {"lokal", Value("R-1")}});
  goods(9, {{"uzup", Value("U")}});
  goods(11, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
  start("PZ.");
  d().set("pole_datas", Value(*Date::from_ymd(2024, 3, 1)));
  d().pok_tow(7);
  EXPECT_EQ(d().text("pole_nazwa_1").substr(0, 5), "Filtr");
  EXPECT_EQ(d().num("pole_vat"), 8);
  EXPECT_EQ(d().num("pole_stan"), 5);
  EXPECT_EQ(d().num("pole_stan_dp"), 3);
  EXPECT_EQ(d().num("pole_cenas"), 12.5);
  EXPECT_EQ(d().num("pole_cenar"), 7.25);
  EXPECT_EQ(d().text("pole_kod"), "B");
  EXPECT_EQ(d().text("pole_usluga"), "N");
  EXPECT_EQ(d().date("pole_gwar"), *Date::from_ymd(2024, 4, 30));
  EXPECT_FALSE(d().c("pole_ilosc").read_only);
  d().pok_tow(9);
  EXPECT_EQ(d().text("pole_usluga"), "T");
  EXPECT_EQ(d().num("pole_stan"), 0);
  d().pok_tow(11);
  EXPECT_TRUE(d().c("pole_ilosc").read_only);  // a kit of kind K is not received by hand
  d().pok_tow(404);
  EXPECT_EQ(d().text("pole_nazwa_1"), "");
  EXPECT_TRUE(d().c("pole_cenar").read_only);
}

}  // namespace
}  // namespace qel::stock::testing

namespace qel::stock::testing {
namespace {

TEST_F(GoodsLookupTest, TheItemPickerBringsAnItemButNoKitOutsideProduction) {
  goods(7, {{"nazwa", Value("Filtr")}});
  goods(11, {{"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
  double picked = 7;
  cx_.registry().add("get_tow", [&](Context& cx, std::vector<Value>&) {
    cx.vars->set("glob_indeks", Value(picked, 0));
    return Value(true);
  });
  take(1);
  d().bt_new_dok();
  d().bt_ind(false);
  EXPECT_EQ(last_text(), "Określ rodzaj dokumentu...");
  d().set_kind("RW.");
  d().bt_ind(false);
  EXPECT_EQ(d().num("pole_indeks"), 7);
  EXPECT_EQ(d().text("pole_nazwa_1").substr(0, 5), "Filtr");
  picked = 11;
  d().bt_ind(false);
  EXPECT_EQ(d().num("pole_indeks"), 0);
  EXPECT_EQ(cx_.vars->get("glob_indeks").number(), 0);
}

}  // namespace
}  // namespace qel::stock::testing
