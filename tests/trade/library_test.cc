// The posting library: contractor and document texts, loyalty discounts,
// own customer terms, the stocktaking difference, small text helpers and the
// producer-code replacement.
#include "trade/documents/library.h"

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/expr/low_files.h"
#include "platform/text/codepage.h"
#include "trade/exchange/replacement.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

// The tests fill the tables with row and call the library either directly or by its registered
// name. Several of the functions read the current work area or current record, so the order of
// row, select and seek calls before a check is part of the test.
class Library : public testing::TradeTest {
 protected:
  // The replace relies on append_blank leaving the new record current. A failed assertion returns
  // from this helper but does not stop the test that called it.
  void row(const char* alias, const Fields& f) {
    ASSERT_TRUE(s().append_blank(alias)) << alias;
    ASSERT_TRUE(s().replace(alias, f)) << alias;
  }
  // The lookup result is dereferenced at once, so the name must be one that is registered.
  Value call(const char* name, std::vector<Value> args) {
    return (*cx_.registry().find(name))(cx_, args);
  }
};

TEST_F(Library, ContractorNames) {
  set_var(cx_, "mag_akt", Value(1));
  row("ODB", {{"kod", Value(12)}, {"nazwa", Value("  Auto-Serwis  ")}});
  row("DST", {{"kod", Value(123)}, {"nazwa", Value("Hurtownia")}});
  // This row is found through three values: the warehouse in mag_akt, the number passed as ne and
  // the year of the date passed.
  row("ADR", {{"magazyn", Value(1)},
              {"num_ewid", Value(8)},
              {"rok", Value(2024)},
              {"nazwa_1", Value("Jan ")},
              {"nazwa_2", Value("Kowalski")},
              {"nazwa_3", Value("")},
              {"nazwa_4", Value("Radom")}});
  const Date d = *Date::from_ymd(2024, 3, 1);
  // The type picks the table: O and FV read ODB, PZ and D read DST, and X reads nothing. Code 9999
  // with O or DS takes the name from ADR instead, trimming the four parts and joining them with
  // single spaces. An empty third part therefore gives two spaces before Radom, and no ADR row at
  // all gives the three bare separators. With D, 9999 stays an ordinary code that is not found.
  struct Case {
    const char* tp;
    double ktr, ne;
    const char* out;
  } cases[] = {{"O", 12, 0, "Auto-Serwis"},
               {"FV", 12, 0, "Auto-Serwis"},
               {"PZ", 123, 0, "Hurtownia"},
               {"D", 124, 0, ""},
               {"X", 12, 0, ""},
               {"O", 9999, 0, "   "},
               {"DS", 9999, 8, "Jan Kowalski  Radom"},
               {"D", 9999, 8, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(fun_klio(cx_, c.tp, c.ktr, c.ne, d), c.out) << c.tp << c.ktr;
  s().close(s().area_of("DST"));
  EXPECT_EQ(fun_klio(cx_, "PZ", 123), "") << "the supplier table closed";
}

TEST_F(Library, DocumentDescription) {
  const Date d = *Date::from_ymd(2024, 3, 1);
  const DateTime t = *DateTime::from_parts(2024, 3, 1, 9, 0, 0);
  row("REJ", {{"num_ewid", Value(5)},
              {"data", Value(d)},
              {"time_rej", Value(t)},
              {"dokument", Value("00005/24/_01")},
              {"dokument_k", Value("FA 17 ")},
              {"z_dnia", Value(*Date::from_ymd(2024, 2, 28))}});
  // The parts are trimmed and joined by single spaces, and z_dnia is written as yy.mm.dd.
  EXPECT_EQ(fun_dok(cx_, 5, d, t), "00005/24/_01 FA 17 24.02.28");
  // A time one second off still finds the entry, so the match does not depend on the exact time.
  EXPECT_EQ(fun_dok(cx_, 5, d, t.plus_msecs(1000)), "00005/24/_01 FA 17 24.02.28")
      << "the first entry of the number and date";
  EXPECT_EQ(fun_dok(cx_, 6, d, t), "");
  EXPECT_EQ(fun_poj(cx_, 1, "R"), "???") << "no vehicle table";
}

TEST_F(Library, SmallCalculations) {
  // The steps run from loj_T1 = 1.5 to loj_T10 = 15. A quantity is cut to a whole number, so 3.9
  // uses step 3 and gives 4.5; above 10 the last step holds, so 12 gives 15; zero and below give
  // 0.
  for (int i = 1; i <= 10; ++i) set_var(cx_, "loj_T" + std::to_string(i), Value(i * 1.5));
  struct Case {
    double il, pct;
  } loyalty[] = {{0, 0}, {-1, 0}, {3, 4.5}, {3.9, 4.5}, {10, 15}, {12, 15}};
  for (const Case& c : loyalty) EXPECT_EQ(count_rbl(cx_, "T", c.il), c.pct) << c.il;

  card(1, {{"stan", Value(5)}, {"remanent", Value(7)}});
  // The function takes no card number and works on the current MG row: 7 counted less 5 in stock
  // is 2.
  EXPECT_EQ(fun_br(cx_), 2);
  // The value -999 marks a card as not counted; it does not enter the subtraction as a quantity.
  s().replace("MG", {{"remanent", Value(-999)}});
  EXPECT_EQ(fun_br(cx_), 0) << "not counted, glob_rem 1";
  set_var(cx_, "glob_rem", Value(0));
  EXPECT_EQ(fun_br(cx_), -5) << "not counted counts as 0";
}

TEST_F(Library, OwnCustomerTerms) {
  row("RAB_GR", {{"kontrahent", Value(12)}, {"indeks", Value(3)}});
  row("CS", {{"kontrahent", Value(15)}, {"indeks", Value(1)}});
  row("ODB", {{"kod", Value(20)}, {"nrz_use", Value("T")}});
  // The selected work area matters to test_spc. With CN selected, the nrz_use flag in ODB plays no
  // part and the rows in RAB_GR and CS decide.
  s().select("CN");
  EXPECT_TRUE(test_spc(cx_, 12)) << "a discount-group row";
  EXPECT_TRUE(test_spc(cx_, 15)) << "a special price";
  EXPECT_FALSE(test_spc(cx_, 16));
  // Customer 12 still has the discount row, yet the answer turns false. The flag is read from the
  // current ODB row, which is customer 20, not from the customer asked about.
  s().select("ODB");
  EXPECT_FALSE(test_spc(cx_, 12)) << "the current row buys at cost plus";
}

TEST_F(Library, TextHelpers) {
  // Characters are dropped whole, not byte by byte. In UTF-8 the letters Ł, Ź and ś share their
  // first byte, so removing the bytes of ś one at a time would damage the other two.
  struct Case {
    const char* kd;
    const char* pomin;
    const char* out;
  } cases[] = {{"AB-12 3", "- ", "AB123"}, {"AB-12", "", "AB-12"}, {"ŁÓDŹ-ś1", "-ś", "ŁÓDŹ1"}};
  for (const Case& c : cases) EXPECT_EQ(cnv_pomin(c.kd, c.pomin), c.out) << c.kd;
  EXPECT_EQ(dtof(*Date::from_ymd(2024, 3, 5)), "05-03-2024");
  EXPECT_EQ(call("open_qel", {}), Value(true));
  EXPECT_EQ(call("fun_picture", {Value("abc"), Value("99")}), Value("abc"));
}

TEST_F(Library, ShellFunWritesALineWithCrLfToALowLevelFile) {
  expr::LowFiles& files = expr::LowFiles::of(cx_);
  // The handle has to stay open for both writes and be closed before the reopening for reading
  // below.
  const int64_t h = files.create("EKSPORT.TXT");
  ASSERT_GT(h, 0);
  EXPECT_EQ(call("shell_fun", {Value(h), Value("FV 1/ż")}), Value(true));
  EXPECT_TRUE(shell_fun(cx_, static_cast<double>(h), ""));
  EXPECT_EQ(call("shell_fun", {Value(h + 1), Value("x")}), Value(false)) << "no such handle";
  ASSERT_TRUE(files.close(h));
  const int64_t r = files.open("eksport.txt", 0);
  EXPECT_FALSE(shell_fun(cx_, static_cast<double>(r), "x")) << "opened for reading";
  // The letter ż is stored as the single byte BF, as in Windows-1250. The empty text still wrote
  // its own CR LF, and the two refused calls added nothing.
  EXPECT_EQ(testkit::read_file(cx_.data_dir() / "EKSPORT.TXT"), "FV 1/\xBF\r\n\r\n");
}

TEST_F(Library, ProducerCodeReplaced) {
  goods(1, {{"kod_prod", Value("OLD")}});
  card(1, {{"stan_min", Value(2)}, {"stan_max", Value(5)}});
  goods(2, {{"kod_prod", Value("NEW")}});  // no stock card yet
  goods(3, {{"kod_prod", Value("X3")}, {"zamiennik", Value("OLD")}});
  card(3, {{"stan_min", Value(1)}, {"stan_max", Value(1)}});
  // CN is put on goods 2 first so that the check after the call can tell whether the position was
  // restored.
  ASSERT_TRUE(seek_index(s(), "CN", 2));
  EXPECT_EQ(def_zam_pr(cx_, "OLD", "NEW"), 0);
  EXPECT_EQ(num(s(), "CN", "indeks"), 2) << "CN's record given back";
  ASSERT_TRUE(seek_index(s(), "CN", 1));
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "zamiennik")), "NEW");
  EXPECT_EQ(txt(s(), "CN", "kod_zam"), "ZAM");
  EXPECT_EQ(txt(s(), "CN", "blok_licz"), "T");
  EXPECT_EQ(mg(1, "stan_min"), 0);
  EXPECT_EQ(mg(2, "stan_min"), 2) << "the limits handed over to a new card";
  EXPECT_EQ(mg(2, "stan_max"), 5);
  ASSERT_TRUE(seek_index(s(), "CN", 3));
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "zamiennik")), "NEW") << "re-pointed";
  // Goods 3 loses its limits too, but they are not added to goods 2, which holds just the 2 and 5
  // taken from goods 1.
  EXPECT_EQ(mg(3, "stan_max"), 0);
  def_zam_pr(cx_, "OLD", "NEW");
  EXPECT_EQ(s().reccount("ZAMIEN"), 1u) << "the pair is added once";

  goods(4, {{"kod_prod", Value("SAME")}});
  goods(5, {{"kod_prod", Value("Y5")}, {"zamiennik", Value("SAME")}});
  // Lower-case codes find the upper-case SAME. Replacing a code by itself still marks goods 4 and
  // adds a ZAMIEN pair, but leaves goods 5 pointing where it did.
  def_zam_pr(cx_, "same", "same");
  ASSERT_TRUE(seek_index(s(), "CN", 5));
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "zamiennik")), "SAME") << "the same code re-points nothing";
  ASSERT_TRUE(seek_index(s(), "CN", 4));
  EXPECT_EQ(txt(s(), "CN", "kod_zam"), "ZAM");
  EXPECT_EQ(s().reccount("ZAMIEN"), 2u);
  def_zam_pr(cx_, "", "NEW");
  EXPECT_EQ(s().reccount("ZAMIEN"), 2u) << "an empty old code does nothing";
}

}  // namespace
}  // namespace qel::trade
