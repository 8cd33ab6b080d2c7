// Material picking by scanner without its window: the codes that stand for
// an index, the taken and missing quantities, a quantity cut to what is
// missing, Enter during a pause ignored, and the confirmed list written
// onto the material lines with what the stock still allows.
#include "production/picking/material_picking.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/grid_view.h"
#include "production/picking/get_mat_window.h"

#include "production/production_fixture.h"

namespace qel::production {
namespace {

class Picking : public testing::ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    goods(1234, {{"nazwa", Value("Śruba")}, {"kod_prod", Value("SR")}});
    component(500, 1234, 1);
    order(7);
    operation(7, 1, 500, 2.5);
    card(1234, {{"stan", Value(10.0, 3)}, {"stan_dp", Value(2.0, 3)}, {"cenaz", Value(1.236)}});
    ASSERT_TRUE(make_tech_card(cx_, 500, 2.5));
  }
  // Index step then quantity step, each ended by its pause.
  void pick(MaterialPicking& m, const std::string& code, const std::string& qty) {
    m.enter(code);
    m.enter(qty);
    m.pause_ended();
  }
  std::vector<int> pauses;
};

TEST_F(Picking, CodesThatStandForAnIndex) {
  const struct {
    const char* typed;
    const char* prompt;
  } cases[] = {
      {"9999000012346", "[1234] - podaj ilość (brakuje: 2.500 sztuk)..."},
      {"9999000012340", "[1234] - podaj ilość (brakuje: 2.500 sztuk)..."},  // wrong check digit
      {"1234", "[1234] - podaj ilość (brakuje: 2.500 sztuk)..."},
      {"00001234", "[1234] - podaj ilość (brakuje: 2.500 sztuk)..."},
      {"999900001234", "błędny indeks..."},  // a card code without its check digit
      {"", "błędny indeks..."},
      {"20", "nie występuje w definicji..."},  // in the catalogue, taken off the card below
      {"00000000", "restart..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(make_tech_card(cx_, 500, 2.5));
    trade::seek_in(s(), kTechCard, 1, Value(text::str(20, 8)));
    s().replace(kTechCard, {{"indeks", Value(21, 0)}});  // material 20 off the card
    MaterialPicking m(cx_, 7, 1);
    m.start_pause = [&](int ms) { pauses.push_back(ms); };
    m.open();
    m.pause_ended();
    m.enter(c.typed);
    EXPECT_EQ(m.prompt(), c.prompt);
    EXPECT_EQ(m.quantity_step(), std::string(c.prompt).rfind("[1234]", 0) == 0);
  }
  EXPECT_EQ(pauses.front(), 200) << "the opening pause";
}

TEST_F(Picking, QuantitiesAreCutToWhatIsMissing) {
  line(1, 7, 1234, 2, {{"ilosc", Value(0.5, 3)}});  // another warehouse counts as taken
  MaterialPicking m(cx_, 7, 1);
  m.start_pause = [&](int ms) { pauses.push_back(ms); };
  m.open();
  m.pause_ended();
  m.enter("1234");
  EXPECT_EQ(m.prompt(), "[1234] - podaj ilość (brakuje: 2.000 sztuk)...");
  EXPECT_EQ(m.info(), "Śruba                - dostępne: 2.000");
  m.enter("3");
  EXPECT_EQ(dialogs->last().title, "Za dużo!");
  EXPECT_EQ(dialogs->last().text, "Nie możesz pobrać więcej niż potrzeba - wystarczy: 2.000");
  EXPECT_EQ(m.prompt(), "reset...");
  EXPECT_TRUE(m.paused());
  m.enter("1234");  // Enter during the pause: nothing
  m.enter("1");
  EXPECT_EQ(m.rows(), 1) << "no double pick";
  m.pause_ended();
  EXPECT_EQ(m.prompt(), "podaj indeks materiału...");
  m.enter("1234");
  EXPECT_EQ(m.prompt(), "[1234] - podaj ilość (brakuje: 0.000 sztuk)...");
  m.enter("1");
  EXPECT_EQ(m.rows(), 1) << "nothing missing: nothing added";
  m.pause_ended();
  EXPECT_TRUE(m.can_confirm());
  m.switch_view();
  EXPECT_FALSE(m.can_confirm()) << "the card shown";
  m.switch_view();
  EXPECT_EQ(pauses, (std::vector<int>{200, 500, 500}));
}

TEST_F(Picking, TheConfirmedListGoesOntoTheMaterialLines) {
  {
    MaterialPicking m(cx_, 7, 1);
    m.open();
    m.pause_ended();
    pick(m, "1234", "1");
    pick(m, "9999000012346", "1");  // the second row counts the first as taken
    EXPECT_EQ(m.rows(), 2);
    EXPECT_EQ(numbers(kPicked, "pobrane"), (std::vector<double>{0, 1}));
    EXPECT_EQ(numbers(kPicked, "rezerwacja"), (std::vector<double>{1, 1}));
    EXPECT_EQ(numbers(kPicked, "cenar"), (std::vector<double>{1.24, 1.24}));
    // Another station takes one meanwhile: the save reserves what is left.
    ASSERT_TRUE(trade::seek_index(s(), "MG", 1234));
    ASSERT_TRUE(s().replace("MG", {{"stan_dp", Value(1.0, 3)}}));
    m.zatwierdz();
  }
  EXPECT_EQ(numbers("REZ", "ilosc"), (std::vector<double>{2}));
  EXPECT_EQ(numbers("REZ", "rezerwacja"), (std::vector<double>{1}));
  EXPECT_EQ(mg(1234, "stan_dp"), 0);
  EXPECT_EQ(s().area_of(kPicked), 0);
  MaterialPicking cancelled(cx_, 7, 1);
  cancelled.open();
  cancelled.pause_ended();
  pick(cancelled, "1234", "1");
  cancelled.close();
  EXPECT_EQ(numbers("REZ", "ilosc"), (std::vector<double>{2})) << "Rezygnacja writes nothing";
}

}  // namespace
}  // namespace qel::production

