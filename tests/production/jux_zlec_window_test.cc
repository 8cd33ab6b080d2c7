// The production orders window offscreen: opened on warehouse 1 with the
// caption and the warehouse marked, the search typed key by key, the order
// switch's caption, the panels of the first order and operation, Esc
// closing; and the windows opened from qelsh without a display, the orders
// window staying open.
#include "production/orders/jux_zlec_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_registry.h"
#include "production/production_fixture.h"
#include "testkit/qelsh_run.h"

namespace qel::production {
namespace {

// The tests create orders, operations and cards first and open the window afterwards, because its
// lists and panels are filled on opening. They then act through the child widgets and compare both
// the boxes and the work areas behind them. The last test instead drives the windows by a script
// in qelsh and reads the printed values.
class JuxZlec : public testing::ProductionTest {
 protected:
  // Gives null when no window is registered as zlec_obj, so callers assert on the result before
  // using it. The checks here are EXPECT because a gtest ASSERT cannot be used in a function that
  // returns a value. Waiting for activation matters: the focus checks need an active window.
  JuxZlecWindow* open() {
    EXPECT_TRUE(jux_zlec(cx_, 1));
    auto* w = cx_.windows->find_as<JuxZlecWindow>("zlec_obj");
    if (w) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    return w;
  }
  std::string box(JuxZlecWindow* w, const char* name) {
    return w->findChild<QLineEdit*>(name)->text().toStdString();
  }
};

TEST_F(JuxZlec, TheFrameThePanelsAndTheSearchTyped) {
  order(1, "N", {{"opis", Value("Pierwsze")}});
  order(12, "Z", {{"opis", Value("Dwunaste")}, {"kontrahent", Value(0, 0)}});
  operation(1, 1, 500, 4);
  operation(1, 2, 500, 6, 0, {{"opis", Value("Cięcie")}});
  JuxZlecWindow* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle().toStdString(), "Zlecenia produkcyjne - wydania materiałów");
  EXPECT_TRUE(w->label("lab_mag")->text().startsWith("Magazyn nr: 1 - "));
  EXPECT_EQ(w->findChild<QPushButton*>("bm1")->text(), "01");
  EXPECT_TRUE(w->findChild<QPushButton*>("bm1")->styleSheet().contains("#00ff00"));
  EXPECT_EQ(box(w, "pole_zlec"), "1");
  EXPECT_EQ(box(w, "pole_lp"), "2") << "the highest operation first";
  EXPECT_EQ(box(w, "pole_opis_op"), "Cięcie");
  EXPECT_EQ(box(w, "pole_naz"), "");
  EXPECT_EQ(w->operations()->model()->rowCount(), 2);
  EXPECT_EQ(w->materials()->model()->rowCount(), 3) << "the bill of materials";
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>("pole_szukaj"));
  auto* search = w->findChild<QLineEdit*>("pole_szukaj");
  // The keys accumulate in the search box: "1" finds order 1, "12" finds order 12 although its
  // status is "Z", and "123" matches nothing, which shows as order 0 with an empty description.
  const struct {
    Qt::Key key;
    const char* order;
    const char* opis;
  } keys[] = {{Qt::Key_1, "1", "Pierwsze"}, {Qt::Key_2, "12", "Dwunaste"}, {Qt::Key_3, "0", ""}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.order);
    QTest::keyClick(search, k.key);
    EXPECT_EQ(box(w, "pole_zlec"), k.order);
    EXPECT_EQ(box(w, "pole_opis"), k.opis);
    EXPECT_EQ(QApplication::focusWidget(), search) << "the focus stays in the search";
  }
  EXPECT_EQ(box(w, "pole_data"), "---");
  QPushButton* tog = w->findChild<QPushButton*>("bt_tog");
  EXPECT_EQ(tog->text(), QString::fromUtf8("przełącz na wszystkie"));
  // The first click leaves the caption as it was and only the second changes it, so the two clicks
  // are checked one by one.
  tog->click();
  EXPECT_EQ(tog->text(), QString::fromUtf8("przełącz na wszystkie"));
  tog->click();
  EXPECT_EQ(tog->text(), QString::fromUtf8("przełącz na aktywne"));
  QTest::keyClick(search, Qt::Key_Escape);
  // Runs the events the Esc left queued before the registry is asked; w is not used after this
  // point.
  QCoreApplication::processEvents();
  EXPECT_FALSE(cx_.windows->is_open("zlec_obj"));
  EXPECT_EQ(s().area_of(kBill), 0) << "closing drops DF";
}

