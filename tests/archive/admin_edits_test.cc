// The administrator's edits in the archive: what unlocks a field, what a
// field writes to the entry, its header and lines, the payment-form cycle,
// the flags and the deletion and recall of a document.
#include <gmock/gmock.h>

#include "archive/admin_edits.h"
#include "archive/arch_dok.h"
#include "archive_fixture.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "shell/users/tak_nie_window.h"

namespace qel::archive::testing {
namespace {

// Prepares the user's status and replaces the code dialog, so that a test steers the confirmation
// through code_ok and reads the code that was asked from code_seen.
class AdminEditsTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // A fatal failure in the base SetUp returns from that function only; without this test the
    // setup would go on with a context that may not be ready.
    if (HasFatalFailure()) return;
    cx_.vars->set("has_status", Value("ADKO"));
    // The code dialog answers with the code it was given, and keeps it.
    cx_.registry().add("tak_nie", [this](Context& cx, std::vector<Value>& a) {
      // The code is the second argument. A call without one leaves code_seen empty, so the
      // omission shows in a comparison.
      code_seen = a.size() > 1 ? a[1].text() : "";
      // The answer goes out twice, in glob_tak and as the return value, so code reading either one
      // sees the same decision.
      cx.vars->set("glob_tak", Value(code_ok));
      return Value(code_ok);
    });
  }
  std::string code_seen;
  // Read at each call of the dialog through the captured this, so a test can change it between two
  // edits.
  bool code_ok = true;
};

// Six forms make a ring, G, P, T, R, K, A and back to G. C only leads into it: its next form is G
// and no case gives C.
TEST_F(AdminEditsTest, ThePaymentFormCycles) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"G", "P"}, {"P", "T"}, {"T", "R"}, {"R", "K"}, {"K", "A"}, {"A", "G"}, {"C", "G"}};
  for (const Case& c : cases) EXPECT_EQ(next_payment(c.from), c.to) << c.from;
  const uint32_t r = entry(1, "FV", 4, "00001/24");
  header("FAKT", r, {{"platnosc", Value("G")}});
  Archive a(cx_, 0);
  a.open();
  // The edits work on the current entry of REJ, so the test goes to it before each one.
  s().go(r, "REJ");
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(change_payment(cx_, a));
  // The question names the form to come, not the present one: the header holds G, and the form
  // offered is the one stored as P below.
  EXPECT_EQ(dialogs_->last().text, "Zmienić na 'przelew' >");
  ASSERT_TRUE(trade::seek_in(s(), "FAKT", 4, Value(" 1     1")));
  EXPECT_EQ(trade::txt(s(), "FAKT", "platnosc"), "P");
}

TEST_F(AdminEditsTest, Position44KeepsTheRiskiestEditsOff) {
  const uint32_t r = entry(1, "FV", 4, "00001/24");
  // Forty-three zeros and then a 1 put the 1 at position 44, counting from one.
  cx_.vars->set("std_param", Value(std::string(43, '0') + "1"));
  Archive a(cx_, 0);
  a.open();
  s().go(r, "REJ");
  // Kept to show that the refused edits ask nothing: the number of dialogs must be the same after
  // all six refusals.
  const size_t shown = dialogs_->shown().size();
  for (EntryField f : {EntryField::Data, EntryField::Faktura, EntryField::Ktr, EntryField::Termin})
    EXPECT_FALSE(unlock_field(cx_, a, f));
  EXPECT_FALSE(change_payment(cx_, a));
  EXPECT_FALSE(delete_or_recall(cx_, a));
  EXPECT_EQ(dialogs_->shown().size(), shown);
  dialogs_->answer(ui::Answer::Yes);
  // Dok can still be unlocked with the same parameter set, so the switch does not close every
  // field.
  EXPECT_TRUE(unlock_field(cx_, a, EntryField::Dok));
  // The code asked is the installation's.
  EXPECT_EQ(code_seen, shell::users::confirmation_code(cx_, shell::users::Guard::Corrections));
}

TEST_F(AdminEditsTest, AKindOutsideTheListWritesNothing) {
  const uint32_t r = entry(1, "PZ", 4, "00001/24");
  // Gives the entry a line, so that the change of kind can be checked in OBR as well.
  line(r, 1, 1, 1);
  Archive a(cx_, 0);
  s().go(r, "REJ");
  EXPECT_FALSE(write_field(cx_, a, EntryField::Rodzaj, Value("ZZ")));
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "PZ");
  // A kind typed in small letters is accepted and stored in capitals, in the entry and in its
  // lines.
  EXPECT_TRUE(write_field(cx_, a, EntryField::Rodzaj, Value("fv")));
  s().go(r, "REJ");
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "FV");
  for (const Value& k : column("OBR", "rodzaj")) EXPECT_EQ(k.text(), "FV");
}