namespace qel::production {
namespace {

// The window offscreen with the scanner's bursts: 13 digits and Enter each,
// the pauses run by the test clock.
class GetMat : public Picking {
 protected:
  void burst(QLineEdit* e, const char* digits) {
    QTest::keyClicks(e, digits);
    QTest::keyClick(e, Qt::Key_Return);
  }
};

TEST_F(GetMat, BurstsOfTheScannerAgainstThePauses) {
  GetMatWindow w(cx_, 7, 1, "[500] ST-1 Stół");
  w.open_modal();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.windowTitle().toStdString(), "Pobieranie materiałów do produktu: [500] ST-1 Stół");
  auto* in = w.findChild<QLineEdit*>("pole_ind");
  auto* label = w.findChild<QLabel*>("lab_info");
  EXPECT_EQ(QApplication::focusWidget(), in);
  clock_->advance(200);
  EXPECT_EQ(label->text().toStdString(), "podaj indeks materiału...");
  burst(in, "9999000012346");
  EXPECT_EQ(label->text().toStdString(), "[1234] - podaj ilość (brakuje: 2.500 sztuk)...");
  EXPECT_EQ(in->text(), "") << "emptied for the quantity";
  burst(in, "3");
  EXPECT_EQ(dialogs->last().title, "Za dużo!");
  EXPECT_EQ(label->text().toStdString(), "reset...");
  burst(in, "9999000012346");  // a burst during the pause picks nothing
  burst(in, "1");
  clock_->advance(500);
  EXPECT_EQ(label->text().toStdString(), "podaj indeks materiału...");
  EXPECT_EQ(numbers(kPicked, "ilosc"), (std::vector<double>{2.5}));
  QTest::keyClick(in, Qt::Key_Minus);
  EXPECT_EQ(label->text().toStdString(), "restart...");
  EXPECT_EQ(in->text(), "") << "the minus is not typed";
  clock_->advance(500);
  QPushButton* ok = w.findChild<QPushButton*>("bt_ok");
  w.findChild<QPushButton*>("bt_view")->click();
  EXPECT_FALSE(ok->isEnabled()) << "the card shown";
  EXPECT_TRUE(w.card()->isVisibleTo(&w));
  w.findChild<QPushButton*>("bt_view")->click();
  ASSERT_TRUE(ok->isEnabled());
  ok->click();
  EXPECT_EQ(numbers("REZ", "ilosc"), (std::vector<double>{2.5}));
  EXPECT_EQ(numbers("REZ", "rezerwacja"), (std::vector<double>{2}));
  EXPECT_EQ(mg(1234, "stan_dp"), 0);
}

}  // namespace
}  // namespace qel::production
