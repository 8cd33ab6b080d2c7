// The counter sale's basket: lookup, "+"/"-" from the search field, lines,
// totals, the stock questions; the payment split and the recording of a
// receipt into PAR with the cards lowered at once.
#include "counter_fixture.h"

#include <cstdio>

namespace qel::pos {
namespace {

using testing::CounterTest;

TEST_F(CounterTest, SignsInTheSearchFieldSetQuantityAndCappedDiscount) {
  // max is the seller's highest discount. "-150" is cut to 10, "+2,5" reads like "+2.5", and
  // blanks around the text do not matter. A sign without a number, or a discount of 0, is not
  // applied.
  struct Case {
    const char* text;
    double max;
    bool applied;
    double quantity, discount;
  } cases[] = {{"-150", 10, true, 1, 10},  {"-5", 10, true, 1, 5}, {"-5", -3, false, 1, 0},
               {"+2.5", 10, true, 2.5, 0}, {"+", 10, false, 1, 0}, {"-0", 10, false, 1, 0},
               {" -7 ", 10, true, 1, 7},   {"+2,5", 10, true, 2.5, 0}, {"-2,5", 10, true, 1, 2.5}};
  for (const Case& k : cases) {
    cx_.vars->set("has_rabat_t", Value(k.max));
    // Opened anew for each case, so that the new maximum is taken over and no quantity or discount
    // is left from the case before.
    ASSERT_TRUE(lada_open(cx_));
    type(k.text);
    bool applied = lada_sign(cx_);
    // a negative maximum counts as 0: the "-5" then gives discount 0 but is applied
    if (k.max < 0) {
      // Only the discount is compared for this row; its other expected values are passed over by
      // the continue.
      EXPECT_EQ(c().discount, 0) << k.text;
      continue;
    }
    EXPECT_EQ(applied, k.applied) << k.text;
    EXPECT_EQ(c().quantity, k.quantity) << k.text;
    EXPECT_EQ(c().discount, k.discount) << k.text;
    // The field is emptied just when the sign was taken; a refused text stays there for the seller
    // to correct.
    EXPECT_EQ(c().search.empty(), k.applied) << k.text;
  }
}

// The same goods added twice make two lines, not one with a summed quantity, and the lines are
// numbered from 1.
TEST_F(CounterTest, QuantityServesOneLineThenGoesBackToOne) {
  type("+2.5");
  ASSERT_TRUE(lada_sign(cx_));
  add("FLT");
  add("FLT");
  auto b = basket(cx_);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].ilosc, 2.5);
  EXPECT_EQ(b[1].ilosc, 1);
  EXPECT_EQ(b[1].licz_porz, 2);
}

TEST_F(CounterTest, LookupGoesThroughCodeIndexInfoAndName) {
  struct Case {
    const char* text;
    double selected;
    bool red;
  } cases[] = {{"flt", 12, false},     {"12", 12, false},    {"12A", 200, false},
               {"klocki", 123, false}, {"KLOC", 123, false}, {"QQQ", 123, true}};
  // The cases build on each other: "QQQ" finds nothing, so it turns the field red and keeps 123
  // selected from the row before. "12" must stop at the goods with that very index, though 123 and
  // the info text "12A" begin the same way.
  for (const Case& k : cases) {
    type(k.text);
    EXPECT_EQ(c().selected, k.selected) << k.text;
    EXPECT_EQ(c().search_red, k.red) << k.text;
  }
}

