/*
 * Tests the task form's data and rules without a window. new_form() or correction_form() fills a
 * TaskForm, the test changes its fields as the user would, and save_task() checks it, writes the
 * record and leaves its number in f.rec. The records are then read back from the table. The
 * fixture's clock stands still, so stamps and the done mark can be compared exactly; a test that
 * needs a later moment sets the clock itself.
 */
#include "crm/entry/task_form.h"

#include "crm/records/task_text.h"
#include "crm_fixture.h"

namespace qel::crm {
namespace {

class TaskFormTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    // Category names go into op_kat1 to op_kat12; the array counts from 0, hence i - 1.
    for (int i = 1; i <= 12; ++i) {
      static const char* names[] = {"follow-up (po sprzed.)",
                                    "kontakt",
                                    "oferta",
                                    "umowa",
                                    "REKLAMACJA",
                                    "jazda testowa",
                                    "wizyta w serwisie",
                                    "sprzedaż ",
                                    "wydanie pojazdu",
                                    "stracona sprzedaż",
                                    "inne",
                                    "wpłata zaliczki"};
      cx_.vars->set("op_kat" + std::to_string(i), Value(names[i - 1]));
    }
    // The only contact kind with a name here; the cases with kind 4 expect it in their text.
    cx_.vars->set("kt_kat4", Value("kontakt po jeździe próbnej"));
  }
  Date today() { return clock_->now().date(); }
};

TEST_F(TaskFormTest, CategoryTextsOfANewTask) {
  struct Case {
    int kat, kind;
    bool uzup, lost, done;
    const char* kat_opis;
    int sub;
  };
  // A contact takes the kind's name and number, an offer under completion gets sub-category 1, and
  // other categories show their code and name. The lost mark turns the sub-category into -1 only
  // when the task is also done: kind 4 with lost gives -1 if done and 4 if not. Category 11 reads
  // "niezdefiniowana" although op_kat11 has a name.
  const Case cases[] = {
      {1, 0, true, false, true, " [ 1]  follow-up (po sprzed.)", 0},
      {2, 0, true, false, true, "kontakt - ", 0},
      {2, 4, true, false, true, "kontakt - kontakt po jeździe próbnej", 4},
      {2, 4, true, true, true, "kontakt - kontakt po jeździe próbnej", -1},
      {2, 4, true, true, false, "kontakt - kontakt po jeździe próbnej", 4},
      {3, 0, true, false, true, "oferta - uzupełnienie", 1},
      {3, 0, true, true, true, "oferta - uzupełnienie", -1},
      {3, 0, false, false, true, " [ 3]  oferta", 0},
      {11, 0, true, false, true, "niezdefiniowana", 0},
  };
  for (const Case& c : cases) {
    TaskForm f = new_form(cx_, 0, 1);
    f.kategoria = c.kat;
    f.contact_kind = c.kind;
    f.uzupelnienie = c.uzup;
    f.lost = c.lost;
    f.done = c.done;
    const CategoryText t = category_text(cx_, f);
    EXPECT_EQ(t.kat_opis, c.kat_opis) << c.kat << " " << c.kind;
    EXPECT_EQ(t.sub_kat, c.sub) << c.kat << " " << c.kind;
  }
}

TEST_F(TaskFormTest, DoneMarkByTheDueMoment) {
  // The clock stands at 2024.03.05 10:20:30.
  EXPECT_TRUE(done_by_due(cx_, today(), "10:20"));
  EXPECT_FALSE(done_by_due(cx_, today(), "10:21"));
  // The day counts before the hour: 23:59 yesterday has passed, 00:00 tomorrow has not.
  EXPECT_TRUE(done_by_due(cx_, today().plus_days(-1), "23:59"));
  EXPECT_FALSE(done_by_due(cx_, today().plus_days(1), "00:00"));
}

TEST_F(TaskFormTest, NewTaskSavedWithItsStampsAndTheSpanLine) {
  TaskForm f = new_form(cx_, 0, 1);
  f.termin = *Date::from_ymd(2024, 3, 5);
  f.termin_g = "23:30";
  // Sixty minutes from 23:30 run past midnight, so the span line put before the text must end on
  // the next day, 2024.03.06 00:30:00.
  f.czas = 60;
  f.done = false;
  f.text = "Zadzwonić";
  ASSERT_EQ(save_task(cx_, f), Saved::Done);
  EXPECT_EQ(at(f.rec, "tresc"), "od: 2024.03.05 23:30:00 do: 2024.03.06 00:30:00\rZadzwonić");
  EXPECT_EQ(at(f.rec, "status"), "NEW");
  EXPECT_EQ(at(f.rec, "stamp_rej"), "20240305102030");
  EXPECT_EQ(at(f.rec, "stamp_upd"), "20240305102030");
  EXPECT_EQ(at(f.rec, "system"), "CRM");
  EXPECT_EQ(at(f.rec, "typ_kontr"), "O");
  EXPECT_EQ(num_at(f.rec, "pracownik"), 7);
  EXPECT_EQ(at(f.rec, "prac_opis"), "Imię Nazwisko");
  EXPECT_EQ(at(f.rec, "time_prev"), "") << "no predecessor";

  // A task saved as done goes straight to "OLD": its text lands in tresc_kon, with the user who
  // finished it, and tresc stays empty.
  TaskForm done = new_form(cx_, 0, 1);
  done.text = "zrobione";
  ASSERT_TRUE(done.done) << "due now";
  ASSERT_EQ(save_task(cx_, done), Saved::Done);
  EXPECT_EQ(at(done.rec, "status"), "OLD");
  EXPECT_EQ(at(done.rec, "tresc"), "");
  EXPECT_EQ(at(done.rec, "tresc_kon"), "zrobione");
  EXPECT_EQ(at(done.rec, "user_kon"), "JK");
}

