// The parts-release record: the VIN's length, what a save writes into the
// order, the vehicle and the order window, when ZDRK.MEM is rewritten, the
// authorised person's picker, and the printout.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/expr/objects.h"
#include "platform/text/codepage.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_objects.h"
#include "service/workshop/dtr_window.h"
#include "service/workshop/parts_release.h"
#include "workshop_fixture.h"

namespace qel::service::testing {
namespace {

// The fields of the car-service order window that the record exchanges.
const char* const kOpenerFields[] = {
    "pole_pozycja", "pole_old_zlec", "pole_ktr", "dtr_kto", "dtr_nr", "dtr_dow", "dtr_dok",
    "dtr_cel",      "dtr_n1",        "dtr_n2",   "dtr_n3",  "dtr_n4", "dtr_k1",  "dtr_k2",
    "dtr_k3",       "dtr_k4",        "dtr_i1",   "dtr_i2",  "dtr_i3", "dtr_i4",  "dtr_opis"};

// Fixture with the order window standing in as opener, two customers, vehicle 42, order 1234 and
// the print settings. A test changes a form or a window built on cx_, then reads the result back
// from the tables through zlc() and vin_of_vehicle(), or from the opener through opener_text(), so
// a save is checked at each place it writes to.
class DtrTest : public WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the set-up would go on with tables that may not be open.
    if (HasFatalFailure()) return;
    ui::attach_objects(cx_);
    ui::add_window_class(
        cx_.registry(), "okno_zlecenia",
        [](Context&, std::vector<Value>&) -> QWidget* {
          auto* w = new ui::Window(nullptr, {});
          w->setObjectName("okno_zlecenia");
          auto* lay = new QVBoxLayout(w);
          for (const char* n : kOpenerFields) {
            auto* e = new QLineEdit(w);
            // The object name is the middle part of the path that opener() and opener_text()
            // build, so it has to equal the field's name.
            e->setObjectName(n);
            lay->addWidget(e);
          }
          return w;
        },
        false);
    std::vector<Value> none;
    Value ref;
    expr::Failure why;
    ASSERT_TRUE(expr::objects(cx_)->create("okno_zlecenia", none, ref, why)) << why.message;
    // new_obj has to hold the reference before the first opener() call, because both opener
    // helpers take it as the first part of their path.
    cx_.vars->set("new_obj", ref);
    opener("pole_pozycja", "42");
    opener("pole_old_zlec", "1234");
    opener("pole_ktr", "321");
    opener("dtr_nr", "Z/77");
    opener("dtr_n1", "Lusterko");
    opener("dtr_i1", "2");
    customer(321, "Jan", "Kowalski", 1, "");
    customer(322, "Ewa", "Nowak", 0, "2");
    // The vehicle starts with a VIN one character short of the seventeen a save asks for. A test
    // that needs a complete number has to replace it or set it in the form.
    ASSERT_TRUE(s().append_blank("MAIN"));
    ASSERT_TRUE(s().replace("MAIN", {{"pozycja", Value(42)},
                                     {"marka", Value("Audi")},
                                     {"model", Value("A4")},
                                     {"nr_rej_pl", Value("KR 5555")},
                                     {"nr_nadwoz", Value("WAUZZZ8K9BA12345")}}));  // 16
    order(1234, 42, {{"data", Value(*Date::from_ymd(2026, 2, 1))}});
    write_mem("ZDRK.MEM", {{"zdrk_dtr", Value("DTR")},
                           {"zdrk_dealer", Value("12345")},
                           {"zdrk_dtr_typ", Value("MB")},
                           {"zdrk_pzw", Value(3)}});
  }
  // Two fields decide the mark beside a customer: 321 with vip 1 shows "VIP", while 322 with vip 0
  // and test_2 "2" shows "blokada".
  void customer(double kod, const char* n1, const char* n2, double vip, const char* test) {
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace("ODB", {{"kod", Value(kod, 0)},
                                    {"nazwa_1", Value(n1)},
                                    {"nazwa_2", Value(n2)},
                                    {"nip", Value("1234563218")},
                                    {"vip", Value(vip, 0)},
                                    {"test_2", Value(test)}}));
  }
  void opener(const char* field, const char* v) {
    expr::Failure why;
    const std::vector<std::string> path = {cx_.vars->get("new_obj").text(), field, "value"};
    ASSERT_TRUE(expr::objects(cx_)->set(path, Value(v), why)) << field << why.message;
  }
  // Returns a value, so it uses EXPECT: the ASSERT macros work in void functions only. A value
  // that isn't text comes back as an empty string.
  std::string opener_text(const char* field) {
    Value out;
    expr::Failure why;
    const std::vector<std::string> path = {cx_.vars->get("new_obj").text(), field, "value"};
    EXPECT_TRUE(expr::objects(cx_)->get(path, out, why));
    return out.is_text() ? out.text() : "";
  }
  // Seeks the order afresh on each call by vehicle position and order number, six characters each,
  // so the answer doesn't depend on where a save left ZLC. The seek also leaves ZLC standing on
  // the order.
  std::string zlc(const char* f) {
    EXPECT_TRUE(trade::seek_in(s(), "ZLC", 1, Value(text::str(42, 6) + text::str(1234, 6))));
    return text::alltrim(trade::txt(s(), "ZLC", f));
  }
  std::string vin_of_vehicle() {
    EXPECT_TRUE(trade::seek_in(s(), "MAIN", 7, Value(text::str(42, 6))));
    return text::alltrim(trade::txt(s(), "MAIN", "nr_nadwoz"));
  }
  QLineEdit* box(DtrWindow& w, const char* n) { return child<QLineEdit>(w, n); }
  QPushButton* button(DtrWindow& w, const char* n) { return child<QPushButton>(w, n); }
};

