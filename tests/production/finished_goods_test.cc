// The finished-goods receipt: what an operation may receive, the number and
// basis texts, the PW with its stock card, turnover line, batch and the
// production system's document row, the consumption over two warehouses'
// lines, the serial number of a single unit, and the refusals that write
// nothing (a quantity above what is ready, a product that is no production
// kit, one the operation re-read no longer allows).
#include "production/receipt/finished_goods.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "production/production_fixture.h"
#include "production/receipt/jux_pw_window.h"

namespace qel::production {
namespace {

// Registers receipts against one prepared operation and reads the results back from the tables.
// SetUp builds order 125 with operation 3 for product 500, 5 planned and 1 already received, plus
// the issued materials that limit how many can be made. The tests then go through the calculated
// view, the registration, the refusals and the window, which share these starting numbers. An
// answer is queued before a registration, because it asks for confirmation.
class Receipt : public testing::ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    order(125, "N", {{"kontrahent", Value(0, 0)}});
    operation(125, 3, 500, 5, 1,
              {{"opis", Value("Montaż")}, {"data", Value(*Date::from_ymd(2024, 3, 1))}});
    // Blat 1 per product: 5 issued in each of two warehouses; Noga 4 per product: 20 issued.
    line(3, 125, 10, 1, {{"gotowe", Value(5.0, 3)}, {"suma_rw", Value(50.0, 2)}});
    // This line carries its issued 5 in realizacja and the one above in gotowe; both count, which
    // gives 10 Blat for 100.00, or 10 each.
    line(3, 125, 10, 2, {{"realizacja", Value(5.0, 3)}, {"suma_rw", Value(50.0, 2)}});
    line(3, 125, 20, 1, {{"gotowe", Value(20.0, 3)}, {"suma_rw", Value(40.0, 2)}});
    cx_.vars->set("has_user", Value("JK"));
  }
  ReceiptForm form(double q, double kat = 8) {
    ReceiptForm f;
    f.zlecenie = 125;
    f.pozycja = 3;
    f.ilosc = q;
    // The price is the one calculated from the materials at this moment, so a form built after an
    // earlier receipt takes the price as it stands then.
    f.cena = load_receipt(cx_, 125, 3).cena;
    f.kategoria = kat;
    return f;
  }
  // Counts rows of both the document register and the production system's list, so a refusal that
  // wrote to just one of them is caught.
  size_t written() { return column("REJ", "num_ewid").size() + column("LRW", "num_ewid").size(); }
};

TEST_F(Receipt, TextsAndWhatTheOperationMayReceive) {
  EXPECT_EQ(receipt_basis(3, 125), "000003/JUX/000125");
  // The number is padded to five places. A blank series, even one of spaces, is replaced by _01,
  // and an empty suffix adds no slash.
  const struct {
    double n;
    const char* series;
    const char* suffix;
    const char* text;
  } cases[] = {{7, "", "", "    7/25/_01"},
               {7, "   ", "C1", "    7/25/_01/C1"},
               {12345, "PWX", "", "12345/25/PWX"}};
  for (const auto& c : cases)
    EXPECT_EQ(receipt_number_text(c.n, 25, c.series, 1, c.suffix), c.text);
  const ReceiptView v = load_receipt(cx_, 125, 3);
  EXPECT_EQ(v.title, "Montaż");
  EXPECT_EQ(v.info, "[500] - Stół ST-1");
  EXPECT_EQ(v.planned, 5);
  EXPECT_EQ(v.received, 1);
  // The smaller of two limits: 20 Noga at 4 each are enough for 5 products, but 5 planned less 1
  // received leaves 4.
  EXPECT_EQ(v.ready, 4) << "materials for 5, 4 still to make";
  EXPECT_EQ(v.akt, 4);
  // Blat costs 100 / 10 = 10 and Noga 40 / 20 = 2, so one product takes 10 + 4 x 2 = 18.
  EXPECT_EQ(v.cena, 18) << "10 a Blat + 4 x 2 a Noga";
  const ReceiptView none = load_receipt(cx_, 125, 0);
  EXPECT_EQ(none.ready, 0);
  EXPECT_EQ(none.akt, 0);
}

