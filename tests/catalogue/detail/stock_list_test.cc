// The warehouse stock list pok_mag: the opening filters, each filter row of
// the window, the masks, the order classes, the contract mask, the orphan
// stock card, tb_stan, the totals and the export read back through freexl.
#include "catalogue/detail/stock_list.h"

#include <algorithm>
#include <functional>

#include "catalogue/picker/picker_fixture.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"

namespace qel::catalogue {
namespace {

// Builds the stock list from cards and goods written by item() and checks which rows a filter
// keeps, how they are priced and ordered, and what goes out to variables, arrays and the exported
// file. build_stock_list fills the work table kStockList and the totals; the export then reads
// that table, so a list must be built before it. The search log and the headless call of pok_mag
// are tried on their own. Tests share the current records of the session, and some set the table's
// order before they walk it.
class StockList : public testing::PickerTest {
 protected:
  // By default stan_wz is twice the stock, which makes a unit purchase price of 2. The card fields
  // passed in c are added after the defaults, and a field named twice takes the later value: stock
  // 4 with stan_wz 10 gives 2.5.
  void item(double ind, double stan, double dp, const trade::Fields& g = {},
            const trade::Fields& c = {}) {
    goods(ind, g);
    trade::Fields f = {{"stan", Value(stan)}, {"stan_dp", Value(dp)}, {"stan_wz", Value(stan * 2)}};
    f.insert(f.end(), c.begin(), c.end());
    card(ind, f);
  }
  // The result is sorted, so callers compare which goods were kept and not their order. Goods with
  // two cards would appear twice.
  std::vector<double> listed(const StockFilters& f) {
    StockTotals t;
    EXPECT_TRUE(build_stock_list(cx_, f, t));
    std::vector<double> out;
    for (const Value& v : column(kStockList, "indeks")) out.push_back(v.number());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(StockList, OpeningFiltersAndZeroPositions) {
  item(1, 5, 5);
  item(2, 0, 5);
  item(3, 5, 0);  // fully reserved
  item(4, -1, 3);
  item(5, 9999999.99, 1);
  // Goods 2 fall out for zero book stock, 3 for zero available stock, 4 for a negative stock and 5
  // for the 9999999.99.
  EXPECT_EQ(listed(StockFilters::opening("")), (std::vector<double>{1}));
  // A caller's search text lists the zero positions; the key then filters.
  StockFilters f = StockFilters::opening(" ");
  EXPECT_FALSE(f.zerowe);
  f.zerowe = true;
  // zerowe brings back the zeros of goods 2 and 3, but the negative stock and the 9999999.99 stay
  // out.
  EXPECT_EQ(listed(f), (std::vector<double>{1, 2, 3}));
}

TEST_F(StockList, EachFilterRow) {
  item(1, 5, 5,
       {{"nazwa", Value("Filtr oleju")},
        {"kod_prod", Value("OC90")},
        {"producent", Value("KNECHT")},
        {"kat_tow", Value("AB")},
        {"kod_nc", Value("M123")},
        {"status_1", Value("B")},
        {"info_4", Value("silnik diesla")}},
       {{"lokal", Value("A1")}, {"typ_zam", Value("AX1")}});
  item(2, 5, 5,
       {{"nazwa", Value("Klocki")},
        {"kod_prod", Value("KL-1")},
        {"producent", Value("ATE")},
        {"kat_tow", Value("B")},
        {"status_1", Value("P")}},
       {{"lokal", Value("A12")}, {"typ_zam", Value("BZ3")}});
  // The three goods differ in each position of typ_zam: A, B or blank, then X, Z or Y, then 1, 3
  // or 2. Dropping one character from classes therefore removes exactly one of them.
  item(3, 5, 5, {{"nazwa", Value("Żarówka")}, {"kat_tow", Value("A")}},
       {{"lokal", Value("b7")}, {"typ_zam", Value(" Y2")}});
  struct Case {
    const char* what;
    std::function<void(StockFilters&)> set;
    std::vector<double> kept;
  };
  // The stock bounds are strict: stan_lt 5 drops a stock of 5 and stan_gt 4.999 keeps it. A blank
  // in the location mask must match a blank, so A1 padded with blanks refuses A12, while a
  // question mark matches anything. In the category a blank is not tested: A keeps both AB and A.
  // A blank class or status is ruled by its own switch, inne or status_inne.
  const std::vector<Case> cases = {
      {"defaults", [](StockFilters&) {}, {1, 2, 3}},
      {"book stock below", [](StockFilters& f) { f.stan_lt = 5; }, {}},
      {"book stock above", [](StockFilters& f) { f.stan_gt = 4.999; }, {1, 2, 3}},
      {"available below", [](StockFilters& f) { f.dysp_lt = 5.001; }, {1, 2, 3}},
      {"available above", [](StockFilters& f) { f.dysp_gt = 5; }, {}},
      {"location A1 and blanks",
       [](StockFilters& f) { f.lokal = "A1" + std::string(18, ' '); },
       {1}},
      {"location A1 and ?", [](StockFilters& f) { f.lokal = "A1" + std::string(18, '?'); }, {1, 2}},
      {"location case ignored",
       [](StockFilters& f) {
         f.lokal = "B?";
         // The mask is filled up to its 20 characters with question marks, so the rest of the
         // location is free and b7 matches.
         f.lokal.resize(20, '?');
       },
       {3}},
      {"producer", [](StockFilters& f) { f.producent = "KN????????"; }, {1}},
      {"key in info_4", [](StockFilters& f) { f.klucz = "Diesla"; }, {1}},
      {"key in code", [](StockFilters& f) { f.klucz = "kl-"; }, {2}},
      {"key Polish letter", [](StockFilters& f) { f.klucz = "żarów"; }, {3}},
      {"marketing code", [](StockFilters& f) { f.kod_market = "M"; }, {1}},
      {"category A and blanks", [](StockFilters& f) { f.kategoria = "A  "; }, {1, 3}},
      {"category AB", [](StockFilters& f) { f.kategoria = "AB "; }, {1}},
      {"class A off", [](StockFilters& f) { f.classes = "BCDXYZ123"; }, {2, 3}},
      {"class Z off", [](StockFilters& f) { f.classes = "ABCDXY123"; }, {1, 3}},
      {"class 2 off", [](StockFilters& f) { f.classes = "ABCDXYZ13"; }, {1, 2}},
      {"inne off: a blank class", [](StockFilters& f) { f.inne = false; }, {1, 2}},
      {"Bubel off", [](StockFilters& f) { f.bubel = false; }, {2, 3}},
      {"Promocja off", [](StockFilters& f) { f.promocja = false; }, {1, 3}},
      {"status inne off", [](StockFilters& f) { f.status_inne = false; }, {1, 2}},
  };
  for (const Case& c : cases) {
    // A fresh set of filters for each case keeps one case's setting from narrowing the next.
    StockFilters f;
    c.set(f);
    EXPECT_EQ(listed(f), c.kept) << c.what;
  }
}

TEST_F(StockList, ContractMaskTestsTheBatchesButShowsTheBookStock) {
  item(1, 8, 8);
  item(2, 8, 8);
  ASSERT_TRUE(s().append_blank("DSP"));
  // The batch leaves 5 - 2 = 3 pieces under the contract. Goods 2 have no batch and fall out,
  // although their book stock is the same 8.
  ASSERT_TRUE(s().replace("DSP", {{"indeks", Value(1, 0)},
                                  {"weszlo", Value(5)},
                                  {"zeszlo", Value(2)},
                                  {"kontr_kat", Value("KT00001")}}));
  StockFilters f;
  // The four question marks stand for the four zeros of KT00001.
  f.kontrakt = "KT????1";
  EXPECT_EQ(listed(f), (std::vector<double>{1}));
  EXPECT_EQ(column(kStockList, "stan")[0].number(), 8);
  f.stan_gt = 3;  // the contract's 3 is not above 3
  EXPECT_EQ(listed(f), (std::vector<double>{}));
}

TEST_F(StockList, OrphanCardTbStanTotalsAndOrder) {
  cx_.vars->set("glob_vat_a", Value(23));
  item(2, 4, 4, {{"kod_prod", Value("ZZ")}, {"nazwa", Value("Pasek")}},
       {{"stan_wz", Value(10)}, {"cenas", Value(5)}});
  // This card has no goods record; building the list adds one with a substitute name, a unit and
  // the VAT rate from glob_vat_a.
  card(9, {{"stan", Value(2)}, {"stan_dp", Value(2)}, {"stan_wz", Value(3)}, {"cenas", Value(7)}});
  StockTotals t;
  ASSERT_TRUE(build_stock_list(cx_, StockFilters{}, t));
  ASSERT_TRUE(trade::seek_index(s(), "CN", 9));
  EXPECT_EQ(text::rtrim(trade::txt(s(), "CN", "nazwa")), "brak nazwy");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "CN", "jedn_miary")), "szt.");
  EXPECT_EQ(trade::num(s(), "CN", "vat"), 23);
  // Ordered by producer code: the orphan's empty code first.
  EXPECT_EQ(column(kStockList, "indeks")[0].number(), 9);
  // The unit purchase price is stan_wz divided by stan, 10 / 4. The orphan's is 3 / 2 = 1.5, so
  // the purchase total is 10 + 3 = 13.
  EXPECT_EQ(column(kStockList, "cenaz")[1].number(), 2.5);
  EXPECT_EQ(t.rows, 2);
  EXPECT_DOUBLE_EQ(t.purchase, 4 * 2.5 + 2 * 1.5);
  EXPECT_EQ(gvar("lp_stan"), 2);
  const vars::Array* tb = cx_.vars->array("tb_stan");
  ASSERT_NE(tb, nullptr);
  // tb_stan in the visiting (index) order.
  EXPECT_EQ(tb->at(1, 1)->number(), 2);
  EXPECT_EQ(text::rtrim(tb->at(1, 3)->text()), "Pasek");
  EXPECT_EQ(tb->at(2, 1)->number(), 9);
  EXPECT_EQ(stock_caption(1, false), "Niezerowe pozycje w magazynie nr:  1");
  StockTotals big{1234567.891, 2000, 1500};
  EXPECT_EQ(totals_text(big),
            "Wartość magazynu - w cenach zakupu: 1,234,567.89zł, w cenach sprzedaży: 2,000.00zł "
            "(netto), pozycji: 1,500");
}

TEST_F(StockList, ExportWritesEveryRowToFileAndBuffer) {
  for (int i = 1; i <= 5003; ++i) card(i, {{"stan", Value(1)}, {"stan_dp", Value(1)}});
  StockTotals t;
  ASSERT_TRUE(build_stock_list(cx_, StockFilters{}, t));
  EXPECT_EQ(t.rows, 5003);
  cx_.vars->set("has_folder", Value("c:\\jk"));
  // qel_drive_c maps the c: of has_folder to the temporary folder, so the file is written there.
  cx_.vars->set("qel_drive_c", Value(dir_.path().string()));
  const auto file = export_stock_list(cx_);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->filename(), "lista_tow.xls");
  EXPECT_EQ(gvar("lp_buf"), 5003);
  ASSERT_GE(cx_.vars->array("tb_buf")->rows(), 5003u);
  EXPECT_EQ(cx_.vars->array("tb_buf")->at(5003, 2)->number(), 1);
  // Two text columns are enough: just the first two cells of a row are read back, and text also
  // fits the heading.
  store::Structure st = structure_of({"a,C,20", "b,C,20"});
  std::vector<std::string> first;
  size_t rows = 0;
  ASSERT_TRUE(transfer::append_from_xls(
      *file, st,
      [&](transfer::Row& r) {
        if (rows++ == 0) first = {text::rtrim(r[0].text()), text::rtrim(r[1].text())};
        return true;
      },
      cx_.errors()));
  // One heading row and 5003 goods.
  EXPECT_EQ(rows, 5004u);
  EXPECT_EQ(first, (std::vector<std::string>{"indeks", "nazwa"}));
  EXPECT_EQ(dialogs->shown().back().title, "Gotowe... ");
}