// One window goes through three saves: 16 characters are refused and unlock the box, 18 are
// refused too, 17 are written. Printing stays disabled until the save that succeeds.
TEST_F(DtrTest, AVinOfAnotherLengthIsRefusedAndUnlockedThenWrittenIntoOrderAndVehicle) {
  DtrWindow w(cx_);
  open(w);
  EXPECT_EQ(box(w, "nr_nadwoz")->text(), "WAUZZZ8K9BA12345");
  EXPECT_TRUE(box(w, "nr_nadwoz")->isReadOnly());
  EXPECT_EQ(box(w, "dtr_nr")->text(), "Z/77");
  EXPECT_EQ(child<QLabel>(w, "lbl_ktr_mark")->text(), "VIP");
  EXPECT_FALSE(button(w, "bt_drukuj")->isEnabled());
  QTest::mouseClick(button(w, "bt_zapisz"), Qt::LeftButton);
  EXPECT_EQ(last_text(), "Uzupełnij numer VIN do pełnej długości...");
  EXPECT_FALSE(box(w, "nr_nadwoz")->isReadOnly());
  // An empty dtr mark shows that the refused save stopped before writing to the order.
  EXPECT_EQ(zlc("dtr"), "");
  EXPECT_FALSE(button(w, "bt_drukuj")->isEnabled());
  type(box(w, "nr_nadwoz"), "WAUZZZ8K9BA123456X");  // 18
  QTest::mouseClick(button(w, "bt_zapisz"), Qt::LeftButton);
  EXPECT_EQ(zlc("dtr"), "");
  type(box(w, "nr_nadwoz"), "WAUZZZ8K9BA123456");
  type(box(w, "dtr_dow"), "ABC123456");
  type(box(w, "dtr_k1"), "8K0857535");
  QTest::mouseClick(button(w, "bt_zapisz"), Qt::LeftButton);
  EXPECT_TRUE(button(w, "bt_drukuj")->isEnabled());
  EXPECT_EQ(zlc("dtr"), "T");
  EXPECT_EQ(zlc("nr_nadwoz"), "WAUZZZ8K9BA123456");
  EXPECT_EQ(zlc("dtr_dow"), "ABC123456");
  // This text was not typed in the window: it came from the opener's dtr_n1 set in SetUp and went
  // through the form into the order.
  EXPECT_EQ(zlc("dtr_n1"), "Lusterko");
  // Reads the current ZLC record without a seek, so it relies on the zlc() call just before it.
  EXPECT_EQ(trade::num(s(), "ZLC", "dtr_i1"), 2);
  // The vehicle is corrected because its own number was too short when the window opened; the next
  // test shows the opposite case.
  EXPECT_EQ(vin_of_vehicle(), "WAUZZZ8K9BA123456");
  EXPECT_EQ(opener_text("dtr_k1"), "8K0857535");
}

// With a complete number at opening, a different VIN in the form goes into the order, while the
// vehicle keeps the number it had.
TEST_F(DtrTest, AWholeVinAtOpeningLeavesTheVehicleAlone) {
  // The seek makes vehicle 42 the current record for the replace, and both come before read_dtr so
  // that the form is read from the completed number.
  ASSERT_TRUE(trade::seek_in(s(), "MAIN", 7, Value(text::str(42, 6))));
  ASSERT_TRUE(s().replace("MAIN", {{"nr_nadwoz", Value("WAUZZZ8K9BA123456")}}));
  DtrForm f = read_dtr(cx_);
  f.vin = "WAUZZZ8K9BA12345Z";  // as if the box had been changed without unlocking
  EXPECT_EQ(save_dtr(cx_, f), DtrSave::Saved);
  EXPECT_EQ(zlc("nr_nadwoz"), "WAUZZZ8K9BA12345Z");
  EXPECT_EQ(vin_of_vehicle(), "WAUZZZ8K9BA123456");
}

