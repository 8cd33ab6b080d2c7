// The view's small edits of a shown document: the contract of a row, the
// currency data, the check stamp, the item buffer and the price calculation.
#include <gmock/gmock.h>

#include "archive/pok_dok.h"
#include "archive/view_upkeep.h"
#include "archive/work_sets.h"
#include "archive_fixture.h"
#include "platform/core/registry.h"
#include "platform/vars/var_store.h"

namespace qel::archive::testing {
namespace {

// Runs the small edits of a shown document and reads the result back from the tables rather than
// from the view. obr() adds lines under the keys of a register entry, view() loads that entry into
// ROB and opens it, and the edit under test then works on the current ROB row or on the header the
// view found. Pickers and the calculation window are replaced by registry entries that answer
// through context variables, and dialog answers are queued before the call that asks.
class ViewUpkeepTest : public ArchiveTest {
 protected:
  std::unique_ptr<DocumentView> view(uint32_t rec) {
    EXPECT_TRUE(make_rob_view(cx_));
    s().go(rec, "REJ");
    ViewArgs a{rec, trade::num(s(), "REJ", "num_ewid"), trade::val(s(), "REJ", "data").date(),
               trade::val(s(), "REJ", "time_rej").datetime(), 0};
    auto v = std::make_unique<DocumentView>(cx_, a);
    EXPECT_TRUE(v->open());
    return v;
  }
  // The three key fields are copied from the REJ record, so the new line belongs to that document;
  // the caller's fields follow them.
  void obr(uint32_t rec, const trade::Fields& f) {
    s().go(rec, "REJ");
    trade::Fields all = {{"num_ewid", trade::val(s(), "REJ", "num_ewid")},
                         {"data", trade::val(s(), "REJ", "data")},
                         {"time_rej", trade::val(s(), "REJ", "time_rej")}};
    all.insert(all.end(), f.begin(), f.end());
    ASSERT_TRUE(s().append_blank("OBR"));
    ASSERT_TRUE(s().replace("OBR", all));
  }
  // get_knot answering with a contract.
  void picker_chooses(const std::string& code, double nr) {
    // Code and number are captured by value because the entry is called after this method has
    // returned. A later call with another code changes the answer.
    cx_.registry().add("get_knot", [code, nr](Context& cx, std::vector<Value>&) {
      cx.vars->set("glob_knot", Value(code));
      cx.vars->set("glob_knot_nr", Value(nr, 0));
      cx.vars->set("glob_knot_dt", Value(day(2)));
      return Value(true);
    });
  }
};

TEST_F(ViewUpkeepTest, AContractChosenForAPriceCorrectionChangesBothLinesOfItsPair) {
  goods(1);
  const uint32_t r = entry(3, "FV", 4, "000003/24");
  // The two lines differ only in typ_rek, 1 and 2, and form one pair; a contract chosen on one row
  // must reach both.
  obr(r, {{"indeks", Value(1)}, {"ilosc", Value(2.0, 3)}, {"typ_rek", Value("1")}});
  obr(r, {{"indeks", Value(1)}, {"ilosc", Value(2.0, 3)}, {"typ_rek", Value("2")}});
  auto v = view(r);
  picker_chooses("KTR-9", 4);
  EXPECT_TRUE(choose_contract(cx_, *v));
  for (const Value& k : column("OBR", "kontr_kat")) EXPECT_EQ(text::alltrim(k.text()), "KTR-9");
  for (const Value& k : column("OBR", "kontr_nr")) EXPECT_EQ(k.number(), 4);
  ASSERT_TRUE(trade::seek_index(s(), "CN", 1));
  EXPECT_EQ(text::alltrim(trade::txt(s(), "CN", "kat_1")), "KTR-9");
  // The same code again stores nothing.
  s().go_top("ROB");
  EXPECT_FALSE(choose_contract(cx_, *v));
  // KTR is just the beginning of the stored KTR-9, yet nothing is stored: the number stays 4 and
  // does not become 5.
  picker_chooses("KTR", 5);
  EXPECT_FALSE(choose_contract(cx_, *v));
  for (const Value& k : column("OBR", "kontr_nr")) EXPECT_EQ(k.number(), 4);
}

TEST_F(ViewUpkeepTest, EuPurchaseDataOfZeroClearTheMarker) {
  const uint32_t r = entry(4, "PZ", 4, "00004/24");
  header("DOST", r, {{"stat_ue", Value("U")}, {"wart_ue", Value(10.0, 3)}});
  auto v = view(r);
  EXPECT_TRUE(v->shape().wal_checked);
  EXPECT_TRUE(store_currency(cx_, *v, "eur", 4.3215, 100));
  // The key is the 1 in two characters followed by entry number 4 in six, both right-aligned.
  ASSERT_TRUE(trade::seek_in(s(), "DOST", 4, Value(" 1     4")));
  EXPECT_EQ(trade::txt(s(), "DOST", "waluta_ue"), "EUR");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOST", "kurs_eurov"), 4.3215);
  // False does not mean untouched here: the zero amount blanks stat_ue in the header.
  EXPECT_FALSE(store_currency(cx_, *v, "EUR", 4.3215, 0));
  ASSERT_TRUE(trade::seek_in(s(), "DOST", 4, Value(" 1     4")));
  EXPECT_EQ(trade::txt(s(), "DOST", "stat_ue"), " ");
  // Another kind stores nothing.
  const uint32_t rw = entry(5, "RW", 4, "00005/24");
  auto w = view(rw);
  EXPECT_FALSE(store_currency(cx_, *w, "EUR", 4, 5));
}

TEST_F(ViewUpkeepTest, TheCheckStampComesOffOnlyWhenConfirmed) {
  cx_.vars->set("has_status", Value("K"));
  const uint32_t r = entry(6, "FV", 4, "00006/24");
  header("FAKT", r);
  auto v = view(r);
  // pole_rekf is the record number of the FAKT header; zero would leave no header to look at in
  // the last step.
  ASSERT_NE(v->fields().pole_rekf, 0u);
  EXPECT_TRUE(check_stamp(cx_, *v, true));
  s().go(r, "REJ");
  EXPECT_FALSE(trade::val(s(), "REJ", "time_chk").datetime().empty());
  // With time_dek filled, taking the stamp off asks a second question. A No to the first keeps the
  // stamp, and the call returns true, the state that remains.
  s().replace("REJ", {{"time_dek", Value(at(4))}});
  dialogs_->answer(ui::Answer::No);
  EXPECT_TRUE(check_stamp(cx_, *v, false));
  EXPECT_FALSE(trade::val(s(), "REJ", "time_chk").datetime().empty());
  // The answers are used in order: Yes clears time_chk, No leaves time_dek as it was.
  dialogs_->answer(ui::Answer::Yes).answer(ui::Answer::No);
  EXPECT_FALSE(check_stamp(cx_, *v, false));
  EXPECT_TRUE(trade::val(s(), "REJ", "time_chk").datetime().empty());
  EXPECT_FALSE(trade::val(s(), "REJ", "time_dek").datetime().empty());
  s().go(v->fields().pole_rekf, "FAKT");
  EXPECT_TRUE(trade::val(s(), "FAKT", "time_chk").datetime().empty());
}

TEST_F(ViewUpkeepTest, TheBufferTakesTheRowsAndTheCalculationSkipsGoodsWithoutStock) {
  goods(1, {{"nazwa", Value("Jeden")}});
  goods(2, {{"nazwa", Value("Dwa")}});
  card(1, {{"cenas", Value(12.0, 2)}});
  const uint32_t r = entry(7, "PZ", 4, "00007/24");
  // Three kinds of row: goods 1 have a stock card, goods 2 have none, and 3 is not in the goods
  // table at all. The buffer takes all three, the calculation just the first.
  for (double ind : {1.0, 2.0, 3.0})
    obr(r, {{"indeks", Value(ind, 0)},
            {"ilosc", Value(ind, 3)},
            {"cenaz", Value(5.0, 4)},
            {"cenar", Value(5.0, 4)},
            {"cenas", Value(10.0, 4)}});
  auto v = view(r);
  EXPECT_EQ(copy_to_buffer(cx_, *v), 3);
  EXPECT_EQ(dialogs_->last().text, "Ilość pozycji zapisanych w buforze: 3");
  EXPECT_EQ(trade::var_num(cx_, "lp_buf"), 3);
  EXPECT_EQ(cx_.vars->array("tb_buf")->at(3, 2)->number(), 3);
  int runs = 0;
  cx_.registry().add("def_cen", [&](Context&, std::vector<Value>&) { return Value(++runs > 0); });
  EXPECT_TRUE(price_calculation(cx_));
  EXPECT_EQ(runs, 1);
  EXPECT_THAT(column("DEFC", "indeks"), ::testing::ElementsAre(Value(1.0, 0)));
  s().go_top("DEFC");
  // The margin comes out at 50, as the document's own prices give: (10 - 5) / 10. The 12 below is
  // the card's cenas, not the 10 of the line.
  EXPECT_DOUBLE_EQ(trade::num(s(), "DEFC", "marza"), 50.0);
  EXPECT_DOUBLE_EQ(trade::num(s(), "DEFC", "cena_pln"), 12.0);
  s().zap("ROB");
  EXPECT_FALSE(price_calculation(cx_));
  EXPECT_EQ(dialogs_->last().text, "Ten dokument jest pusty...");
}

}  // namespace
}  // namespace qel::archive::testing
