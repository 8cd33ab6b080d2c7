// Stock and list lookups: the stock texts of the grids, goods by index, the
// order number of a line, a document's unpaid rest, contractor notes and the
// pickers shown by name.
#include "trade/documents/stock_lookups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/core/registry.h"
#include "platform/expr/expression.h"
#include "platform/store/store_env.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/window_class.h"
#include "trade/documents/lookup_pickers.h"
#include "trade/documents/prices.h"
#include "trade/station_context.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

// Fills the station's tables with a few records for each case and checks both what the lookups
// return and what they leave behind: the glob_ variables, the selected area and the record
// positions. The tests and the lookups work through one session, so where CN, MG or REJ stands
// before a call is part of the input and where it stands afterwards is part of the result. The
// inherited goods and card helpers supply CN and MG records, and the other tables are filled by
// alias. Expected texts are literals, the answer of a direct call, or the platform's own
// formatting of the same figure.
class Lookups : public testing::TradeTest {
 protected:
  // Returns void because gtest's ASSERT macros need it. A failure leaves only this helper and the
  // calling test goes on, so the alias is put in the message. The appended record stays current in
  // its table, which the unpaid rest test depends on.
  void row(const char* alias, const Fields& f) {
    ASSERT_TRUE(s().append_blank(alias)) << alias;
    ASSERT_TRUE(s().replace(alias, f)) << alias;
  }
};