// A material added at the keyboard: picked, its quantity typed, the
// reservation and the uncovered part shown as typed, saved.
TEST_F(JuxZlec, AMaterialReservedFromTheLinePanel) {
  order(7);
  operation(7, 1, 500, 2);
  // Six are in stock but only four available, so the test can tell which of the two figures limits
  // the reservation.
  card(10, {{"stan", Value(6.0, 3)}, {"stan_dp", Value(4.0, 3)}});
  // Takes the picker's place and hands its choice back through glob_indeks. It must be registered
  // before bt_nowy is clicked, since the click runs it at once and the next check already expects
  // the material's name.
  stand_in("get_tow", [&](std::vector<Value>& a) {
    EXPECT_EQ(a.at(1).text(), "S");
    EXPECT_EQ(s().reccount(kBill), 3u) << "the picker offers the bill of materials";
    cx_.vars->set("glob_indeks", Value(10));
  });
  JuxZlecWindow* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->findChild<QPushButton*>("bt_zapisz")->isEnabled());
  w->findChild<QPushButton*>("bt_nowy")->click();
  EXPECT_EQ(box(w, "pole_nazwa"), "Blat");
  EXPECT_EQ(box(w, "pole_stan_dp"), "4.000");
  auto* il = w->findChild<QLineEdit*>("pole_il");
  EXPECT_EQ(QApplication::focusWidget(), il);
  il->selectAll();
  QTest::keyClicks(il, "10");
  // Of the 10 typed, the 4 available are reserved and 10 - 4 = 6 stay uncovered, updated while
  // typing and before any save.
  EXPECT_EQ(box(w, "pole_rez"), "4.000");
  EXPECT_EQ(box(w, "pole_dozam"), "6.000");
  auto* cena = w->findChild<QLineEdit*>("pole_cena");
  cena->setFocus();
  cena->selectAll();
  // A decimal comma is typed here; the saved cenaz below is 2.5.
  QTest::keyClicks(cena, "2,5");
  w->findChild<QPushButton*>("bt_zapisz")->click();
  EXPECT_EQ(mg(10, "stan_dp"), 0);
  // The key is made of fixed-width pieces, 6 + 6 + 8 + 2 = 22 characters, so each number must be
  // padded to its own width or the seek misses. Order 7 is the second piece, material 10 the third
  // and warehouse 1 the last.
  ASSERT_TRUE(trade::seek_in(
      s(), "REZ", 1,
      Value(text::str(1, 6) + text::str(7, 6) + text::str(10, 8) + text::str(1, 2))));
  EXPECT_EQ(trade::num(s(), "REZ", "ilosc"), 10);
  EXPECT_EQ(trade::num(s(), "REZ", "rezerwacja"), 4);
  EXPECT_EQ(trade::num(s(), "REZ", "cenaz"), 2.5);
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QPushButton*>("bt_nowy"));
  EXPECT_TRUE(il->isReadOnly()) << "back in browse mode";
}

// The stock documents' production-order picker remakes OAKT and RAKT in the
// shape of the production tables while the window is open: the window's
// next activation rebuilds its lists.
TEST_F(JuxZlec, ListsRemadeByAnotherWindowAreRebuilt) {
  order(5);
  operation(5, 1, 500, 2);
  operation(5, 2, 500, 3);
  JuxZlecWindow* w = open();
  ASSERT_NE(w, nullptr);
  // Both aliases exist again after the loop, but empty and with the fields of ZLO and REZ. The
  // loss therefore has to be noticed although the aliases are in use.
  for (const char* alias : {kOperations, kMaterials}) {
    s().close(s().area_of(alias));
    s().select(0);
    ASSERT_TRUE(
        s().create_cursor(alias, s().area(alias == kOperations ? "ZLO" : "REZ")->table->fields()));
  }
  EXPECT_TRUE(w->model().lists_lost());
  // Called directly in place of a real activation, which makes the moment of the rebuild certain.
  w->rebuild_if_lost();
  EXPECT_FALSE(w->model().lists_lost());
  EXPECT_EQ(numbers(kOperations, "lp"), (std::vector<double>{2, 1}));
  EXPECT_EQ(w->operations()->model()->rowCount(), 2);
  EXPECT_EQ(s().reccount(kMaterials), 3u) << "the bill of materials listed again";
}

TEST_F(JuxZlec, OpenedFromQelshItStaysOpen) {
  order(3);
  operation(3, 1, 500, 2);
  // The script opens the same directory through qelsh, so this session lets go of its tables
  // first.
  s().close_all();
  const std::string script =
      "has_user = 'JK'\nmag_akt = 1\n? open_all()\n? open_mag(1, .F.)\n? open_jux('jux')\n"
      "DO jux_zlec WITH 1\n? jux_zlec.pole_zlec.Value\n? jux_zlec.pole_lp.Value\n"
      "? RECCOUNT('RAKT')\njux_zlec.Release()\n? USED('DF')\n"
      "o = CREATEOBJECT('jux_info', 3, 1)\n? o.pg_z.Page1.pole_ind1.Value\n"
      "o = CREATEOBJECT('jux_pw', 3, 1)\n? o.p_PW.Value\n? o.bt_rej.Enabled\n"
      "o = CREATEOBJECT('jux_opc')\n? o.opc_wer.Value\n? o.ch_s.Value\n";
  const auto r = testkit::run_qelsh(QEL_QELSH, dir_.path(), "", script, true);
  EXPECT_EQ(r.rc, 0) << r.err;
  // One value per "?" in script order: three successful opens, order 3, operation 1, three RAKT
  // rows, DF no longer used after Release, then the values of the three created objects. The order
  // boxes can be read only because the window is still there once DO returns. Searching for a
  // substring lets other output stand before or after.
  EXPECT_NE(r.out.find(".T.\n.T.\n.T.\n3\n1\n3\n.F.\n10\n000001/JUX/000003\n.T.\n1\n.T.\n"),
            std::string::npos)
      << r.out << r.err;
}

}  // namespace
}  // namespace qel::production
