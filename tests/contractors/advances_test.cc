// A customer's advances: currency conversion at the day's average rate,
// the refusals (also a currency without a rate or with no currency amount),
// the status texts and circle, and deletion only while unconfirmed.
#include "contractors/records/advances.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "contractors/card/advances_page.h"
#include "contractors/contractors_fixture.h"
#include "contractors/card/info_odb_window.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

// Rights, the VAT rate and the exchange rate come from variables and tables set here or in the
// tests; dates are relative to the test clock, so the checks don't depend on the real day.
class Advances : public testing::ContractorsTest {
 protected:
  void SetUp() override {
    ContractorsTest::SetUp();
    today_ = cx_.clock().today();
    cx_.vars->set("glob_vat_a", Value(23));
    // The rate is two days old on purpose: an advance dated today has to take the last rate before
    // it, as no row for today exists.
    row("TAB_KUR", {{"waluta", Value("EUR")},
                    {"data", Value(today_.plus_days(-2))},
                    {"kurs_sr", Value(4.3215)}});
  }
  // The smallest advance that is accepted, in zloty. The description is not set here because
  // NewAdvance brings a default one, and the tests change one member at a time to get a refusal.
  NewAdvance base() {
    NewAdvance a;
    a.data = today_;
    a.kwota = 250;
    return a;
  }
  Date today_;
};

TEST_F(Advances, RegisteredInZlotyOrCurrencyAndRefusedWhenIncomplete) {
  NewAdvance eur = base();
  eur.in_currency = true;
  eur.waluta = "EUR";
  // The zloty amount may be 0 for a currency advance, since it is computed: 100 * 4.3215 = 432.15.
  eur.kwota = 0;
  eur.kwota_dew = 100;
  EXPECT_EQ(register_advance(cx_, 7, eur), "");
  NewAdvance pln = base();
  pln.vat_zero = true;
  EXPECT_EQ(register_advance(cx_, 7, pln), "");

  struct Refusal {
    const char* why;
    NewAdvance a;
    std::string answer;
  };
  // The text after the bar is the title of the message, as the card page test shows with the same
  // refusal.
  const std::string no = "Nie mogę zarejestrować takiej zaliczki...|";
  std::vector<Refusal> cases;
  cases.push_back({"tomorrow", base(), no + "Dane niekomletne"});
  // Each case is pushed as a valid advance and then spoiled through back(), so the change belongs
  // directly after its own push_back.
  cases.back().a.data = today_.plus_days(1);
  cases.push_back({"no description", base(), no + "Dane niekomletne"});
  cases.back().a.opis = "  ";
  cases.push_back({"both amounts 0", base(), no + "Dane niekomletne"});
  cases.back().a.kwota = 0;
  cases.push_back({"currency amount 0", eur, no + "Dane niekomletne"});
  // A zloty amount is given to show that it doesn't make up for the missing currency amount.
  cases.back().a.kwota = 300;
  cases.back().a.kwota_dew = 0;
  cases.push_back({"blank in symbol", eur, no + "Błędny symbol waluty"});
  cases.back().a.waluta = "EU ";
  cases.push_back({"no rate", eur,
                   "Brak kursu waluty w tabeli kursów, nie mogę przeliczyć "
                   "zaliczki...|USD"});
  // USD is a well-formed symbol, so it passes the symbol check and fails only at the rate, which
  // TAB_KUR lacks.
  cases.back().a.waluta = "USD";
  for (const Refusal& c : cases) EXPECT_EQ(register_advance(cx_, 7, c.a), c.answer) << c.why;

  const std::vector<Advance> list = customer_advances(cx_, 7);
  // Two rows: the accepted advances alone. This also shows that none of the refusals above left a
  // record.
  ASSERT_EQ(list.size(), 2u);
  // Picked by currency, so the test does not depend on the order of the list.
  const Advance& e = list[0].waluta == "EUR" ? list[0] : list[1];
  const Advance& p = list[0].waluta == "EUR" ? list[1] : list[0];
  EXPECT_EQ(e.kwota, 432.15);
  EXPECT_EQ(e.kwota_dew, 100);
  EXPECT_EQ(e.status, "BLK");
  EXPECT_EQ(e.vat, 23);
  EXPECT_EQ(e.opis, "Zaliczka na zakup towarów");
  EXPECT_EQ(advance_info(e), "zaliczka walutowa: 100.00 EUR");
  EXPECT_EQ(p.kwota, 250);
  // In a zloty advance the currency amount repeats the zloty amount.
  EXPECT_EQ(p.kwota_dew, 250);
  EXPECT_EQ(p.waluta, "PLN");
  EXPECT_EQ(p.vat_spec, "Z");
  // vat_zero overrides the general rate of 23, which the other advance took.
  EXPECT_EQ(p.vat, 0);
  EXPECT_EQ(advance_info(p), "");
}

