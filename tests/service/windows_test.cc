// The service windows offscreen, driven through their widgets as the clerk
// would: keys typed into the boxes, buttons clicked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text/format.h"
#include "platform/ui/grid_view.h"
#include "platform/vars/var_store.h"
#include "service/options/ser_opc_window.h"
#include "service/parts/register_service2.h"
#include "service/register_service.h"
#include "service/reservation/ser_rez_window.h"
#include "service_fixture.h"
#include "shell/users/register_users.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::service::testing {
namespace {

// Adds to the service fixture a goods picker that needs no window, and helpers that find widgets
// by object name in whichever window a test opens.
class ServiceWindowsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // The goods picker's stand-in: the clerk confirms goods 7.
    cx_.registry().add("get_tow", [](Context& c, std::vector<Value>&) {
      // The choice comes back through the variable glob_indeks, while the returned true says only
      // that the clerk confirmed.
      c.vars->set("glob_indeks", Value(7));
      return Value(true);
    });
  }
  void TearDown() override {
    testkit::close_open_windows();
    ServiceTest::TearDown();
  }
  // The window's type is a template parameter, so findChild needs the word "template" before it,
  // or the compiler would read the angle bracket as "less than".
  template <class W>
  QLineEdit* box(W& w, const char* name) {
    auto* e = w.template findChild<QLineEdit*>(name);
    EXPECT_NE(e, nullptr) << name;
    return e;
  }
  template <class W>
  QPushButton* button(W& w, const char* name) {
    auto* b = w.template findChild<QPushButton*>(name);
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  // A missing label gives an empty text after the failure is recorded, so the test can go on to
  // its other checks.
  template <class W>
  QString label(W& w, const char* name) {
    auto* l = w.template findChild<QLabel*>(name);
    EXPECT_NE(l, nullptr) << name;
    return l ? l->text() : QString();
  }
  // Types into the given box, unlike testkit::type, which sends the keys to the widget that has
  // the focus. A failed ASSERT here leaves only this helper, not the test that called it.
  void type(QLineEdit* e, const char* text) {
    ASSERT_TRUE(testkit::type_into(e, QString::fromUtf8(text))) << e->objectName().toStdString();
  }
  // The window is shown, activated and given its pending events, so that its focus is settled
  // before a test types or clicks.
  template <class W>
  void open(W& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
  }
};

// 5.5 pieces are asked for with 3 on the card, so the line reserves 3.000 and leaves 2.500 in
// pole_dozam. Saving then takes the reserved 3 off stan_dp, which ends at 0.
TEST_F(ServiceWindowsTest, ANewLineIsTypedAndSavedInTheReservationsWindow) {
  goods(7, {{"kod_prod", Value("FILTR-7")}, {"nazwa", Value("Filtr")}, {"vat", Value(23)}});
  card(7, {{"stan", Value(3.0)}, {"stan_dp", Value(3.0)}});
  order(1234, 42);
  SerRezWindow w(cx_, 1);
  open(w);
  EXPECT_EQ(label(w, "pole_zlec"), "1234");
  EXPECT_FALSE(button(w, "bt_zapisz")->isEnabled());
  // Starting a new line swaps the two buttons: saving becomes possible and a second new line does
  // not, until the line is saved.
  QTest::mouseClick(button(w, "bt_nowy"), Qt::LeftButton);
  EXPECT_TRUE(button(w, "bt_zapisz")->isEnabled());
  EXPECT_FALSE(button(w, "bt_nowy")->isEnabled());
  QTest::mouseClick(button(w, "bt_szukaj"), Qt::LeftButton);
  EXPECT_EQ(label(w, "pole_kod"), "FILTR-7");
  // The next keys go to the focus widget, so picking the goods must have moved the focus here.
  EXPECT_TRUE(box(w, "pole_ilosc")->hasFocus());
  testkit::type("5,5");
  EXPECT_EQ(box(w, "pole_ilosc")->text(), "5.5")
      << "a comma is the point; the box keeps the typing";
  EXPECT_EQ(box(w, "pole_rez")->text(), "3.000");
  EXPECT_EQ(label(w, "pole_dozam"), "2.500");
  QTest::mouseClick(button(w, "bt_zapisz"), Qt::LeftButton);
  EXPECT_EQ(mg(7, "stan_dp"), 0);
  EXPECT_EQ(w.lines()->source().row_count(), 1);
  EXPECT_FALSE(button(w, "bt_zapisz")->isEnabled()) << "back to showing";
}

