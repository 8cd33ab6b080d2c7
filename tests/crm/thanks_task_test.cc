/*
 * Fills a vehicle list from PJ by kind, searches and filters it, and makes a thank-you task from a
 * contract. Picker and opener share the variable glob_sam: a choice writes the vehicle's number
 * there, and leaving without one keeps the old number. Search and list also share one cursor, the
 * current row of kVehicleList, so the tests read a found vehicle from that row. The task window
 * asks for its vehicle through the registered procedure get_sam, which the last test supplies
 * itself.
 */
#include "crm/vehicle/thanks_task.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "crm/vehicle/thanks_task_window.h"
#include "crm/vehicle/vehicle_picker.h"
#include "crm/vehicle/vehicle_picker_window.h"
#include "crm_fixture.h"
#include "platform/ui/grid_view.h"

namespace qel::crm {
namespace {

class VehiclesTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    make_table("PJ",
               {{"POZYCJA", 'N', 6},
                {"STATUS", 'C', 3},
                {"MARKA", 'C', 20},
                {"MODEL", 'C', 20},
                {"WERSJA", 'C', 20},
                {"NR_PODW", 'C', 20},
                {"NR_KOMIS", 'N', 10},
                {"NR_REJ_PL", 'C', 10},
                {"JOB_NUM", 'C', 10},
                {"CENA", 'N', 12, 2}},
               {{"pj1", "STR(pozycja,6)"}});
    struct V {
      int poz;
      const char* status;
      const char* model;
      const char* podw;
    };
    // The statuses mix upper and lower case and differ in length, so that each picker kind selects
    // another set. The commission number is eleven times the position, which makes it easy to
    // search for.
    for (const V& v : {V{1, "M01", "Astra", "W0L0AHL"}, V{2, "z", "Corsa", "W0L0XCF"},
                       V{3, "N", "Insignia", "VIN3"}, V{4, "DPZ", "Mokka", "VIN4"},
                       V{5, "S", "Zafira", "VIN5"}, V{6, "d1", "Vectra", "VIN6"}})
      row("PJ", {{"pozycja", Value(v.poz)},
                 {"status", Value(v.status)},
                 {"marka", Value("Opel")},
                 {"model", Value(v.model)},
                 {"nr_podw", Value(v.podw)},
                 {"nr_komis", Value(v.poz * 11)}});
  }
  // Walks the list as a user would see it, so an active filter limits the result. It leaves the
  // cursor past the last row; search again before reading a current vehicle.
  std::vector<int> listed() {
    std::vector<int> out;
    for (s().go_top(kVehicleList); !s().eof(kVehicleList); s().skip(1, kVehicleList))
      out.push_back(static_cast<int>(trade::num(s(), kVehicleList, "pozycja")));
    return out;
  }
};

TEST_F(VehiclesTest, PickerKindsAndSearch) {
  struct Kind {
    const char* rodz;
    std::vector<int> want;
    const char* caption;
  };
  // Vehicle 5, with status S, appears only under the empty kind. Z takes just DPZ, and S takes M01
  // and DPZ, so vehicle 4 is offered both for buying and for selling.
  for (const Kind& k : {Kind{"W", {1, 2, 3, 4, 6}, "Znajdź samochód"},
                        Kind{"Z", {4}, "Znajdź samochód, który możnaby kupić"},
                        Kind{"S", {1, 4}, "Znajdź samochód, który możnaby sprzedać"},
                        Kind{"", {1, 2, 3, 4, 5, 6}, "Znajdź samochód"}}) {
    fill_vehicle_list(cx_, k.rodz);
    EXPECT_EQ(listed(), k.want) << k.rodz;
    EXPECT_EQ(vehicle_picker_caption(k.rodz), k.caption);
  }
  fill_vehicle_list(cx_, "W");
  VehicleSearch search(cx_);
  // The text is put in upper case before the search. Vehicles 1 and 2 both start with W0L0, so
  // next() succeeds once and then reports the end.
  ASSERT_TRUE(search.find("w0l0"));
  EXPECT_EQ(trade::num(s(), kVehicleList, "pozycja"), 1);
  EXPECT_EQ(search.text(), "W0L0");
  ASSERT_TRUE(search.next());
  EXPECT_EQ(trade::num(s(), kVehicleList, "pozycja"), 2);
  EXPECT_FALSE(search.next());
  // Vehicle 4 has commission number 4 * 11 = 44, matched here with its leading zeros.
  ASSERT_TRUE(search.find("0000000044")) << "the commission number in ten digits";
  EXPECT_EQ(trade::num(s(), kVehicleList, "pozycja"), 4);
  search.find("OPEL");
  search.set_filter(true);
  EXPECT_EQ(listed().size(), 5u);
  search.find("VIN");
  EXPECT_FALSE(search.filtered()) << "a new text lifts the filter";
  search.set_filter(true);
  // VIN5 would match too, but vehicle 5 is not in the W list, and the filter only narrows what was
  // filled in.
  EXPECT_EQ(listed(), (std::vector<int>{3, 4, 6}));
  EXPECT_FALSE(search.find("NIC TAKIEGO"));
  // A failed search forgets its text, so there is nothing left to continue from or to filter by.
  EXPECT_EQ(search.text(), "");
}

