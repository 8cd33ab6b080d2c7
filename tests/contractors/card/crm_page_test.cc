// The card's CRM page: the customer's records of every status but DEL,
// latest due first, the view and entry states, the employee picker and the
// contact saved as a task or as done.
#include "contractors/card/crm_contacts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "contractors/card/car_service_fixture.h"
#include "contractors/card/crm_page.h"
#include "contractors/contractors_fixture.h"
#include "contractors/card/info_odb_window.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

// Each test starts with an open, empty CRM table, customer 7 and a signed-in employee 3. PRAC is
// not opened here, so a test that needs names from the employee file calls staff() itself.
class Crm : public testing::ContractorsTest {
 protected:
  // The base set-up comes first, since it provides the session, the context and the clock used
  // below.
  void SetUp() override {
    ContractorsTest::SetUp();
    ASSERT_TRUE(s().area_of("CRM"));
    customer(7, {{"nazwa_1", Value("Kowalski")}, {"nazwa_2", Value("Adam")}});
    // These three variables describe the user. They are what employee_name(cx_, 3) answers from,
    // "Ewa Lis", while PRAC is not open.
    cx_.vars->set("has_prac", Value(3));
    cx_.vars->set("has_imie", Value("Ewa"));
    cx_.vars->set("has_nazwisko", Value("Lis"));
    // Due dates are counted from the context's clock and not the machine's, so results don't
    // depend on the day of the run.
    today_ = cx_.clock().today();
  }
  // Adds a CRM record due `days` from today, negative for the past. The text has five lines so
  // that a list showing only four can be told from one showing all, and priority 5 is the one
  // marked "!!".
  void task(const char* status, double k, int days, const char* time, const char* kind = "O") {
    add("CRM", {{"status", Value(status)},
                {"kontrahent", Value(k, 0)},
                {"typ_kontr", Value(kind)},
                {"termin", Value(today_.plus_days(days))},
                {"termin_g", Value(time)},
                {"osoba", Value("Jan")},
                {"tel_osoba", Value("601")},
                {"priorytet", Value("5")},
                {"tresc", Value("a\r\nb\r\nc\r\nd\r\ne")},
                {"pracownik", Value(3, 0)}});
  }
  // An employee file PRAC with one employee.
  void staff() {
    // The file goes into a folder of its own, "kadry", beside the main data.
    data::testing::make_database(
        dir_.path() / "kadry", "YOP",
        {{"PRAC",
          data::testing::kStaff,
          {{{"kod", Value(5)}, {"nazwisko", Value("Nowak")}, {"imie", Value("Anna")}}}}});
    // Comes before the session's own use() below, because retag opens the table exclusively. The
    // key matches a code padded to six, as "     5".
    testing::retag(dir_.path() / "kadry", "PRAC", {"STR(kod,6)"});
    store::UseOptions uo;
    uo.alias = "PRAC";
    uo.area = 630;
    ASSERT_TRUE(s().use(dir_.path() / "kadry/PRAC", uo)) << cx_.errors().last().message;
  }
  Date today_;
};

// Plain TEST without the fixture: these functions work on values alone and need no database.
TEST(CrmTexts, PriorityPersonAndTheFirstFourLines) {
  EXPECT_EQ(priority_mark("5"), "!!");
  EXPECT_EQ(priority_mark("4"), "!");
  EXPECT_EQ(priority_mark("3"), "");
  // CR LF, a lone CR and a lone LF each end a line. The five lines a to e are trimmed and joined
  // by spaces, and the fifth is dropped.
  EXPECT_EQ(task_text(" a \r\nb\rc\nd\ne"), "a b c d");
  CrmRow r;
  r.termin_g = "09:30";
  r.osoba = "Jan ";
  r.tel_osoba = " 601";
  r.tresc = "x";
  // person_text keeps the blanks stored in the fields: "Jan " and " 601" with one space between
  // give three spaces. record_text, checked next, trims both.
  EXPECT_EQ(person_text(r), "Jan   601");
  EXPECT_EQ(record_text(r), "09:30 - Jan\r601\rx\r\r");
  // Both the hour and the minutes need two digits around the colon, so a time shifted left, blank,
  // without a colon or one digit short is incomplete.
  for (const auto& [t, ok] : {std::pair{"09:30", true},
                              {"9:30 ", false},
                              {"  :  ", false},
                              {"0930", false},
                              {"09:3 ", false}})
    EXPECT_EQ(due_time_complete(t), ok) << t;
}

