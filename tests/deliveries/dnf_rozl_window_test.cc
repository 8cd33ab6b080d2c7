// The settlement window offscreen, typed at the keyboard: the new price of
// a line, the final invoice's number and date, and the registration; and
// the road from the archive's button.
#include "deliveries/dnf_rozl_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "archive/arch_dok.h"
#include "deliveries/deliveries_fixture.h"
#include "deliveries/register_deliveries.h"
#include "platform/core/registry.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/windowless.h"

namespace qel::deliveries::testing {
namespace {

class DnfRozlWindowTest : public DeliveriesTest {
 protected:
  void SetUp() override {
    DeliveriesTest::SetUp();
    if (HasFatalFailure()) return;
    register_deliveries(cx_.registry());
  }
  DnfRozlWindow* open(uint32_t rec) {
    s().go(rec, "REJ");
    ui::set_windowless(false);
    auto* w = new DnfRozlWindow(cx_, 1, trade::num(s(), "REJ", "num_ewid"),
                                trade::val(s(), "REJ", "data").date(),
                                trade::val(s(), "REJ", "time_rej").datetime());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QApplication::processEvents();
    return w;
  }
  void TearDown() override {
    ui::set_windowless(true);
    DeliveriesTest::TearDown();
  }
  // Typed into the cell as the clerk types: its first key opens its
  // editor, the rest go there, Enter takes the value.
  static bool type_in_cell(QTableWidget* g, int row, int col, const QString& text) {
    g->setFocus();
    g->setCurrentCell(row, col);
    type(g, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    if (editor == g) return false;
    type(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    return true;
  }
  static void type(QWidget* w, const QString& text) {
    for (const QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  template <class W>
  static W* get(QWidget* w, const char* name) {
    W* c = w->findChild<W*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
};

TEST_F(DnfRozlWindowTest, ANewPriceTypedInTheGridIsSettledAndRegistered) {
  goods(601, {{"nazwa", Value("Klocki hamulcowe")}, {"jedn_miary", Value("kpl")}});
  const uint32_t r =
      pz(3, {{601, 10, 22, 10.00}}, {{"wart_r_22", Value(100.0, 3)}, {"vat_22", Value(22.0, 3)}});
  DnfRozlWindow* w = open(r);
  EXPECT_EQ(w->windowTitle(), "Dostawa niefakturowana - rozliczenie");
  QTableWidget* g = w->grid();
  ASSERT_EQ(g->rowCount(), 1);
  EXPECT_EQ(g->item(0, 2)->text(), "Klocki hamulcowe");
  EXPECT_EQ(g->item(0, 5)->text(), "22");
  for (int c = 0; c < 11; ++c)
    EXPECT_EQ((g->item(0, c)->flags() & Qt::ItemIsEditable) != 0, c == 9) << c;
  EXPECT_EQ(get<QLabel>(w, "lb_ka")->text(), "22%");
  EXPECT_TRUE(get<QLineEdit>(w, "kn22")->isVisible());
  EXPECT_FALSE(get<QLineEdit>(w, "kn23")->isVisible());
  EXPECT_EQ(get<QLineEdit>(w, "br")->text(), "122.00");

  // Column 10 at the keyboard: a comma is the point.
  ASSERT_TRUE(type_in_cell(g, 0, 9, "10,50"));
  EXPECT_DOUBLE_EQ(w->model().rows()[0].n_cenat, 10.50);
  EXPECT_EQ(g->item(0, 10)->text(), "10.50");
  EXPECT_EQ(get<QLineEdit>(w, "rn22")->text(), "105.00");
  EXPECT_EQ(get<QLineEdit>(w, "kv22")->text(), "1.10");
  EXPECT_EQ(get<QLineEdit>(w, "kbr")->text(), "6.10");
  EXPECT_EQ(get<QLineEdit>(w, "rbr")->text(), "128.10");

  // The invoice's number and date typed; the term follows the date.
  auto* dok = get<QLineEdit>(w, "pole_dok");
  dok->setFocus();
  type(dok, QString::fromUtf8("FV 12/ŁÓDŹ"));
  auto* dat = get<QLineEdit>(w, "pole_dat");
  dat->setFocus();
  dat->selectAll();
  QTest::keyClick(dat, Qt::Key_Delete);
  type(dat, "2024.03.08");
  EXPECT_EQ(dat->text(), "2024.03.08");
  EXPECT_EQ(get<QLineEdit>(w, "pole_termin")->text(), "2024.03.08");

  QPointer<DnfRozlWindow> alive(w);
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(get<QPushButton>(w, "bt_rej"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(alive.isNull() || !alive->isVisible());
  s().go(s().reccount("REJ"), "REJ");
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "ZW");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "REJ", "dokument_k")), "FV 12/ŁÓDŹ");
  EXPECT_EQ(trade::val(s(), "REJ", "z_dnia").date(), ymd(2024, 3, 8));
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_r_22"), 5.00);
}

TEST_F(DnfRozlWindowTest, AnEmptyNumberKeepsTheWindowOpenAndEscClosesIt) {
  DnfRozlWindow* w = open(pz(4, {{601, 1, 8, 1}}, {}));
  EXPECT_EQ(get<QLabel>(w, "lb_a")->text(), "23%");
  EXPECT_EQ(get<QLabel>(w, "lb_rb")->text(), "8%");
  EXPECT_TRUE(get<QLineEdit>(w, "rn8")->isVisible());
  EXPECT_FALSE(get<QLineEdit>(w, "rn7")->isVisible());
  const uint32_t entries = s().reccount("REJ");
  QTest::mouseClick(get<QPushButton>(w, "bt_rej"), Qt::LeftButton);
  EXPECT_EQ(dialogs_->last().text, "Określ numer faktury...");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), get<QLineEdit>(w, "pole_dok"));
  EXPECT_EQ(s().reccount("REJ"), entries);
  QPointer<DnfRozlWindow> alive(w);
  QTest::keyClick(w, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

TEST_F(DnfRozlWindowTest, TheArchiveOpensTheSettlementByName) {
  const uint32_t r = pz(6, {{601, 1, 23, 1}}, {});
  archive::Archive a(cx_, 0);
  show(a, r);
  a.settle_delivery();  // windowless: opened and closed as Esc would
  for (const std::string& t : shown_texts())
    EXPECT_EQ(t.find("nie jest jeszcze dostępna"), std::string::npos) << t;
  EXPECT_NE(cx_.registry().find("dnf_rozl"), nullptr);
}

// The rate typed key by key reprices the rows and the blocks at each key.
TEST_F(DnfRozlWindowTest, TheRateRepricesAtEachKey) {
  goods(601, {{"nazwa", Value("Klocki hamulcowe")}});
  DnfRozlWindow* w = open(pz(8, {{601, 10, 22, 10.00}}, {}, "EUR"));
  ASSERT_TRUE(type_in_cell(w->grid(), 0, 9, "10"));
  auto* kurs = get<QLineEdit>(w, "tb_kurs");
  ASSERT_FALSE(kurs->isReadOnly());
  kurs->setFocus();
  kurs->selectAll();
  QTest::keyClick(kurs, Qt::Key_Delete);
  struct Step {
    const char* key;
    const char* final_net;  // rn22
    const char* price;      // the row's new price in zloty
  } steps[] = {{"4", "400.00", "40.00"}, {",", "400.00", "40.00"}, {"5", "450.00", "45.00"}};
  for (const Step& st : steps) {
    type(kurs, st.key);
    EXPECT_EQ(get<QLineEdit>(w, "rn22")->text(), st.final_net) << kurs->text().toStdString();
    EXPECT_EQ(w->grid()->item(0, 10)->text(), st.price) << kurs->text().toStdString();
  }
  EXPECT_EQ(kurs->text(), "4.5");
  EXPECT_EQ(QApplication::focusWidget(), kurs);
  QTest::keyClick(w, Qt::Key_Escape);
}

// Tab from the currency passes the rate table's boxes over to the rate; a
// rate typed by hand gives way to the table's as soon as the currency is
// left, changed or not; the table's number still takes a click and typing.
TEST_F(DnfRozlWindowTest, LeavingTheCurrencyLooksTheRateUpAgain) {
  rate("EUR", ymd(2024, 3, 1), 4.2, "043/A/NBP/2024");
  DnfRozlWindow* w = open(pz(9, {{601, 10, 22, 10.00}}, {}, "EUR"));
  QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w, 2000));
  auto* wal = get<QLineEdit>(w, "tb_wal");
  auto* kurs = get<QLineEdit>(w, "tb_kurs");
  ASSERT_EQ(kurs->text(), "4.200000");
  wal->setFocus();
  QTest::keyClick(wal, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), kurs);
  kurs->selectAll();
  QTest::keyClick(kurs, Qt::Key_Delete);
  type(kurs, "4,5");
  EXPECT_DOUBLE_EQ(w->model().invoice().tb_kurs, 4.5);
  QTest::keyClick(kurs, Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), wal);
  QTest::keyClick(wal, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), kurs);
  EXPECT_DOUBLE_EQ(w->model().invoice().tb_kurs, 4.2);
  EXPECT_EQ(kurs->text(), "4.200000");
  auto* tab = get<QLineEdit>(w, "tb_tab");
  QTest::mouseClick(tab, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), tab);
  tab->selectAll();
  type(tab, "044/A");
  EXPECT_EQ(w->model().invoice().tb_tab, "044/A");
  QTest::keyClick(w, Qt::Key_Escape);
}

}  // namespace
}  // namespace qel::deliveries::testing
