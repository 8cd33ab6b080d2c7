// The card's item-marks page: marks of the customer in key order, the
// proposal from the catalogue, the refusal of an incomplete mark, the own
// code cut to 20, deletion after the question and the rights to the prices
// windows.
#include "contractors/records/item_marks.h"

#include <QPushButton>
#include <QTableWidget>

#include "contractors/contractors_fixture.h"
#include "contractors/card/info_odb_window.h"
#include "contractors/card/marks_page.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

// Either text is enough, but a code made of blanks counts as empty, and a zero packaging spoils an
// otherwise full mark.
TEST(ItemMarks, CompleteWithACodeOrANameAndPackagingOtherThanZero) {
  struct Case {
    const char *code, *name;
    double pack;
    bool ok;
  } cases[] = {{"", "Filtr", 1, true},
               {"F-1", "", 2, true},
               {"  ", "", 1, false},
               {"F-1", "Filtr", 0, false}};
  for (const Case& c : cases) {
    ItemMark m;
    m.oznaczenie = c.code;
    m.nazwa = c.name;
    m.opakowanie = c.pack;
    EXPECT_EQ(mark_complete(m), c.ok) << c.code << "/" << c.name << "/" << c.pack;
  }
}

// The catalogue picker is replaced by a function that reports pick_ as the chosen item, so a test
// steers the choice by setting pick_ before it clicks.
class Marks : public testing::ContractorsTest {
 protected:
  void SetUp() override {
    ContractorsTest::SetUp();
    customer(7, {{"nazwa_1", Value("Nowak")}});
    goods(5, {{"nazwa", Value("Filtr oleju")},
              {"kod_prod", Value("OC90")},
              {"jedn_miary", Value("szt")}});
    // The arguments are recorded and pick_ is read at the time of the call. The function returns
    // true even for a cancelled pick; what tells the page of it is the 0 in glob_indeks.
    cx_.registry().add("get_tow", [this](Context&, std::vector<Value>& a) {
      calls_["get_tow"].push_back(a);
      cx_.vars->set("glob_indeks", Value(pick_));
      return Value(true);
    });
    stand_in("ceny_spec");
    stand_in("gr_rab");
  }
  double pick_ = 5;
};

TEST_F(Marks, PageEntersStoresAndDeletesMarks) {
  // The item is the same but the customer is 8, so a page that selected marks by item alone would
  // show this row.
  row("OZN", {{"kontrahent", Value(8)},
              {"indeks", Value(5)},
              {"nazwa", Value("obcy")},
              {"opakowanie", Value(1)}});
  // With this status both price buttons are expected disabled. The second test leaves has_status
  // as the fixture set it and finds them enabled.
  cx_.vars->set("has_status", Value("S"));
  InfoOdbWindow w(cx_, 7);
  w.open_modal();
  w.pages()->setCurrentIndex(2);
  MarksPage& p = *w.marks_page();
  EXPECT_EQ(p.list()->rowCount(), 0);  // another customer's mark
  EXPECT_EQ(p.box("ozn_indeks")->value(), "0");
  EXPECT_FALSE(p.button("bt_ceny_spec")->isEnabled());
  EXPECT_FALSE(p.button("bt_gr_rab")->isEnabled());
  EXPECT_FALSE(p.button("bt_usun_wpis")->isEnabled());

  pick_ = 0;
  p.button("bt_nowy_wpis")->click();
  EXPECT_FALSE(p.button("bt_zapamietaj")->isEnabled());  // cancelled: nothing changes
  pick_ = 5;
  p.button("bt_nowy_wpis")->click();
  // The cancelled pick was recorded too, so the last call is the one to look at.
  ASSERT_EQ(calls_["get_tow"].back()[1].text(), "X");
  EXPECT_EQ(p.box("ozn_nazwa")->value(), "Filtr oleju");
  EXPECT_EQ(p.box("ozn_jedn_miary")->value(), "szt");
  // While a mark is being entered the card's own edit button is blocked; it must come back once
  // the mark is stored.
  EXPECT_FALSE(w.button("bt_popraw")->isEnabled());
  // Clearing both texts takes away what the catalogue proposed, which leaves the mark incomplete
  // whatever its packaging.
  p.box("ozn_oznaczenie")->setText("");
  p.box("ozn_nazwa")->setText("");
  p.button("bt_zapamietaj")->click();
  EXPECT_EQ(dialogs_->last().text, "Nie mogę zarejestrować takich informacji...");
  EXPECT_EQ(dialogs_->last().title, "Dane niekomletne");
  EXPECT_TRUE(p.button("bt_zapamietaj")->isEnabled());  // the entry stays open
  // Twenty-six letters go in and twenty are kept, so the stored code ends at T.
  p.box("ozn_oznaczenie")->setText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  p.button("bt_zapamietaj")->click();
  EXPECT_TRUE(w.button("bt_popraw")->isEnabled());
  ASSERT_EQ(p.marks().size(), 1u);
  EXPECT_EQ(p.marks()[0].oznaczenie, "ABCDEFGHIJKLMNOPQRST");
  // Nobody typed a packaging here: the 1 comes from the proposal for a new mark.
  EXPECT_EQ(p.marks()[0].opakowanie, 1);
  p.button("bt_nowy_wpis")->click();
  // The box takes a decimal comma: "2,5" is stored as 2.5.
  p.box("ozn_opakowanie")->setText("2,5");
  p.button("bt_zapamietaj")->click();
  ASSERT_EQ(p.marks().size(), 2u);  // a second mark of the same item stands beside
  EXPECT_EQ(p.marks()[1].opakowanie, 2.5);
  // This column joins the item's kod_prod and nazwa from the catalogue, not the mark's own texts.
  EXPECT_EQ(p.list()->item(1, 5)->text().toStdString(), "OC90 Filtr oleju");

  p.list()->setCurrentCell(0, 0);
  // The answer has to be set before the click, because the question is asked and answered within
  // it. "No" must leave both marks in place.
  dialogs_->answer(ui::Answer::No);
  p.button("bt_usun_wpis")->click();
  EXPECT_EQ(p.marks().size(), 2u);
  dialogs_->answer(ui::Answer::Yes);
  p.button("bt_usun_wpis")->click();
  EXPECT_EQ(dialogs_->last().text, "Usunąć oznaczenie?");
  ASSERT_EQ(p.marks().size(), 1u);
  // The mark with 2.5 was second, so its survival proves that the selected row was deleted.
  EXPECT_EQ(p.marks()[0].opakowanie, 2.5);
  w.koniec();
}

// Both windows are reached by their registered names and get the customer's number, but in
// different places: first for ceny_spec, second for gr_rab, after "R".
TEST_F(Marks, PricesWindowsByNameForUsersWithD) {
  InfoOdbWindow w(cx_, 7);
  w.open_modal();
  w.pages()->setCurrentIndex(2);
  MarksPage& p = *w.marks_page();
  ASSERT_TRUE(p.button("bt_ceny_spec")->isEnabled());
  p.button("bt_ceny_spec")->click();
  p.button("bt_gr_rab")->click();
  ASSERT_EQ(calls_["ceny_spec"].size(), 1u);
  EXPECT_EQ(calls_["ceny_spec"][0][0].number(), 7);
  ASSERT_EQ(calls_["gr_rab"].size(), 1u);
  EXPECT_EQ(calls_["gr_rab"][0][0].text(), "R");
  EXPECT_EQ(calls_["gr_rab"][0][1].number(), 7);
  w.koniec();
}

}  // namespace
}  // namespace qel::contractors