TEST_F(Receipt, RegistrationWritesThePwAndConsumesTheMaterials) {
  // This becomes the suffix at the end of the document number checked below.
  cx_.vars->set("pex_cent_dop", Value("C1"));
  dialogs->answer(ui::Answer::Yes);
  ASSERT_EQ(register_receipt(cx_, form(4)), ReceiptResult::Registered);
  s().go_bottom("REJ");
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "PW");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "REJ", "dokument")), "    1/24/_01/C1");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "REJ", "dokument_k")), "000003/JUX/000125");
  // 4 products at 18 each; the same 72 must appear in the stock value, the list row and the
  // operation's total.
  EXPECT_EQ(trade::num(s(), "REJ", "wart_z"), 72);
  EXPECT_EQ(trade::num(s(), "REJ", "kontrahent"), 8);
  EXPECT_EQ(mg(500, "stan"), 4);
  EXPECT_EQ(mg(500, "stan_dp"), 4);
  EXPECT_EQ(mg(500, "cenaz"), 18);
  EXPECT_EQ(mg(500, "stan_wz"), 72);
  EXPECT_EQ(numbers("OBR", "ilosc"), (std::vector<double>{4}));
  EXPECT_EQ(numbers("DSP", "weszlo"), (std::vector<double>{4}));
  EXPECT_EQ(numbers("LRW", "wart_z"), (std::vector<double>{72}));
  // The key is order and operation, each padded to six places, as the ordering of the operations
  // table is built.
  ASSERT_TRUE(trade::seek_in(s(), "ZLO", 1, Value(text::str(125, 6) + text::str(3, 6))));
  // The 1 received earlier plus the 4 of this receipt.
  EXPECT_EQ(trade::num(s(), "ZLO", "gotowe"), 5);
  EXPECT_EQ(trade::num(s(), "ZLO", "suma_pw"), 72);
  // 4 Blat over two lines of 5: the lower warehouse keeps 4; 16 Noga on one line.
  EXPECT_EQ(numbers("REZ", "wydano"), (std::vector<double>{4, 0, 16}));
  dialogs->answer(ui::Answer::Yes);
  ASSERT_TRUE(trade::seek_in(s(), "ZLO", 1, Value(text::str(125, 6) + text::str(3, 6))));
  // With 5 of 5 received the plan itself would refuse another unit. Raising it to 9 leaves the
  // materials as the only limit.
  ASSERT_TRUE(s().replace("ZLO", {{"ilosc", Value(9.0, 3)}}));
  ASSERT_EQ(register_receipt(cx_, form(1)), ReceiptResult::Registered);
  // The fifth unit takes the last Blat of the first warehouse and the last 4 Noga, 16 + 4 = 20.
  // Blat remains in the second warehouse, but without Noga nothing more can be made.
  EXPECT_EQ(numbers("REZ", "wydano"), (std::vector<double>{5, 0, 20}));
  dialogs->answer(ui::Answer::Yes);
  EXPECT_EQ(register_receipt(cx_, form(1)), ReceiptResult::TooMuch)
      << "the materials are used up: refused before a number is taken";
  EXPECT_EQ(column("REJ", "num_ewid").size(), 2u);
}

TEST_F(Receipt, RefusalsWriteNothing) {
  const struct {
    const char* what;
    double q, kat;
    const char* zestaw;
    ui::Answer answer;
    ReceiptResult result;
    const char* text;
  } cases[] = {
      {"no quantity", 0, 8, "Z", ui::Answer::Yes, ReceiptResult::BadQuantity,
       "Podaj rozsądną ilość wyrobów gotowych do przyjęcia..."},
      {"no category", 2, 0, "Z", ui::Answer::Yes, ReceiptResult::NoCategory,
       "Określ kategorię dokumentu PW..."},
      {"declined", 2, 8, "Z", ui::Answer::No, ReceiptResult::Declined, nullptr},
      {"no production kit", 2, 8, "", ui::Answer::Yes, ReceiptResult::NotProductKit,
       "Produkt musi mieć status 'zestaw' typu 'produkcja' - zmień na karcie towaru..."},
      {"more than ready", 5, 8, "Z", ui::Answer::Yes, ReceiptResult::TooMuch, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(trade::seek_index(s(), "CN", 500));
    // Set anew for each case, because the case without a production kit blanks it and the next one
    // needs Z again.
    ASSERT_TRUE(s().replace("CN", {{"zestaw", Value(c.zestaw)}}));
    dialogs->clear();
    dialogs->answer(c.answer);
    EXPECT_EQ(register_receipt(cx_, form(c.q, c.kat)), c.result);
    // A null text marks a case where only the result is checked.
    if (c.text) {
      EXPECT_EQ(dialogs->last().text, c.text);
    }
    EXPECT_EQ(written(), 0u);
    // NaN means there is no stock figure to read for the product, which differs from a stock of 0.
    EXPECT_TRUE(std::isnan(mg(500, "stan")));
  }
}

// Typed in the window: above "Gotowe do PW" red and not registrable; one
// unit takes its serial number onto the turnover line and the batch.
TEST_F(Receipt, TheWindowChecksTheQuantityAndCarriesTheSerialNumber) {
  JuxPwWindow w(cx_, 125, 3);
  w.open_modal();
  auto* akt = w.findChild<QLineEdit*>("p_akt");
  auto* num = w.findChild<QLineEdit*>("p_num");
  QPushButton* rej = w.findChild<QPushButton*>("bt_rej");
  EXPECT_EQ(akt->text(), "4.00");
  EXPECT_EQ(w.findChild<QLineEdit*>("p_PW")->text(), "000003/JUX/000125");
  // The order matters: 1 comes last, because it leaves the serial number field writable for the
  // typing that follows.
  const struct {
    const char* typed;
    bool red, serial;
  } cases[] = {{"5", true, false}, {"4", false, false}, {"1", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    akt->setFocus();
    // Selecting first makes the typed digits replace 4.00 instead of being added to it.
    akt->selectAll();
    QTest::keyClicks(akt, c.typed);
    EXPECT_EQ(akt->styleSheet().contains("#ff0000"), c.red);
    EXPECT_EQ(rej->isEnabled(), !c.red);
    EXPECT_EQ(num->isReadOnly(), !c.serial);
  }
  QTest::keyClicks(num, "SN-0001");
  // Without a category the registration would be refused and the window would not reach the state
  // checked below.
  w.findChild<QLineEdit*>("pole_kat")->setText("8");
  dialogs->answer(ui::Answer::Yes);
  rej->click();
  EXPECT_FALSE(w.is_open());
  // The serial number is 7 characters long; the cut drops what follows it in the field.
  EXPECT_EQ(column("OBR", "batch_nr").at(0).text().substr(0, 7), "SN-0001");
  EXPECT_EQ(column("DSP", "seria").at(0).text().substr(0, 7), "SN-0001");
}

}  // namespace
}  // namespace qel::production
