// The prices windows driven through their real widgets on the offscreen
// platform: the price-list window's buttons and panel, the price-type
// picker, the displayed VAT rates, the rate window's refusals and the
// sale-price calculation's gross toggle.
#include <gtest/gtest.h>
#include <QTest>

#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "prices/customer_prices_window.h"
#include "prices/price_group_windows.h"
#include "prices/price_list_window.h"
#include "prices/price_small_windows.h"
#include "prices/sale_calc.h"
#include "prices/tab_kur_window.h"
#include "prices/tab_nbp_window.h"
#include "prices_fixture.h"
#include "testkit/qt/keyboard.h"

namespace qel::prices {
namespace {

class Windows : public testing::PricesTest {
 protected:
  void type(ui::TextBox* b, const std::string& t) {
    b->clear();
    for (QChar ch : QString::fromStdString(t))
      QTest::sendKeyEvent(QTest::Click, b, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
};

TEST_F(Windows, PriceListButtonsAndANewCard) {
  configure(1, "N");
  source("01\tN-1\tFiltr oleju\t10,00\t\n");
  PriceListWindow w(cx_, "", false);
  EXPECT_EQ(w.objectName(), "cen_zew");
  ASSERT_NE(w.button("bt_import"), nullptr);
  EXPECT_EQ(w.button("bt_import")->text(), "import cennika");
  EXPECT_EQ(w.button("bt_aktual")->text(), QString::fromUtf8("aktualizacja cen.wewn."));
  EXPECT_TRUE(w.button("bt_import")->isEnabled());
  EXPECT_FALSE(w.button("bt_c2")->isEnabled());
  QTest::mouseClick(w.button("bt_import"), Qt::LeftButton);
  EXPECT_EQ(dialogs_->last().text, "Pozycji zaktualizowanych: 0");
  ASSERT_NE(w.grid(), nullptr);
  w.grid()->go_to_row(0);
  w.wiersz();
  EXPECT_TRUE(w.button("bt_nowy")->isEnabled());
  EXPECT_EQ(w.box("pole_nazwa")->value(), "Filtr oleju");
  EXPECT_EQ(w.gross()->text(), QString::fromUtf8("12.30 zł"));
  type(w.box("pole_cena"), "20");
  EXPECT_EQ(w.gross()->text(), QString::fromUtf8("24.60 zł"));
  QTest::mouseClick(w.button("bt_nowy"), Qt::LeftButton);
  EXPECT_TRUE(w.button("bt_zapisz")->isEnabled());
  QTest::mouseClick(w.button("bt_zapisz"), Qt::LeftButton);
  EXPECT_EQ(trade::var_num(cx_, "glob_indeks"), 1);
  EXPECT_DOUBLE_EQ(mg(1, "cenas"), 20);
  EXPECT_FALSE(w.button("bt_nowy")->isEnabled()) << "the row has its card now";
}

// The search box typed key by key moves the list to the first code that
// begins with what is typed so far, in any case; a text no code begins
// with leaves the list where it stood.
TEST_F(Windows, TheSearchFollowsEachKeyTyped) {
  configure(1, "N");
  source("01\tAB-1\tFiltr\t10,00\t\n01\tBC-1\tPasek\t5,00\t\n01\tBD-2\tKlocki\t7,00\t\n");
  PriceListWindow w(cx_, "", false);
  QTest::mouseClick(w.button("bt_import"), Qt::LeftButton);
  ASSERT_NE(w.grid(), nullptr);
  auto code = [&] { return text::alltrim(trade::txt(*cx_.session, "CEN_ZEW", "kod_prod")); };
  struct Step {
    const char* typed;
    const char* at;
  } steps[] = {{"b", "BC-1"}, {"d", "BD-2"}, {"x", "BD-2"}};
  for (const Step& st : steps) {
    testkit::type(QString::fromUtf8(st.typed), w.box("pole_szukaj"));
    EXPECT_EQ(code(), st.at) << "after " << st.typed;
  }
}

// Opened on a goods, the box holds its code without the field's padding:
// what the clerk types goes on after the code.
TEST_F(Windows, TheSearchTextOfAGoodsLeavesRoomToType) {
  configure(1, "N");
  PriceListWindow w(cx_, "ab-1                ", false);
  EXPECT_EQ(w.box("pole_szukaj")->value(), "AB-1");
  w.box("pole_szukaj")->end(false);
  testkit::type(QString::fromUtf8("2"), w.box("pole_szukaj"));
  EXPECT_EQ(w.box("pole_szukaj")->value(), "AB-12");
}

TEST_F(Windows, PriceTypeButtons) {
  row_odb(4, "5");
  set("has_status", Value("A"));
  set("glob_cen", Value("D"));
  PriceTypeWindow w(cx_, 100, 300, 4, 0);
  EXPECT_TRUE(w.button("D")->isEnabled());
  EXPECT_TRUE(w.button("5")->isEnabled());
  EXPECT_FALSE(w.button("H")->isEnabled());
  QTest::mouseClick(w.button("H"), Qt::LeftButton);
  EXPECT_EQ(text("glob_cen"), "D");
  QTest::mouseClick(w.button("5"), Qt::LeftButton);
  EXPECT_EQ(text("glob_cen"), "5");
}

TEST_F(Windows, ThirteenTicksAreRefused) {
  set("glob_vat_b", Value(8, 0));
  VatShownWindow w(cx_);
  EXPECT_FALSE(w.rate_box(15)->isEnabled());
  w.zapisz();
  EXPECT_EQ(dialogs_->last().text, "Musisz zaznaczyć dokładnie 11 stawek...");
  EXPECT_EQ(dialogs_->last().title, "Zaznaczyłeś 13 stawek... Nic z tego...");
}

TEST_F(Windows, TheRateWindowRefusesCzk) {
  RateWindow w(cx_);
  type(w.box("pole_waluta"), "czk");
  EXPECT_EQ(w.box("pole_waluta")->value(), "CZK");
  w.zapisz();
  EXPECT_EQ(dialogs_->last().title, "Błędne dane...");
  type(w.box("pole_waluta"), "CZL");
  type(w.box("pole_sredni"), "0,1234");
  w.zapisz();
  ASSERT_TRUE(trade::seek_in(s(), "TAB_KUR", 1, Value("CZL")));
  EXPECT_DOUBLE_EQ(trade::num(s(), "TAB_KUR", "kurs_sr"), 0.1234);
  w.koniec();
  const auto* a = cx_.vars->array("tb_wal");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rows(), 1u);
}

// A deleted rate leaves the focus on the list, as a saved one does.
TEST_F(Windows, TheRateListTakesTheFocusAfterASaveAndADeletion) {
  RateWindow w(cx_);
  w.show();
  QApplication::setActiveWindow(&w);
  type(w.box("pole_waluta"), "CZL");
  type(w.box("pole_sredni"), "0,1234");
  for (auto act : {&RateWindow::zapisz, &RateWindow::usun}) {
    w.box("pole_sredni")->setFocus();
    dialogs_->answer(ui::Answer::Yes);
    (w.*act)();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.findChild<ui::GridView*>());
  }
  EXPECT_FALSE(trade::seek_in(s(), "TAB_KUR", 1, Value("CZL")));
}

// The item "?" of the special prices: a picked item goes on to its retail
// price, no item back to the index; a cancelled picker moves nothing.
TEST_F(Windows, TheSpecialPricesItemPickerMovesTheFocus) {
  goods(11, {{"nazwa", Value("Olej")}});
  double picked = 0;
  bool cancelled = false;
  cx_.registry().add("get_tow", [&](Context&, std::vector<Value>&) {
    if (!cancelled) trade::set_var(cx_, "glob_indeks", Value(picked, 0));
    return Value(!cancelled);
  });
  SpecialWindow w(cx_, 0);
  w.show();
  QApplication::setActiveWindow(&w);
  const struct {
    double picked;
    bool cancelled;
    const char* focused;
  } cases[] = {{11, false, "pole_cenas"}, {0, false, "pole_indeks"}, {11, true, "pole_od"}};
  for (const auto& c : cases) {
    picked = c.picked;
    cancelled = c.cancelled;
    w.box("pole_od")->setFocus();
    w.towar();
    QApplication::processEvents();
    QWidget* f = QApplication::focusWidget();
    EXPECT_EQ(f ? f->objectName().toStdString() : "", c.focused) << c.picked << c.cancelled;
  }
}

TEST_F(Windows, GrossToggleOfTheCalculation) {
  ASSERT_TRUE(make_defc(cx_));
  s().append_blank("DEFC");
  s().replace("DEFC", {{"indeks", Value(1, 0)},
                       {"cenaz", Value(50, 2)},
                       {"cenas", Value(100, 2)},
                       {"vat", Value(23, 0)}});
  SaleCalcWindow w(cx_, "N");
  EXPECT_EQ(w.box("pole_akt_pln")->value(), "100.00");
  w.gross_box()->setChecked(true);
  EXPECT_EQ(w.box("pole_akt_pln")->value(), "123.00");
  QTest::mouseClick(w.button("bt_dol"), Qt::LeftButton);
  QTest::mouseClick(w.button("bt_50"), Qt::LeftButton);
  EXPECT_EQ(w.box("pole_nowa_pln")->value(), "61.50");
  QTest::mouseClick(w.button("bt_zapisz"), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(mg(1, "cenas"), 50);
}

TEST_F(Windows, GroupsNeedRightDToSave) {
  set("has_status", Value("A"));
  GroupsWindow w(cx_, "R", 0);
  EXPECT_EQ(w.windowTitle(), "Grupy rabatowe");
  EXPECT_FALSE(w.button("bt_usun")->isEnabled());
  QTest::mouseClick(w.button("bt_zapisz"), Qt::LeftButton);
  EXPECT_EQ(dialogs_->last().text, "Wymagane uprawnienia 'D'-dyspozytor...");
}

// An empty rate table with the offered fetch declined: the dates show and
// are typed as YYYY.MM.DD, and the list stands on the EUR placeholder.
TEST_F(Windows, TheBankWindowOnAnEmptyTable) {
  dialogs_->answer(ui::Answer::No);
  NbpWindow w(cx_);
  const Date today = cx_.clock().today();
  EXPECT_EQ(w.from_box()->value(), text::dtoc(earliest_from(today)));
  EXPECT_EQ(w.to_box()->value(), text::dtoc(today));
  struct Case {
    ui::TextBox* box;
    const char* typed;
    const char* shown;
  } cases[] = {
      {w.to_box(), "2026.12.15", "2026.12.15"},
      {w.from_box(), "2026.x09.01", "2026.09.01"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(testkit::type_into(c.box, c.typed));
    EXPECT_EQ(c.box->value(), c.shown);
    testkit::press(Qt::Key_Tab);
    EXPECT_FALSE(c.box->hasFocus()) << c.shown;
  }
  // The day part typed over: the last two digits selected and replaced.
  ASSERT_TRUE(testkit::focus(w.to_box()));
  w.to_box()->setSelection(8, 2);
  testkit::type("03");
  EXPECT_EQ(w.to_box()->value(), "2026.12.03");
  ASSERT_TRUE(testkit::type_into(w.from_box(), "2026.1"));
  const size_t shown = dialogs_->shown().size();
  QTest::mouseClick(w.findChild<QPushButton*>("bt_odswiez"), Qt::LeftButton);
  EXPECT_EQ(dialogs_->shown().size(), shown) << "a half-typed date fetches nothing";
  EXPECT_TRUE(w.from_box()->hasFocus());

  QAbstractItemModel* m = w.grid()->model();
  ASSERT_EQ(m->rowCount(), 1) << "only the EUR placeholder is listed";
  EXPECT_EQ(m->index(0, 0).data().toString(), "1410.07.15");
  EXPECT_EQ(m->index(0, 5).data().toString().trimmed(), "EUR");
  EXPECT_EQ(s().reccount("TAB_KUR"), 2u);
  ASSERT_TRUE(trade::seek_in(s(), "TAB_KUR", 1, Value("USD1410.07.15")));
  EXPECT_DOUBLE_EQ(trade::num(s(), "TAB_KUR", "kurs_sr"), 3);
  for (int k = 1; k <= kCurrencyButtons; ++k) EXPECT_FALSE(w.currency_button(k)->isEnabled()) << k;
}

}  // namespace
}  // namespace qel::prices
