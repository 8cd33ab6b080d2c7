// Registration: every refusal in its order, the cost spread of a purchase,
// and the postings it starts (numbers, register entries, stock cards,
// batches, supplier orders, the two legs of a transfer).
#include <cmath>

#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

class RegistrationTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    supplier(123, "U");
    category("RW", 5, "Zużycie własne");
    category("MM", 7, "Przesunięcia");
    goods(7);
    card(7, {{"stan", Value(8.0)},
             {"stan_dp", Value(8.0)},
             {"stan_wz", Value(80.0)},
             {"cenaz", Value(10.0)}});
  }
  // A header as the clerk fills it, for kinds that pass every check.
  void header(const std::string& kind, double ktr) {
    start(kind, ktr);
    d().set("pole_dok", Value("FV 1/24"));
    d().set("pole_datas", Value(cx_.clock().today()));
    d().set("pole_termin", Value(cx_.clock().today()));
    d().c("lab_forma").caption = "PRZELEW";
  }
  void add_line(double ind, double qty, double price, double vat = 23) {
    ASSERT_TRUE(s().append_blank("DOK"));
    ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(ind, 0)},
                                    {"ilosc", Value(qty)},
                                    {"cenar", Value(price)},
                                    {"cenaz", Value(price)},
                                    {"cenat", Value(price)},
                                    {"waluta", Value("PLN")},
                                    {"vat", Value(vat, 0)}}));
  }
  double entries() { return static_cast<double>(count("REJ")); }
};

struct Refusal {
  const char* name;
  std::function<void()> setup;
  const char* text;
};

TEST_F(RegistrationTest, EveryRefusalInItsOrderWritesNothing) {
  const Refusal cases[] = {
      {"MM without M",
       [this] {
         cx_.vars->set("has_status", Value("Z"));
         header("MM.", 7);
       },
       "Do rejestracji dokumentów MM wymagane uprawnienie 'M'..."},
      {"today only",
       [this] {
         cx_.vars->set("std_param", Value(std::string(43, '0') + "1" + std::string(9, '0')));
         header("RW.", 5);
         d().set("pole_data", Value(cx_.clock().today().plus_days(-1)));
       },
       "Niestety, dziś jest 2024.03.05, popraw datę dokumentu..."},
      {"no contractor", [this] { header("RW.", 0); }, "Zdefiniuj kontrahenta..."},
      {"no lines", [this] { header("RW.", 5); }, "Na tym dokumencie brak choćby jednej pozycji!"},
      {"zero index",
       [this] {
         header("RW.", 5);
         add_line(0, 1, 10);
       },
       "Dokument zawiera pozycje o zerowym indeksie - usuń je!"},
      {"asset of two",
       [this] {
         header("PZ.", 123);
         d().set("ch_wlasne", Value(true));
         add_line(7, 2, 10);
       },
       "Dokument zakupu środka trwałego może zawierać tylko jedną pozycję..."},
      {"asset of two halves",
       [this] {
         header("PZ.", 123);
         d().set("ch_wlasne", Value(true));
         add_line(7, 0.5, 10);
         add_line(7, 0.5, 10);
       },
       "Dokument zakupu środka trwałego może zawierać tylko jedną pozycję..."},
      {"vehicle without VIN",
       [this] {
         header("RW.", 5);
         d().set("ch_salon", Value(true));
         add_line(7, 1, 10);
       },
       "Aby pobrać części na pojazd (doposażenie lub własny) musisz poprawnie określić jego numer "
       "VIN..."},
      {"payment form",
       [this] {
         header("PZK", 123);
         d().set("ch_dnf", Value(true));  // exempts a PZ. only
         d().c("lab_forma").caption = "???";
         add_line(7, -1, 10);
       },
       "Zdefiniuj formę płatności..."},
      {"due date",
       [this] {
         header("PZ.", 123);
         d().set("pole_termin", Value(cx_.clock().today().plus_days(-1)));
         add_line(7, 1, 10);
       },
       "Termin płatności powinien być wyższy lub równy dacie faktury..."},
      {"no target",
       [this] {
         header("MM.", 7);
         add_line(7, 1, 10);
       },
       "Musisz określić numer magazynu docelowego..."},
      {"missing target",
       [this] {
         header("MM.", 7);
         d().set("pole_mag", Value(5.0));
         add_line(7, 1, 10);
       },
       "Wskazany magazyn docelowy nie istnieje..."},
      {"no source document",
       [this] {
         header("RW.", 5);
         d().set("pole_dok", Value(std::string()));
         add_line(7, 1, 10);
       },
       "Określ 'dokument źródłowy'..."},
      {"target is the source",
       [this] {
         header("MM.", 7);
         d().set("pole_mag", Value(1.0));
         add_line(7, 1, 10);
       },
       "Nie mogę zarejestrować takiej MM-ki - błędny magazyn docelowy (nr: 01)"},
      {"costs below the value",
       [this] {
         header("PZ.", 123);
         d().set("pole_koszt2", Value(-100.0));
         add_line(7, 10, 10);
       },
       "Podane koszty są bez sensu..."},
      {"costs on lines worth nothing",
       [this] {
         header("PZ.", 123);
         d().set("pole_koszt2", Value(10.0));
         add_line(7, 10, 0);
       },
       "Podane koszty są bez sensu..."},
  };
  for (const Refusal& r : cases) {
    SCOPED_TRACE(r.name);
    cx_.vars->set("has_status", Value("AZM"));
    cx_.vars->set("std_param", Value(std::string(53, '0')));
    r.setup();
    dialogs_->clear();
    const double before = entries();
    d().bt_rej_dok();
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_EQ(last_text(), r.text);
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(cx_.vars->get("mm_rejestr").logical());
    EXPECT_FALSE(d().vat_panel);
    d().set("pole_koszt2", Value(0.0));
    d().bt_esc();
  }
}