// The order gives 10 % and the user's limit is 15 %, so of the 8 % typed only 5 % remains. The two
// discounts add up: 200.00 less 15 % is 170.00, where one after the other would give 171.00. With
// 23 % VAT that is 209.10.
TEST_F(ServiceWindowsTest, TheDiscountBeyondTheLimitIsCutWhenTheBoxIsLeft) {
  goods(7, {{"vat", Value(23)}});
  card(7, {{"stan", Value(3.0)},
           {"stan_dp", Value(3.0)},
           {"cenas", Value(200.0)},
           {"stan_wz", Value(495.0)}});
  order(1234, 42, {{"rabat_2", Value(10.0)}});
  cx_.vars->set("has_rabat_t", Value(15.0));
  SerRezWindow w(cx_, 1);
  open(w);
  QTest::mouseClick(button(w, "bt_nowy"), Qt::LeftButton);
  QTest::mouseClick(button(w, "bt_szukaj"), Qt::LeftButton);
  EXPECT_EQ(box(w, "pole_cenas")->text(), "200.00");
  EXPECT_EQ(box(w, "pole_cenar")->text(), "180.00");
  type(box(w, "pole_r2"), "8");
  // The limit is applied when the box loses the focus, so the values below hold only after this
  // Tab.
  testkit::press(Qt::Key_Tab);
  EXPECT_EQ(box(w, "pole_r2")->text(), "5.0");
  EXPECT_EQ(box(w, "pole_cenar")->text(), "170.00");
  EXPECT_EQ(label(w, "pole_cenab"), "209.10");
  // The card's 495 for 3 pieces makes 165 apiece, and (170 - 165) / 170 is 2.9 %.
  EXPECT_EQ(label(w, "pole_marza"), QString::fromUtf8("Marża wynikowa: 2.9 %"));
  type(box(w, "pole_ilosc"), "1");
  QTest::mouseClick(button(w, "bt_zapisz"), Qt::LeftButton);
  EXPECT_EQ(mg(7, "stan_dp"), 2) << "a low margin blocks nothing";
}

