// The price-list window's work: showing a list, the panel of a row, a new
// goods card from a row, the bulk update and the start-up opening of the
// main list.
#include "prices/price_list_panel.h"

#include <gtest/gtest.h>

#include "data/open/cen_zew.h"
#include "prices_fixture.h"

namespace qel::prices {
namespace {

// The order inside list_with matters: show opens the CEN_ZEW area that the row is appended to, and
// pick comes last so that the panel is filled from the finished row. Its ASSERTs leave only the
// helper, so the calling test carries on after a failure there.
class PriceList : public testing::PricesTest {
 protected:
  // List 1 shown with one row of `fields` appended.
  void list_with(const std::string& frm, const testing::Fields& fields,
                 const std::string& wal = "PLN") {
    configure(1, frm, wal);
    panel.show(1);
    ASSERT_EQ(panel.shown(), 1);
    s().select("CEN_ZEW");
    ASSERT_TRUE(s().append_blank("CEN_ZEW"));
    ASSERT_TRUE(s().replace("CEN_ZEW", fields));
    panel.pick();
  }
  // Built before SetUp runs, when cx_ has no price settings yet, so the tests configure a list
  // first and then call show.
  PriceListPanel panel{cx_};
};

// Rates of -1 and -2 are codes, not percentages: 23 turns 100 into 123.00, while the codes leave
// 100.00 rather than taking one or two percent off.
TEST(GrossLabel, ExemptAndNotSubjectAreNeverGrossedUp) {
  EXPECT_EQ(gross_label(100, 23), "123.00 zł");
  EXPECT_EQ(gross_label(100, -1), "100.00 zł");
  EXPECT_EQ(gross_label(100, -2), "100.00 zł");
}

TEST_F(PriceList, ACodeFoundOnlyWithAPrefix) {
  set("cen_pr11", Value("GM"));
  set("cen_pr21", Value("OP"));
  // No card has the bare code 777 and none has GM777, so the match comes from the second prefix,
  // OP + 777, and leads to card 5. A known row cannot be given a new index.
  goods(5, {{"kod_prod", Value("OP777")}, {"nazwa", Value("Karta")}});
  list_with("S", {{"kod_prod", Value("777")}, {"cena", Value(4)}});
  EXPECT_TRUE(panel.panel().known);
  EXPECT_EQ(panel.panel().indeks, 5);
  EXPECT_FALSE(panel.can_new_index());
}

TEST_F(PriceList, ASevenCharacterSubstituteGetsThreeZeros) {
  list_with("C", {{"kod_prod", Value("AB1")},
                  {"zamiennik", Value("1234567")},
                  {"cena", Value(2)},
                  {"nazwa", Value("Pompa...")}});
  EXPECT_FALSE(panel.panel().known);
  EXPECT_TRUE(panel.can_new_index());
  // Seven characters become ten: "1234567" turns into "0001234567". The trailing dots of the name
  // are dropped, and since the row gives no unit or VAT, the panel falls back on "szt." and 23,
  // the value the fixture puts in glob_vat_a.
  EXPECT_EQ(panel.panel().zamiennik, "0001234567");
  EXPECT_EQ(panel.panel().nazwa, "Pompa");
  EXPECT_EQ(panel.panel().jedn_miary, "szt.");
  EXPECT_DOUBLE_EQ(panel.panel().vat, 23);
}

TEST_F(PriceList, AForeignListWithoutARatePricesAtZero) {
  // No EUR row is put into TAB_KUR, so the rate counts as 0 and the net price is 10 x 0 = 0, while
  // the list price stays at 10 in its own currency.
  list_with("U", {{"kod_prod", Value("U1")}, {"cena", Value(10)}}, "EUR");
  EXPECT_NE(panel.caption().find("kurs EUR = 0.000000"), std::string::npos) << panel.caption();
  EXPECT_DOUBLE_EQ(panel.panel().net, 0);
  EXPECT_DOUBLE_EQ(panel.panel().list_price, 10);
  // The count is still 0 although list_with appended a row, because the append came after show.
  EXPECT_NE(panel.caption().find("ilość rekordów: 0 (2024.03.05)"), std::string::npos)
      << panel.caption();
}

TEST_F(PriceList, ACardFromAnEuroRow) {
  // The rate has to be in place before list_with, whose pick prices the row: 10 EUR x 4.5 = 45
  // net.
  ASSERT_TRUE(s().append_blank("TAB_KUR"));
  s().replace("TAB_KUR", {{"waluta", Value("EUR")},
                          {"data", Value(*Date::from_ymd(2024, 3, 1))},
                          {"kurs_sr", Value(4.5)}});
  list_with("U", {{"kod_prod", Value("E1")}, {"cena", Value(10)}, {"nazwa", Value("Filtr")}},
            "EUR");
  set("ind_fir", Value(7, 0));
  goods(7);
  // ind_fir is 7 and card 7 exists, so the proposal is 8; the save then moves both glob_indeks and
  // ind_fir on to 8.
  panel.new_index();
  EXPECT_EQ(panel.panel().indeks, 8);
  EXPECT_DOUBLE_EQ(panel.panel().net, 45);
  ASSERT_TRUE(panel.save());
  EXPECT_EQ(trade::var_num(cx_, "glob_indeks"), 8);
  EXPECT_EQ(trade::var_num(cx_, "ind_fir"), 8);
  EXPECT_DOUBLE_EQ(mg(8, "cenas"), 45);
  ASSERT_TRUE(trade::seek_index(s(), "DEW", 8));
  // The stock card holds the converted 45, whereas DEW keeps the 10 in EUR, with the symbol in its
  // three currency fields.
  EXPECT_DOUBLE_EQ(trade::num(s(), "DEW", "cenar"), 10);
  for (const char* f : {"waluta", "waluta_r", "waluta_h"})
    EXPECT_EQ(trade::txt(s(), "DEW", f), "EUR") << f;
  EXPECT_TRUE(panel.panel().known) << "the panel finds the new card";
}

TEST_F(PriceList, EveryIndexUsedProposesTheLastAndRefusesIt) {
  list_with("N", {{"kod_prod", Value("N1")}, {"cena", Value(1)}});
  set("ind_fir", Value(99999997, 0));
  goods(99999997);
  goods(99999998);
  // The search starts after 99999997 and stops at 99999998 even though that index is taken, so it
  // is the save that has to refuse the duplicate.
  panel.new_index();
  EXPECT_EQ(panel.panel().indeks, 99999998);
  EXPECT_FALSE(panel.save());
  EXPECT_EQ(dialogs_->last().text, "Proponowany indeks już istnieje, wskaż inny...");
}

TEST_F(PriceList, TheBulkUpdateKeepsCategoryAndPackaging) {
  goods(1, {{"kod_prod", Value("T1")}, {"kat_tow", Value("ABC")}});
  goods(2, {{"kod_prod", Value("D1")}, {"opak_jedn", Value(6)}});
  list_with("T", {{"kod_prod", Value("T1")}, {"cena_d", Value(3)}, {"grupa", Value("07")}});
  // One row matches one card, so the count is 1 although two cards exist. The row's group 07 lands
  // in the third and fourth characters of uzup, and kat_tow keeps ABC.
  EXPECT_EQ(panel.bulk_update(), 1);
  ASSERT_TRUE(card_of(1));
  EXPECT_EQ(ctxt("kat_tow"), "ABC");
  EXPECT_EQ(ctxt("uzup").substr(2, 2), "07");
  // List 1 is set up again as format D, and this row matches card 2, whose packaging of 6 must
  // survive the update.
  list_with("D", {{"kod_prod", Value("D1")}, {"cena_d", Value(3)}, {"kod_market", Value("2X")}});
  EXPECT_EQ(panel.bulk_update(), 1);
  ASSERT_TRUE(card_of(2));
  EXPECT_DOUBLE_EQ(trade::num(s(), "CN", "opak_jedn"), 6);
  EXPECT_EQ(ctxt("status_4"), "U");
  EXPECT_EQ(dialogs_->last().text, "Pozycji zaktualizowanych: 1");
}

TEST_F(PriceList, TheImportNeedsRightD) {
  set("has_status", Value("A"));
  list_with("N", {{"kod_prod", Value("N1")}});
  EXPECT_TRUE(panel.can_update());
  // Right A alone is enough for can_update but not for the import, which answers with a message;
  // the fixture's default "AD" would hide the difference.
  panel.import();
  EXPECT_EQ(dialogs_->last().text, "Poproś kogoś z uprawnieniami 'D'-dyspozytor...");
}

TEST_F(PriceList, ABadFormatLetterIsRefused) {
  configure(1, "X");
  // The refusal leaves shown at 0, which is why this test calls configure and show itself:
  // list_with would fail on its own ASSERT.
  panel.show(1);
  EXPECT_EQ(panel.shown(), 0);
  EXPECT_EQ(dialogs_->last().text, "Niewłaściwy format cennika - skoryguj 'opcje'...");
}

TEST_F(PriceList, EveryMainListOpensAtStartUp) {
  for (const char* frm : {"N", "F", "E", "I", "T", "P"}) {
    configure(2, frm);
    // Showing the list first creates its table, which the start-up opening needs to find.
    panel.show(2);
    ASSERT_EQ(panel.shown(), 2) << frm;
    // The area is closed so that finding it again below proves that open_cen_zew opened it, from
    // cen_main and the format, and not that show left it open.
    s().close(kListArea);
    set("cen_main", Value(2, 0));
    data::open_cen_zew(cx_);
    store::WorkArea* wa = s().area(kListArea);
    ASSERT_NE(wa, nullptr) << frm;
    EXPECT_EQ(wa->table->path().stem().string(), list_table(frm)) << frm;
    s().close(kListArea);
  }
}

}  // namespace
}  // namespace qel::prices