TEST(AdvanceTexts, CurrencyKindStatusLinesAndTheCircle) {
  for (const char* w : {"", "PLN", "ZLP", "ZL"}) EXPECT_FALSE(is_currency_advance(w)) << w;
  EXPECT_TRUE(is_currency_advance("EUR"));
  std::string st = "BLK";
  // The statuses form a circle, so four steps from BLK end at BLK again.
  for (int i = 0; i < 4; ++i) st = next_advance_status(st);
  EXPECT_EQ(st, "BLK");
  EXPECT_EQ(advance_step_text("ZWR"), "z 'zwrócona' na 'rozliczona'");
  Advance a;
  a.status = "OLD";
  a.f_zal_nr = 12;
  // The advance invoice's year is padded to two digits, 6 giving 06, and its date has a two-digit
  // year, unlike the four digits of data_dok.
  a.f_zal_rk = 6;
  a.f_zal_op = "_01";
  a.f_zal_dt = *Date::from_ymd(2026, 3, 5);
  a.faktura = 77;
  a.rok = 26;
  a.data_dok = *Date::from_ymd(2026, 4, 1);
  a.magazyn = 2;
  EXPECT_EQ(
      advance_status_line(a),
      "rozliczona (f-ra zal: 12/06/_01   26.03.05)  f-ra:77/26  z dn.2026.04.01  QEL (mag.nr 2)");
  // The warehouse number picks the ending: 2 is shown with its number, 0 gives the other name
  // without one.
  a.magazyn = 0;
  EXPECT_NE(advance_status_line(a).find("z dn.2026.04.01  VUD"), std::string::npos);
  // An unknown status gives question marks instead of an empty line.
  a.status = "X";
  EXPECT_EQ(advance_status_line(a), "???");
  EXPECT_EQ(advance_status_name("NEW"), "gotowa do rozliczenia");
}

// The two advances are alike, so it doesn't matter which comes first in the list: one is confirmed
// and must stay, the other is deleted. A record number that doesn't exist is refused in the same
// way.
TEST_F(Advances, OnlyAnUnconfirmedAdvanceIsDeleted) {
  ASSERT_EQ(register_advance(cx_, 7, base()), "");
  ASSERT_EQ(register_advance(cx_, 7, base()), "");
  std::vector<Advance> list = customer_advances(cx_, 7);
  ASSERT_EQ(list.size(), 2u);
  ASSERT_TRUE(update_advance(cx_, list[1].rekord, {{"status", Value("NEW")}}));
  EXPECT_FALSE(delete_advance(cx_, list[1].rekord));
  EXPECT_FALSE(delete_advance(cx_, 99));
  EXPECT_TRUE(delete_advance(cx_, list[0].rekord));
  list = customer_advances(cx_, 7);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].status, "NEW");
}

