// The window itself under the offscreen platform: its controls show the
// model, a station button takes a workstation, a kind button changes the
// captions, line entry through the widgets, and the purchase summary rows.
#include <cstdlib>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "stock/window/m_rob_zak_window.h"
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

// Drives the stock window through its widgets and checks both what they show and what reaches the
// model and tables. SetUp drops the fixture's desk and opens the window, which owns another;
// TearDown closes it before the base fixture goes. A test takes a station, begins a document and
// picks its kind, in that order, before it types lines. Signals that a real user's keys or mouse
// would cause are emitted by hand.
class WindowTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    desk_.reset();  // the window makes its own
    goods(7, {{"nazwa", Value("Filtr")}, {"vat", Value(23)}});
    card(7, {{"stan", Value(8.0)}, {"stan_dp", Value(8.0)}, {"lokal", Value("R-1")}});
    ASSERT_TRUE(open_m_rob_zak(cx_).logical());
  }
  void TearDown() override {
    if (cx_.windows) cx_.windows->close_all();
    // Closing may only schedule the deletion; with no event loop running it has to be carried out
    // here, before the base fixture is taken down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StockTest::TearDown();
  }
  MRobZak& w() { return *cx_.windows->find_as<MRobZak>("zak_obj"); }
  template <class T>
  T* find(const char* name) {
    return w().findChild<T*>(name);
  }
  // The box reached (as by Tab or a click), then typed into.
  void type(const char* name, const QString& text) {
    auto* e = find<QLineEdit>(name);
    // The event is sent directly, so the box's entry reaction runs whether or not the offscreen
    // window can take the focus.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(e, &in);
    e->setText(text);
    // setText alone does not emit textEdited, so reactions to typing would stay silent without
    // this.
    emit e->textEdited(text);
  }
};

TEST_F(WindowTest, AStationButtonTakesItAndTheKindButtonsFollow) {
  EXPECT_EQ(find<QPushButton>("cmd_m1")->text(), "01");
  // A document can't be begun until a station is taken.
  EXPECT_FALSE(find<QPushButton>("bt_new_dok")->isEnabled());
  find<QPushButton>("cmd_m2")->click();
  EXPECT_EQ(w().desk().station(), 2);
  EXPECT_EQ(find<QPushButton>("cmd_m2")->styleSheet(), "background-color: rgb(0,255,0)");
  find<QPushButton>("bt_new_dok")->click();
  EXPECT_EQ(find<QPushButton>("bt_new_dok")->text(), "Skasowanie");
  // The document is begun but has no kind yet.
  EXPECT_EQ(find<QLabel>("lab_typ")->text(), "???");
  find<QPushButton>("bt_mmk")->click();
  EXPECT_EQ(find<QLabel>("lab_typ")->text(), "PRZESUNIĘCIE W SYSTEMIE");
  EXPECT_FALSE(find<QLineEdit>("pole_mag")->isHidden());
  EXPECT_TRUE(find<QLineEdit>("pole_odb4")->isHidden());
  // With no line entered the kind can still be changed, and the warehouse box shown for the
  // transfer has to go again.
  find<QPushButton>("bt_rw")->click();
  EXPECT_EQ(find<QLabel>("lab_typ")->text(), "ROZCHÓD WEWNĘTRZNY");
  EXPECT_TRUE(find<QLineEdit>("pole_mag")->isHidden());
}

// With the car box ticked the basis is a VIN: typed letters become capitals.
TEST_F(WindowTest, AVinTypedAsTheBasisTakesCapitals) {
  find<QPushButton>("cmd_m1")->click();
  find<QPushButton>("bt_new_dok")->click();
  find<QPushButton>("bt_rw")->click();
  find<QCheckBox>("ch_salon")->click();
  ASSERT_EQ(find<QLabel>("lab4")->text(), "numer VIN");
  type("pole_dok", "#wvwzzz1jzxw000001#");
  EXPECT_EQ(find<QLineEdit>("pole_dok")->text(), "#WVWZZZ1JZXW000001#");
  find<QCheckBox>("ch_salon")->click();
  type("pole_dok", "zw 12");
  EXPECT_EQ(find<QLineEdit>("pole_dok")->text(), "zw 12") << "a plain basis keeps what was typed";
}

