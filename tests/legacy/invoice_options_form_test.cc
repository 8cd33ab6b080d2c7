// The invoice parameters dialog opcje_fak: refilled from STD.MEM and
// NUM_PAR.MEM on activation, written whole by "Zapis", nothing written by
// "Rezygnacja"; and the procedure that shows it by name.
#include "legacy/invoice_options_window.h"

#include <gtest/gtest.h>

#include <QValidator>

#include "data/data_fixture.h"
#include "platform/core/registry.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window_class.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/documents/invoice_options.h"
#include "trade/documents/lookup_pickers.h"

namespace qel::legacy {
namespace {

namespace settings = shell::settings;
namespace groups = shell::settings::groups;

// Tells apart the three places a setting can be: the variable in memory, the form's field and the
// settings file. SetUp gives four variables known values and writes both groups, so every test
// starts with files that agree with memory. The tests then make one place differ from the others,
// call refresh, save or cancel, and look at which value won. Reading a group back overwrites the
// variables, so it is done only after what memory held has been checked or spoiled on purpose.
class InvoiceOptions : public data::testing::DataTest {
 protected:
  void SetUp() override {
    settings::declare_group(cx_, groups::kStd);
    settings::declare_group(cx_, groups::kNumPar);
    set("std_nip", Value("111-222-33-44"));
    set("std_oskor", Value("T"));
    set("num_vat", Value(41));
    set("has_status", Value("A"));
    // These writes are the baseline on disk; values set later stay in memory until something
    // writes the group again.
    ASSERT_TRUE(settings::write_group(cx_, groups::kStd));
    ASSERT_TRUE(settings::write_group(cx_, groups::kNumPar));
  }
  void set(const char* name, Value v) { cx_.vars->set(name, std::move(v)); }
  std::string text(const char* name) { return cx_.vars->get(name).text(); }
  double number(const char* name) { return cx_.vars->get(name).number(); }
};

TEST_F(InvoiceOptions, ActivationRefillsFromBothFiles) {
  InvoiceOptionsForm form(cx_);
  set("std_nip", Value("changed in memory"));
  set("num_vat", Value(7));
  // Memory now holds "changed in memory" and 7 while the files still hold 111-222-33-44 and 41, so
  // the values checked below can only come from the files.
  form.refresh();
  EXPECT_EQ(form.field("pole_nip")->value(), "111-222-33-44");
  EXPECT_EQ(form.field("pole_fv")->value(), "41");
  EXPECT_TRUE(form.separate_corrections()->isChecked());
  EXPECT_EQ(text("std_nip"), "111-222-33-44") << "memory refreshed without saving";
  EXPECT_EQ(number("num_vat"), 41);
}

TEST_F(InvoiceOptions, MissingSettingsFilesLeaveTheValuesInMemory) {
  std::filesystem::remove(dir_ / "STD.MEM");
  set("std_nip", Value("in memory"));
  // Taken before the form exists, so that errors raised by its constructor, refresh or cancel
  // would show as a higher count.
  const int errors = cx_.errors().count();
  InvoiceOptionsForm form(cx_);
  form.refresh();
  form.cancel();
  EXPECT_EQ(cx_.errors().count(), errors) << cx_.errors().last().message;
  EXPECT_EQ(form.field("pole_nip")->value(), "in memory");
  EXPECT_EQ(form.field("pole_fv")->value(), "41") << "NUM_PAR.MEM still read";
}

TEST_F(InvoiceOptions, SaveWritesBothGroups) {
  InvoiceOptionsForm form(cx_);
  form.refresh();
  // Another workstation saves a cash-desk counter meanwhile: it survives.
  set("num_kp", Value(77));
  // The file now has num_kp 77, and memory is then set to 5. A save that simply wrote out memory
  // would put 5 on disk; the 77 expected at the end shows the counter was taken from the file.
  ASSERT_TRUE(settings::write_group(cx_, groups::kNumPar));
  set("num_kp", Value(5));
  form.field("pole_nip2")->set_value("PL9876543210");
  form.field("pole_fvk")->set_value("123456");
  form.field("pole_mtop")->set_value("3");
  // SetUp stored "T", shown as a ticked box, so the "N" read back later comes from this change.
  form.separate_corrections()->setChecked(false);
  form.save();
  set("std_nip2", Value(""));
  set("num_kvat", Value(0));
  set("std_oskor", Value(""));
  // The variables were blanked after the save, so the edited values expected below must have been
  // read from disk.
  ASSERT_TRUE(settings::read_group(cx_, groups::kStd));
  ASSERT_TRUE(settings::read_group(cx_, groups::kNumPar));
  EXPECT_EQ(text("std_nip2"), "PL9876543210");
  EXPECT_EQ(text("std_oskor"), "N");
  EXPECT_EQ(number("std_mtop"), 3);
  EXPECT_EQ(number("num_kvat"), 123456);
  // A field nobody edited goes through the save with its value from refresh.
  EXPECT_EQ(number("num_vat"), 41);
  EXPECT_EQ(number("num_kp"), 77);
}

TEST_F(InvoiceOptions, SavingNeedsTheAdministratorsRight) {
  auto& dialogs = ui::attach_scripted(cx_);
  set("has_status", Value("DS"));
  // SetUp's status "A" lets the other tests save; "DS" replaces it here before the form is made.
  InvoiceOptionsForm form(cx_);
  form.refresh();
  form.field("pole_nip")->set_value("999");
  form.save();
  EXPECT_EQ(dialogs.last().text, "Zapis parametrów faktur wymaga uprawnień 'A'...");
  // Reading the group brings the disk's value into memory, which shows whether the refused save
  // reached the file.
  ASSERT_TRUE(settings::read_group(cx_, groups::kStd));
  EXPECT_EQ(text("std_nip"), "111-222-33-44") << "nothing written";
}

TEST_F(InvoiceOptions, CancelReadsTheStandardSettingsAgain) {
  InvoiceOptionsForm form(cx_);
  form.refresh();
  form.field("pole_nip")->set_value("999");
  set("std_nip", Value("stale"));
  form.cancel();
  // Checked before the group is read below: at this point only cancel can have replaced "stale".
  EXPECT_EQ(text("std_nip"), "111-222-33-44");
  // The second read looks at the file itself, which would hold 999 or "stale" had cancel written
  // anything.
  ASSERT_TRUE(settings::read_group(cx_, groups::kStd));
  EXPECT_EQ(text("std_nip"), "111-222-33-44") << "nothing written";
}

TEST_F(InvoiceOptions, FieldLimits) {
  InvoiceOptionsForm form(cx_);
  struct Case {
    const char* field;
    const char* typed;
    bool accepted;
  } cases[] = {{"pole_mtop", "7", true},    {"pole_mtop", "12", false},
               {"pole_fv", "999999", true}, {"pole_fv", "1234567", false},
               {"pole_frk", "12a", false},  {"pole_il_fak", "2", true}};
  for (const Case& c : cases) {
    // QValidator::validate takes text and position by non-const reference, so both need to be
    // variables.
    QString t = c.typed;
    int pos = 0;
    const QValidator* v = form.field(c.field)->validator();
    ASSERT_NE(v, nullptr) << c.field;
    // Only Acceptable counts as accepted; Intermediate is treated as a refusal just like Invalid.
    // The cases sit on the limits: 999999 with six digits passes in pole_fv, 1234567 with seven
    // does not.
    EXPECT_EQ(v->validate(t, pos) == QValidator::Acceptable, c.accepted) << c.field << c.typed;
  }
  EXPECT_EQ(form.field("pole_opis")->maxLength(), 3);
  EXPECT_TRUE(form.field("pole_nip")->upper());
}

TEST_F(InvoiceOptions, ProcedureShowsTheClassByName) {
  set("ap_name", Value("Tarmel-QEL"));
  set("ap_ver", Value("v.2.72e"));
  EXPECT_FALSE(trade::opcje_fak(cx_)) << "no class registered";
  std::string caption;
  cx_.registry().add(ui::class_entry("opcje_fak"), [&](Context&, std::vector<Value>& a) {
    caption = a.at(0).text();
    return Value(true);
  });
  EXPECT_TRUE(trade::opcje_fak(cx_));
  // The name and version set above are joined by one space, and three spaces separate them from
  // the title.
  EXPECT_EQ(caption, "Tarmel-QEL v.2.72e   Parametry faktur");
}

}  // namespace
}  // namespace qel::legacy