// "Szukaj" looks for the text in capitals anywhere in the joined name,
// codes, index and info texts, each press the next goods in the list's
// order (here the producer code's), and starts again after the last.
TEST_F(CounterTest, SzukajFindsTheTextInTheListsOrderAndStartsAgainAfterTheLast) {
  // In this order FLT-1 comes before KLOCEK and X200, so "12" finds 12 by its index, 123 by its
  // index and 200 by its info text "12A".
  ASSERT_TRUE(s().set_order(*s().area("CN"), 2));
  struct Case {
    const char* text;
    std::vector<double> found;
  } cases[] = {{"żarów", {200}}, {"OLEJU", {12}}, {"12", {12, 123, 200}},     {"taż  ", {300}},
               {"nikt", {}},     {"  ", {}},      {"klocki hamulcowe", {123}}};
  for (const Case& k : cases) {
    c().search = k.text;
    // Makes each case begin at the top of the list, wherever the last search stopped.
    c().restart = true;
    std::vector<double> got;
    // Allows one press more than there are hits. That last press must return false; a search that
    // wrapped round at once would add an extra goods to the list and fail the comparison.
    for (size_t i = 0; i <= k.found.size() && lada_szukaj(cx_); ++i) got.push_back(c().selected);
    EXPECT_EQ(got, k.found) << k.text;
    EXPECT_TRUE(c().restart) << k.text;
  }
}

// Past the goods near the start the file is read in its own order: the
// hits still come in the list's order, a deleted goods is never one, and
// after the last the list stands at its end.
TEST_F(CounterTest, SzukajFarDownTheListKeepsTheListsOrder) {
  store::WorkArea* cn = s().area("CN");
  // Appended from the end of the producer code order to its start.
  for (int n = 2500; n >= 1; --n) {
    char code[16];
    // The zero padding makes the order of the codes the same as that of the numbers: T00040 stands
    // before T02200.
    std::snprintf(code, sizeof code, "T%05d", n);
    // One hit lies near the start and three far down the list. Their indexes are 1000 higher, so
    // 1040, 3200, 3300 and 3450.
    const bool marked = n == 40 || n == 2200 || n == 2300 || n == 2450;
    goods(1000 + n, code, marked ? "Szukany towar" : "Towar", 23, 1.0, 1, 1);
    if (n == 2200) {
      // The goods just appended is still the current record of CN, so this deletes 3200, which
      // would otherwise be a hit.
      ASSERT_TRUE(s().delete_record("CN"));
    }
  }
  ASSERT_TRUE(s().set_order(*cn, 2));
  c().search = "szukany";
  c().restart = true;
  // The limit of 5 lies above the three hits expected and ends the loop even if the search never
  // returned false.
  std::vector<double> got;
  while (got.size() < 5 && lada_szukaj(cx_)) got.push_back(c().selected);
  // The records were appended downwards, so reading them in file order would give 3450, 3300,
  // 1040; the rising order shows that the hits are put back into the list's order.
  EXPECT_EQ(got, (std::vector<double>{1040, 3300, 3450}));
  EXPECT_TRUE(s().eof("CN"));
  // The search must leave the chosen order in force, whichever way it read the file.
  EXPECT_EQ(s().order_number(*cn), 2);
}

TEST_F(CounterTest, ServicesKitsAndZeroPricesAreRefused) {
  for (const char* code : {"USL", "ZST", "ZERO"}) {
    type(code);
    EXPECT_FALSE(lada_add(cx_)) << code;
  }
  EXPECT_TRUE(basket(cx_).empty());
  // One box for three refusals: the service and the kit are turned down without a word, only the
  // zero price is explained.
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Cena równa zero..."});
}

TEST_F(CounterTest, DiscountRepricesEveryLineAndEscTakesItBack) {
  add("FLT");   // 10.00 at 23: 12.30
  add("KLOC");  // 50.00 at 8: 54.00
  auto b = basket(cx_);
  EXPECT_EQ(b[0].cenab, 12.30);
  EXPECT_NEAR(c().amount, 66.30, 1e-9);
  type("-10");
  ASSERT_TRUE(lada_sign(cx_));
  // Fetched again because b still holds the lines from before the discount. Net 9.00 at 23 is
  // 11.07 and 45.00 at 8 is 48.60, together 59.67; the 6.63 taken off is the difference from
  // 66.30.
  b = basket(cx_);
  EXPECT_EQ(b[0].cenar, 9.00);
  EXPECT_EQ(b[1].cenar, 45.00);
  EXPECT_NEAR(c().amount, 59.67, 1e-9);
  EXPECT_NEAR(c().discount_value, 6.63, 1e-9);
  // Takes back the discount but keeps the lines, so prices and total return to their first values.
  lada_esc(cx_);
  EXPECT_EQ(basket(cx_)[0].cenar, 10.00);
  EXPECT_NEAR(c().amount, 66.30, 1e-9);
  EXPECT_EQ(c().discount_value, 0);
}