TEST_F(StockList, ExportRefusedWithoutFolder) {
  item(1, 1, 1);
  StockTotals t;
  ASSERT_TRUE(build_stock_list(cx_, StockFilters{}, t));
  cx_.vars->set("has_folder", Value("c:\\jk"));
  // The drive is mapped to an ordinary file, so no folder can exist beneath it and the export has
  // nowhere to write.
  cx_.vars->set("qel_drive_c", Value((dir_.path() / "plik").string()));
  std::FILE* f = std::fopen((dir_.path() / "plik").c_str(), "w");
  std::fclose(f);
  EXPECT_FALSE(export_stock_list(cx_).has_value());
  EXPECT_EQ(dialogs->shown().back().title, "Nic z tego...");
}

TEST_F(StockList, SearchLogOnlyForPriceListCodes) {
  price_list_and_search_log("PL-77");
  // This check must come before test_grad is set, since the same code is logged once the switch is
  // on.
  EXPECT_FALSE(log_stock_search(cx_, "PL-77", true, 4)) << "test_grad off";
  cx_.vars->set("test_grad", Value(true));
  EXPECT_FALSE(log_stock_search(cx_, "XX-1", true, 4)) << "not in the price list";
  EXPECT_FALSE(log_stock_search(cx_, "  ", true, 4));
  struct Case {
    bool found;
    const char* status;
    double stan;
  };
  for (Case c : {Case{true, "OK", 4}, Case{false, "ER", -999}}) {
    // The code matches PL-77 despite its small letters and trailing blank, and is stored in the
    // letters typed. A search that found nothing logs -999 instead of the stock passed in.
    ASSERT_TRUE(log_stock_search(cx_, "pl-77 ", c.found, 4));
    // The new log row is the last record of SG.
    s().go_bottom("SG");
    EXPECT_EQ(trade::txt(s(), "SG", "status"), c.status);
    EXPECT_EQ(trade::num(s(), "SG", "stan"), c.stan);
    EXPECT_EQ(trade::num(s(), "SG", "ilosc"), -999);
    EXPECT_EQ(text::rtrim(trade::txt(s(), "SG", "kod_prod")), "pl-77");
    EXPECT_EQ(text::rtrim(trade::txt(s(), "SG", "typ_zap")), "");
  }
}