TEST_F(RegistrationTest, CostsOfTenOnOneHundredRaiseEveryPriceByATenth) {
  header("PZ.", 123);
  add_line(7, 4, 12.5);
  add_line(7, 1, 50.0);
  d().set("pole_koszt2", Value(10.0));
  d().fun_zap_mag();
  // The totals under the grid count the costs once: beside the lines while
  // they are apart, inside the prices once spread, beside them again after
  // "rezygnacja".
  auto totals = [&] {
    return text::alltrim(d().c("lab_razem_war").caption) + " " +
           text::alltrim(d().c("lab_vat").caption) + " " +
           text::alltrim(d().c("lab_brutto").caption);
  };
  d().totals();
  EXPECT_EQ(totals(), "100.00 25.30 135.30");
  d().bt_rej_dok();
  ASSERT_TRUE(d().vat_panel);
  s().go_top("DOK");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenar"), 13.75);
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenaz"), 12.5);  // until "jest ok, rejestruj"
  d().totals();
  EXPECT_EQ(totals(), "110.00 25.30 135.30");
  d().bt_esc();
  s().go_top("DOK");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenar"), 12.5);
  EXPECT_EQ(totals(), "100.00 25.30 135.30");
}

TEST_F(RegistrationTest, AnIssueIsPostedAtTheAverageCostWithItsNumber) {
  header("RW.", 5);
  add_line(7, 3, 99);
  d().bt_rej_dok();
  ASSERT_EQ(entries(), 1);
  s().go_bottom("REJ");
  EXPECT_EQ(trade::txt(s(), "REJ", "dokument").substr(0, 12), "00001/24/_01");
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "RW");
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), 30);
  EXPECT_EQ(trade::txt(s(), "REJ", "order_line").substr(0, 3), "QEL");
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 5);
  EXPECT_DOUBLE_EQ(mg(7, "stan_dp"), 8);  // an RW. took it at entry
  EXPECT_TRUE(cx_.vars->get("mm_rejestr").logical());
  EXPECT_FALSE(cx_.vars->get("mm_wydruk").logical());
  EXPECT_EQ(d().c("lab_nr_fak").caption, "    1/24/_01");
  ASSERT_TRUE(d().station_row(1));
  EXPECT_EQ(trade::txt(s(), "STN", "po_dr"), "N");
  s().go_top("DOK");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenaz"), 10);
}