// Five records go in and three come out: the DEL one and the one of customer 8 are left out. AKT
// and NEW fall due on the same day, so the hour decides and 09:00 comes before 08:00; OLD, three
// days past, is last.
TEST_F(Crm, RecordsOfEveryKindButDeletedLatestDueFirst) {
  task("OLD", 7, -3, "10:00");
  task("NEW", 7, 2, "08:00", "D");  // a supplier with the same code is listed too
  task("DEL", 7, 5, "08:00");
  task("AKT", 7, 2, "09:00");
  task("NEW", 8, 9, "09:00");
  CrmContacts c(cx_);
  ASSERT_TRUE(c.fill(7));
  ASSERT_EQ(c.rows().size(), 3u);
  EXPECT_EQ(c.rows()[0].status, "AKT");
  EXPECT_EQ(c.rows()[1].status, "NEW");
  EXPECT_EQ(c.rows()[2].status, "OLD");
  EXPECT_EQ(employee_name(cx_, 3), "Ewa Lis");  // without PRAC: the user's name
  staff();
  EXPECT_EQ(employee_name(cx_, 5), "Anna Nowak");
  EXPECT_EQ(employee_name(cx_, 6), "???");
}

// One NewContact is mended step by step, so each save meets the next rule: first no employee, then
// an incomplete time, then success.
TEST_F(Crm, ContactSavedAsTaskOrAsDoneAndTheRefusals) {
  CrmContacts c(cx_);
  ASSERT_TRUE(c.fill(7));
  NewContact n;
  n.termin = today_;
  n.termin_g = "09:30";
  n.tresc = "telefon";
  n.prac_opis = "Ewa Lis";
  // The due time is valid here and a name is filled in, yet the contact is refused: the employee's
  // code counts, not the description.
  EXPECT_EQ(c.save(7, "Kowalski Adam", n, nullptr), ContactSave::NoEmployee);
  n.pracownik = 3;
  n.termin_g = "09: 0";
  EXPECT_EQ(c.save(7, "Kowalski Adam", n, nullptr), ContactSave::NoDue);
  n.termin_g = "09:30";
  n.done = true;
  // Starts at -1 so that the 0 checked after the save can only have been set by it.
  int row = -1;
  ASSERT_EQ(c.save(7, "Kowalski Adam", n, &row), ContactSave::Saved);
  EXPECT_EQ(row, 0);
  // text_of and trade::num read the current record, so the saved one is made current first by its
  // record number.
  s().go(c.rows()[0].rekord, "CRM");
  EXPECT_EQ(text_of("CRM", "status"), "OLD");
  EXPECT_EQ(text_of("CRM", "termin_g"), "09:30");
  EXPECT_EQ(text_of("CRM", "kat_opis"), "Kontakt QEL");
  EXPECT_EQ(text_of("CRM", "ktr_opis"), "Kowalski Adam");
  EXPECT_EQ(text_of("CRM", "typ_kontr"), "O");
  EXPECT_EQ(text_of("CRM", "system"), "QEL");
  // A contact saved as done is registered and closed at the same moment, so both times must be
  // equal. Its text, user and employee are copied to the closing fields as well.
  EXPECT_EQ(trade::val(s(), "CRM", "time_kon"), trade::val(s(), "CRM", "time_rej"));
  EXPECT_EQ(text_of("CRM", "tresc_kon"), "telefon");
  EXPECT_EQ(text_of("CRM", "user_kon"), "JK");
  EXPECT_EQ(trade::num(s(), "CRM", "prac_kon"), 3);
  EXPECT_EQ(trade::num(s(), "CRM", "czas"), 15);
  EXPECT_EQ(trade::num(s(), "CRM", "kategoria"), 2);
}