// The price look-up seeks the card of the index again: a second card of one
// index is still visited once, with its own fields, and the walk ends.
TEST_F(StockList, TwoCardsOfOneIndexEachListedWithTheirOwnFields) {
  item(1, 5, 5, {}, {{"typ_zam", Value("AX1")}, {"cenad", Value(3)}});
  card(1,
       {{"stan", Value(7)}, {"stan_dp", Value(7)}, {"typ_zam", Value("BY2")}, {"cenad", Value(4)}});
  item(2, 6, 6);
  std::vector<int> progress;
  StockTotals t;
  ASSERT_TRUE(build_stock_list(cx_, StockFilters{}, t, [&](size_t done, size_t all) {
    progress.push_back(static_cast<int>(done));
    progress.push_back(static_cast<int>(all));
  }));
  // Three cards give one progress call, 0 of 3; the total counts cards, not goods.
  EXPECT_EQ(progress, (std::vector<int>{0, 3}));
  // Order 1 sorts the list by index, so the rows can be compared one by one.
  s().set_order(*s().area(kStockList), 1);
  std::vector<std::string> rows;
  for (s().go_top(kStockList); !s().eof(kStockList); s().skip(1, kStockList))
    rows.push_back(text::str(trade::num(s(), kStockList, "indeks"), 2) + " " +
                   text::str(trade::num(s(), kStockList, "stan"), 2) + " " +
                   trade::txt(s(), kStockList, "typ_zam") + " " +
                   text::str(trade::num(s(), kStockList, "cenad"), 2));
  // The last row shows an empty typ_zam as three blanks and a missing cenad as 0.
  EXPECT_EQ(rows, (std::vector<std::string>{" 1  5 AX1  3", " 1  7 BY2  4", " 2  6      0"}));
}