// One advance goes through the whole page: entry, a refused save, the save, a status step and the
// correction of its VAT. Each part needs the state left by the one before.
TEST_F(Advances, CardPageRegistersStepsAndCorrects) {
  customer(7, {{"nazwa_1", Value("Nowak")}});
  InfoOdbWindow w(cx_, 7);
  w.open_modal();
  w.pages()->setCurrentIndex(3);
  AdvancesPage& p = *w.advances_page();
  EXPECT_EQ(p.list()->rowCount(), 0);
  EXPECT_TRUE(p.button("bt_nowa_zal")->isEnabled());
  EXPECT_FALSE(p.button("bt_zapisz_zal")->isEnabled());

  p.button("bt_nowa_zal")->click();
  // While a new advance is being entered, the card's own correction button is locked; the save
  // releases it.
  EXPECT_FALSE(w.button("bt_popraw")->isEnabled());
  EXPECT_EQ(p.box("zal_opis")->value(), "Zaliczka na zakup towarów");
  EXPECT_TRUE(p.box("zal_waluta")->isReadOnly());
  p.check("ch_waluta")->click();
  EXPECT_EQ(p.box("zal_waluta")->value(), "EUR");
  EXPECT_FALSE(p.box("zal_waluta")->isReadOnly());
  p.box("zal_kwota")->setText("300");
  p.button("bt_zapisz_zal")->click();  // a currency advance without a currency amount
  EXPECT_EQ(dialogs_->last().title, "Dane niekomletne");
  // A refused save keeps the entry open, so the missing amount can be added without starting
  // again.
  EXPECT_TRUE(p.button("bt_zapisz_zal")->isEnabled());
  // The amount is typed with a decimal comma. The 300 typed above does not survive: the row shows
  // the converted 432.15.
  p.box("zal_kwota_dew")->setText("100,00");
  p.button("bt_zapisz_zal")->click();
  ASSERT_EQ(p.list()->rowCount(), 1);
  EXPECT_TRUE(w.button("bt_popraw")->isEnabled());
  EXPECT_EQ(p.list()->item(0, 1)->text().toStdString(), "432.15");
  EXPECT_EQ(p.list()->item(0, 4)->text().toStdString(), "zaliczka walutowa: 100.00 EUR");
  EXPECT_EQ(p.box("zal_status")->value(), "niepotwierdzona");
  EXPECT_TRUE(p.button("bt_usun_zal")->isEnabled());
  // isVisibleTo asks about the box relative to its page, whether or not the page is on the screen.
  EXPECT_FALSE(p.box("zal_fz_nr")->isVisibleTo(&p));

  cx_.vars->set("has_status", Value("S"));
  // Without right A the step ends before any change; the rights are read at each call, so the next
  // one goes through.
  p.status();
  EXPECT_EQ(p.advances()[0].status, "BLK");  // not for users without A
  cx_.vars->set("has_status", Value("ADO"));
  dialogs_->answer(ui::Answer::Yes);
  p.status();
  EXPECT_EQ(dialogs_->last().text,
            "Czy rzeczywiście mam zmienić status zaliczki z "
            "'niepotwierdzona' na 'gotowa do rozliczenia'?");
  EXPECT_EQ(p.advances()[0].status, "NEW");
  EXPECT_FALSE(p.button("bt_usun_zal")->isEnabled());
  // The corrected box is written and locked when the focus leaves it, also
  // when it is left unchanged.
  QApplication::setActiveWindow(&w);
  ui::TextBox* vat = p.box("zal_vat");
  // The events are processed first so that the focus has reached the box, and again after Tab so
  // that leaving it is handled. The ASSERT ends just this lambda, not the test.
  const auto leave = [vat] {
    QApplication::processEvents();
    ASSERT_TRUE(vat->hasFocus());
    QTest::keyClick(vat, Qt::Key_Tab);
    QApplication::processEvents();
  };
  p.popraw_pole("zal_vat");
  EXPECT_FALSE(vat->isReadOnly());
  vat->setText("80,81");
  leave();
  EXPECT_TRUE(vat->isReadOnly());
  // 432.15 - 80.81 = 351.34, worked out from the VAT just left.
  EXPECT_EQ(p.box("zal_netto")->value(), "351.34");
  p.popraw_pole("zal_vat");
  ASSERT_FALSE(vat->isReadOnly());
  leave();
  EXPECT_TRUE(vat->isReadOnly()) << "left unchanged";
  // Filled again from the table, so the checks below see what was stored and not what the boxes
  // hold.
  p.fill();
  ASSERT_EQ(p.advances().size(), 1u);
  EXPECT_EQ(p.advances()[0].status, "NEW");
  EXPECT_EQ(p.advances()[0].f_zal_vat, 80.81);
  // 80.81 out of 432.15 gross is 23 percent of the net 351.34.
  EXPECT_EQ(p.advances()[0].f_zal_proc, 23);
  // The button is disabled since the status became NEW, and Qt ignores click() on a disabled
  // button.
  p.button("bt_usun_zal")->click();  // confirmed: nothing deleted
  EXPECT_EQ(p.list()->rowCount(), 1);
  w.koniec();
}

}  // namespace
}  // namespace qel::contractors
