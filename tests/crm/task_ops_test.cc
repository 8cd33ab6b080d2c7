/*
 * Tests the operations that move a task between its statuses: "NEW" waiting, "AKT" taken, "OLD"
 * done and "DEL" deleted. Each test stores records in the status it needs, calls the operation
 * with a record number and mostly a moment, and then reads the table. An operation that finds an
 * unsuitable status answers StatusChanged and leaves the task's text as it was. A follow-up and
 * its predecessor are tied by equal moments in time_prev and time_next, which deletion uses to
 * find the older task.
 */
#include "crm/records/task_ops.h"

#include "crm/records/task_text.h"
#include "crm_fixture.h"

namespace qel::crm {
namespace {

class TaskOpsTest : public testing::CrmTest {};

TEST_F(TaskOpsTest, CorrectionWritesTheStatusTextFieldAndStamps) {
  // Not the time on the fixture's clock, so the stamps show that the moment passed in is the one
  // written.
  const DateTime m = moment(2024, 3, 5, 14, 7, 9);
  struct Case {
    const char* status;
    const char* field;
    const char* prac_field;  // the employee field the status adds, or ""
  };
  for (const Case& c : {Case{"NEW", "tresc", ""}, Case{"AKT", "tresc_akt", "prac_akt"},
                        Case{"OLD", "tresc_kon", "prac_kon"}}) {
    const uint32_t r = task({{"status", Value(c.status)}, {c.field, Value("Zadzwonić")}});
    // The list at the end holds further fields to write together with the text, here priorytet.
    ASSERT_EQ(correct_task(cx_, r, "Zadzwonić jutro", m, {{"priorytet", Value("5")}}),
              Outcome::Done)
        << c.status;
    EXPECT_EQ(at(r, c.field),
              "Zadzwonić\r-------------\rKorekta: 2024.03.05 14:07:09  Imię Nazwisko\r"
              "Zadzwonić jutro");
    EXPECT_EQ(at(r, "stamp_upd"), "20240305140709");
    EXPECT_EQ(at(r, "user_upd"), "JK");
    EXPECT_EQ(num_at(r, "prac_upd"), 7);
    EXPECT_EQ(at(r, "priorytet"), "5");
    // An empty name starts with the closing zero character, so the check is skipped for "NEW".
    if (*c.prac_field) {
      EXPECT_EQ(num_at(r, c.prac_field), 7) << c.status;
    }
  }
  // A deleted task has no text open to correction: the call is refused and tresc stays "x".
  const uint32_t del = task({{"status", Value("DEL")}, {"tresc", Value("x")}});
  EXPECT_EQ(correct_task(cx_, del, "y", m), Outcome::StatusChanged);
  EXPECT_EQ(at(del, "tresc"), "x");
}

TEST_F(TaskOpsTest, TakingNeedsTheTaskStillWaiting) {
  const DateTime m = moment(2024, 3, 5, 9, 0, 0);
  const uint32_t r = task({{"status", Value("NEW")}});
  ASSERT_EQ(take_task(cx_, r, "biorę", m), Outcome::Done);
  EXPECT_EQ(at(r, "status"), "AKT");
  EXPECT_EQ(at(r, "tresc_akt"), "biorę");
  EXPECT_EQ(at(r, "user_akt"), "JK");
  EXPECT_EQ(at(r, "stamp_upd"), "20240305090000");
  // This is what a second station meets when it takes the same task late: the status is no longer
  // "NEW", and the first taker's text survives.
  EXPECT_EQ(take_task(cx_, r, "drugi raz", m), Outcome::StatusChanged);
  EXPECT_EQ(at(r, "tresc_akt"), "biorę");
  EXPECT_EQ(take_task(cx_, 9999, "x", m), Outcome::Missing);
}

TEST_F(TaskOpsTest, DeletingAFollowUpRestoresAnOldPredecessor) {
  const DateTime link = moment(2024, 3, 1, 8, 0, 0);
  const DateTime m = moment(2024, 3, 5, 11, 12, 13);
  // The predecessor is done and belongs to employee 12. Restoring it gives it to the current user,
  // 7, and adds a note naming 12 after the "X" already there.
  const uint32_t p = task({{"status", Value("OLD")},
                           {"pracownik", Value(12)},
                           {"tresc_akt", Value("X")},
                           {"time_next", Value(link)}});
  const uint32_t f = task({{"status", Value("NEW")}, {"time_prev", Value(link)}});
  bool restored = false;
  ASSERT_EQ(delete_task(cx_, f, m, &restored), Outcome::Done);
  EXPECT_EQ(s().recno(kCrm), f) << "the deleted task stays current";
  EXPECT_TRUE(restored);
  EXPECT_EQ(at(f, "status"), "DEL");
  EXPECT_EQ(at(f, "user_del"), "JK");
  EXPECT_EQ(at(f, "user_upd"), "JK");
  EXPECT_EQ(at(f, "stamp_upd"), "20240305111213");
  EXPECT_EQ(at(p, "status"), "AKT");
  EXPECT_EQ(at(p, "tresc_akt"),
            "X\rPrzywrócono do realizacji: 2024.03.05 11:12:13  \r"
            "poprzednio przydzielone do pracownika nr: 12");
  EXPECT_EQ(num_at(p, "pracownik"), 7);
  EXPECT_EQ(num_at(p, "prac_akt"), 7);
}

TEST_F(TaskOpsTest, PredecessorInAnotherStatusOrNoLinkStaysAsItIs) {
  const DateTime link = moment(2024, 3, 1, 8, 0, 0);
  const DateTime m = moment(2024, 3, 5, 11, 0, 0);
  for (const char* st : {"AKT", "NEW"}) {
    const uint32_t p = task({{"status", Value(st)}, {"time_next", Value(link)}});
    const uint32_t f = task({{"status", Value("NEW")}, {"time_prev", Value(link)}});
    // Starts as true, so the check below passes only if delete_task() itself writes false.
    bool restored = true;
    ASSERT_EQ(delete_task(cx_, f, m, &restored), Outcome::Done);
    EXPECT_FALSE(restored) << st;
    EXPECT_EQ(at(p, "status"), st);
    EXPECT_EQ(at(p, "tresc_akt"), "");
    // Both rounds use the same link moment. It is cleared on this round's predecessor so that the
    // next deletion cannot find this record instead of its own; go() comes first because replace()
    // writes to the current record.
    s().go(p, kCrm);
    s().replace(kCrm, {{"time_next", Value(DateTime())}});
  }
  // No link: an "OLD" record whose time_next is empty is not the predecessor.
  const uint32_t old = task({{"status", Value("OLD")}});
  // Its time_prev is empty, as is time_next of the record above. Two empty moments are equal, yet
  // they must not count as a link.
  const uint32_t lone = task({{"status", Value("AKT")}});
  ASSERT_EQ(delete_task(cx_, lone, m), Outcome::Done);
  EXPECT_EQ(at(old, "status"), "OLD");
  EXPECT_EQ(delete_task(cx_, lone, m), Outcome::StatusChanged) << "already deleted";
}

TEST_F(TaskOpsTest, ShownDoneTaskGetsItsDueMomentAndRegisteringUser) {
  // Done, but without a finishing time or user. They are filled from what the record has:
  // 2024-02-03 with 14:30 gives time_kon, and user_rej gives user_kon.
  const uint32_t r = task({{"status", Value("OLD")},
                           {"termin", Value(*Date::from_ymd(2024, 2, 3))},
                           {"termin_g", Value("14:30")},
                           {"user_rej", Value("AB")}});
  complete_done(cx_, r);
  s().go(r, kCrm);
  EXPECT_EQ(trade::val(s(), kCrm, "time_kon").datetime(), moment(2024, 2, 3, 14, 30, 0));
  EXPECT_EQ(at(r, "user_kon"), "AB");
  EXPECT_EQ(at(r, "stamp_upd"), "20240305102030") << "a change: stamped";
  complete_done(cx_, r);
  EXPECT_EQ(at(r, "user_kon"), "AB") << "a complete record stays as it is";
}

TEST_F(TaskOpsTest, UndeleteGivesADeletedTaskBackAsWaiting) {
  const uint32_t r = task({{"status", Value("DEL")}, {"user_del", Value("AB")}});
  ASSERT_EQ(undelete_task(cx_, r, moment(2024, 3, 5, 9, 0, 0)), Outcome::Done);
  EXPECT_EQ(at(r, "status"), "NEW");
  // The name of the user who deleted the task stays on the record after it is restored.
  EXPECT_EQ(at(r, "user_del"), "AB");
  EXPECT_EQ(at(r, "stamp_upd"), "20240305090000");
}

}  // namespace
}  // namespace qel::crm