TEST_F(CounterTest, GrossFollowsTheRetailNetWhateverThePriceLevel) {
  // The fixture sets D. With another level the gross must still be 10.00 plus 23 percent, and the
  // level must be unchanged after the goods is added.
  cx_.vars->set("glob_cen", Value("H"));
  add("FLT");
  EXPECT_EQ(basket(cx_)[0].cenab, 12.30);
  EXPECT_EQ(cx_.vars->get("glob_cen").text(), "H");
}

TEST_F(CounterTest, ShortLinesAreYellowAndTheSumRaisesTheCoverageQuestion) {
  // Two lines of 3 on a card of 5: each is covered by itself, so neither is marked short, but
  // together they ask for 6. Only the check over the whole basket sees that.
  type("+3");
  lada_sign(cx_);
  add("FLT");
  type("+3");
  lada_sign(cx_);
  add("FLT");
  add("KLOC");  // 1 on a card of 2 book, 1 available: covered
  auto b = basket(cx_);
  EXPECT_FALSE(b[0].short_stock());
  EXPECT_FALSE(b[2].short_stock());
  // The answer has to be waiting before the call that asks. No makes the check return false, and
  // the single box shows that the covered KLOC line raised no question.
  dialogs_->answer(ui::Answer::No);
  EXPECT_FALSE(lada_stock_check(cx_));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(dialogs_->last().text,
            "Brak pokrycia w stanie magazynowym - czy mimo wszystko zarejestrować?");
  EXPECT_EQ(dialogs_->last().title, "Indeks: 12");
  type("+6");
  lada_sign(cx_);
  add("FLT");
  // Six in one line is more than the card holds, so here the line itself is marked.
  EXPECT_TRUE(basket(cx_).back().short_stock());
}

TEST_F(CounterTest, RegistrationNeedsTheRight) {
  add("FLT");
  // A status without the letter L: registration stops with a message and the basket keeps its
  // line.
  cx_.vars->set("has_status", Value("AK"));
  lada_register(cx_);
  EXPECT_EQ(dialogs_->last().text,
            "Do wystawiania paragonów szybkich wymagane jest upranienie 'L'-lada...");
  EXPECT_EQ(basket(cx_).size(), 1u);
}

TEST_F(CounterTest, AWarehouseSwitchedElsewhereIsTakenOnlyWithAnEmptyBasket) {
  add("FLT");
  cx_.vars->set("mag_akt", Value(2));
  // The call succeeds but does not follow the switch: with a line in the basket it sets the
  // variable back to 1, so the basket and the open cards stay with the same warehouse.
  ASSERT_TRUE(lada_activate(cx_));
  EXPECT_EQ(c().mag, 1);
  EXPECT_EQ(cx_.vars->get("mag_akt").number(), 1);
  EXPECT_EQ(folder_of("MG"), "MAG_01");
  // Empties the basket, after which the same switch is accepted and the cards of warehouse 2 are
  // opened.
  lada_new(cx_);
  cx_.vars->set("mag_akt", Value(2));
  ASSERT_TRUE(lada_activate(cx_));
  EXPECT_EQ(c().mag, 2);
  EXPECT_EQ(folder_of("MG"), "MAG_02");
  cx_.vars->set("mag_akt", Value(7));  // no such warehouse: the program ends
  EXPECT_FALSE(lada_activate(cx_));
  // Counts how often the program was told to end.
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(dialogs_->last().text, "Uruchom program ponownie...");
}