TEST_F(ServiceWindowsTest, EscInTheSearchBoxClosesTheWindowElsewhereItGoesThere) {
  order(1234, 42);
  SerRezWindow w(cx_, 1);
  open(w);
  // The focus starts away from the search box, so the first Esc only moves it there and the second
  // closes the window.
  ASSERT_TRUE(testkit::focus(button(w, "bt_end")));
  testkit::press(Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(box(w, "pole_szukaj")->hasFocus());
  testkit::press(Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(ServiceWindowsTest, AnRwForACostEstimateIsRefusedWhenTheAdministratorBlockedIt) {
  order(1234, 42, {{"typ_zlec", Value("K")}, {"data", Value(*Date::from_ymd(2026, 12, 1))}});
  std::string param(53, '0');
  // The character at index 15 is the block. The rest stay '0', so the refusal can come from this
  // one alone.
  param[15] = '1';
  cx_.vars->set("std_param", Value(param));
  std::vector<std::string> opened;
  // Notes the kind and the date of each call. A date handed over as text would leave the second
  // part empty and fail the comparison.
  cx_.registry().add("ser_rw", [&opened](Context&, std::vector<Value>& a) {
    opened.push_back(a.at(0).text() + " " + (a.at(3).is_date() ? text::dtoc(a.at(3).date()) : ""));
    return Value(true);
  });
  SerRezWindow w(cx_, 1);
  open(w);
  w.bt_rw(false);
  EXPECT_EQ(last_text(),
            "Możliwość wystawiania dokumentów RW do kosztorysów została zablokowana "
            "przez Administratora...");
  // The block covers the RW but not the RWK. The list compared below holds a single entry, so the
  // refused RW never reached ser_rw.
  w.bt_rw(true);
  EXPECT_EQ(opened, std::vector<std::string>{"RWK 2026.12.01"}) << "the order's date as a date";
}

TEST_F(ServiceWindowsTest, TheCatalogueNeedsThePriceListAndAWholeVin) {
  order(1234, 42);
  ASSERT_TRUE(s().append_blank("MAIN"));
  s().replace("MAIN", {{"pozycja", Value(42)}, {"nr_nadwoz", Value("TMB123")}});
  int calls = 0;
  cx_.registry().add("ewis_epc", [&calls](Context&, std::vector<Value>&) {
    ++calls;
    return Value(true);
  });
  SerRezWindow w(cx_, 1);
  w.bt_epc();
  EXPECT_EQ(last_text(), "Zdefiniuj położenie cennika zewnętrznego... ('cenniki zewnętrzne')...");
  s().select(30001);
  // An open table named CEN_ZEW is enough for the first check, even with no rows; the next refusal
  // is then about the VIN, which has 6 characters here.
  ASSERT_TRUE(s().create_cursor("CEN_ZEW", {{"KOD_PROD", 'C', 20}}));
  w.bt_epc();
  EXPECT_EQ(last_text(), "Numer VIN ma niewłaściwą długość... popraw na karcie pojazdu...");
  EXPECT_EQ(calls, 0);
  // With 17 characters the VIN passes, and the catalogue is called for the first time.
  w.model().save_vin("TMBJJ7NJ5KZ123456");
  w.bt_epc();
  EXPECT_EQ(calls, 1);
}

// Each hand-off of the reservations window opens the registered window of
// its name (modal over it), not the notice of a part not built.
TEST_F(ServiceWindowsTest, EachHandOffOpensTheWindowOfItsName) {
  // The real registrations are used here, because the test is about whether the names the window
  // calls lead to real windows.
  service::register_service(cx_.registry());
  service::register_service2(cx_.registry());
  shell::users::register_users(cx_.registry(), dir_.path() / "qel.ini");
  order(1234, 42, {{"nabywca", Value(55)}, {"data", Value(*Date::from_ymd(2026, 12, 1))}});
  line(1234, 42, 7, {{"ilosc", Value(1)}});
  ASSERT_TRUE(s().append_blank("MAIN"));
  s().replace("MAIN", {{"pozycja", Value(42)}, {"nr_nadwoz", Value("TMBJJ7NJ5KZ123456")}});
  s().select(30001);
  ASSERT_TRUE(s().create_cursor("CEN_ZEW", {{"KOD_PROD", 'C', 20}}));
  std::filesystem::create_directories(dir_.path() / "xfr");
  std::ofstream(dir_.path() / "xfr" / "lista.xfr") << "";
  trade::set_var(cx_, "std_pth_xfr", Value((dir_.path() / "xfr").string()));
  // Its kontrahent 55 is the order's nabywca, which makes this the open line that the EPC button
  // offers before the catalogue.
  ASSERT_TRUE(s().append_blank("ZMP_O"));
  s().replace("ZMP_O", {{"kontrahent", Value(55)},
                        {"indeks", Value(7)},
                        {"status", Value(" ")},
                        {"ilosc", Value(1.0, 3)}});

  SerRezWindow w(cx_, 1);
  open(w);
  // One hand-off: the windows expected, in the order they open, and the action that opens them.
  struct Case {
    const char* what;
    std::vector<std::string> windows;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"Wystaw RW", {"ser_rw"}, [&] { w.bt_rw(false); }},
      {"Wystaw RWK", {"ser_rw"}, [&] { w.bt_rw(true); }},
      // The buyer's open customer-order line is offered once, before the catalogue.
      {"EPC", {"ser_zam", "ewis_epc"}, [&] { w.bt_epc(); }},
      {"right click on EPC",
       {"ewis_has"},
       [&] { emit button(w, "bt_epc")->customContextMenuRequested(QPoint()); }},
      {"z pliku", {"ser_plik"}, [&] { button(w, "bt_plik")->click(); }},
      {"Pokaż zamówienia", {"ser_zam"}, [&] { button(w, "bt_zam")->click(); }},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the last text checked at the end belongs to this hand-off and
    // not to an earlier one.
    dialogs_->clear();
    std::vector<std::string> seen;
    QTimer watch;
    watch.setInterval(10);
    // A modal window runs its own event loop, so act does not return until that window closes. The
    // timer fires inside that loop, notes the window's name and closes it; without it the test
    // would wait forever. The name is taken first, since closing may destroy the window.
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (QWidget* m = QApplication::activeModalWidget(); m && m != &w) {
        seen.push_back(m->objectName().toStdString());
        m->close();
      }
    });
    watch.start();
    c.act();
    watch.stop();
    EXPECT_EQ(seen, c.windows) << c.what;
    EXPECT_EQ(last_text().find("nie jest jeszcze dostępna"), std::string::npos) << c.what;
  }
}

