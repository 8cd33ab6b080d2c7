// The stock registration without its window: a purchase receipt (PZ.)
// posted from a typed snapshot and the lines of DOK, with what marks it
// registered run inside the posting; a mark that fails undoes it all.
#include "stock/registration/stock_registration.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/tables/open_table.h"
#include "platform/store/session.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting_kill.h"
#include "trade/trade_fixture.h"

namespace qel::stock {
namespace {

class StockRegistrationTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    cx_.vars->set("has_user", Value("JAN"));
    ASSERT_TRUE(s().append_blank("DST"));
    ASSERT_TRUE(s().replace("DST", {{"kod", Value(123)}, {"nazwa_1", Value("Dostawca")}}));
    goods(7);
    card(7, {{"stan", Value(8.0)},
             {"stan_dp", Value(8.0)},
             {"stan_wz", Value(80.0)},
             {"cenaz", Value(10.0)}});
    // The lines as a workstation holds them, without its window.
    data::DbcRequest dok;
    dok.baza = "QEL";
    dok.a_plik = "DOKUMENT";
    dok.ali = "DOK";
    s().select(302);
    ASSERT_TRUE(data::open_dbc(cx_, dok));
    ASSERT_TRUE(s().append_blank("DOK"));
    ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(7, 0)},
                                    {"ilosc", Value(5.0)},
                                    {"cenar", Value(12.0)},
                                    {"cenaz", Value(12.0)},
                                    {"cenat", Value(12.0)},
                                    {"waluta", Value("PLN")},
                                    {"vat", Value(23, 0)}}));
  }
  StockDocument receipt() {
    StockDocument d;
    d.mg = 1;
    d.kind = "PZ.";
    d.dt = d.datas = d.termin = cx_.clock().today();
    d.tm = cx_.clock().now();
    d.ktr = 123;
    d.dok = "FV 1/24";
    d.brutto = 73.8;
    d.vat = {{23, 13.8}};
    return d;
  }
  size_t count(const char* alias) {
    return trade::testing::each_record(s(), alias, [] {});
  }
};

TEST_F(StockRegistrationTest, AReceiptIsPostedFromItsSnapshotWithoutTheWindow) {
  // A supplier before the receipt's in the code order keeps its date.
  ASSERT_TRUE(s().append_blank("DST"));
  ASSERT_TRUE(s().replace("DST", {{"kod", Value(100)}, {"nazwa_1", Value("Inny")}}));
  StockRegistration r(cx_, receipt());
  double seen = -1;
  ASSERT_TRUE(r.post(1, [&](const PostedNumber& n) {
    seen = n.number;
    return trade::active_posting(cx_) != nullptr;  // inside the posting
  }));
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(r.posted().number, 1);
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 13);
  ASSERT_EQ(count("REJ"), 1u);
  s().go_bottom("REJ");
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "PZ");
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), 60);
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "vat_23"), 13.8);
  EXPECT_EQ(count("OBR"), 1u);
  EXPECT_EQ(count("DSP"), 1u);
  ASSERT_EQ(count("DOST"), 1u);
  s().go_bottom("DOST");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOST", "faktura"), 1);
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOST", "dostawca"), 123);
  ASSERT_TRUE(trade::seek_in(s(), "DST", 1, Value("   123")));
  EXPECT_EQ(trade::val(s(), "DST", "data_opr").date(), cx_.clock().today());
  ASSERT_TRUE(trade::seek_in(s(), "DST", 1, Value("   100")));
  EXPECT_TRUE(trade::val(s(), "DST", "data_opr").date().empty());
}

// The lines' goods are sought once each, in index order: the goods file is
// left where seeking them in the lines' order left it, on the goods met
// first last among the lines.
TEST_F(StockRegistrationTest, TheGoodsFileIsLeftOnTheLinesLastNewGoods) {
  goods(3);
  for (const double ind : {3.0, 7.0}) {
    ASSERT_TRUE(s().append_blank("DOK"));
    ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(ind, 0)},
                                    {"ilosc", Value(1.0)},
                                    {"cenaz", Value(2.0)},
                                    {"waluta", Value("PLN")},
                                    {"vat", Value(23, 0)}}));
  }
  const char* file = trade::is_open(s(), "CNZ") ? "CNZ" : "CN";
  ASSERT_TRUE(trade::seek_index(s(), file, 7));
  StockRegistration r(cx_, receipt());
  ASSERT_TRUE(r.post(1, {}));
  EXPECT_DOUBLE_EQ(mg(3, "stan"), 1);
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 14);
  EXPECT_DOUBLE_EQ(trade::num(s(), file, "indeks"), 3);
}