TEST_F(WindowTest, ALineTypedIntoTheWidgetsReachesTheGridAndFixesTheKind) {
  find<QPushButton>("cmd_m1")->click();
  find<QPushButton>("bt_new_dok")->click();
  find<QPushButton>("bt_rw")->click();
  type("pole_indeks", "7");
  // Setting the text never finishes the editing, so leaving the box is signalled by hand; this is
  // what looks the item up.
  emit find<QLineEdit>("pole_indeks")->editingFinished();
  EXPECT_EQ(find<QLineEdit>("pole_nazwa_1")->text().trimmed(), "Filtr");
  EXPECT_EQ(find<QLineEdit>("pole_stan_dp")->text(), "8");
  EXPECT_EQ(find<QLabel>("lab_lok")->text().trimmed(), "R-1");
  type("pole_ilosc", "2,5");
  type("pole_cenar", "10");
  find<QPushButton>("bt_dopisz")->click();
  ASSERT_NE(w().grid(), nullptr);
  EXPECT_EQ(w().grid()->model()->rowCount(), 1);
  // The comma is read as a decimal point: 8 - 2.5 = 5.5. The available stock drops as soon as the
  // line is added, before the document is registered.
  EXPECT_DOUBLE_EQ(mg(7, "stan_dp"), 5.5);
  // The line has fixed the kind, so another can't be chosen.
  EXPECT_FALSE(find<QPushButton>("bt_pz")->isEnabled());
  // The index box is emptied for the next line.
  EXPECT_EQ(find<QLineEdit>("pole_indeks")->text(), "0");
}

