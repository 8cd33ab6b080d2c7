// Stock and list lookups: the stock texts of the grids, goods by index, the
// order number of a line, a document's unpaid rest, contractor notes and the
// pickers shown by name.
#include "trade/documents/stock_lookups.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_class.h"
#include "trade/documents/lookup_pickers.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

class Lookups : public testing::TradeTest {
 protected:
  void row(const char* alias, const Fields& f) {
    ASSERT_TRUE(s().append_blank(alias)) << alias;
    ASSERT_TRUE(s().replace(alias, f)) << alias;
  }
};

TEST_F(Lookups, StockTexts) {
  goods(1, {{"uzup", Value("U")}, {"kod_prod", Value("SRV")}});
  goods(2);
  goods(3, {{"kod_prod", Value("AB-1")}});
  card(3, {{"stan", Value(10)},
           {"stan_dp", Value(10)},
           {"lokal", Value("  A-1")},
           {"typ_zam", Value("ABC")},
           {"stan_min", Value(2.5)},
           {"cenas", Value(7)}});
  goods(4, {{"kod_prod", Value("CD-2")}});
  card(4, {{"stan", Value(1234.5)},
           {"stan_dp", Value(1000)},
           {"stan_min", Value(4)},
           {"stan_max", Value(10)}});
  goods(5, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
  card(5, {{"stan", Value(3)}, {"stan_max", Value(10)}});
  row("ODZ", {{"kod_prod", Value("SRV")}, {"odz_0_ks", Value(5)}});
  row("ODZ", {{"kod_prod", Value("CD-2")}, {"odz_0_ks", Value(1)}});
  row("ODZ", {{"kod_prod", Value("AB-1")}, {"odz_2_ks", Value(4)}});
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
  };
  for (const Case& c : cases) EXPECT_EQ(test_stan(cx_, c.ind, c.tp), c.out) << c.ind << c.tp;
  test_stan(cx_, 4, "D");
  EXPECT_EQ(var("glob_stan"), 1234.5);
  EXPECT_EQ(var("glob_stan_dp"), 1000);
  EXPECT_EQ(var("glob_smax"), 10);
  test_stan(cx_, 5, "D");
  EXPECT_EQ(var("glob_stan"), 0) << "a kit shows no stock";
  goods(6, {{"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
  card(6, {{"stan", Value(2)}, {"stan_dp", Value(2)}});
  EXPECT_EQ(test_stan(cx_, 6, "D"), " zestaw (P)");
  set_var(cx_, "test_prd_stan", Value(true));
  EXPECT_EQ(test_stan(cx_, 6, "D"), "          2.00") << "production kits with stock of their own";
}

TEST_F(Lookups, GoodsByIndex) {
  goods(1, {{"nazwa", Value("Filtr")}, {"jedn_miary", Value("szt")}, {"kod_prod", Value("F-1")}});
  goods(2, {{"nazwa", Value("Olej")}});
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
    h.insert(h.end(), {{"magazyn", Value(1)}, {"num_ewid", Value(++ne, 0)}, {"data", Value(d)}});
    row(c.header, h);
    row("REJ", {{"rodzaj", Value(c.kind)}, {"num_ewid", Value(ne, 0)}, {"data", Value(d)}});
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
  s().set_filter(
      *hib, [] { return false; }, "rodzaj = \"RW\"");
  dialogs_->clear();
  znajdz_kat(cx_, "RW", "S");
  ASSERT_EQ(dialogs_->shown().size(), 1u) << "no get_kat: told, not silent";
  EXPECT_EQ(dialogs_->shown()[0].text,
            "Ta część programu nie jest jeszcze dostępna w tej wersji (class:get_kat).");
  EXPECT_EQ(hib->filter_text, "");
  EXPECT_EQ(s().current(), s().area_of("HIB_DEK"));

  cx_.vars->set("glob_uw", Value("stale"));
  dialogs_->clear();
  EXPECT_EQ(pyt_uw(cx_, "zwrot"), "") << "no class: nothing confirmed";
  EXPECT_EQ(cx_.vars->get("glob_uw").text(), "");
  ASSERT_EQ(dialogs_->shown().size(), 1u) << "a missing class is never silent";
  EXPECT_EQ(dialogs_->shown()[0].text,
            "Ta część programu nie jest jeszcze dostępna w tej wersji (class:pyt_uw).");
  std::vector<Value> shown;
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
