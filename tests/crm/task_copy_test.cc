// A task's copy in a list cursor carries every field of the task: the
// windows show and write back what the copy holds.
#include "crm/records/task_copy.h"

#include "crm_fixture.h"
#include "shell/services/crm_routines.h"

namespace qel::crm {
namespace {

class TaskCopyTest : public testing::CrmTest {};

// Gives a value that fits the field's type and is never blank or zero, so a field left out of the
// copy differs from its source.
Value sample(const store::FieldDef& f, int i) {
  switch (f.type) {
    case 'N':
    case 'F':
      // One digit from 1 to 9, narrow enough for a one-digit field: i = 8 gives 9 and i = 9 gives
      // 1.
      return Value(static_cast<double>(i % 9 + 1), 0);
    case 'D':
      return Value(*Date::from_ymd(2024, 3, i % 28 + 1));
    case 'T':
      return Value(*DateTime::from_parts(2024, 3, 5, 10, i % 60, 7));
    case 'L':
      return Value(true);
    case 'M':
      return Value("notatka " + std::to_string(i));
    default:
      // Cut to the field's width: i = 12 in a field of three characters gives "12X".
      return Value(text::left(std::to_string(i) + "XYZ", static_cast<size_t>(f.len)));
  }
}

TEST_F(TaskCopyTest, EveryFieldOfTheTaskReachesItsCopy) {
  const store::Structure st = s().area(kCrm)->table->fields();
  Fields values;
  int i = 0;
  for (const store::FieldDef& f : st)
    if (f.type != '0') values.push_back({text::lower(f.name), sample(f, ++i)});
  // A task ahead of the tested one, so that rec differs from 1, the number of the only record in
  // the copy.
  task({{"status", Value("NEW")}});
  const uint32_t rec = task(values);
  cx_.vars->set("glob_tcrm", Value("QEL"));
  const int back = s().current();
  s().select(0);
  ASSERT_TRUE(s().create_cursor("TCR", st));
  s().select(back);
  s().go(rec, kCrm);
  shell::services::czyt_crm(cx_, kCrm, "TCR");
  ASSERT_EQ(s().reccount("TCR"), 1u);
  s().go(1, "TCR");
  for (const auto& [name, v] : values) {
    SCOPED_TRACE(name);
    const Value copied = *s().field("TCR", name);
    // Two fields do not follow their sample: rekord holds the source's record number, and typ_crm
    // the value of glob_tcrm set above.
    if (name == "rekord")
      EXPECT_EQ(copied.number(), rec);
    else if (name == "typ_crm")
      EXPECT_EQ(text::rtrim(copied.text()), "QEL");
    else
      EXPECT_EQ(copied, *s().field(kCrm, name));
  }
  EXPECT_EQ(s().recno(kCrm), rec) << "the source stays on its record";
}

}  // namespace
}  // namespace qel::crm