TEST_F(ServiceWindowsTest, TheSettingsAreTypedAndSaved) {
  cx_.vars->set("has_status", Value("A"));
  SerOpcWindow w(cx_);
  open(w);
  type(box(w, "prcS_QEL"), "7,5");
  type(box(w, "pole_sys"), "3");
  QTest::mouseClick(w.findChild<QCheckBox*>("ch_RW"), Qt::LeftButton);
  QTest::mouseClick(button(w, "bt_zapisz"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  // Read back from disk into fresh stores, since the values in cx_.vars would not show that the
  // files were written. The settings are split between two files, DEF.MEM and SERWIS.MEM.
  vars::VarStore v;
  ASSERT_TRUE(v.restore(dir_.path() / "DEF.MEM"));
  EXPECT_EQ(v.get("def_mrS").number(), 7.5);
  EXPECT_EQ(v.get("def_RW").number(), 1);
  vars::VarStore ser;
  ASSERT_TRUE(ser.restore(dir_.path() / "SERWIS.MEM"));
  EXPECT_EQ(ser.get("ser_sys").number(), 3);
}

TEST_F(ServiceWindowsTest, EscLeavesTheSettingsFilesUntouched) {
  cx_.vars->set("has_status", Value("A"));
  // Read in binary, so the comparison is byte for byte. A file that cannot be opened reads as
  // empty, which is why DEF.MEM must be non-empty before it is compared.
  auto bytes = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  SerOpcWindow w(cx_);
  open(w);
  const std::string def = bytes(dir_.path() / "DEF.MEM"), ser = bytes(dir_.path() / "SERWIS.MEM");
  ASSERT_FALSE(def.empty());
  type(box(w, "prcS_QEL"), "9");
  type(box(w, "pole_pth"), "inny");
  testkit::press(Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(bytes(dir_.path() / "DEF.MEM"), def);
  EXPECT_EQ(bytes(dir_.path() / "SERWIS.MEM"), ser);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "vud" / "DEF.MEM"));
}

// The search typed key by key: the order of the number typed so far is shown
// at each key, an 8-character order code gives its number inside, and the
// focus stays in the search box.
TEST_F(ServiceWindowsTest, TheReservationsSearchSeeksAtEachKey) {
  order(1234, 42);
  order(567, 43);
  SerRezWindow w(cx_, 1);
  open(w);
  QLineEdit* seek = box(w, "pole_szukaj");
  // Only a whole number matches: 5 and 56 find nothing, 567 finds its order, and 5678 empties the
  // panel again.
  struct Step {
    const char* keys;
    const char* shown;  // the order in the panel, "" none
  } steps[] = {{"5", ""}, {"6", ""}, {"7", "567"}, {"8", ""}};
  // Focused once, before the loop, so each key adds to those already typed.
  ASSERT_TRUE(testkit::focus(seek));
  for (const Step& st : steps) {
    testkit::type(st.keys);
    EXPECT_EQ(label(w, "pole_zlec").trimmed().toStdString(), st.shown) << seek->text().toStdString();
    EXPECT_TRUE(seek->hasFocus());
  }
  // Replaces the 5678 left by the loop. With 7 characters this is not yet an order code, so
  // nothing is found although 1234 is in it; the eighth key completes S0012345.
  type(seek, "S001234");
  EXPECT_EQ(label(w, "pole_zlec").trimmed().toStdString(), "");
  testkit::type("5");
  EXPECT_EQ(label(w, "pole_zlec").trimmed().toStdString(), "1234") << "S0012345";
}

}  // namespace
}  // namespace qel::service::testing