// The price column is the goods' price (test_cena, from their first card),
// the retail column each card's own, also when the walk stands on a second
// card of the goods or the goods have none in the list's order before.
TEST_F(StockList, EachRowPricedAsItsGoods) {
  item(1, 5, 5, {}, {{"cenas", Value(10)}});
  card(1, {{"stan", Value(7)}, {"stan_dp", Value(7)}, {"cenas", Value(20)}});
  item(3, 6, 6, {}, {{"cenas", Value(30)}});
  // Goods 2 are written after goods 3, so the index order of the cards differs from their record
  // order.
  item(2, 1, 1, {}, {{"cenas", Value(40)}});
  StockTotals t;
  ASSERT_TRUE(build_stock_list(cx_, StockFilters{}, t));
  s().set_order(*s().area(kStockList), 1);
  std::vector<std::string> rows;
  for (s().go_top(kStockList); !s().eof(kStockList); s().skip(1, kStockList))
    rows.push_back(text::str(trade::num(s(), kStockList, "indeks"), 2) + " " +
                   text::str(trade::num(s(), kStockList, "cenas"), 3) + " " +
                   text::str(trade::num(s(), kStockList, "cenar"), 3));
  EXPECT_EQ(rows,
            (std::vector<std::string>{" 1  10  10", " 1  10  20", " 2  40  40", " 3  30  30"}));
}

TEST_F(StockList, HeadlessOpeningLeavesGlobIndeks) {
  // The stock is zero, yet one row is listed below, because the call passes a search text and that
  // brings in the zero positions.
  item(1, 0, 0, {{"nazwa", Value("Olej")}});
  ui::set_windowless(true);
  std::vector<Value> args = {Value(1), Value("olej")};
  (*cx_.registry().find("pok_mag"))(cx_, args);
  ui::set_windowless(false);
  EXPECT_EQ(gvar("glob_indeks"), 0);
  EXPECT_EQ(gvar("lp_stan"), 1);
  // Area 0 means that the work table is no longer open after the call.
  EXPECT_EQ(s().area_of(kStockList), 0);
}

}  // namespace
}  // namespace qel::catalogue