TEST_F(VehiclesTest, PickerWindowAnswersInGlobSam) {
  // A number no vehicle here has, so that an untouched variable can be told from a picked one.
  cx_.vars->set("glob_sam", Value(77));
  {
    VehiclePickerWindow w(cx_, "W");
    w.open_modal();
    QTest::keyClick(w.findChild<QPushButton*>("bt_koniec"), Qt::Key_Space);
    EXPECT_EQ(cx_.vars->get("glob_sam").number(), 77) << "Koniec keeps the opener's vehicle";
  }
  VehiclePickerWindow w(cx_, "W");
  w.open_modal();
  auto* dalej = w.findChild<QPushButton*>("bt_dalej");
  auto* filtr = w.findChild<QPushButton*>("bt_filtr");
  EXPECT_FALSE(dalej->isEnabled());
  auto* szukaj = w.findChild<QLineEdit*>("pole_szukaj");
  szukaj->setFocus();
  // Each key searches anew, so the row, the number label and the buttons already follow the text
  // before any button is pressed.
  QTest::keyClicks(szukaj, "mokka");
  EXPECT_EQ(szukaj->text().toStdString(), "MOKKA") << "upper case as typed";
  EXPECT_TRUE(dalej->isEnabled() && filtr->isEnabled());
  EXPECT_EQ(w.findChild<QLabel*>("lbl_numer")->text().toStdString(), "4");
  QTest::keyClick(filtr, Qt::Key_Space);
  EXPECT_EQ(filtr->text().toStdString(), "zdejmij filtr");
  // The field now reads MOKKAX. Finding nothing lifts the filter as well, and the button's caption
  // goes back to offering one.
  QTest::keyClicks(szukaj, "X");
  EXPECT_FALSE(dalej->isEnabled()) << "found nowhere";
  EXPECT_EQ(filtr->text().toStdString(), "ustaw filtr");
  szukaj->selectAll();
  QTest::keyClicks(szukaj, "corsa");
  w.grid()->setFocus();
  // Return in the list accepts the current row, here Corsa, which the search has just reached.
  QTest::keyClick(w.grid(), Qt::Key_Return);
  EXPECT_EQ(cx_.vars->get("glob_sam").number(), 2);
}

TEST_F(VehiclesTest, TheSearchKeepsTheFocusAndTheButtonsHandItToTheList) {
  VehiclePickerWindow w(cx_, "W");
  w.open_modal();
  // Qt reports a focus widget only for an active window, so without this call the checks below
  // would get null.
  QApplication::setActiveWindow(&w);
  auto* szukaj = w.findChild<QLineEdit*>("pole_szukaj");
  szukaj->setFocus();
  QTest::keyClicks(szukaj, "opel");
  // Lets focus changes that are still queued happen before the focus is checked.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), szukaj) << "typing a found text";
  QTest::keyClicks(szukaj, "x");
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), szukaj) << "typing a text found nowhere";
  // Moving on from opel finds another row, while mokka has no second match; the list must get the
  // focus in both cases. The empty text means that nothing is typed before the click.
  struct Step {
    const char* button;
    const char* typed;
  } steps[] = {{"bt_dalej", "opel"}, {"bt_dalej", "mokka"}, {"bt_wiecej", ""}};
  for (const Step& st : steps) {
    if (*st.typed) {
      szukaj->setFocus();
      szukaj->selectAll();
      QTest::keyClicks(szukaj, st.typed);
    }
    QTest::mouseClick(w.findChild<QPushButton*>(st.button), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.grid()) << st.button << " after " << st.typed;
  }
}

