// The vehicle-sales customer picker get_odb driven through its controls over
// that system's customer table (under alias ODB, as it is there): the search
// as typed over its four tags, "szukaj", the results, a new customer with
// its contact person and the planned customer-relation event, and the
// central-file button without a central file.
#include "contractors/suite/get_odb_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "contractors/suite/suite_fixture.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/ui_testkit.h"

namespace qel::contractors::suite {
namespace {

namespace uit = ui::testing;

using contractors::testing::double_click;

class GetOdb : public testing::SuiteTest {
 protected:
  void SetUp() override {
    SuiteTest::SetUp();
    stand_in("crm_news");
    store::Structure fields;
    for (const char* c : {"KOD", "KART_CENT", "PRAC_YOPO", "PRAC_YOPD", "PRAC_YOPC", "PRAC_YOPU"})
      fields.push_back({c, 'N', 6});
    for (const char* c : {"NAZWA", "NAZWISKO", "IMIE", "MIASTO", "ADRES", "NAZWISKO2", "IMIE2",
                          "MIASTO2", "ADRES2", "KOMORKA2", "EMAIL2", "INF_DOD"})
      fields.push_back({c, 'C', 40});
    for (const char* c : {"KOD_POCZT", "KOD_POCZT2"}) fields.push_back({c, 'C', 6});
    for (const char* c : {"NIP", "NIP_0"}) fields.push_back({c, 'C', 14});
    fields.push_back({"SYSTEM", 'C', 3});
    fields.push_back({"USER_REJ", 'C', 4});
    fields.push_back({"TIME_REJ", 'T', 8});
    // The guard brings back the previously selected work area when the set-up ends, since the swap
    // below selects another one.
    store::AreaGuard keep(s());
    const int ours = s().area_of("ODB");
    ASSERT_NE(ours, 0);
    // The table is created in the very area the old one occupied and under the same alias, so code
    // that asks for ODB by name meets the new structure. The old table must be closed first, as
    // one alias can't serve two open tables.
    s().close(ours);
    ASSERT_TRUE(s().select(ours));
    ASSERT_TRUE(s().create(dir_.path() / "YOP_ODB.DBF", fields, "ODB"));
    store::WorkArea& wa = *s().cur();
    // STR pads the number with blanks to 6 places, so the text keys sort as numbers do: 7 comes
    // before 10.
    ASSERT_TRUE(s().index_on(wa, "kod", "STR(kod,6)"));
    ASSERT_TRUE(s().index_on(wa, "nazwa", "UPPER(nazwa)"));
    ASSERT_TRUE(s().index_on(wa, "nip_0", "nip_0"));
    ASSERT_TRUE(s().index_on(wa, "kart_cent", "STR(kart_cent,6)"));
    // The number 55 is planted twice: in the remarks of customer 7 and as kart_cent of customer 9.
    // A search as typed has to find 9, which shows that it goes by the tags and not by the texts.
    vehicle_customer(7, {{"nazwa", Value("NOWAK")},
                         {"nazwisko", Value("Nowak")},
                         {"imie", Value("Jan")},
                         {"kod_poczt", Value("00-950")},
                         {"miasto", Value("Warszawa")},
                         {"adres", Value("Polna 1")},
                         {"nip", Value("526-000-11-22")},
                         {"nip_0", Value(shell::lib::cnv_nip("526-000-11-22"))},
                         {"inf_dod", Value("serwis 55")}});
    vehicle_customer(9, {{"nazwa", Value("ADAMSKA")},
                         {"nazwisko", Value("Adamska")},
                         {"kart_cent", Value(55)},
                         {"inf_dod", Value("flota")}});
    cx_.vars->set("glob_odb", Value(3));
    cx_.vars->set("glob_nazwa_1", Value("przed"));
  }
  void vehicle_customer(double kod, const trade::Fields& more) {
    trade::Fields f{{"kod", Value(kod, 0)}};
    f.insert(f.end(), more.begin(), more.end());
    row("ODB", f);
  }
  std::unique_ptr<GetOdbWindow> open() {
    auto w = std::make_unique<GetOdbWindow>(cx_, 1);
    w->open_modal();
    return w;
  }
  double shown(GetOdbWindow& w) { return text::val(w.box("pole_kod")->value()); }
};

TEST_F(GetOdb, SearchAsTypedTriesTheCodeTheSecondNumberTheShortNameAndTheTaxNumber) {
  auto w = open();
  EXPECT_EQ(w->windowTitle().toStdString(), "Kartoteka odbiorców - wyszukiwanie");
  EXPECT_EQ(w->grid()->model()->columnCount(), 7);
  struct Case {
    const char* typed;
    double code;
  } cases[] = {{"9", 9}, {"55", 9}, {"now", 7}, {"5260001122", 7}, {"nikt", 0}};
  // No customer has code 55, so that text falls through to the second number. "now" is only the
  // start of NOWAK and is still found, while "nikt" matches no tag and ends at 0.
  for (const Case& c : cases) {
    w->box("pole_seek")->setText(c.typed);
    EXPECT_EQ(shown(*w), c.code) << c.typed;
  }
  w->box("pole_seek")->setText("7");
  EXPECT_EQ(w->box("pole_nazwisko")->value(), "Nowak");
  EXPECT_EQ(w->findChild<QPlainTextEdit*>("pole_inf_dod")->toPlainText(), "serwis 55");
}

TEST_F(GetOdb, SzukajWalksTheTextsAndStartsAgainAfterTheLastMatch) {
  auto w = open();
  w->box("pole_seek")->setText("ska");  // no such short name: past the last record
  QPushButton* szukaj = w->button("bt_szukaj");
  w->box("pole_seek")->setText("a");  // found as a short name: the list in short-name order
  // Both customers hold an "a". In short-name order ADAMSKA (9) precedes NOWAK (7); in code order
  // 7 would come first. The first press finds 9 although the list already stands there, and after
  // the 0 the next press starts over at once, with no press spent in between as in get_kli.
  for (double expected : {9.0, 7.0, 0.0, 9.0}) {
    szukaj->click();
    EXPECT_EQ(shown(*w), expected);
  }
}

TEST_F(GetOdb, OkAndDoubleClickWriteTheResultsAndRezygnacjaNothing) {
  {
    auto w = open();
    w->box("pole_seek")->setText("7");
    w->button("bt_rezygnacja")->click();
    EXPECT_FALSE(w->is_open());
    EXPECT_EQ(glob("glob_odb"), 3);
    EXPECT_EQ(glob_text("glob_nazwa_1"), "przed");
  }
  {
    auto w = open();
    // The double click is aimed at real coordinates, so the window has to be shown and laid out
    // before the row's rectangle is read.
    ASSERT_TRUE(uit::show_active(w.get()));
    // Row 1 is customer 9, as the list opens with 7 first. No search was made, so the clicked row
    // alone decides the choice.
    const QRect second = w->grid()->visualRect(w->grid()->model()->index(1, 0));
    double_click(w->grid()->viewport(), second.center());
    EXPECT_FALSE(w->is_open());
    EXPECT_EQ(glob("glob_odb"), 9);
    EXPECT_EQ(glob_text("glob_nazwa_1"), "Adamska");
  }
  auto w = open();
  w->box("pole_seek")->setText("7");
  w->button("bt_ok")->click();
  EXPECT_FALSE(w->is_open());
  EXPECT_EQ(glob("glob_odb"), 7);
  EXPECT_EQ(glob_text("glob_nazwa_1"), "Nowak");
  EXPECT_EQ(glob_text("glob_nazwa_2"), "Jan");
  // The third result line is put together from two fields, kod_poczt and miasto, while the fourth
  // is the address alone.
  EXPECT_EQ(glob_text("glob_nazwa_3"), "00-950 Warszawa");
  EXPECT_EQ(glob_text("glob_nazwa_4"), "Polna 1");
  EXPECT_EQ(glob_text("glob_nip"), "526-000-11-22");
}

TEST_F(GetOdb, NewCustomerCopiesThePersonIntoTheContactAndPlansTheEvent) {
  cx_.vars->set("has_prac", Value(0));
  auto w = open();
  w->button("bt_nowy")->click();
  EXPECT_TRUE(w->entering());
  EXPECT_TRUE(w->findChild<QCheckBox*>("ch_crm")->isVisibleTo(w.get()));
  EXPECT_FALSE(w->button("bt_nowy")->isEnabled());
  // Person and town are typed once, and the second set of boxes follows. The copies are ordinary
  // field values and are stored with the record, as nazwisko2 shows after the save.
  uit::type_text(w->box("pole_nazwisko"), QString::fromUtf8("Wiśniewski"));
  uit::type_text(w->box("pole_imie"), "Adam");
  uit::type_text(w->box("pole_miasto"), QString::fromUtf8("Łódź"));
  EXPECT_EQ(w->box("pole_nazwisko2")->text(), QString::fromUtf8("Wiśniewski"));
  EXPECT_EQ(w->box("pole_imie2")->value(), "Adam");
  EXPECT_EQ(w->box("pole_miasto2")->text(), QString::fromUtf8("Łódź"));
  // The short name is still empty, and that alone stops the save. The entry stays open with what
  // was typed, unlike in get_kli, where a refused save ends it.
  w->button("bt_zapisz")->click();
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0].text, "Za mało danych, wprowadź chociaż nazwę lub zrezygnuj");
  EXPECT_EQ(told()[0].title, "Nic z tego");
  EXPECT_TRUE(w->entering()) << "the entry stays open";
  uit::type_text(w->box("pole_nazwa"), "wisniewski");
  w->box("pole_komorka2")->setText("601002003");
  w->findChild<QCheckBox*>("ch_crm")->click();
  // The record number the new customer will get is worked out before the save. The table holds 2
  // records, so it is 3, and the event receives it negated, as -3.
  const double rec = s().reccount("ODB") + 1;
  w->button("bt_zapisz")->click();
  EXPECT_FALSE(w->entering());
  // The highest code is 9, so the new one is 10; the free code 8 between the two customers isn't
  // used.
  EXPECT_EQ(shown(*w), 10) << "after the highest code";
  ASSERT_TRUE(at_code("ODB", 10));
  EXPECT_EQ(text_of("ODB", "nazwa"), "WISNIEWSKI");
  EXPECT_EQ(text_of("ODB", "system"), "YOP");
  EXPECT_EQ(text_of("ODB", "user_rej"), "JK");
  EXPECT_EQ(text_of("ODB", "nazwisko2"), "Wiśniewski");
  EXPECT_EQ(text_of("ODB", "komorka2"), "601002003");
  EXPECT_EQ(trade::num(s(), "ODB", "prac_yopo"), 0);
  ASSERT_EQ(calls_["crm_news"].size(), 1u);
  // The event gets exactly four arguments: the letter "N", the new customer's code, 0 and the
  // negated record number.
  const auto& a = calls_["crm_news"][0];
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0].text(), "N");
  EXPECT_EQ(a[1].number(), 10);
  EXPECT_EQ(a[2].number(), 0);
  EXPECT_EQ(a[3].number(), -rec);
  ASSERT_EQ(told().size(), 2u);
  EXPECT_EQ(told()[1].title, "Przykro mi...");
}

TEST_F(GetOdb, CentralCodeButtonWithoutACentralFileSaysSo) {
  auto w = open();
  w->button("bt_kart_cent")->click();
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0].text, "Brak dostępu do kartoteki centralnej...");
  EXPECT_EQ(told()[0].title, "Niezdefiniowane położenie kartoteki");
}

}  // namespace
}  // namespace qel::contractors::suite
