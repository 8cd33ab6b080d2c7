// pok_stany: the walk over every warehouse that exists, each reopened as the
// current one, with the order figures of both kinds, a warehouse without a
// card or that cannot be opened, and the caller's warehouse, goods record
// and grid places given back; the window offscreen.
#include "catalogue/detail/product_stocks.h"

#include <QPushButton>
#include <QTest>

#include "catalogue/detail/product_stocks_window.h"
#include "catalogue/picker/picker_fixture.h"
#include "data/files.h"
#include "data/open/open_tables.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/windowless.h"

namespace qel::catalogue {
namespace {

// Product 7 has stock and orders, product 8 a bare card and one order, all in warehouse 1. Each
// test adds to or damages a warehouse, runs the walk and reads its work table.
class ProductStocks : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    cx_.vars->set("nmg_01", Value("Główny"));
    cx_.vars->set("nmg_02", Value("Filia"));
    goods(7, {{"kod_prod", Value("OC90 ")}, {"nazwa", Value("Filtr oleju")}});
    goods(8, {{"kod_prod", Value("KL-1")}});
    card(7, {{"stan", Value(5)}, {"stan_dp", Value(4)}});
    card(8);
    // Fully realised lines count 0; a closed line still unrealised counts.
    line("ZMP_O", 7, 3, 3, "R");
    // Unrealised are 4 - 1 = 3, whatever the status says.
    line("ZMP_O", 7, 4, 1, "R");
    line("ZMP_O", 8, 50, 0, " ");
    line("ZMP_D", 7, 10, 2, " ");
  }
  // Writes to the order table of whichever warehouse is open, so a test must open the right one
  // first.
  void line(const char* alias, double ind, double ilosc, double real, const char* status) {
    ASSERT_TRUE(s().append_blank(alias));
    ASSERT_TRUE(s().replace(alias, {{"indeks", Value(ind, 0)},
                                    {"ilosc", Value(ilosc)},
                                    {"realizacja", Value(real)},
                                    {"status", Value(status)}}));
  }
  // One line of the work table: stock, available stock, and the unrealised quantities of ZMP_O and
  // ZMP_D. When the product has no card, stan holds kNoCard.
  struct Row {
    int mag;
    std::string name;
    double stan, dp, zo, zd;
    bool operator==(const Row&) const = default;
  };
  bool told(const std::string& text) {
    for (const ui::Shown& m : dialogs->shown())
      if (m.text == text) return true;
    return false;
  }
  // Reads the work table from its top and leaves it at the end of file.
  std::vector<Row> rows() {
    std::vector<Row> out;
    for (s().go_top(kWarehouseStocks); !s().eof(kWarehouseStocks); s().skip(1, kWarehouseStocks))
      out.push_back(
          {static_cast<int>(trade::num(s(), kWarehouseStocks, "magazyn")),
           text::rtrim(trade::txt(s(), kWarehouseStocks, "nazwa")),
           trade::num(s(), kWarehouseStocks, "stan"), trade::num(s(), kWarehouseStocks, "stan_dp"),
           trade::num(s(), kWarehouseStocks, "zam_o"), trade::num(s(), kWarehouseStocks, "zam_d")});
    return out;
  }
};