TEST_F(VehiclesTest, ThankYouTaskAWeekAfterTheContract) {
  row("ODB", {{"kod", Value(42)},
              {"nazwa_1", Value("Kowalski")},
              {"nazwa_2", Value("Jan")},
              {"nip", Value("123")}});
  make_table("PRAC", {{"KOD", 'N', 6}, {"IMIE", 'C', 20}, {"NAZWISKO", 'C', 30}},
             {{"prac1", "STR(kod,6)"}});
  row("PRAC", {{"kod", Value(5)}, {"imie", Value("Ola")}, {"nazwisko", Value("Lis")}});
  // The contract names client 42 and employee 5 but has vehicle 0, which is what makes the first
  // save fail.
  const uint32_t umowa = task({{"status", Value("OLD")},
                               {"kategoria", Value(4)},
                               {"kontrahent", Value(42)},
                               {"osoba", Value("Anna")},
                               {"tel_osoba", Value("601")},
                               {"pracownik", Value(5)},
                               {"termin", Value(*Date::from_ymd(2024, 3, 10))},
                               {"klasa_1", Value("B1")},
                               {"zlecenie", Value(0)}});
  // Answers the vehicle button with number 3 without opening a picker. It reports through glob_sam
  // and returns true, as a completed choice does, and checks that kind W is asked for.
  cx_.registry().add("get_sam", [](Context& cx, std::vector<Value>& a) {
    EXPECT_EQ(a[0].text(), "W");
    cx.vars->set("glob_sam", Value(3));
    return Value(true);
  });
  ThanksTaskWindow w(cx_, umowa);
  w.open_modal();
  // A week after the contract's 10 March, with nine o'clock as the preset hour.
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_data")->text().toStdString(), "2024.03.17");
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_godz")->text().toStdString(), "09:00");
  EXPECT_EQ(w.findChild<QLabel*>("lbl_prac")->text().toStdString(), "Ola\nLis");
  auto* zapisz = w.findChild<QPushButton*>("bt_zapisz");
  QTest::keyClick(zapisz, Qt::Key_Space);
  EXPECT_EQ(dialogs_->last().text, "Dane niekompletne, rejestracja nie ma sensu...");
  EXPECT_EQ(dialogs_->last().title, "Nic  z tego....");
  EXPECT_TRUE(w.isVisible());
  // Counted after the refused save, so the difference of one below belongs to the successful save
  // alone.
  const uint32_t before = s().reccount(kCrm);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible()) << "Esc does not close it";
  QTest::mouseClick(w.findChild<QPushButton*>("bt_sam"), Qt::LeftButton);
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_poj")->text().toStdString(), "3");
  QTest::keyClick(zapisz, Qt::Key_Space);
  ASSERT_GT(w.saved(), 0u);
  EXPECT_EQ(s().reccount(kCrm), before + 1);
  // saved() is the new record's number, and 0 would mean that nothing was stored. The checks that
  // follow read the record by it.
  const uint32_t r = w.saved();
  EXPECT_EQ(at(r, "status"), "NEW");
  EXPECT_EQ(num_at(r, "kategoria"), 2);
  EXPECT_EQ(num_at(r, "sub_kat"), 14);
  EXPECT_EQ(at(r, "kat_opis"), "Kontakt, podziękow. za zamów.");
  EXPECT_EQ(at(r, "priorytet"), "3");
  EXPECT_EQ(at(r, "dotyczy"), "1");
  EXPECT_EQ(at(r, "jak_out"), "3");
  EXPECT_EQ(num_at(r, "czas"), 15);
  EXPECT_EQ(num_at(r, "zlecenie"), 3);
  EXPECT_EQ(at(r, "termin_g"), "09:00");
  // This read takes no record number, so the CRM area has to stand on the new task here.
  EXPECT_EQ(text::dtoc(trade::val(s(), kCrm, "termin").date()), "2024.03.17");
  EXPECT_EQ(at(r, "ktr_opis"), "Kowalski Jan");
  // The record puts the surname first, the reverse of the label in the window.
  EXPECT_EQ(at(r, "prac_opis"), "Lis Ola");
  EXPECT_EQ(at(r, "osoba"), "Anna");
  EXPECT_EQ(at(r, "klasa_1"), "B1");
  EXPECT_EQ(at(r, "tresc"), "Wysłanie listu z podziękowaniem za zamówienie pojazdu");
  EXPECT_TRUE(trade::val(s(), kCrm, "time_prev").datetime().empty()) << "not linked";
  // The contract's side is checked too: saving the task must not write a forward link into it.
  EXPECT_TRUE(at(umowa, "time_next").empty());
}

}  // namespace
}  // namespace qel::crm