// The cases share one file and build on each other: the third stores dealer 123456, so in the
// fourth the type is the one value that differs. Moving a row changes what the later ones prove.
// Blanks around a value don't count as a change.
TEST_F(DtrTest, ThePrintSettingsAreRewrittenOnlyWhenOneChanged) {
  const struct {
    const char* name;
    const char* formularz;
    const char* dealer;
    const char* typ;
    bool written;
  } cases[] = {{"unchanged", "DTR", "12345", "MB", false},
               {"blanks around", " DTR ", "12345 ", "MB", false},
               {"one longer", "DTR", "123456", "MB", true},
               {"a type", "DTR", "123456", "MBX", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DtrForm f = read_dtr(cx_);
    const auto before = std::filesystem::last_write_time(file("ZDRK.MEM"));
    // The file's time is put back an hour, so that a rewrite shows even where the file system
    // keeps coarse times and the test runs within one tick.
    std::filesystem::last_write_time(file("ZDRK.MEM"), before - std::chrono::hours(1));
    const std::string bytes_before = bytes("ZDRK.MEM");
    f.formularz = c.formularz;
    f.dealer = c.dealer;
    f.dtr_typ = c.typ;
    EXPECT_EQ(save_dtr_settings(cx_, f), c.written);
    EXPECT_EQ(std::filesystem::last_write_time(file("ZDRK.MEM")) != before - std::chrono::hours(1),
              c.written);
    // A rewrite may change the bytes, so they are compared only where none is expected.
    if (!c.written) {
      EXPECT_EQ(bytes("ZDRK.MEM"), bytes_before);
    }
  }
  vars::VarStore v = read_mem("ZDRK.MEM");
  EXPECT_EQ(v.get("zdrk_dtr_typ").text(), "MBX");
  EXPECT_EQ(v.get("zdrk_pzw").number(), 3);  // the other print options as the file held them
}

TEST_F(DtrTest, LeavingThePickerClearsTheAuthorisedPersonAChoiceShowsItsMark) {
  int calls = 0;
  // The first call picks customer 322; the second returns without touching glob_odb, as when the
  // picker is left with no choice. The box must then be empty, so the 322 of the first call must
  // not be taken for a new choice. The counter is captured by reference, so get_kli must not run
  // after this test's body ends.
  cx_.registry().add("get_kli", [&calls](Context& c, std::vector<Value>&) {
    if (++calls == 1) c.vars->set("glob_odb", Value(322));
    return Value(true);
  });
  DtrWindow w(cx_);
  open(w);
  QTest::mouseClick(button(w, "bt_kto"), Qt::LeftButton);
  EXPECT_EQ(box(w, "dtr_kto")->text(), "322");
  EXPECT_EQ(child<QLabel>(w, "lbl_kto_mark")->text(), "blokada");
  EXPECT_EQ(child<QLabel>(w, "lbl_kto_opis")->text(), "Ewa Nowak\n \nNIP: 1234563218");
  QTest::mouseClick(button(w, "bt_kto"), Qt::LeftButton);
  EXPECT_EQ(box(w, "dtr_kto")->text(), "");
  EXPECT_EQ(child<QLabel>(w, "lbl_kto_opis")->text(), "niezdefiniowany");
}

TEST_F(DtrTest, TheSavedRecordPrintsWithTheOrdersDate) {
  DtrForm f = read_dtr(cx_);
  // The fixture's vehicle has 16 characters, so the form needs a full number before save_dtr
  // accepts it.
  f.vin = "WAUZZZ8K9BA123456";
  f.vin_editable = true;
  f.dtr_kto = 322;
  ASSERT_EQ(save_dtr(cx_, f), DtrSave::Saved);
  ASSERT_TRUE(dtr_pdf(cx_, f, file("dtr.pdf")));
  const std::string t = pdf_text(file("dtr.pdf"));
  // Without pdftotext the text can't be checked, but the save and the writing of the PDF have been
  // asserted by then.
  if (t.empty()) GTEST_SKIP() << "pdftotext is not installed";
  for (const char* part : {"DTR", "2026.02.01", "WAUZZZ8K9BA123456", "KR 5555", "Jan Kowalski",
                           "Ewa Nowak", "Lusterko", "Z/77"})
    EXPECT_NE(t.find(part), std::string::npos) << part << "\n" << t;
}

}  // namespace
}  // namespace qel::service::testing
