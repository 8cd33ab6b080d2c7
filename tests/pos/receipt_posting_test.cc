// The posting of waiting receipts: the re-check in memory, the refusal of
// short stock, the DS entries with their turnover lines, the deletion of one
// receipt and the throwing away of all, each giving the quantities back.
#include "pos/counter/receipt_posting.h"

#include "counter_fixture.h"

namespace qel::pos {
namespace {

class PostingTest : public testing::CounterTest {
 protected:
  // A receipt of `qty` of the goods `code` recorded by `user`.
  void sell(const char* user, const char* code, double qty, double card = 0, double discount = 0) {
    cx_.vars->set("has_user", Value(user));
    cx_.vars->set("has_rabat_t", Value(100.0));
    ASSERT_TRUE(lada_open(cx_));
    type("+" + std::to_string(qty));
    lada_sign(cx_);
    add(code);
    if (discount > 0) {
      type("-" + std::to_string(discount));
      lada_sign(cx_);
    }
    ASSERT_TRUE(record_receipt(cx_, card));
    clock_->set(clock_->now().plus_msecs(1000));
  }
  void pw(double ind, double qty) {  // a receipt of goods raising both stocks
    ASSERT_TRUE(trade::seek_index(s(), "MG", ind));
    ASSERT_TRUE(s().replace("MG", {{"stan", Value(card(ind, "stan") + qty)},
                                   {"stan_dp", Value(card(ind, "stan_dp") + qty)}}));
  }
  PostingView v;
};

TEST_F(PostingTest, TwoSellersOverOneCardAreRefusedUntilAPw) {
  sell("CD", "FLT", 3);
  sell("AB", "FLT", 3);
  EXPECT_EQ(card(12, "stan_dp"), -1);
  ASSERT_TRUE(rej_par_check(cx_, v));
  EXPECT_EQ(card(12, "stan_dp"), -1);  // no card rewritten
  // in seller order: the seller first in login order keeps the stock
  auto stan_po = column("PAR", "stan_po");
  ASSERT_EQ(stan_po.size(), 2u);
  EXPECT_EQ(stan_po[0].number(), 2);
  EXPECT_EQ(stan_po[1].number(), -1);
  EXPECT_EQ(column("PAR", "status")[0].text(), " ");
  EXPECT_EQ(column("PAR", "status")[1].text(), "E");
  ASSERT_EQ(v.receipts.size(), 2u);
  EXPECT_EQ(v.receipts[0].sprzedawca, "AB");
  EXPECT_TRUE(v.can_post);

  EXPECT_FALSE(rej_par_post(cx_, v));
  EXPECT_EQ(box_texts().back(),
            "Niestety, brak pokrycia w stanie magazynowym lub dyspozycyjnym (wystaw PW na "
            "brakujące pozycje)...\r"
            "indeks: 12, ilość: 3.00\rindeks: 12, ilość: 3.00\r");
  EXPECT_EQ(count("PAR"), 2u);
  ASSERT_TRUE(rej_par_check(cx_, v));
  EXPECT_TRUE(v.receipts[0].marked);  // red at the next opening

  pw(12, 5);
  ASSERT_TRUE(rej_par_check(cx_, v));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(rej_par_post(cx_, v));
  EXPECT_EQ(count("PAR"), 0u);
  EXPECT_EQ(card(12, "stan"), 4);
  EXPECT_EQ(card(12, "stan_dp"), 4);  // left alone by the posting
  EXPECT_EQ(count("REJ"), 2u);
  auto kinds = column("REJ", "rodzaj");
  EXPECT_EQ(kinds[0].text(), "DS");
  auto docs = column("REJ", "dokument");
  EXPECT_EQ(text::rtrim(docs[0].text()), "240305102031");  // AB's, first in login order
  EXPECT_EQ(column("REJ", "kontrahent")[0].number(), 9999);
  EXPECT_EQ(column("REJ", "wart_r_23")[0].number(), 30);
  EXPECT_EQ(column("REJ", "vat_23")[0].number(), 6.9);
}

TEST_F(PostingTest, RemarksSummaryAndTheDiscountedNet) {
  sell("AB", "FLT", 2, 20, 10);  // 2 x 9.00 at 23: 22.14
  sell("AB", "KLOC", 1);         // 50.00 at 8: 54.00
  ASSERT_TRUE(rej_par_check(cx_, v));
  ASSERT_EQ(v.receipts.size(), 2u);
  EXPECT_EQ(v.receipts[0].uwagi, "karta płatnicza: 20.00 zł");
  EXPECT_EQ(v.receipts[1].uwagi, "");
  EXPECT_EQ(v.receipts[0].kwota, 22.14);
  EXPECT_EQ(
      v.summary,
      "obrót ogółem: 76.14 zł\r\n- gotówka: 56.14 zł\r\n- karty płatnicze: 20.00 zł\r\n\r\nw tym: "
      "\r\n\r\n"
      "[AB] obrót ogółem: 76.14 zł\r\n- gotówka: 56.14 zł\r\n- karty płatnicze: 20.00 zł\r\n\r\n");
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(rej_par_post(cx_, v));
  // valued at the net the fiscal receipt carried
  EXPECT_EQ(column("REJ", "wart_r_23")[0].number(), 18);
  EXPECT_EQ(column("OBR", "cenar").back().number(), 50);
}

TEST_F(PostingTest, NegativeQuantityRaisesStockAndNoLineDisablesPosting) {
  ASSERT_TRUE(rej_par_check(cx_, v));
  EXPECT_FALSE(v.can_post);
  sell("AB", "FLT", -1);
  ASSERT_TRUE(rej_par_check(cx_, v));
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(rej_par_post(cx_, v));
  EXPECT_EQ(card(12, "stan"), 6);
}

TEST_F(PostingTest, NoAnswerPostsNothing) {
  sell("AB", "FLT", 1);
  ASSERT_TRUE(rej_par_check(cx_, v));
  dialogs_->answer(ui::Answer::No);
  EXPECT_FALSE(rej_par_post(cx_, v));
  EXPECT_EQ(count("PAR"), 1u);
  EXPECT_EQ(card(12, "stan"), 5);
}

TEST_F(PostingTest, DeletingAReceiptAndThrowingAllAwayGiveTheStockBack) {
  sell("AB", "FLT", 2);
  sell("AB", "FLT", 1);
  ASSERT_TRUE(rej_par_check(cx_, v));
  cx_.vars->set("has_status", Value("L"));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_FALSE(rej_par_delete(cx_, v, "AB", v.receipts[0].paragon));
  EXPECT_EQ(box_texts().back(), "Wymagane uprawnienia 'D'-dyspozytor...");
  cx_.vars->set("has_status", Value("LD"));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(rej_par_delete(cx_, v, "AB", v.receipts[0].paragon));
  EXPECT_EQ(card(12, "stan_dp"), 4);
  EXPECT_EQ(card(12, "stan"), 5);
  EXPECT_EQ(v.receipts.size(), 1u);

  EXPECT_FALSE(rej_par_kosmos(cx_, v));  // A and D both needed
  cx_.vars->set("has_status", Value("LDA"));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(rej_par_kosmos(cx_, v));
  EXPECT_EQ(count("PAR"), 0u);
  EXPECT_EQ(card(12, "stan_dp"), 5);
}

TEST_F(PostingTest, AReceiptWhoseKitComponentIsShortStaysWholeAndWaiting) {
  // kit 500 of two filters 12; its lines written as a station would record them
  goods(500, "KIT", "Zestaw filtrów", 23, 30.00, 10, 10,
        {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
  ASSERT_TRUE(s().append_blank("ZS"));
  ASSERT_TRUE(s().replace(
      "ZS", {{"indeks", Value(500.0)}, {"indeks_bis", Value(12.0)}, {"ilosc", Value(2.0)}}));
  auto line = [&](const char* id, double ind, double qty) {
    ASSERT_TRUE(s().append_blank("PAR"));
    ASSERT_TRUE(s().replace("PAR", {{"sprzedawca", Value("AB")},
                                    {"paragon", Value(id)},
                                    {"indeks", Value(ind)},
                                    {"ilosc", Value(qty)},
                                    {"cenar", Value(10.0)},
                                    {"vat", Value(23)},
                                    {"data", Value(clock_->today())}}));
  };
  line("240305100000", 12, 1);
  line("240305100000", 500, 3);  // 6 filters more: 7 of 5
  ASSERT_TRUE(rej_par_check(cx_, v));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_FALSE(rej_par_post(cx_, v));
  EXPECT_EQ(box_texts().back(),
            "Nie wszystkie towary udało się zarejestrować, zrób przychód i ponów rejestrację");
  EXPECT_EQ(count("PAR"), 2u);
  EXPECT_EQ(count("REJ"), 0u);  // no empty or partial entry
  EXPECT_EQ(card(12, "stan"), 5);

  pw(12, 2);
  ASSERT_TRUE(rej_par_check(cx_, v));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(rej_par_post(cx_, v));
  EXPECT_EQ(count("REJ"), 1u);
  EXPECT_EQ(card(12, "stan"), 0);
  EXPECT_EQ(card(500, "stan"), 10);  // a kit's own card keeps its stock
}

}  // namespace
}  // namespace qel::pos