TEST_F(ProductStocks, EveryWarehouseAndTheCallersPlacesBack) {
  // Warehouse 2 has to be the open one while its card and order line are added; warehouse 1 is
  // then made current again.
  ASSERT_TRUE(data::open_mag(cx_, 2, true));
  card(7, {{"stan", Value(1)}, {"stan_dp", Value(1)}});
  line("ZMP_O", 7, 2, 0, " ");
  ASSERT_TRUE(data::open_mag(cx_, 1, true));
  // The places are set on product 8 and on order 2, while the walk is asked for product 7. A place
  // that was not given back would therefore show.
  ASSERT_TRUE(trade::seek_index(s(), "CN", 8));
  ASSERT_TRUE(trade::seek_index(s(), "MG", 8));
  const uint32_t goods_rec = s().recno("CN"), card_rec = s().recno("MG");
  s().set_order(*s().area("ZMP_O"), 2);

  ASSERT_TRUE(build_product_stocks(cx_, 7));
  // For warehouse 1, zo is (3 - 3) + (4 - 1) = 3 and zd is 10 - 2 = 8. Warehouse 2 has one open
  // line of 2 and nothing in ZMP_D.
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "Główny", 5, 4, 3, 8}, {2, "Filia", 1, 1, 2, 0}}));
  EXPECT_EQ(var("mag_akt"), 1);
  EXPECT_EQ(s().recno("CN"), goods_rec) << "the goods are read through CNZ";
  EXPECT_EQ(s().recno("MG"), card_rec);
  EXPECT_EQ(s().order_number(*s().area("ZMP_O")), 2);
  EXPECT_EQ(product_stocks_info(cx_, 7), "[7]   OC90   Filtr oleju");

  // Started from warehouse 2 the walk ends there and reopens nothing.
  ASSERT_TRUE(data::open_mag(cx_, 2, true));
  ASSERT_TRUE(build_product_stocks(cx_, 8));
  // A card without stock gives 0, while no card at all gives kNoCard; the two must stay apart.
  EXPECT_EQ(rows(), (std::vector<Row>{{1, "Główny", 0, 0, 50, 0}, {2, "Filia", kNoCard, 0, 0, 0}}));
  EXPECT_EQ(var("mag_akt"), 2);
  ASSERT_TRUE(data::open_mag(cx_, 1, true));
}

TEST_F(ProductStocks, AWarehouseThatDoesNotOpenAndTheCurrentOneThatWillNot) {
  // Without its table warehouse 2 cannot be opened. It still gets a line, with the notice in place
  // of its name and zeros for the figures.
  std::filesystem::remove(data::data_file(cx_, "MAG_02\\MAGAZYN.DBF"));
  ASSERT_TRUE(build_product_stocks(cx_, 7));
  EXPECT_EQ(rows(),
            (std::vector<Row>{{1, "Główny", 5, 4, 3, 8}, {2, "nie sprawdzono...", 0, 0, 0, 0}}));
  EXPECT_EQ(var("mag_akt"), 1);
  EXPECT_FALSE(told("Wybierz ponownie aktywny magazyn..."));

  // The current warehouse no longer opens once the walk has left it: the
  // user must choose again, and the last one opened stays current.
  for (const char* f : {"MAG_01\\MAGAZYN.DBF", "MAG_01\\MAGAZYN.CDX"}) {
    // Warehouse 2 lost its table above and borrows the table and index of warehouse 1. It has to
    // open this time, or the walk would not leave warehouse 1.
    const std::filesystem::path from = data::data_file(cx_, f);
    std::filesystem::copy_file(from, from.parent_path().parent_path() / "MAG_02" / from.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::remove(data::data_file(cx_, "MAG_01\\MAGAZYN.DBF"));
  ASSERT_TRUE(build_product_stocks(cx_, 7));
  EXPECT_TRUE(told("Wybierz ponownie aktywny magazyn..."));
}

TEST_F(ProductStocks, WindowListsOnceAndClosesOnKoniec) {
  ProductStocksWindow w(cx_, 8);
  w.open_modal();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.windowTitle(), "STANY MAGAZYNOWE");
  // Product 8 has no name, so the text ends with the blanks that separate the code from it.
  EXPECT_EQ(w.info().toStdString(), "[8]   KL-1   ");
  const QAbstractItemModel* m = w.grid()->model();
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString().toStdString(), "Stan księg.");
  // Row 1 is warehouse 2, which has no card for product 8: kNoCard is shown as words and the order
  // column stays blank instead of showing a zero.
  EXPECT_EQ(m->index(1, 2).data().toString().toStdString(), "nie występuje");
  EXPECT_EQ(m->index(1, 4).data().toString(), "");
  EXPECT_EQ(m->index(0, 4).data().toString().trimmed(), "50.000");
  w.koniec()->click();
  EXPECT_FALSE(w.is_open());
}

TEST_F(ProductStocks, HeadlessProcedureWalksAndReturns) {
  ui::set_windowless(true);
  std::vector<Value> args{Value(7)};
  // Called through the registry by name, as a program calls it, and it must return without anyone
  // closing a window.
  const bool shown = (*cx_.registry().find("pok_stany"))(cx_, args).logical();
  // The switch is global to the process, so it is set back before the checks.
  ui::set_windowless(false);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(trade::is_open(s(), kWarehouseStocks)) << "the window closed with its table";
  EXPECT_EQ(var("mag_akt"), 1);
}

}  // namespace
}  // namespace qel::catalogue