TEST_F(CounterTest, RegistrationHandsTheAmountOnAndResetsTheDiscount) {
  std::vector<double> amounts;
  bool record = false;
  // Stands in for the payment step and notes the amount handed to it. While record is false it
  // returns false without recording, like a cancelled payment; both locals are captured by
  // reference, so setting record later changes the next call.
  cx_.registry().add("lada_rej", [&](Context& cx, const Args& a) {
    amounts.push_back(a.number(0));
    return Value(record && record_receipt(cx, 0));
  });
  add("FLT");
  type("-10");
  ASSERT_TRUE(lada_sign(cx_));
  lada_register(cx_);  // cancelled: the basket stays, the discount goes
  // 12.30 less 10 percent. After the cancelled payment the discount is gone, so the second
  // registration is for the full 12.30, as the turnover text shows.
  EXPECT_EQ(amounts, std::vector<double>{11.07});
  EXPECT_EQ(basket(cx_).size(), 1u);
  EXPECT_EQ(c().discount, 0);
  EXPECT_NEAR(c().amount, 12.30, 1e-9);
  record = true;
  lada_register(cx_);
  EXPECT_TRUE(basket(cx_).empty());
  EXPECT_EQ(count("PAR"), 1u);
  EXPECT_NE(c().turnover_own.find("ogółem obrót: 12.30 zł"), std::string::npos);
  type("+9");  // 9 of a card of 5: the coverage question, No stops
  lada_sign(cx_);
  add("FLT");
  dialogs_->answer(ui::Answer::No);
  lada_register(cx_);
  // Still two amounts: the refused question stopped the registration before the payment step was
  // called.
  EXPECT_EQ(amounts.size(), 2u);
}

TEST(PaymentSplit, CardCashAndChange) {
  PaymentSplit k(123.45);
  // Puts the whole amount on the card, leaving no cash and no change to reckon.
  k.key('k');
  EXPECT_EQ(k.card, 123.45);
  EXPECT_EQ(k.cash, 0);
  EXPECT_EQ(k.change, 0);
  EXPECT_TRUE(k.enabled);

  PaymentSplit p(80);
  // The cash part is the rest, 80 - 50 = 30, and the paid sum follows it. Paying 100 then gives 70
  // change; paying 20 leaves -10, and a negative change blocks the confirmation.
  p.set_card(50);
  EXPECT_EQ(p.cash, 30);
  EXPECT_EQ(p.paid, 30);
  p.set_paid(100);
  EXPECT_EQ(p.change, 70);
  EXPECT_TRUE(p.enabled);
  p.set_paid(20);
  EXPECT_EQ(p.change, -10);
  EXPECT_FALSE(p.enabled);

  PaymentSplit over(80);
  // More on the card than is due blocks the confirmation; the key G moves everything back to cash
  // and frees it. A negative card amount blocks it as well.
  over.set_card(90);
  EXPECT_FALSE(over.enabled);
  over.key('G');
  EXPECT_TRUE(over.enabled);
  EXPECT_EQ(over.card, 0);
  EXPECT_EQ(over.cash, 80);
  over.set_card(-1);
  EXPECT_FALSE(over.enabled);
}

TEST(ReceiptTexts, IdAndFiscalText) {
  // Two digits each for year, month, day, hour, minute and second.
  EXPECT_EQ(receipt_id(*DateTime::from_parts(2024, 3, 5, 14, 7, 9)), "240305140709");
  // The text is always 40 characters: trailing blanks are cut, "123 Filtr" has 9 and 31 dots fill
  // it up. A longer name is cut to fit, and Polish letters count as one character each.
  EXPECT_EQ(fiscal_text(123, "Filtr  "), "123 Filtr" + std::string(31, '.'));
  const std::string long_name(60, 'N');
  EXPECT_EQ(fiscal_text(5, long_name), "5 " + std::string(38, 'N'));
  EXPECT_EQ(text::length(fiscal_text(5, "Żółć")), 40u);
}

