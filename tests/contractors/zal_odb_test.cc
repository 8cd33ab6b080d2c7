// zal_odb: advances typed in their own currency and converted at today's
// rate, "ZLP" stored as "PLN", a comma read as the decimal point, and the
// status with the currency in the list.
#include "contractors/card/zal_odb_window.h"

#include <QPushButton>
#include <QTableWidget>

#include "contractors/contractors_fixture.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

// EUR at 4.25 is the only rate the fixture adds, dated today by its own clock. The test relies on
// USD having none.
class ZalOdb : public testing::ContractorsTest {
 protected:
  void SetUp() override {
    ContractorsTest::SetUp();
    customer(7, {{"nazwa_1", Value("Nowak ")}, {"nazwa_2", Value(" Jan")}});
    row("TAB_KUR",
        {{"waluta", Value("EUR")}, {"data", Value(cx_.clock().today())}, {"kurs_sr", Value(4.25)}});
  }
  // Goes through an entry as the clerk would. In Qt setText does not emit textEdited, so the
  // signal is sent by hand for whatever follows the typing of the amount.
  void enter(ZalOdbWindow& w, const char* amount, const char* currency) {
    w.button("bt_nowa")->click();
    w.box("pole_kwota")->setText(amount);
    emit w.box("pole_kwota")->textEdited(amount);
    w.box("pole_waluta")->setText(currency);
    w.button("bt_zapisz")->click();
  }
};

TEST_F(ZalOdb, CurrencyAmountsConvertedAndZlotySymbolsStoredAsPln) {
  ZalOdbWindow w(cx_, 7);
  // The stored name parts carry spaces at their joining ends, yet the title has just one between
  // them.
  EXPECT_EQ(w.windowTitle().toStdString(), "[7]   Nowak Jan");
  w.open_modal();
  EXPECT_EQ(w.list()->rowCount(), 0);
  enter(w, "0", "EUR");
  EXPECT_EQ(dialogs_->last().title, "Dane niekomletne");
  EXPECT_TRUE(w.button("bt_zapisz")->isEnabled());
  // The refused zero leaves the entry open, so only the amount is replaced and the EUR entered
  // before is saved with it.
  w.box("pole_kwota")->setText("200");
  w.button("bt_zapisz")->click();
  enter(w, "150,5", "ZLP");
  enter(w, "10", "USD");  // no rate: refused
  EXPECT_EQ(dialogs_->last().text,
            "Brak kursu waluty w tabeli kursów, nie mogę przeliczyć zaliczki...");
  w.button("bt_rezygnacja")->click();

  // A second window reads the advances back from the tables. Two of them means that neither the
  // zero nor the USD entry was stored.
  ZalOdbWindow again(cx_, 7);
  again.open_modal();
  ASSERT_EQ(again.advances().size(), 2u);
  const Advance* eur = nullptr;
  const Advance* pln = nullptr;
  // The order of the list is not assumed. Both pointers lead into the window's own list, so they
  // are used only before the deletion below.
  for (const Advance& a : again.advances()) (a.waluta == "EUR" ? eur : pln) = &a;
  ASSERT_TRUE(eur && pln);
  // 200 EUR at 4.25 gives 850 in kwota, while kwota_dew keeps the 200 as typed. For zlotys both
  // are the same 150.5.
  EXPECT_EQ(eur->kwota, 850);
  EXPECT_EQ(eur->kwota_dew, 200);
  EXPECT_EQ(pln->waluta, "PLN");
  EXPECT_EQ(pln->kwota, 150.5);
  EXPECT_EQ(pln->kwota_dew, 150.5);
  EXPECT_EQ(pln->vat, 0);
  EXPECT_EQ(pln->vat_spec, "");
  const int row = &again.advances()[0] == eur ? 0 : 1;
  again.list()->setCurrentCell(row, 0);
  EXPECT_EQ(again.list()->item(row, 1)->text().toStdString(), "850.00");
  EXPECT_EQ(again.list()->item(row, 3)->text().toStdString(), "niepotwierdzona  (EUR)");
  EXPECT_EQ(again.box("pole_kwota")->value(), "200.00");
  ASSERT_TRUE(again.button("bt_usun")->isEnabled());
  again.button("bt_usun")->click();
  EXPECT_EQ(again.advances().size(), 1u);
  again.button("bt_rezygnacja")->click();
}

}  // namespace
}  // namespace qel::contractors