TEST_F(Lookups, StockTexts) {
  // Goods 1 has a branch row with 5 pieces below and still answers "usługa" without a star for K.
  // Goods 2 gets no card at all, which is what gives "---.--" for D and empty texts for L, M and
  // Z.
  goods(1, {{"uzup", Value("U")}, {"kod_prod", Value("SRV")}});
  goods(2);
  goods(3, {{"kod_prod", Value("AB-1")}});
  // Both stock figures are 10, so a single amount is shown instead of the "(dp)/stan" pair. The
  // minimum of 2.5 comes out as "3" for M, with no second part because no maximum is set, and the
  // leading blanks of lokal are trimmed.
  card(3, {{"stan", Value(10)},
           {"stan_dp", Value(10)},
           {"lokal", Value("  A-1")},
           {"typ_zam", Value("ABC")},
           {"stan_min", Value(2.5)},
           {"cenas", Value(7)}});
  goods(4, {{"kod_prod", Value("CD-2")}});
  // Here the figures differ, 1000 against 1234.5, so the text is "(1,000.00)/1,234.50". K adds a
  // star because the branch row for CD-2 holds 1 piece in odz_0_ks.
  card(4, {{"stan", Value(1234.5)},
           {"stan_dp", Value(1000)},
           {"stan_min", Value(4)},
           {"stan_max", Value(10)}});
  // The kit answers with its type letter in place of its 3 pieces, and M stays empty although a
  // maximum of 10 is set.
  goods(5, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
  card(5, {{"stan", Value(3)}, {"stan_max", Value(10)}});
  row("ODZ", {{"kod_prod", Value("SRV")}, {"odz_0_ks", Value(5)}});
  row("ODZ", {{"kod_prod", Value("CD-2")}, {"odz_0_ks", Value(1)}});
  row("ODZ", {{"kod_prod", Value("AB-1")}, {"odz_2_ks", Value(4)}});
  goods(7, {{"kod_prod", Value("ŻÓŁW-1")}});
  card(7, {{"stan", Value(1)}, {"stan_dp", Value(1)}});
  row("ODZ", {{"kod_prod", Value("ŻÓŁW-1")}, {"odz_4_ks", Value(2)}});
  // The 26th and 27th characters carry "02", which makes branch 2 the station's own. AB-1 has its
  // 4 pieces only in odz_2_ks, so its K text gets no star.
  set_var(cx_, "std_param", Value(std::string(25, '0') + "02" + std::string(26, '0')));
  struct Case {
    double ind;
    const char* tp;
    std::string out;
  } cases[] = {
      {1, "K", "usługa"},
      {1, "D", ""},
      {2, "D", "---.--"},
      {2, "L", ""},
      {2, "M", ""},
      {2, "Z", ""},
      {3, "D", "         10.00"},
      {3, "K", "         10.00"},  // stock only in our own branch 2
      {3, "L", "A-1"},
      {3, "Z", "ABC"},
      {3, "M", "3"},
      {4, "S", "(1,000.00)/1,234.50"},
      {4, "K", "(1,000.00)/1,234.50*"},
      {4, "M", "4 / 10"},
      {5, "D", " zestaw (K)"},
      {5, "M", ""},
      {7, "K", "          1.00*"},  // a producer code in Polish letters found in the branches
  };
  for (const Case& c : cases) EXPECT_EQ(test_stan(cx_, c.ind, c.tp), c.out) << c.ind << c.tp;
  // Called for its side effect: besides returning the text, test_stan leaves the card's figures in
  // the glob_ variables, and callers may read them from there.
  test_stan(cx_, 4, "D");
  EXPECT_EQ(var("glob_stan"), 1234.5);
  EXPECT_EQ(var("glob_stan_dp"), 1000);
  EXPECT_EQ(var("glob_smax"), 10);
  test_stan(cx_, 5, "D");
  EXPECT_EQ(var("glob_stan"), 0) << "a kit shows no stock";
  // A kit of type P with stock answers like any other kit until test_prd_stan is set. The same
  // call is made before and after the switch, so only the variable can account for the change to
  // 2.00.
  goods(6, {{"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
  card(6, {{"stan", Value(2)}, {"stan_dp", Value(2)}});
  EXPECT_EQ(test_stan(cx_, 6, "D"), " zestaw (P)");
  set_var(cx_, "test_prd_stan", Value(true));
  EXPECT_EQ(test_stan(cx_, 6, "D"), "          2.00") << "production kits with stock of their own";
}

// Called from the language, the lookups take the code as the argument's
// text, and an argument of another kind as no code at all.
TEST_F(Lookups, CalledFromTheLanguageTheCodeIsTheArgumentsText) {
  goods(3, {{"kod_prod", Value("AB-1")}});
  card(
      3,
      {{"stan", Value(10)}, {"stan_dp", Value(8)}, {"lokal", Value("  A-1")}, {"cenas", Value(7)}});
  // The second argument of one expression is this variable and not a quoted text, so the code also
  // has to arrive correctly when it is read from a variable.
  set_var(cx_, "glob_cen", Value("D"));
  ASSERT_TRUE(seek_index(s(), "CN", 3));
  ASSERT_TRUE(s().select("CN"));  // indeks is the grid's row's
  store::StoreEnv env(cx_);
  struct Case {
    const char* expression;
    // The expected texts come from direct calls made while the table is built, before any
    // expression is evaluated. The number 5 and the logical .T. are both paired with a call that
    // passes no code.
    std::string out;
  } cases[] = {
      {"test_stan(indeks, 'L')", test_stan(cx_, 3, "L")},
      {"test_stan(indeks, 'S')", test_stan(cx_, 3, "S")},
      {"test_stan(indeks, 5)", test_stan(cx_, 3, "")},
      {"test_cena(indeks, glob_cen)", test_cena(cx_, 3, "D")},
      {"test_cena(indeks, .T.)", test_cena(cx_, 3, "")},
  };
  for (const Case& c : cases) {
    const std::optional<Value> got = expr::evaluate_text(c.expression, env);
    ASSERT_TRUE(got && got->is_text()) << c.expression;
    EXPECT_EQ(got->text(), c.out) << c.expression;
  }
  // Two answers are also pinned to literals, since the loop alone would pass if the direct call
  // and the language call were wrong in the same way. With stan 10 and stan_dp 8 the pair reads
  // "(8.00)/10.00".
  EXPECT_EQ(cases[0].out, "A-1");
  EXPECT_EQ(cases[2].out, "(8.00)/10.00");
}

// The variables the lookups set end as they would by set_var, whatever
// they held before or when they were not there at all: the kind, the
// value and its places.
TEST_F(Lookups, VariablesSetWhateverTheyHeld) {
  goods(1, {{"vat", Value(23)}});
  card(1,
       {{"stan", Value(2.5)}, {"stan_dp", Value(1)}, {"cenas", Value(12)}, {"stan_min", Value(3)}});
  goods(2);
  // The variables start out as a long text, a logical and a number, and two more are released, so
  // each assignment has to change the kind or create the variable instead of overwriting a number
  // with a number.
  set_var(cx_, "glob_stan", Value(std::string(300, 'x')));  // a long text's room
  set_var(cx_, "glob_stan_dp", Value(true));
  set_var(cx_, "glob_cs", Value(5));
  ASSERT_TRUE(cx_.vars->release("glob_smin"));
  ASSERT_TRUE(cx_.vars->release("glob_cenab"));
  // Kind, value and decimals are checked separately because equal numbers can differ in places:
  // figures taken from a card are expected with -1, the zeros set for goods without a card with 0.
  const auto number = [&](const char* name, double v, int places) {
    const Value got = cx_.vars->get(name);
    EXPECT_TRUE(got.is_number()) << name;
    EXPECT_EQ(got.number(), v) << name;
    EXPECT_EQ(got.decimals(), places) << name;
  };
  EXPECT_EQ(test_stan(cx_, 1, "S"), "(1.00)/2.50");
  number("glob_stan", 2.5, -1);
  number("glob_stan_dp", 1, -1);
  number("glob_smin", 3, -1);
  EXPECT_EQ(test_cena(cx_, 1, "D"), "     12.00");
  // The gross price is derived from the card's net price and the goods' VAT rate: 12 * 1.23 =
  // 14.76.
  number("glob_cenab", 14.76, -1);
  EXPECT_EQ(cx_.vars->get("glob_cs").text(), "N");
  set_var(cx_, "glob_cs", Value("TAK"));
  EXPECT_EQ(test_cena(cx_, 1, "D"), "     12.00");
  EXPECT_EQ(cx_.vars->get("glob_cs").text(), "N") << "a longer text is cut to the new one";
  // Goods 2 has no card, so the figures left by goods 1 must be overwritten with zeros; otherwise
  // a caller reading glob_stan would still see 2.5.
  EXPECT_EQ(test_stan(cx_, 2, "S"), "---.--");
  number("glob_stan", 0, 0);
  number("glob_smin", 0, 0);
  // Released and made again after the lookups found them: set where they are now.
  ASSERT_TRUE(cx_.vars->release("glob_stan"));
  ASSERT_TRUE(cx_.vars->release("glob_smax"));
  // glob_smax comes back as a text and another variable is created after it, while glob_stan stays
  // absent. A place remembered from the earlier calls could therefore belong to something else by
  // now.
  set_var(cx_, "glob_smax", Value("x"));
  set_var(cx_, "other", Value(1));
  EXPECT_EQ(test_stan(cx_, 1, "S"), "(1.00)/2.50");
  number("glob_stan", 2.5, -1);
  // Card 1 has no maximum, so the value is a zero read from the card and carries -1 places, unlike
  // the zeros of a missing card above.
  number("glob_smax", 0, -1);
}

// "(dp)/stan" of any two figures, whichever texts were given lately and
// wherever they are kept; the card changed here is read again.
TEST_F(Lookups, StockTextOfTwoFigures) {
  goods(1);
  card(1);
  // Builds the expected half of the text with the platform's formatter, trimmed because the pair
  // is written without padding.
  const auto trimmed = [](double v) {
    return std::string(text::alltrim_view(text::transform(Value(v), "999,999,999.99")));
  };
  for (int i = 0; i < 1500; ++i) {
    // dp runs from -20 to 354.75 and stan from 5000 down to 2751.5, so the two never meet and the
    // pair form is always due. At i = 80 the text is "(0.00)/4,880.00". Steps of 0.25 and 1.5 are
    // exact in binary, so rounding plays no part.
    const double dp = i * 0.25 - 20, stan = 5000 - i * 1.5;
    // Writes to the record MG stands on, so the loop needs test_stan to leave MG on this card. The
    // new figures also have to be picked up although the record number is the same as in the last
    // round.
    ASSERT_TRUE(s().replace("MG", {{"stan", Value(stan)}, {"stan_dp", Value(dp)}}));
    EXPECT_EQ(test_stan(cx_, 1, "S"), "(" + trimmed(dp) + ")/" + trimmed(stan)) << i;
  }
}

// A card's fields are each decoded from their own bytes, whichever was read
// last and whatever the record before held in the others.
TEST_F(Lookups, CardFieldsReadInAnyOrder) {
  struct Card {
    // The same three values rotate through the fields, so a figure taken from a neighbouring field
    // gives a wrong number instead of passing by chance. Equal neighbours, three equal fields and
    // a row of zeros cover repeated contents.
    double stan, stan_dp, cenas;
  } cards[] = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}, {3, 1, 2}, {10, 10, 10}, {0, 0, 0}, {1, 2, 3}};
  for (size_t i = 0; i < std::size(cards); ++i)
    card(static_cast<double>(i + 1), {{"stan", Value(cards[i].stan)},
                                      {"stan_dp", Value(cards[i].stan_dp)},
                                      {"cenas", Value(cards[i].cenas)}});
  // The fields are looked up once, before MG moves, and this one object then serves all seven
  // records in both passes.
  const RecordFields f(s(), "MG", {"stan", "stan_dp", "cenas"});
  for (bool backwards : {false, true}) {
    ASSERT_TRUE(s().go_top("MG"));
    for (const Card& c : cards) {
      const std::string at = int_text(s().recno("MG")) + (backwards ? " backwards" : "");
      const double want[] = {c.stan, c.stan_dp, c.cenas};
      for (size_t k = 0; k < 3; ++k) {
        // The second pass reads cenas first and stan last. Card 2's cenas of 1 is then read
        // straight after card 1's stan of 1: equal values from different fields of different
        // records.
        const size_t field = backwards ? 2 - k : k;
        EXPECT_EQ(f.num(field), want[field]) << at << " field " << field;
        EXPECT_EQ(f.val(field).number(), want[field]) << at << " field " << field;
      }
      s().skip(1, "MG");
    }
  }
}

// The grids' stock and price texts are TRANSFORM's to the byte: halves,
// signs, thousands, fractions below a cent, the widest figures that fit and
// the first that do not.
TEST_F(Lookups, AmountTextsAreTransformsOwn) {
  // Several of these sit on a width limit: 9999999.99 just fills the picture "9999999.99", while
  // 9999999.995 lies at the rounding edge beyond it. The set also holds halves such as 2.675 that
  // have no exact binary form.
  const double values[] = {0,          0.004,       -0.004,       0.005,        -0.005,
                           0.015,      1.005,       2.675,        -2.675,       12.345,
                           999.995,    1000,        -1000,        1234.5,       -1234.5,
                           99999.995,  1234567.125, -1234567.125, 9999999.99,   9999999.995,
                           -999999.99, -9999999.99, 999999999.99, -99999999.99, 999999999.995,
                           1e15,       -1e15,       1e300,        0.1 + 0.2,    1.0 / 3};
  // Longer than a kept text, and longer than any kept picture.
  const std::string wide = "999,999,999,999,999,999.99", widest = std::string(70, '9') + ".99";
  // The last two entries point into wide and widest, so those strings must outlive the array.
  const char* pictures[] = {"999,999,999.99", "9999999.99", "99,999.999", "9999",
                            wide.c_str(),     widest.c_str()};
  for (const char* pic : pictures) {
    for (double v : values)
      EXPECT_EQ(amount_picture(v, pic), text::transform(Value(v), pic)) << v << " " << pic;
    for (int i = 0; i < 2000; ++i) {
      // A fixed, repeatable spread of values: a number from -10000 to 10010 is scaled by 10^-4 to
      // 10^4 and then moved by 0, 0.005 or 0.01. For i = 1 this is -2081 * 0.001 + 0.005 = -2.076.
      // The product stays within int for 2000 steps.
      const double v = (i * 7919 % 20011 - 10000) * std::pow(10.0, i % 9 - 4) + i % 3 * 0.005;
      EXPECT_EQ(amount_picture(v, pic), text::transform(Value(v), pic)) << v << " " << pic;
    }
  }
  // More pictures in turn than are kept: one put in another's place shows none of its texts.
  for (double v : values)
    for (const char* pic : {"9999", "99.9", "999,999.99", "9999999.99", "99,999.999", "9.99"})
      EXPECT_EQ(amount_picture(v, pic), text::transform(Value(v), pic)) << v << " " << pic;
}

// The grid asks for the stock and the price of row after row, the sales
// station and the orders for one goods at a time with CN anywhere: the
// answers are the stock card's whatever the order of the calls and wherever
// the caller left CN and MG, and another station's change is seen at once.
TEST_F(Lookups, StockAndPriceInAnyOrderOfCalls) {
  // Six goods are made but goods 3 is left without a card, so it shares the "no card" answer with
  // goods 6, whose card exists only as a deleted record.
  for (double ind = 1; ind <= 6; ++ind) goods(ind, {{"kod_prod", Value("K" + int_text(ind))}});
  for (double ind : {1, 2, 4, 5, 6})
    card(ind, {{"stan", Value(ind)}, {"stan_dp", Value(ind)}, {"cenas", Value(10 * ind)}});
  ASSERT_TRUE(s().delete_record("MG"));  // goods 6: its only card deleted
  // Goods 2 has two cards from here on. The cases expect 2 and 20, never 99 and 990, so the card
  // added first must be the one that answers.
  card(2, {{"stan", Value(99)}, {"stan_dp", Value(99)}, {"cenas", Value(990)}});  // a second card
  // Ten blanks, one digit and ".00" give the 14 characters of the stock text, so this helper fits
  // single-digit figures only; all the stocks expected here are below 10.
  const auto stock = [](double n) { return std::string(10, ' ') + int_text(n) + ".00"; };
  // Prices are right-aligned in 10 characters, and the padding is computed because the figures
  // range from 0.00 to 70.00.
  const auto price = [](double n) {
    const std::string t = int_text(n) + ".00";
    return std::string(10 - t.size(), ' ') + t;
  };
  enum Cn { OnGoods, OnOther, AtEnd };
  struct Case {
    double ind;
    Cn cn;
    double stan;  // -1: no card
  } cases[] = {
      {1, OnGoods, 1}, {2, OnGoods, 2}, {3, OnGoods, -1}, {4, OnGoods, 4}, {5, OnGoods, 5},
      {5, OnGoods, 5}, {4, OnGoods, 4}, {2, OnGoods, 2},  {1, OnGoods, 1}, {6, OnGoods, -1},
      {4, OnOther, 4}, {5, AtEnd, 5},   {1, AtEnd, 1},    {2, OnOther, 2}, {3, OnOther, -1},
  };
  for (const Case& c : cases) {
    if (c.cn == OnGoods) {
      ASSERT_TRUE(seek_index(s(), "CN", c.ind));
    } else if (c.cn == OnOther) {
      // Puts CN on goods that are not the ones asked for: goods 2 when the case is about 1,
      // otherwise goods 1.
      ASSERT_TRUE(seek_index(s(), "CN", c.ind == 1 ? 2 : 1));
    } else {
      // One step past the last record leaves CN with no current goods, so the lookup has to find
      // its goods by the index passed in.
      s().go_bottom("CN");
      s().skip(1, "CN");
    }
    const uint32_t cn_at = s().recno("CN");
    const std::string what = int_text(c.ind) + " " + std::to_string(c.cn);
    EXPECT_EQ(test_stan(cx_, c.ind, "S"), c.stan < 0 ? "---.--" : stock(c.stan)) << what;
    // A case without a card is marked -1, which max turns into the expected 0. The variable has to
    // be reset then, or the previous row's stock would remain in it.
    EXPECT_EQ(var("glob_stan"), std::max(c.stan, 0.0)) << what;
    EXPECT_EQ(test_cena(cx_, c.ind, "D"), price(std::max(10 * c.stan, 0.0))) << what;
    EXPECT_EQ(var("glob_cenas"), std::max(10 * c.stan, 0.0)) << what;
    EXPECT_EQ(s().recno("CN"), cn_at) << what << ": CN stays where the caller left it";
  }
  // The caller moves MG between the calls.
  ASSERT_TRUE(seek_index(s(), "MG", 5));
  // MG stands on goods 5's card while goods 4 is asked for, so the lookup may not take the current
  // card for the right one.
  EXPECT_EQ(test_stan(cx_, 4, "S"), stock(4));
  ASSERT_TRUE(s().go_top("MG"));
  EXPECT_EQ(test_cena(cx_, 5, "D"), price(50));
  EXPECT_EQ(test_stan(cx_, 5, "S"), stock(5));

  // Another station changes the card MG stands on, and deletes the next one.
  ASSERT_TRUE(seek_index(s(), "CN", 4));
  // Reads the card once before the other station writes, so that an answer kept from this call
  // would show up as a stale 4 below.
  EXPECT_EQ(test_stan(cx_, 4, "S"), stock(4));
  {
    // A second station with a session of its own on the same data folder. The inner block ends its
    // life before this station asks again.
    testing::StationContext other(cx_.data_dir(), cx_.clock().now());
    ASSERT_TRUE(data::open_all(other.cx));
    ASSERT_TRUE(data::open_mag(other.cx, 1, false));
    store::Session& o = *other.cx.session;
    ASSERT_TRUE(seek_index(o, "MG", 4));
    ASSERT_TRUE(o.replace("MG", {{"stan", Value(7)}, {"stan_dp", Value(7)}, {"cenas", Value(70)}}));
    ASSERT_TRUE(seek_index(o, "MG", 5));
    ASSERT_TRUE(o.delete_record("MG"));
  }
  EXPECT_EQ(test_stan(cx_, 4, "S"), stock(7));
  EXPECT_EQ(test_cena(cx_, 4, "D"), price(70));
  ASSERT_TRUE(seek_index(s(), "CN", 5));
  // This station did not delete the card itself. The deletion made by the other session must still
  // turn the answer into "no card", with a price of zero.
  EXPECT_EQ(test_stan(cx_, 5, "S"), "---.--");
  EXPECT_EQ(test_cena(cx_, 5, "D"), price(0));
}

TEST_F(Lookups, GoodsByIndex) {
  goods(1, {{"nazwa", Value("Filtr")}, {"jedn_miary", Value("szt")}, {"kod_prod", Value("F-1")}});
  goods(2, {{"nazwa", Value("Olej")}});
  // CN is parked on goods 2 before goods 1 is asked for, which makes the difference visible:
  // rej_tow returns CN to goods 2, whereas pok_ind leaves it on goods 1.
  ASSERT_TRUE(seek_index(s(), "CN", 2));
  EXPECT_EQ(text::rtrim(rej_tow(cx_, 1, "N")), "Filtr");
  EXPECT_EQ(text::rtrim(rej_tow(cx_, 1, "JM")), "szt");
  EXPECT_EQ(text::rtrim(rej_tow(cx_, 1, "KP")), "F-1");
  EXPECT_EQ(rej_tow(cx_, 1, "X"), "");
  EXPECT_EQ(rej_tow(cx_, 9, "N"), "");
  EXPECT_EQ(num(s(), "CN", "indeks"), 2) << "CN's record put back";
  EXPECT_EQ(text::rtrim(pok_ind(cx_, 1, "O")), "F-1");
  EXPECT_EQ(num(s(), "CN", "indeks"), 1) << "CN stays on the sought record";
  EXPECT_EQ(pok_ind(cx_, 1, "X"), "???");
  EXPECT_EQ(text::rtrim(pok_ind(cx_, 9, "N")), "");
}

TEST_F(Lookups, OrderOfALine) {
  // The order header below carries the same magazyn, 1. The entry number, date and time passed to
  // rej_zam pick the order within it.
  set_var(cx_, "mag_akt", Value(1));
  const Date d = *Date::from_ymd(2024, 3, 1);
  row("ZMA_O", {{"magazyn", Value(1)},
                {"num_ewid", Value(5)},
                {"data", Value(d)},
                {"godzina", Value("10:20:30")},
                {"zamowienie", Value(12)},
                {"rok", Value(7)},
                {"opis", Value("ABC")},
                {"zam_ktr", Value("REF-1")}});
  // The order number is padded with blanks to five characters and the year with a zero to two: 12,
  // 7 and "ABC" give "   12/07/ABC".
  EXPECT_EQ(rej_zam(cx_, "O", "N", 5, d, "10:20:30"), "   12/07/ABC");
  EXPECT_EQ(text::rtrim(rej_zam(cx_, "O", "Z", 5, d, "10:20:30")), "REF-1");
  EXPECT_EQ(rej_zam(cx_, "O", "X", 5, d, "10:20:30"), "");
  EXPECT_EQ(rej_zam(cx_, "D", "N", 5, d, "10:20:30"), "") << "supplier orders";
  EXPECT_EQ(rej_zam(cx_, "O", "N", 6, d, "10:20:30"), "");
}

TEST_F(Lookups, UnpaidRest) {
  set_var(cx_, "mag_akt", Value(1));
  const Date d = *Date::from_ymd(2024, 3, 1);
  struct Case {
    const char* what;
    const char* kind;
    const char* header;
    Fields amounts;
    const char* out;
  } cases[] = {
      {"paid in full",
       "FV",
       "FAKT",
       {{"wartosc", Value(100)}, {"zaplacono", Value(60)}, {"zal_kwt", Value(40)}},
       ""},
      {"overpaid by 5",
       "FR",
       "FAKT",
       {{"wartosc", Value(100)}, {"zaplacono", Value(105)}},
       "-5.00"},
      {"purchase rest",
       "PZ",
       "DOST",
       {{"wartosc_z", Value(20)}, {"zaplacono", Value(10)}, {"doplata", Value(2.5)}},
       "7.50"},
      {"another kind", "RW", "DOST", {{"wartosc_z", Value(20)}}, ""},
  };
  double ne = 0;
  for (const Case& c : cases) {
    Fields h = c.amounts;
    // ++ne gives each case its own entry number, and the REJ row below repeats that number and
    // date. This is how a register entry finds its header without meeting those of earlier cases.
    h.insert(h.end(), {{"magazyn", Value(1)}, {"num_ewid", Value(++ne, 0)}, {"data", Value(d)}});
    row(c.header, h);
    row("REJ", {{"rodzaj", Value(c.kind)}, {"num_ewid", Value(ne, 0)}, {"data", Value(d)}});
    // Another area is selected first, so the check after the call proves that stn_rozl itself
    // selects REJ. REJ still stands on the row just added.
    s().select("CN");
    EXPECT_EQ(stn_rozl(cx_), c.out) << c.what;
    EXPECT_EQ(s().current(), s().area_of("REJ")) << c.what;
  }
  row("REJ", {{"rodzaj", Value("FV")}, {"num_ewid", Value(99)}, {"data", Value(d)}});
  EXPECT_EQ(stn_rozl(cx_), "") << "no header";
}

TEST_F(Lookups, ContractorNotes) {
  struct Case {
    const char* tp;
    double kd;
    const char* file;
  } cases[] = {{"O", 12, "notes\\O_0012.TXT"},
               {"D", 7, "notes\\D_0007.TXT"},
               {"O", 12345, "notes\\O_12345.TXT"},
               {"O", 123456, "notes\\O_123456.TXT"},
               {"O", 1234567, "notes\\O_0.TXT"}};
  for (const Case& c : cases) EXPECT_EQ(note_file(c.tp, c.kd), c.file) << c.kd;
  std::filesystem::create_directories(dir_.path() / "notes");
  // The file is written in Windows-1250 with a lower-case extension, whereas note_file gives
  // ".TXT" and a backslash. The lookup has to bridge both and return the text in UTF-8 with its
  // line end intact.
  std::ofstream(dir_.path() / "notes" / "O_0012.txt", std::ios::binary)
      << text::from_utf8("Płaci w terminie\r\n", text::CodePage::Win1250);
  EXPECT_EQ(fun_not(cx_, "O", 12), "Płaci w terminie\r\n");
  EXPECT_EQ(fun_not(cx_, "D", 12), "");
}

TEST_F(Lookups, PickersShownByName) {
  std::vector<std::vector<Value>> calls;
  cx_.registry().add(ui::class_entry("get_kli"), [&](Context&, std::vector<Value>& a) {
    calls.push_back(a);
    return Value(true);
  });
  s().select("CN");
  znajdz_kli(cx_, "D");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0][0].text(), "Znajdź dostawcę");
  EXPECT_EQ(s().current(), s().area_of("DST"));
  EXPECT_EQ(cx_.vars->array("tb_zl")->cols(), 4u);
  EXPECT_EQ(cx_.vars->get("first_s"), Value(true));

  store::WorkArea* hib = s().area("HIB_DEK");
  ASSERT_NE(hib, nullptr);
  // Installs a filter that hides every record. znajdz_kat must remove it and select HIB_DEK even
  // though no get_kat class is registered to show the list.
  s().set_filter(
      *hib, [] { return false; }, "rodzaj = \"RW\"");
  dialogs_->clear();
  znajdz_kat(cx_, "RW", "S");
  ASSERT_EQ(dialogs_->shown().size(), 1u) << "no get_kat: told, not silent";
  EXPECT_EQ(dialogs_->shown()[0].text,
            "Ta część programu nie jest jeszcze dostępna w tej wersji (class:get_kat).");
  EXPECT_EQ(hib->filter_text, "");
  EXPECT_EQ(s().current(), s().area_of("HIB_DEK"));

  // The old answer must be gone even when nothing could be shown, or the caller would take "stale"
  // for a confirmed reason. This part has to run before pyt_uw is registered below.
  cx_.vars->set("glob_uw", Value("stale"));
  dialogs_->clear();
  EXPECT_EQ(pyt_uw(cx_, "zwrot"), "") << "no class: nothing confirmed";
  EXPECT_EQ(cx_.vars->get("glob_uw").text(), "");
  ASSERT_EQ(dialogs_->shown().size(), 1u) << "a missing class is never silent";
  EXPECT_EQ(dialogs_->shown()[0].text,
            "Ta część programu nie jest jeszcze dostępna w tej wersji (class:pyt_uw).");
  std::vector<Value> shown;
  // Plays the user's part: the dialog hands its answer back through glob_uw and not through its
  // return value, and pyt_uw then returns that variable's text.
  cx_.registry().add(ui::class_entry("pyt_uw"), [&](Context& cx, std::vector<Value>& a) {
    shown = a;
    EXPECT_EQ(cx.vars->get("glob_uw").text(), "") << "emptied before showing";
    cx.vars->set("glob_uw", Value("zły towar"));
    return Value(true);
  });
  cx_.vars->set("glob_uw", Value("stale"));
  EXPECT_EQ(pyt_uw(cx_, "zwrot"), "zły towar");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text(), "Podaj podstawę korekty");
  EXPECT_EQ(shown[1].text(), "zwrot");
}

}  // namespace
}  // namespace qel::trade