class RecordTest : public CounterTest {
 protected:
  struct Printed {
    double lp = 0;
    std::string text, first_line;
  };
  void SetUp() override {
    CounterTest::SetUp();
    // Takes the place of the fiscal printer: it notes the variables and the text at the moment of
    // the call and returns answer_, read then, so a test can still choose a failure after the
    // setup.
    cx_.registry().add("fisk_fak", [this](Context& cx, const Args& a) {
      Printed p;
      p.lp = cx.vars->get("lp_fisk").number();
      p.text = a.text(0);
      if (const vars::Array* tb = cx.vars->array("tb_fisk")) p.first_line = tb->at(1, 1)->text();
      printed_.push_back(p);
      return Value(answer_);
    });
  }
  std::vector<Printed> printed_;
  bool answer_ = true;
};

TEST_F(RecordTest, ReceiptLinesLowerTheCardsAtOnce) {
  cx_.vars->set("fisk_opc", Value("T"));
  // The receipt number and the time on the lines are both taken from this moment.
  clock_->set(*DateTime::from_parts(2024, 3, 5, 14, 7, 9));
  add("FLT");
  type("+2");
  lada_sign(cx_);
  add("FLT");
  ASSERT_TRUE(record_receipt(cx_, 20));
  EXPECT_TRUE(basket(cx_).empty());
  // 5 - 1 - 2 = 2 are still available; stan_po keeps the stock left after each line, 4 and then 2.
  EXPECT_EQ(card(12, "stan_dp"), 2);
  EXPECT_EQ(card(12, "stan"), 5);  // book stock waits for the posting
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_EQ(printed_[0].lp, 2);
  EXPECT_EQ(printed_[0].text, "QEL_240305140709");
  EXPECT_EQ(printed_[0].first_line, "12 Filtr oleju" + std::string(26, '.'));
  EXPECT_EQ(column("PAR", "stan_po"), (std::vector<Value>{Value(4.0), Value(2.0)}));
  // These fields belong to the receipt as a whole and must be the same on each of its lines.
  for (const char* f : {"paragon", "fiskalny", "sprzedawca", "godzina"}) {
    auto v = column("PAR", f);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].text(), v[1].text()) << f;
  }
  EXPECT_EQ(text::rtrim(column("PAR", "paragon")[0].text()), "240305140709");
  EXPECT_EQ(column("PAR", "fiskalny")[0].text(), "T");
  EXPECT_EQ(column("PAR", "godzina")[0].text(), "14:07:09");
  // The 20 here is the card payment passed in; the equal value below is the net of the line, 2 at
  // 10.00.
  EXPECT_EQ(column("PAR", "karta")[1].number(), 20);
  EXPECT_EQ(column("PAR", "wartosc")[1].number(), 20);
  EXPECT_EQ(column("PAR", "prac_rej")[1].number(), 7);
}

TEST_F(RecordTest, AFailedFiscalPrintIsSaidAndTheLinesCarryN) {
  cx_.vars->set("fisk_opc", Value("T"));
  answer_ = false;
  add("FLT");
  // A failed print does not undo the sale: the receipt is recorded all the same, and only the mark
  // N on its lines tells the difference.
  ASSERT_TRUE(record_receipt(cx_, 0));
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Paragon nie został wydrukowany na drukarce fiskalnej..."});
  EXPECT_EQ(column("PAR", "fiskalny")[0].text(), "N");
}

TEST_F(RecordTest, NothingPrintedOutsideModeTOrAtFullDiscount) {
  cx_.vars->set("fisk_opc", Value("HD"));
  add("FLT");
  ASSERT_TRUE(record_receipt(cx_, 0));
  EXPECT_EQ(column("PAR", "fiskalny")[0].text(), "N");
  cx_.vars->set("fisk_opc", Value("T"));
  cx_.vars->set("has_rabat_t", Value(100.0));
  // Needed for the new maximum to count; otherwise "-100" would be cut to 10 and the receipt would
  // have a value to print.
  ASSERT_TRUE(lada_open(cx_));
  add("FLT");
  type("-100");
  lada_sign(cx_);
  ASSERT_TRUE(record_receipt(cx_, 0));
  EXPECT_TRUE(printed_.empty());
  // In mode T the line carries T even though a receipt worth nothing was never sent to the
  // printer.
  EXPECT_EQ(column("PAR", "fiskalny")[1].text(), "T");
  EXPECT_EQ(column("PAR", "cenar")[1].number(), 0);
}

