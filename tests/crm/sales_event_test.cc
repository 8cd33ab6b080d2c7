#include "crm/vehicle/sales_event.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "crm/records/task_text.h"
#include "crm/strip/time_strip.h"
#include "crm/vehicle/sales_event_window.h"
#include "crm_fixture.h"
#include "platform/ui/option_group.h"

namespace qel::crm {
namespace {

class SalesEventTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    // The names carry their own numbers, so an expected text such as "kontakt - rodzaj4" proves
    // which variable was read.
    for (int i = 1; i <= 11; ++i)
      cx_.vars->set("op_kat" + std::to_string(i), Value("kat" + std::to_string(i)));
    for (int i = 1; i <= 15; ++i)
      cx_.vars->set("kt_kat" + std::to_string(i), Value("rodzaj" + std::to_string(i)));
    row("ODB", {{"kod", Value(42)}, {"nazwa_1", Value("Kowalski")}, {"nazwa_2", Value("Jan")}});
    // The contact person whose name and two phone numbers a new form takes over, the numbers
    // joined as "22 1; 601".
    row("KNTK", {{"rodzaj", Value("O")},
                 {"kod", Value(42)},
                 {"imie", Value("Anna")},
                 {"nazwisko", Value("Nowak")},
                 {"telefon", Value("22 1")},
                 {"komorka", Value("601")}});
  }
  // Focus is given first and the letters go in one by one, so the field handles them as typed
  // input and not as a text set from code.
  static void type(QWidget* box, const QString& text) {
    box->setFocus();
    for (QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
};

TEST_F(SalesEventTest, NewEventsAndTheirCategoryTexts) {
  struct Case {
    int kategoria;
    int kind;
    bool uzup, lost, done;
    const char* kat_opis;
    int sub_kat;
  };
  // For a contact sub_kat is the kind, and kind 0 leaves the text open after the dash. The offer
  // that is both supplemented and lost keeps its text but stores -1. Categories 11 and 12 both
  // read as undefined, even though op_kat11 is set. The others show the number padded to two
  // places before the name.
  for (const Case& c : {Case{2, 0, false, false, false, "kontakt - ", 0},
                        Case{2, 4, false, false, false, "kontakt - rodzaj4", 4},
                        Case{3, 0, true, true, true, "oferta - uzupełnienie", -1},
                        Case{11, 0, false, false, false, "niezdefiniowana", 0},
                        Case{12, 0, false, false, false, "niezdefiniowana", 0},
                        Case{4, 0, false, false, false, " [ 4]  kat4", 0}}) {
    EventForm f = event_form(cx_, "N", 42, 0, 0);
    f.kategoria = c.kategoria;
    f.contact_kind = c.kind;
    f.uzupelnienie = c.uzup;
    f.lost = c.lost;
    f.done = c.done;
    f.text = "treść";
    int sub = 99;
    EXPECT_EQ(event_category_text(cx_, f, &sub), c.kat_opis) << c.kategoria;
    ASSERT_EQ(save_event(cx_, f), EventSaved::Done);
    // Only the right end is trimmed for the comparison, so the leading blank in " [ 4]  kat4" must
    // reach the record.
    EXPECT_EQ(at(f.rec, "kat_opis"), text::rtrim(c.kat_opis)) << c.kategoria;
    EXPECT_EQ(num_at(f.rec, "sub_kat"), c.sub_kat) << c.kategoria;
    // A finished event puts its text in tresc_kon and gets OLD; an open one uses tresc and NEW.
    EXPECT_EQ(at(f.rec, c.done ? "tresc_kon" : "tresc"), "treść");
    EXPECT_EQ(at(f.rec, "status"), c.done ? "OLD" : "NEW");
  }
  EventForm f = event_form(cx_, "N", 42, 0, 0);
  EXPECT_EQ(f.osoba, "Anna Nowak") << "the first contact person";
  EXPECT_EQ(f.tel, "22 1; 601");
  // Ten minutes before midnight, so the default 15 minutes end at 00:05 on the next day and the
  // date in the text must change too.
  f.termin_g = "23:50";
  f.done = false;
  f.kategoria = 6;
  f.text = "jazda";
  ASSERT_EQ(save_event(cx_, f), EventSaved::Done);
  EXPECT_EQ(at(f.rec, "tresc"), "\r\rod: 2024.03.05 23:50:00 do: 2024.03.06 00:05:00\rjazda")
      << "no vehicle: two empty lines first";
  EXPECT_EQ(at(f.rec, "ktr_opis"), "Kowalski Jan");
  EXPECT_EQ(at(f.rec, "system"), "YOP");
  EXPECT_EQ(at(f.rec, "przeznacz"), "YOP");
  EXPECT_EQ(at(f.rec, "stamp_rej"), "20240305102030");
  // Without an employee number, an event marked as the user's own has nobody to belong to, and the
  // save must refuse with a message.
  cx_.vars->set("has_prac", Value(0));
  EventForm none = event_form(cx_, "N", 42, 0, 0);
  none.for_me = true;
  EXPECT_EQ(save_event(cx_, none), EventSaved::NoEmployee);
  EXPECT_EQ(dialogs_->last().text,
            "Nie możesz zapisać zadania, bez określenia osoby odpowiedzialnej...");
}

// A correction opens on the record's values, keeps them unless changed, and
// writes its text below the old one.
TEST_F(SalesEventTest, CorrectionKeepsTheRecordAndAddsItsText) {
  // Nearly every field gets a value that differs from a new event's defaults, such as 45 minutes
  // instead of 15, so a field reset by the correction is noticed.
  const uint32_t r = task({{"status", Value("AKT")},
                           {"kontrahent", Value(42)},
                           {"kategoria", Value(3)},
                           {"sub_kat", Value(1)},
                           {"termin", Value(*Date::from_ymd(2024, 4, 2))},
                           {"termin_g", Value("11:15")},
                           {"czas", Value(45)},
                           {"klasa_1", Value("B1")},
                           {"kontr_kat", Value("K-7")},
                           {"osoba", Value("Piotr")},
                           {"pracownik", Value(7)},
                           {"tresc", Value("pierwotne")},
                           {"tresc_akt", Value("w toku")},
                           {"time_rej", Value(moment(2024, 3, 1, 8, 0, 0))}});
  // The window is given no record number and takes the current one, so the area has to stand on
  // the task before it is constructed.
  s().go(r, kCrm);
  SalesEventWindow w(cx_, "K", 42, 0, 0);
  w.open_modal();
  EXPECT_EQ(w.findChild<ui::OptionGroup*>("opc_kat")->value(), 3);
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_data")->text().toStdString(), "2024.04.02");
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_godz")->text().toStdString(), "11:15");
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_osoba")->text().toStdString(), "Piotr");
  type(w.findChild<QPlainTextEdit*>("pole_tresc"), QString::fromUtf8("dopisek"));
  s().go_top(kCrm);  // the opener's record is fixed at opening
  QTest::keyClick(w.findChild<QPushButton*>("bt_zapisz"), Qt::Key_Space);
  EXPECT_FALSE(w.isVisible());
  // The record is in AKT, so the addition goes below tresc_akt, and the original tresc must stay
  // as it was.
  EXPECT_EQ(at(r, "tresc_akt"),
            corrected_text("w toku", moment(2024, 3, 5, 10, 20, 30), "Imię Nazwisko", "dopisek"));
  EXPECT_EQ(at(r, "tresc"), "pierwotne");
  EXPECT_EQ(at(r, "status"), "AKT");
  EXPECT_EQ(num_at(r, "kategoria"), 3);
  // The task was stored without kat_opis; the text is worked out again from category 3 and sub_kat
  // 1.
  EXPECT_EQ(at(r, "kat_opis"), "oferta - uzupełnienie");
  EXPECT_EQ(at(r, "klasa_1"), "B1");
  EXPECT_EQ(at(r, "kontr_kat"), "K-7");
  EXPECT_EQ(num_at(r, "czas"), 45);
  EXPECT_EQ(num_at(r, "prac_akt"), 7);
  EXPECT_EQ(at(r, "stamp_upd"), "20240305102030");
  EXPECT_EQ(at(r, "user_upd"), "JK");
  // trade::val reads the record the area stands on, so it is put back on the task. The
  // registration time must survive although stamp_upd has moved to the clock's time.
  s().go(r, kCrm);
  EXPECT_EQ(trade::val(s(), kCrm, "time_rej").datetime(), moment(2024, 3, 1, 8, 0, 0));
}

TEST_F(SalesEventTest, WindowDefaultsDayAndResignationOnClosing) {
  // The single task of employee 7 on the clock's day gives the strip its one bar, and leaves the
  // following day empty.
  task({{"status", Value("NEW")},
        {"pracownik", Value(7)},
        {"termin", Value(*Date::from_ymd(2024, 3, 5))},
        {"termin_g", Value("12:00")}});
  std::vector<double> resigned;
  // Stands in for the resignation procedure and notes the argument, which must be the last one
  // given to the window. The vector is declared before the windows so that it outlives them.
  cx_.registry().add("crm_esc", [&](Context&, std::vector<Value>& a) {
    resigned.push_back(a[0].number());
    return Value(true);
  });
  {
    // The inner block destroys the first window before the calls are counted, so a second call
    // made while it goes away would show as well.
    SalesEventWindow w(cx_, "N", 42, 0, -57);
    w.open_modal();
    EXPECT_EQ(w.findChild<ui::OptionGroup*>("opc_kat")->value(), 2);
    EXPECT_EQ(w.findChild<ui::OptionGroup*>("opc_prior")->value(), 1);
    EXPECT_EQ(w.findChild<ui::OptionGroup*>("opc_dot")->value(), 1);
    EXPECT_EQ(w.findChild<ui::OptionGroup*>("opc_spos")->value(), 1);
    EXPECT_EQ(w.findChild<QLineEdit*>("pole_czas")->text().toStdString(), "15");
    EXPECT_TRUE(w.findChild<QCheckBox*>("ch_mnie")->isChecked());
    EXPECT_EQ(w.findChild<QLabel*>("lbl_grafik")->text().toStdString(),
              "Grafik - 2024.03.05 (nr: 7)");
    EXPECT_EQ(w.strip()->bars().size(), 1u);
    // Moving the date to tomorrow has two effects checked below: the done box is cleared and the
    // day's schedule is loaded again.
    QTest::keyClick(w.findChild<QPushButton*>("bt_t2"), Qt::Key_Space);  // "jutro"
    EXPECT_FALSE(w.findChild<QCheckBox*>("ch_wyk")->isChecked()) << "due tomorrow";
    EXPECT_EQ(w.findChild<QLabel*>("lbl_pusty")->text().toStdString(), "brak zapisów w grafiku...");
    QTest::keyClick(w.findChild<QPushButton*>("bt_rezygnacja"), Qt::Key_Space);
  }
  EXPECT_EQ(resigned, std::vector<double>{-57});
  SalesEventWindow w(cx_, "N", 42, 0, -57);
  w.open_modal();
  type(w.findChild<QPlainTextEdit*>("pole_tresc"), "ok");
  QTest::keyClick(w.findChild<QPushButton*>("bt_zapisz"), Qt::Key_Space);
  EXPECT_EQ(resigned.size(), 1u) << "a save opens no resignation";
}

TEST_F(SalesEventTest, CalendarContractAndEmployeeButtons) {
  // Holds the employee whose name the window must find from the bare number that get_prac returns.
  make_table("PRAC", {{"KOD", 'N', 6}, {"IMIE", 'C', 20}, {"NAZWISKO", 'C', 30}},
             {{"prac1", "STR(kod,6)"}});
  row("PRAC", {{"kod", Value(12)}, {"imie", Value("Ola")}, {"nazwisko", Value("Lis")}});
  // Belongs to employee 12 on 20 March, so the strip shows its one bar only after both the
  // employee and the day have been changed.
  task({{"status", Value("NEW")},
        {"pracownik", Value(12)},
        {"termin", Value(*Date::from_ymd(2024, 3, 20))},
        {"termin_g", Value("10:00")}});
  std::vector<std::vector<Value>> kal;
  // Keeps the arguments for checking and answers with a date in glob_data, which the window must
  // copy into its date field.
  cx_.registry().add("kalend", [&](Context& cx, std::vector<Value>& a) {
    kal.push_back(a);
    cx.vars->set("glob_data", Value(*Date::from_ymd(2024, 3, 20)));
    return Value(true);
  });
  cx_.registry().add("get_knot", [](Context& cx, std::vector<Value>& a) {
    // The name reaches this procedure with two blanks between its parts, unlike the single blank
    // in a saved ktr_opis.
    EXPECT_EQ(a[2].text(), "Kowalski  Jan");
    // The blanks around the number must be gone both in the field and in the saved record.
    cx.vars->set("glob_knot", Value(" K-9 "));
    return Value(true);
  });
  cx_.registry().add("get_prac", [](Context& cx, std::vector<Value>&) {
    cx.vars->set("glob_odb", Value(12));
    return Value(true);
  });
  SalesEventWindow w(cx_, "N", 42, 0, 0);
  w.open_modal();
  QTest::keyClick(w.findChild<QPushButton*>("bt_knot"), Qt::Key_Space);
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_knot")->text().toStdString(), "K-9");
  QTest::keyClick(w.findChild<QCheckBox*>("ch_dla"), Qt::Key_Space);
  // The employee is chosen before the calendar is opened, because the calendar call has to carry
  // the number 12 as its fourth argument.
  QTest::keyClick(w.findChild<QPushButton*>("bt_prac"), Qt::Key_Space);
  EXPECT_EQ(w.findChild<QLabel*>("lbl_prac")->text().toStdString(), "Ola Lis");
  QTest::keyClick(w.findChild<QPushButton*>("bt_kal"), Qt::Key_Space);
  ASSERT_EQ(kal.size(), 1u);
  EXPECT_EQ(kal[0][3].number(), 12) << "the chosen employee's calendar";
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_data")->text().toStdString(), "2024.03.20");
  EXPECT_EQ(w.findChild<QLabel*>("lbl_grafik")->text().toStdString(),
            "Grafik - 2024.03.20 (nr: 12)");
  EXPECT_EQ(w.strip()->bars().size(), 1u);
  type(w.findChild<QPlainTextEdit*>("pole_tresc"), "x");
  QTest::keyClick(w.findChild<QPushButton*>("bt_zapisz"), Qt::Key_Space);
  // The save appends, so the record count is also the number of the new record.
  EXPECT_EQ(num_at(s().reccount(kCrm), "pracownik"), 12);
  EXPECT_EQ(at(s().reccount(kCrm), "prac_opis"), "Ola Lis");
  EXPECT_EQ(at(s().reccount(kCrm), "kontr_kat"), "K-9");
}

}  // namespace
}  // namespace qel::crm