// Walks one page through viewing, entering, two refusals and a save. The steps build on each
// other, so their order can't be changed.
TEST_F(Crm, CardPageEntersAContactThroughItsControls) {
  task("NEW", 7, 1, "08:00");
  // Stands in for the employee picker. It checks that glob_ktr was cleared before the call; it
  // returns true but sets no code, so a cancelled choice is known by glob_ktr staying 0 and not by
  // the result.
  cx_.registry().add("get_prac", [this](Context&, std::vector<Value>& a) {
    calls_["get_prac"].push_back(a);
    EXPECT_EQ(cx_.vars->get("glob_ktr").number(), 0);
    return Value(true);  // cancelled
  });
  staff();
  InfoOdbWindow card(cx_, 7);
  // Tab indexes count from 0 while strona() counts from 1, so index 6 here and strona(7) below are
  // the same page.
  card.pages()->setCurrentIndex(6);
  CrmPage* page = card.card_pages().crm;
  ASSERT_EQ(page->list()->rowCount(), 1);
  EXPECT_EQ(page->list()->item(0, 1)->text(), "!!");
  EXPECT_EQ(page->list()->item(0, 6)->text(), "a b c d");
  // In the viewing state the boxes show the listed record and are read-only; a task still open may
  // be corrected.
  EXPECT_EQ(page->box("crm_godz")->value(), "08:00");
  EXPECT_TRUE(page->button("bt_crm_skoryguj")->isEnabled());
  EXPECT_TRUE(page->box("crm_termin")->isReadOnly());
  page->button("bt_crm_nowy")->click();
  EXPECT_TRUE(page->entering());
  EXPECT_EQ(page->box("crm_godz")->value(), "10:20");  // the moment of the button
  EXPECT_EQ(page->employee_label()->text(), "???");
  EXPECT_TRUE(page->done_box()->isVisibleTo(page));
  // Ticking the box changes the status shown at once, before anything is saved.
  page->done_box()->setChecked(true);
  EXPECT_EQ(page->status_label()->text(), "OLD");
  page->text_box()->setPlainText("rozmowa");
  page->button("bt_crm_prac")->click();  // cancelled: no employee
  ASSERT_EQ(calls_["get_prac"].size(), 1u);
  EXPECT_EQ(calls_["get_prac"][0][0].number(), 1);
  card.strona(7);  // the activation after the picker keeps the entry
  EXPECT_TRUE(page->entering());
  page->button("bt_crm_zapisz")->click();
  EXPECT_EQ(dialogs_->last().text, "Musisz wskazać pracownika odpowiedzialnego za zadanie...");
  // Takes the place of the first picker under the same name. This one chooses employee 5 and
  // leaves the name in two parts, the first with a trailing blank that must not show in the label.
  cx_.registry().add("get_prac", [this](Context&, std::vector<Value>&) {
    cx_.vars->set("glob_ktr", Value(5));
    cx_.vars->set("glob_nazwa_1", Value("Nowak "));
    cx_.vars->set("glob_nazwa_2", Value("Anna"));
    return Value(true);
  });
  page->button("bt_crm_prac")->click();
  card.strona(7);
  EXPECT_EQ(page->employee_label()->text(), "Nowak Anna");
  // The employee is now known, so the refusal moves on to the due time; "9:30" lacks a digit.
  page->box("crm_godz")->set_value("9:30");
  page->button("bt_crm_zapisz")->click();
  EXPECT_EQ(dialogs_->last().text, "Musisz określić termin wykonania wraz z godziną...");
  page->box("crm_godz")->set_value("09:30");
  page->button("bt_crm_zapisz")->click();
  EXPECT_FALSE(page->entering());
  // The page now shows the contact just saved and not the task made at the start, whose employee
  // was 3. Being done, it can't be corrected. The name is read from PRAC, hence "Anna Nowak",
  // where the picker gave "Nowak Anna".
  ASSERT_EQ(page->list()->rowCount(), 2);
  EXPECT_EQ(page->status_label()->text(), "OLD");
  EXPECT_FALSE(page->button("bt_crm_skoryguj")->isEnabled());
  EXPECT_EQ(page->box("crm_prac")->value(), "5");
  EXPECT_EQ(page->employee_label()->text(), "Anna Nowak");
}

// The table is closed before the card is built, since SetUp insists on having it open. Turning to
// the page then brings the message, and the button for a new contact stays disabled.
TEST_F(Crm, WithoutTheTableNothingCanBeEntered) {
  s().close(s().area_of("CRM"));
  InfoOdbWindow card(cx_, 7);
  card.pages()->setCurrentIndex(6);
  EXPECT_EQ(dialogs_->last().text, "Brak dostępu do modułu CRM...");
  EXPECT_FALSE(card.card_pages().crm->button("bt_crm_nowy")->isEnabled());
}

}  // namespace
}  // namespace qel::contractors