TEST_F(RegistrationTest, AnIssueBeyondTheBookStockIsRefusedBeforeANumber) {
  header("RW.", 5);
  add_line(7, 9, 10);
  d().bt_rej_dok();
  EXPECT_EQ(entries(), 0);
  EXPECT_TRUE(last_text().starts_with("Brak możliwości zarejestrowania dokumentu:")) << last_text();
  EXPECT_FALSE(cx_.vars->get("mm_rejestr").logical());
}

TEST_F(RegistrationTest, ATransferPostsBothLegsWithOneStamp) {
  header("MM.", 7);
  d().set("pole_mag", Value(2.0));
  add_line(7, 5, 0);
  d().bt_rej_dok();
  ASSERT_EQ(entries(), 1) << last_text();
  s().go_bottom("REJ");
  const Value stamp = s().field("REJ", "time_rej").value();
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), -50);
  s().go_bottom("OBR");
  EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "ilosc"), -5);
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 3);
  ASSERT_TRUE(data::open_mag(cx_, 2, true));
  ASSERT_EQ(count("REJ"), 1u);
  s().go_bottom("REJ");
  EXPECT_EQ(s().field("REJ", "time_rej").value(), stamp);
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "MM");
  s().go_bottom("OBR");
  EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "ilosc"), 5);
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 5);
  EXPECT_DOUBLE_EQ(mg(7, "cenaz"), 10);
}

TEST_F(RegistrationTest, ATransferWhoseTargetDoesNotOpenPostsNothing) {
  header("MM.", 7);
  d().set("pole_mag", Value(2.0));
  add_line(7, 5, 0);
  // The target's database is there, its stock table is not.
  std::filesystem::remove(data::data_file(cx_, "MAG_02\\MAGAZYN.DBF"));
  d().bt_rej_dok();
  EXPECT_EQ(entries(), 0);
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 8);
  EXPECT_EQ(last_text(), "Uruchom program ponownie...");
}

TEST_F(RegistrationTest, APurchaseRealisesTheSupplierOrdersAndItsSubstitutes) {
  goods(7, {});
  ASSERT_TRUE(trade::seek_index(s(), "CN", 7));
  s().replace("CN", {{"kod_prod", Value("A7")}, {"zamiennik", Value("GR")}});
  goods(17, {{"kod_prod", Value("A17")}, {"zamiennik", Value("GR")}});
  for (auto [ind, qty, day] : {std::tuple{7.0, 4.0, 1}, {7.0, 3.0, 2}, {17.0, 5.0, 3}}) {
    ASSERT_TRUE(s().append_blank("ZMP_D"));
    s().replace("ZMP_D", {{"indeks", Value(ind, 0)},
                          {"ilosc", Value(qty)},
                          {"kontrahent", Value(123)},
                          {"data", Value(*Date::from_ymd(2024, 2, day))}});
  }
  header("PZ.", 123);
  add_line(7, 10, 10);
  d().bt_rej_dok();
  ASSERT_TRUE(d().vat_panel);
  d().bt_rej2();
  ASSERT_EQ(entries(), 1) << last_text();
  EXPECT_EQ(column("ZMP_D", "realizacja"),
            (std::vector<Value>{Value(4.0, 3), Value(3.0, 3), Value(3.0, 3)}));
  EXPECT_EQ(count("DSP"), 1u);
  s().go_bottom("DOST");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOST", "num_wewn"), 1);  // an EU purchase
  EXPECT_DOUBLE_EQ(cx_.vars->get("mm_unia_nr").number(), 1);
}