TEST_F(AdminEditsTest, ADateChangeMovesHeaderLinesAndTheCorrectionsLinks) {
  const uint32_t r = entry(1, "FV", 4, "00001/24");
  header("FAKT", r);
  line(r, 1, 1, 1);
  // Read before the edit, because the correction below refers to this entry by its number, its day
  // and this time written as text.
  const DateTime tm = trade::val(s(), "REJ", "time_rej").datetime();
  entry(2, "FV", 6, "000001/24",
        {{"invoice_ne", Value(1)},
         {"invoice_dt", Value(day(4))},
         {"invoice_nr", Value(text::ttoc14(tm))}});
  Archive a(cx_, 0);
  s().go(r, "REJ");
  ASSERT_TRUE(write_field(cx_, a, EntryField::Data, Value(day(2))));
  s().go(r, "REJ");
  EXPECT_EQ(trade::val(s(), "REJ", "data").date(), day(2));
  // The key ends in the new day, so finding the header shows that it can be sought under the
  // changed date.
  ASSERT_TRUE(trade::seek_in(s(), "FAKT", 4, Value(" 1     1" + text::dtoc(day(2)))));
  EXPECT_EQ(trade::val(s(), "FAKT", "data_s").date(), day(2));
  for (const Value& d : column("OBR", "data")) EXPECT_EQ(d.date(), day(2));
  // The second entry is the correction; its invoice_dt must follow from day 4 to day 2, or it
  // would point at a day the invoice no longer has.
  s().go(2, "REJ");
  EXPECT_EQ(trade::val(s(), "REJ", "invoice_dt").date(), day(2));
}

TEST_F(AdminEditsTest, ARecallGivesBackEveryHeaderTheDeletionMarked) {
  const uint32_t r = entry(1, "FV", 4, "00001/24");
  header("FAKT", r);
  // A second header for the same entry: a recall that stopped at the first one found would leave
  // the count at 1.
  header("FAKT", r);
  line(r, 1, 1, 1);
  Archive a(cx_, 0);
  a.open();
  s().go(r, "REJ");
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(delete_or_recall(cx_, a));
  EXPECT_EQ(dialogs_->last().title, "STAŁO SIĘ...");
  // Records marked as deleted are not counted, which is why the same counts return to 2 and 1
  // after the recall.
  EXPECT_EQ(count("FAKT"), 0u);
  EXPECT_EQ(count("OBR"), 0u);
  ASSERT_TRUE(a.toggle_deleted());
  {
    // The block limits the guard to the move onto the deleted entry, so it is gone before the
    // recall starts.
    DeletedSeen seen(cx_, true);
    s().go(r, "REJ");
  }
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(delete_or_recall(cx_, a));
  EXPECT_EQ(count("FAKT"), 2u);
  EXPECT_EQ(count("OBR"), 1u);
  EXPECT_EQ(count("REJ"), 1u);
  // A cancelled code deletes nothing.
  code_ok = false;
  s().go(r, "REJ");
  // The question itself is answered with Yes, so the refusal below comes from the code.
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_FALSE(delete_or_recall(cx_, a));
  EXPECT_EQ(count("REJ"), 1u);
}

TEST_F(AdminEditsTest, AnAutomaticEntryWithLinesStays) {
  const uint32_t r = entry(1, "PZ", 4, "dop.automat. 1");
  header("DOST", r);
  Archive a(cx_, 0);
  s().go(r, "REJ");
  // A header alone does not prevent the removal; the line added next does.
  EXPECT_TRUE(removal_shown(cx_));
  line(r, 1, 1, 1);
  s().go(r, "REJ");
  EXPECT_FALSE(remove_automatic(cx_, a));
  EXPECT_EQ(dialogs_->last().text, "Ten dokument ma obroty...");
  // Goes to the last record of OBR, the line just added, and deletes it so that the entry has no
  // turnover left.
  s().go(s().reccount("OBR"), "OBR");
  s().delete_record("OBR");
  s().go(r, "REJ");
  EXPECT_TRUE(remove_automatic(cx_, a));
  EXPECT_EQ(count("DOST"), 0u);
}

}  // namespace
}  // namespace qel::archive::testing