// A line removed leaves the grid with the lines that stay, none blank,
// wherever the removed one stood.
TEST_F(WindowTest, ALineRemovedLeavesNoBlankRowInTheGrid) {
  goods(8, {{"nazwa", Value("Pasek")}, {"vat", Value(23)}});
  card(8, {{"stan", Value(9.0)}, {"stan_dp", Value(9.0)}});
  goods(9, {{"nazwa", Value("Olej")}, {"vat", Value(23)}});
  card(9, {{"stan", Value(9.0)}, {"stan_dp", Value(9.0)}});
  find<QPushButton>("cmd_m1")->click();
  find<QPushButton>("bt_new_dok")->click();
  find<QPushButton>("bt_rw")->click();
  // Item 7 comes twice, so a removal that went by item instead of by row could take the wrong
  // line.
  for (const char* ind : {"7", "8", "9", "7"}) {
    type("pole_indeks", ind);
    emit find<QLineEdit>("pole_indeks")->editingFinished();
    type("pole_ilosc", "1");
    type("pole_cenar", "10");
    find<QPushButton>("bt_dopisz")->click();
  }
  ui::GridView& grid = *w().grid();
  ASSERT_EQ(grid.model()->rowCount(), 4);
  struct Case {
    const char* what;
    int row;
    QStringList left;
  };
  // The cases run on one grid, each starting from what the one before left: 7 9 7, then 9 7, then
  // 9, then nothing. Their order and row numbers therefore belong together.
  const Case cases[] = {
      {"between two", 1, {"7", "9", "7"}},
      {"the first", 0, {"9", "7"}},
      {"the last", 1, {"9"}},
      {"the only one", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QModelIndex at = grid.model()->index(c.row, 0);
    grid.setCurrentIndex(at);
    // setCurrentIndex does not emit clicked, so the click is signalled separately.
    emit grid.clicked(at);
    ASSERT_TRUE(find<QPushButton>("bt_usun")->isEnabled());
    find<QPushButton>("bt_usun")->click();
    QStringList shown;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
      shown << grid.model()->index(r, 0).data().toString().trimmed();
    // Comparing the whole list catches a blank row as well as a wrong or missing one.
    EXPECT_EQ(shown, c.left);
  }
}

TEST_F(WindowTest, ThePurchaseSummaryShowsItsRowsBesideTheGrid) {
  supplier(123);
  find<QPushButton>("cmd_m1")->click();
  find<QPushButton>("bt_new_dok")->click();
  find<QPushButton>("bt_pz")->click();
  type("pole_ktr", "123");
  EXPECT_EQ(find<QLineEdit>("pole_odb1")->text().trimmed(), "Dostawca 123");
  EXPECT_EQ(find<QLabel>("lab_dst")->text(), "dostawca krajowy");
  type("pole_dok", "FV 1");
  type("pole_indeks", "7");
  type("pole_ilosc", "1");
  type("pole_cenar", "100");
  find<QPushButton>("bt_dopisz")->click();
  find<QPushButton>("bt_p")->click();
  w().desk().set("pole_datas", Value(cx_.clock().today()));
  w().desk().set("pole_termin", Value(cx_.clock().today()));
  // The dates were set in the model, past the widgets; push brings the boxes into line with it
  // before the button is clicked.
  w().push();
  find<QPushButton>("bt_rej_dok")->click();
  // The dialogs' last text is printed on failure, as a refusal would be explained there.
  ASSERT_TRUE(w().desk().vat_panel) << last_text();
  EXPECT_FALSE(find<QLineEdit>("pole_n23")->isHidden());
  EXPECT_TRUE(find<QLineEdit>("pole_n24")->isHidden());
  // 23% of the single line's 1 x 100.
  EXPECT_EQ(find<QLineEdit>("pole_v23")->text(), "23");
  // Registering is barred while the summary is open; bt_esc closes it.
  EXPECT_FALSE(find<QPushButton>("bt_rej_dok")->isEnabled());
  find<QPushButton>("bt_esc")->click();
  EXPECT_TRUE(find<QLineEdit>("pole_n23")->isHidden());
}

TEST_F(WindowTest, TheProposalPanelShowsOverTheWindowAndItsOptionsAct) {
  supplier(123);
  cx_.vars->set("std_param", Value(std::string(50, '0')));
  find<QPushButton>("cmd_m1")->click();
  find<QPushButton>("bt_new_dok")->click();
  find<QPushButton>("bt_pz")->click();
  type("pole_ktr", "123");
  type("pole_indeks", "7");
  emit find<QLineEdit>("pole_indeks")->editingFinished();
  QWidget* panel = find<QWidget>("cal_panel");
  EXPECT_TRUE(panel->isHidden());
  type("pole_cenar", "10");
  emit find<QLineEdit>("pole_cenar")->editingFinished();
  EXPECT_FALSE(panel->isHidden());
  // The purchase price of 10 with 30% added on cost; the proposal is also put into the sale price
  // box.
  EXPECT_EQ(find<QLineEdit>("pole_new_d")->text(), "13");
  EXPECT_EQ(find<QLineEdit>("pole_cenas")->text(), "13");
  find<QCheckBox>("ch_m")->click();  // margin: the percentage turned, nothing recomputed
  EXPECT_FALSE(find<QCheckBox>("ch_n")->isChecked());
  // The same 13 seen as a margin on the sale price: (13 - 10) / 13 = 23.07%. Only the first four
  // characters are compared.
  EXPECT_EQ(find<QLineEdit>("pole_prc")->text().left(4), "23.0");
  // A margin of 100% has no price, since 10 / (1 - 1) can't be worked out, so the figure turns
  // red.
  type("pole_prc", "100");
  EXPECT_EQ(find<QLineEdit>("pole_prc")->styleSheet(), "color: rgb(255,0,0)");
  type("pole_prc", "30");
  // As a margin, 30% gives 10 / (1 - 0.30) = 14.29, where the same figure added on cost gave 13.
  EXPECT_EQ(find<QLineEdit>("pole_cenas")->text(), "14.29");
  find<QCheckBox>("ch2")->click();
  EXPECT_FALSE(find<QCheckBox>("ch1")->isChecked());
  EXPECT_EQ(find<QLineEdit>("pole_cenas")->text(), "0");  // back to the price before
  // Adding the line ends the proposal too, so the panel must not stay over the window.
  find<QPushButton>("bt_dopisz")->click();
  EXPECT_TRUE(panel->isHidden());
}

// The town and street captions stand beside the third and fourth name lines,
// where the contractor's card puts the town and the street.
TEST_F(WindowTest, TheTownAndStreetCaptionsStandBesideTheirNameLines) {
  const std::pair<const char*, const char*> beside[] = {{"lab1", "pole_odb3"},
                                                        {"lab2", "pole_odb4"}};
  for (auto [label, box] : beside) {
    // geometry() is measured from the parent, so the comparison holds only while caption and box
    // share one.
    const QRect l = find<QWidget>(label)->geometry(), b = find<QWidget>(box)->geometry();
    // Centres are compared because the heights may differ; less than half a box's height keeps the
    // caption from matching the neighbouring line.
    EXPECT_LT(std::abs(l.center().y() - b.center().y()), b.height() / 2) << label;
  }
}

TEST_F(WindowTest, AGermanSpeakingUserGetsTheGermanCaptions) {
  // SetUp opened its window before the language was set, so that one is closed and deleted, and a
  // new one opened once glob_lang is in place.
  cx_.windows->close_all();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  cx_.vars->set("glob_lang", Value("DE"));
  ASSERT_TRUE(open_m_rob_zak(cx_).logical());
  const std::pair<const char*, const char*> captions[] = {
      {"Label3", "Datum"},       {"lab1", "Code/Stadt"},     {"lab5", "Zahl.termin"},
      {"l_pole_ilosc", "Menge"}, {"l_pole_vat", "MwSt"},     {"l_pole_stan_dp", "Best.disp."},
      {"Label5", "Indeks"},      {"bt_rej_dok", "Erfassen"}, {"bt_dr_dok", "Ausdruck"}};
  for (auto [name, caption] : captions) {
    QWidget* c = find<QWidget>(name);
    ASSERT_NE(c, nullptr) << name;
    // QLabel and QPushButton have no common text(), so the type is tried first. A name added to
    // the table must be one of these two, or the second cast gives null.
    const QString shown = qobject_cast<QLabel*>(c) ? qobject_cast<QLabel*>(c)->text()
                                                   : qobject_cast<QPushButton*>(c)->text();
    EXPECT_EQ(shown, caption) << name;
  }
  // The repaint writes the Polish captions of the kind's labels back.
  find<QPushButton>("cmd_m1")->click();
  find<QPushButton>("bt_new_dok")->click();
  find<QPushButton>("bt_pz")->click();
  EXPECT_EQ(find<QLabel>("lab1")->text(), "Kod poczt./Miasto:");
  EXPECT_EQ(find<QPushButton>("bt_new_dok")->text(), "Skasowanie");
  // The read button keeps its German caption; "Cały magazyn" has none.
  EXPECT_EQ(find<QPushButton>("bt_read")->text(), "aus Datei");
  // This kind writes a Polish caption over the German one; the next kind has to bring the German
  // one back.
  find<QPushButton>("bt_mmm")->click();
  EXPECT_EQ(find<QPushButton>("bt_read")->text(), "Cały magazyn");
  find<QPushButton>("bt_rw")->click();
  EXPECT_EQ(find<QPushButton>("bt_read")->text(), "aus Datei");
}

}  // namespace
}  // namespace qel::stock::testing