// Only the supplier's own open lines are realised: another supplier's line
// of the same goods and the supplier's closed line stay as they were.
TEST_F(RegistrationTest, APurchaseRealisesOnlyTheOpenLinesOfItsOwnSupplier) {
  struct OrderLine {
    double ktr, ind;
    const char* status;
    double realised;  // after the receipt
  };
  const OrderLine orders[] = {
      {123, 7, "", 2}, {124, 8, "", 0}, {123, 8, "Z", 0}, {1230, 9, "", 0}, {123, 9, "", 1}};
  for (double ind : {8, 9, 10}) goods(ind);
  for (const OrderLine& o : orders) {
    ASSERT_TRUE(s().append_blank("ZMP_D"));
    s().replace("ZMP_D", {{"indeks", Value(o.ind, 0)},
                          {"ilosc", Value(5.0)},
                          {"kontrahent", Value(o.ktr, 0)},
                          {"status", Value(o.status)},
                          {"data", Value(*Date::from_ymd(2024, 2, 1))}});
  }
  header("PZ.", 123);
  add_line(7, 2, 10);
  add_line(8, 3, 10);
  add_line(9, 1, 10);
  add_line(10, 1, 10);
  d().bt_rej_dok();
  d().bt_rej2();
  ASSERT_EQ(entries(), 1) << last_text();
  std::vector<Value> expected;
  for (const OrderLine& o : orders) expected.push_back(Value(o.realised, 3));
  EXPECT_EQ(column("ZMP_D", "realizacja"), expected);
}

// Each turnover line carries its card's stock after that line: a goods on
// two lines, a card the receipt makes, and a service, which carries none.
TEST_F(RegistrationTest, EveryTurnoverLineCarriesTheStockOfItsCardAfterIt) {
  goods(9);
  goods(11, {{"uzup", Value("U")}});
  header("PZ.", 123);
  const struct { double ind, qty, stan; } rows[] = {{7, 2, 10}, {9, 3, 3}, {11, 1, 0}, {7, 5, 15}};
  for (const auto& r : rows) add_line(r.ind, r.qty, 10);
  d().bt_rej_dok();
  d().bt_rej2();
  ASSERT_EQ(entries(), 1) << last_text();
  ASSERT_EQ(count("OBR"), std::size(rows));
  uint32_t rec = 0;  // in the order the lines were posted
  for (const auto& r : rows) {
    ASSERT_TRUE(s().go(++rec, "OBR"));
    EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "indeks"), r.ind);
    EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "stan"), r.stan) << "goods " << r.ind;
  }
}

TEST_F(RegistrationTest, ANegativePurchaseLineTakesBackFromBatchesAndMakesNoBatch) {
  header("PZ.", 123);
  add_line(7, 6, 10);
  d().bt_rej_dok();
  d().bt_rej2();
  ASSERT_EQ(count("DSP"), 1u);
  header("PZK", 123);
  add_line(7, -2, 10);
  d().bt_rej_dok();
  d().bt_rej2();
  ASSERT_EQ(entries(), 2) << last_text();
  EXPECT_EQ(count("DSP"), 1u);
  s().go_top("DSP");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DSP", "zeszlo"), 2);
}

TEST_F(RegistrationTest, CurrencyPricesKeepTheirValueWhenTheGoodsBlockChanges) {
  for (const char* blocked : {"T", ""}) {
    SCOPED_TRACE(blocked);
    ASSERT_TRUE(trade::seek_index(s(), "CN", 7) || (goods(7), trade::seek_index(s(), "CN", 7)));
    s().replace("CN", {{"status_2", Value(blocked)}});
    if (!trade::seek_index(s(), "DEW", 7)) {
      s().append_blank("DEW");
      s().replace("DEW", {{"indeks", Value(7)}});
    }
    s().replace("DEW", {{"cenat", Value(3.0)}, {"waluta", Value("EUR")}});
    header("PZ.", 123);
    add_line(7, 1, 40);
    s().replace(
        "DOK", {{"waluta", Value("EUR")}, {"cena_dew_t", Value(9.0)}, {"wal_dew_t", Value("EUR")}});
    d().bt_rej_dok();
    d().bt_rej2();
    ASSERT_TRUE(trade::seek_index(s(), "DEW", 7));
    EXPECT_DOUBLE_EQ(trade::num(s(), "DEW", "cenat"), *blocked ? 3.0 : 9.0);
  }
}

}  // namespace
}  // namespace qel::stock::testing