TEST_F(TaskFormTest, NoResponsiblePersonWritesNothing) {
  const uint32_t before = s().reccount(kCrm);
  TaskForm f = new_form(cx_, 0, 1);
  f.for_me = false;  // and no employee chosen
  EXPECT_EQ(save_task(cx_, f), Saved::NoEmployee);
  // The other way to have nobody: the task is for the user, but the user has no employee number.
  // Both refusals come before a record is added, as the unchanged count shows.
  cx_.vars->set("has_prac", Value(0));
  f.for_me = true;
  EXPECT_EQ(save_task(cx_, f), Saved::NoEmployee);
  EXPECT_EQ(s().reccount(kCrm), before);
  EXPECT_EQ(dialogs_->last().text,
            "Nie możesz zapisać zadania, bez określenia osoby odpowiedzialnej...");
}

TEST_F(TaskFormTest, ThreadsListNewFirstAndClosingNeedsTheirStatus) {
  const Date d = today();
  std::vector<uint32_t> fresh;
  // Due dates run backwards: i = 7 is due tomorrow and i = 0 in eight days. Sorted by date,
  // fresh[7] to fresh[1] fill the seven places and fresh[0] is left out.
  for (int i = 0; i < 8; ++i)
    fresh.push_back(task({{"status", Value("NEW")},
                          {"kontrahent", Value(42)},
                          {"termin", Value(d.plus_days(8 - i))}}));
  const uint32_t akt = task({{"status", Value("AKT")}, {"kontrahent", Value(42)}});
  TaskForm f = new_form(cx_, 42, 1);
  EXPECT_EQ(f.threads[0], fresh[7]) << "the earliest due first";
  EXPECT_EQ(f.threads[6], fresh[1]);
  for (uint32_t r : f.threads) EXPECT_NE(r, akt) << "seven waiting threads leave no room";
  // Two threads ticked; one is closed by another station meanwhile.
  f.ticks[0] = f.ticks[1] = true;
  s().go(f.threads[1], kCrm);
  s().replace(kCrm, {{"status", Value("OLD")}, {"tresc_kon", Value("gdzie indziej")}});
  // replace() writes to the current record of the area, so each one is preceded by go(). This
  // thread keeps its "NEW" status and only gets an earlier closing text, to which the save must
  // add its own line.
  s().go(f.threads[0], kCrm);
  s().replace(kCrm, {{"tresc_kon", Value("było")}});
  f.done = false;
  f.text = "nowe";
  // A ticked thread that is already closed does not stop the save; it is passed over and keeps its
  // text.
  ASSERT_EQ(save_task(cx_, f), Saved::Done);
  EXPECT_EQ(at(f.threads[0], "status"), "OLD");
  EXPECT_EQ(at(f.threads[0], "tresc_kon"), "było\rZakończenie wątku - nowe zadanie");
  EXPECT_EQ(at(f.threads[0], "stamp_upd"), "20240305102030");
  s().go(f.threads[0], kCrm);
  // The closing time is the moment the form was opened.
  EXPECT_EQ(trade::val(s(), kCrm, "time_kon").datetime(), f.opened);
  EXPECT_EQ(at(f.threads[1], "tresc_kon"), "gdzie indziej") << "not closed twice";
  // A change of client drops the ticks given for the other client's threads.
  f.ticks[2] = true;
  f.client = 43;
  // Looking up the new client is the step after which the ticks must be gone; a tick left behind
  // would apply to a thread of client 42.
  look_up_client(cx_, f);
  for (bool t : f.ticks) EXPECT_FALSE(t);
}