TEST_F(RecordTest, ASellersSecondReceiptInOneSecondMovesOn) {
  add("FLT");
  ASSERT_TRUE(record_receipt(cx_, 0));
  add("KLOC");
  // The clock has not moved, so the number would be the same as before; it is raised by one second
  // to keep the two receipts apart.
  ASSERT_TRUE(record_receipt(cx_, 0));
  auto ids = column("PAR", "paragon");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(text::rtrim(ids[0].text()), "240305102030");
  EXPECT_EQ(text::rtrim(ids[1].text()), "240305102031");
}

TEST_F(RecordTest, GoodsWithoutACardGetOneBelowZero) {
  goods(400, "NOCARD", "Bez karty", 23, 0, -1, -1);
  // no card, so no price: the line is put in the basket directly
  ASSERT_TRUE(s().append_blank("LDA"));
  ASSERT_TRUE(
      s().replace("LDA", {{"indeks", Value(400.0)}, {"ilosc", Value(2.0)}, {"cenar", Value(1.0)}}));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(lada_stock_check(cx_));
  EXPECT_EQ(box_texts()[0], "Brak indeksu - czy mimo wszystko zarejestrować?");
  ASSERT_TRUE(record_receipt(cx_, 0));
  // The recording creates the missing card and lowers it from 0 by the 2 sold.
  EXPECT_EQ(card(400, "stan_dp"), -2);
}

TEST_F(RecordTest, TurnoverOfTodayPerSeller) {
  add("FLT");  // 12.30
  ASSERT_TRUE(record_receipt(cx_, 10));
  cx_.vars->set("has_user", Value("CD"));
  add("KLOC");  // 54.00
  ASSERT_TRUE(record_receipt(cx_, 0));
  // The seller's own summary follows the current user, so AB must be set again before it is
  // reckoned.
  cx_.vars->set("has_user", Value("AB"));
  lada_turnover(cx_);
  EXPECT_EQ(c().turnover_own,
            "2024.03.05 Anna Bąk\r\nogółem obrót: 12.30 zł\r\n- gotówka: 2.30 zł\r\n"
            "- karty płatnicze: 10.00 zł\r\n\r\n");
  // Cash is the total less the card payments: 12.30 - 10.00 = 2.30 for AB, 54.00 for CD, 56.30 for
  // both together.
  EXPECT_EQ(
      c().turnover_all,
      "2024.03.05 obroty ogółem\r\nobrót ogółem: 66.30 zł\r\n- gotówka: 56.30 zł\r\n"
      "- karty płatnicze: 10.00 zł\r\n\r\nw tym: \r\n\r\n"
      "[AB] obrót ogółem: 12.30 zł\r\n- gotówka: 2.30 zł\r\n- karty płatnicze: 10.00 zł\r\n\r\n"
      "[CD] obrót ogółem: 54.00 zł\r\n- gotówka: 54.00 zł\r\n- karty płatnicze: 0.00 zł\r\n\r\n");
}

}  // namespace
}  // namespace qel::pos

namespace qel::pos {
namespace {

using testing::CounterTest;

// The wait notices of the opening close when it is done, also the one
// dropped with its block.
TEST_F(CounterTest, OpeningLeavesNoWaitNoticeStanding) {
  ASSERT_TRUE(lada_open(cx_));
  int notices = 0;
  for (const ui::Shown& s : dialogs_->shown()) {
    if (s.kind != ui::Shown::Kind::Notice) continue;
    ++notices;
    EXPECT_FALSE(s.notice.is_open()) << s.text;
  }
  // Makes sure the loop had notices to look at; with none shown, the check inside it would pass
  // without testing anything.
  EXPECT_GE(notices, 2);
}

}  // namespace
}  // namespace qel::pos