TEST_F(StockRegistrationTest, TheVatSummaryOfTheLinesAndACorrectedRowBalancedBelow) {
  ASSERT_TRUE(s().append_blank("DOK"));
  ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(8, 0)},
                                  {"ilosc", Value(3.0)},
                                  {"cenar", Value(3.333)},
                                  {"vat", Value(8, 0)}}));
  const VatSummary sum = vat_summary(cx_);
  const int r23 = 2, r8 = 7;  // rows of 23 % and 8 %
  EXPECT_DOUBLE_EQ(sum.net[r23], 60);
  EXPECT_DOUBLE_EQ(sum.vat[r23], 13.8);
  EXPECT_DOUBLE_EQ(sum.net[r8], 10);  // the line's value rounded first
  EXPECT_DOUBLE_EQ(sum.vat[r8], 0.8);
  EXPECT_DOUBLE_EQ(sum.gross, 84.6);
  // 23 % corrected to 50 + 11.50: the rest of the gross goes into 8 %.
  VatSummary typed = sum;
  typed.net[r23] = 50;
  typed.vat[r23] = 11.5;
  const VatSummary b = balance_vat(typed, r23, [&](int r) { return r == r8; });
  EXPECT_DOUBLE_EQ(b.net[r8], 21.39);
  EXPECT_DOUBLE_EQ(b.vat[r8], 1.71);
  EXPECT_DOUBLE_EQ(b.gross, 84.6);
}

// The checks and the summary read the lines once for all of them, and
// again after any change of DOK or of which lines its area shows: each
// step below is seen by the next read.
TEST_F(StockRegistrationTest, TheLinesAreReadAgainAfterEveryChangeOfWhatTheyShow) {
  struct Step {
    const char* what;
    std::function<void()> change;
    size_t lines;
    double abs_sum, least, most, net23;
    bool zero_index;
  };
  const Step steps[] = {
      {"as entered", [] {}, 1, 5, 5, 5, 60, false},
      {"read again unchanged", [] {}, 1, 5, 5, 5, 60, false},
      {"a line appended",
       [&] {
         ASSERT_TRUE(s().append_blank("DOK"));
         ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(8, 0)},
                                         {"ilosc", Value(2.0)},
                                         {"cenar", Value(1.5)},
                                         {"vat", Value(23, 0)}}));
       },
       2, 7, 2, 5, 63, false},
      {"its quantity made a return",
       [&] {
         ASSERT_TRUE(s().go(2, "DOK"));  // a read leaves DOK past its lines
         ASSERT_TRUE(s().replace("DOK", {{"ilosc", Value(-4.0)}}));
       },
       2, 9, -4, 5, 54, false},
      {"its goods index cleared",
       [&] {
         ASSERT_TRUE(s().go(2, "DOK"));
         ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(0)}}));
       },
       2, 9, -4, 5, 54, true},
      {"deleted and hidden",
       [&] {
         ASSERT_TRUE(s().go(2, "DOK"));
         ASSERT_TRUE(s().delete_record("DOK"));
         s().deleted_hidden = true;
       },
       1, 5, 5, 5, 60, false},
      {"shown again", [&] { s().deleted_hidden = false; }, 2, 9, -4, 5, 54, true},
  };
  s().deleted_hidden = false;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.change();
    const DocumentLines& l = document_lines(cx_);
    EXPECT_EQ(l.lines, st.lines);
    EXPECT_DOUBLE_EQ(l.abs_sum, st.abs_sum);
    EXPECT_DOUBLE_EQ(l.least, st.least);
    EXPECT_DOUBLE_EQ(l.most, st.most);
    EXPECT_EQ(l.zero_index, st.zero_index);
    EXPECT_EQ(l.goods.size(), st.lines);
    EXPECT_DOUBLE_EQ(vat_summary(cx_).net[2], st.net23);  // the row of 23 %
  }
  s().deleted_hidden = true;
}

// The posting takes a line's numbers from the checks' reading only while
// DOK is as they read it: a line changed since is posted as it stands.
TEST_F(StockRegistrationTest, ALineChangedAfterTheChecksReadItIsPostedAsItStands) {
  ASSERT_EQ(document_lines(cx_).lines, 1u);  // the checks' reading
  ASSERT_TRUE(s().go(1, "DOK"));
  ASSERT_TRUE(
      s().replace("DOK", {{"ilosc", Value(3.0)}, {"cenar", Value(10.0)}, {"vat", Value(8, 0)}}));
  ASSERT_TRUE(StockRegistration(cx_, receipt()).post(1, {}));
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 11);
  s().go_bottom("OBR");
  EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "ilosc"), 3);
  EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "vat"), 8);
  s().go_bottom("REJ");
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_r"), 30);
}

TEST_F(StockRegistrationTest, AMarkThatFailsUndoesTheWholeReceipt) {
  StockRegistration r(cx_, receipt());
  EXPECT_FALSE(r.post(1, [](const PostedNumber&) { return false; }));
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 8);
  EXPECT_EQ(count("REJ"), 0u);
  EXPECT_EQ(count("OBR"), 0u);
  EXPECT_EQ(count("DSP"), 0u);
  EXPECT_EQ(count("DOST"), 0u);
  // The number goes back: the next receipt takes it.
  StockRegistration again(cx_, receipt());
  ASSERT_TRUE(again.post(1));
  EXPECT_EQ(again.posted().number, 1);
}

}  // namespace
}  // namespace qel::stock