TEST_F(TaskFormTest, CorrectionLoadsWhatItWritesAndNeedsTheLoadedStatus) {
  // The status chooses the text to correct: for "AKT" it is tresc_akt, and tresc must come through
  // unchanged.
  const uint32_t r = task({{"status", Value("AKT")},
                           {"kategoria", Value(12)},
                           {"tresc", Value("zadanie")},
                           {"tresc_akt", Value("Zadzwonić")},
                           {"przeznacz", Value("VUD")},
                           {"czas", Value(45)},
                           {"pracownik", Value(12)},
                           {"prac_opis", Value("Ktoś Inny")},
                           {"termin", Value(today())},
                           {"termin_g", Value("09:00")}});
  TaskForm f;
  ASSERT_TRUE(correction_form(cx_, r, f));
  EXPECT_EQ(f.text, "Zadzwonić");
  EXPECT_EQ(f.kategoria, 12) << "the category by its code";
  EXPECT_EQ(f.przeznacz, "VUD");
  EXPECT_EQ(f.czas, 45);
  // Employee 12 is not the current user, who is number 7, so the task does not load as the user's
  // own.
  EXPECT_FALSE(f.for_me);
  EXPECT_EQ(f.employee, 12);
  f.text = "Zadzwonić jutro";
  // Moved on after loading, so the correction line and stamp_upd must show the time of saving.
  clock_->set(moment(2024, 3, 5, 14, 7, 9));
  ASSERT_EQ(save_task(cx_, f), Saved::Done);
  // A correction adds to the text: the old wording stays first, then a line with the time and the
  // person, then the new wording.
  EXPECT_EQ(
      at(r, "tresc_akt"),
      "Zadzwonić\r-------------\rKorekta: 2024.03.05 14:07:09  Imię Nazwisko\rZadzwonić jutro");
  EXPECT_EQ(at(r, "tresc"), "zadanie");
  EXPECT_EQ(at(r, "stamp_upd"), "20240305140709");
  // The person who corrects is recorded in prac_akt, while the task still belongs to employee 12.
  EXPECT_EQ(num_at(r, "prac_akt"), 7);
  EXPECT_EQ(num_at(r, "kategoria"), 12);
  EXPECT_EQ(at(r, "przeznacz"), "VUD");
  EXPECT_EQ(num_at(r, "czas"), 45);
  EXPECT_EQ(num_at(r, "pracownik"), 12);

  // Loaded afresh, so the form holds the status from before the change made below, and the save
  // has to notice the difference.
  ASSERT_TRUE(correction_form(cx_, r, f));
  s().go(r, kCrm);
  s().replace(kCrm, {{"status", Value("OLD")}});  // realised elsewhere meanwhile
  // Read after the other station's change, so the comparison shows what the refused save did, not
  // what that change did.
  const std::string before = at(r, "tresc_kon");
  EXPECT_EQ(save_task(cx_, f), Saved::StatusChanged);
  EXPECT_EQ(at(r, "tresc_kon"), before);
  EXPECT_EQ(dialogs_->last().text,
            "Zadanie zmieniło status na innym stanowisku - nic nie zapisano...");
}

TEST_F(TaskFormTest, FollowUpLinksBothTasksAndDayListHoldsTheEmployeesDay) {
  task({{"status", Value("OLD")}});  // record 1: the number that means "no predecessor"
  const uint32_t p = task({{"status", Value("OLD")}});
  TaskForm f = new_form(cx_, 0, p);
  f.done = false;
  ASSERT_EQ(save_task(cx_, f), Saved::Done);
  s().go(p, kCrm);
  // Both tasks carry the same moment, the opening of the form, in time_next and time_prev; that
  // shared value is the link between them.
  EXPECT_EQ(trade::val(s(), kCrm, "time_next").datetime(), f.opened);
  s().go(f.rec, kCrm);
  EXPECT_EQ(trade::val(s(), kCrm, "time_prev").datetime(), f.opened);
  // Once saved, the form goes back to record 1, so a further save would not link to p again.
  EXPECT_EQ(f.predecessor, 1u);

  // Stored with the later hour first, so the order of the day list has to come from sorting, not
  // from the order of the records.
  task({{"status", Value("NEW")},
        {"pracownik", Value(7)},
        {"termin", Value(today())},
        {"termin_g", Value("12:00")}});
  task({{"status", Value("NEW")},
        {"pracownik", Value(7)},
        {"termin", Value(today())},
        {"termin_g", Value("08:00")}});
  // Same day but employee 8, so it must not appear in the list for 7.
  task({{"status", Value("NEW")}, {"pracownik", Value(8)}, {"termin", Value(today())}});
  ASSERT_TRUE(fill_day_list(cx_, 7, today()));
  std::vector<std::string> times;
  s().scan(*s().area(kDayList), [&] {
    times.push_back(text::rtrim(trade::txt(s(), kDayList, "termin_g")));
    return true;
  });
  // The 10:20 entry is the follow-up saved above, due at the moment its form was opened.
  EXPECT_EQ(times, (std::vector<std::string>{"08:00", "10:20", "12:00"}));
}

}  // namespace
}  // namespace qel::crm
