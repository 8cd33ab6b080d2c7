// qelsh with the program's windows: built on the offscreen platform and
// never shown, created and driven by dotted names, the global error handler
// on request, and the exit status of a fatal end.
#include <gtest/gtest.h>

#include <string>

#include "data/open/built_folder.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::program {
namespace {

using Ran = testkit::QelshRun;

class QelshWindows : public ::testing::Test {
 protected:
  Ran qelsh(const std::string& args, const std::string& statements) {
    return testkit::run_qelsh(QEL_QELSH, dir.path(), args, statements, true);
  }
  testkit::TempDir dir;
};

TEST_F(QelshWindows, CreatedWindowSavesWhatItsFieldsWereGiven) {
  Ran r = qelsh("",
                "std_nip = '111-222-33-44'\nSAVE TO std ALL LIKE std_*\n"
                "num_vat = 41\nSAVE TO num_par ALL LIKE num_*\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  // Saving the invoice parameters takes the administrator's right.
  r = qelsh("",
            "has_status = 'A'\n"
            "o = CREATEOBJECT('opcje_fak', 'Parametry')\n"
            "? o.Caption, '[' + o.pole_nip.Value + ']', o.pole_fv.Value\n"
            "o.pole_nip.Value = '525-000-11-22'\n"
            "o.pole_fv.Value = '17'\n"
            "o.bt_zapis.Click()\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "Parametry [111-222-33-44] 41\n");
  // A second run reads the settings files back when the window opens.
  r = qelsh("",
            "o = CREATEOBJECT('opcje_fak')\n? o.pole_nip.Value, o.pole_fv.Value\n"
            "RESTORE FROM std ADDITIVE\n? std_nip\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "525-000-11-22 17\n525-000-11-22\n");
}

// Without the settings files the window opens on the values in memory.
TEST_F(QelshWindows, CreatedWindowOpensWithoutItsSettingsFiles) {
  Ran r = qelsh("",
                "std_nip = '111-222-33-44'\no = CREATEOBJECT('opcje_fak')\n"
                "? o.pole_nip.Value\no.Release()\n? 'dalej'\n");
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "111-222-33-44\ndalej\n");
}

// The installation settings come from qel.ini beside qelsh, with drive c:
// beside it unless qel.ini maps it, as the program has them.
TEST_F(QelshWindows, InstallationSettingsComeFromQelIniBesideIt) {
  const std::filesystem::path bin = dir / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(QEL_QELSH, bin / "qelsh");
  testkit::write_file(bin / "qel.ini", "line_kod_wp = wiersz\n");
  Ran r =
      testkit::run_qelsh(bin / "qelsh", dir.path(), "",
                         "? line_kod_wp\n? qel_drive_c == '" + (bin / "c").string() + "'\n", true);
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "wiersz\n.T.\n");
}

TEST_F(QelshWindows, DoNameOpensTheWindowHiddenUnderItsName) {
  data::testing::copy_built_folder(dir.path());
  Ran r = qelsh("",
                "DO get_users WITH 'QEL'\n? get_users.Caption\n"
                "? get_users.Visible\nget_users.Release()\n? get_users.Caption\n");
  EXPECT_EQ(r.rc, 1) << r.err;
  EXPECT_EQ(r.out, "Definiowanie listy użytkowników systemu QEL\n.T.\n");
  // Released: the name stands for no window, nor for a table.
  EXPECT_NE(r.err.find("error 13: "), std::string::npos) << r.err;
}

TEST_F(QelshWindows, UnknownMemberFailsWithItsNumber) {
  const std::string script = "o = CREATEOBJECT('pyt_uw')\n? o.nie_ma.Value\n? 'dalej'\n";
  Ran r = qelsh("", script);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("error 1925: ", 0), 0u) << r.err;
  // Through the global error handler the number takes the fatal end: the run stops.
  r = qelsh("-k --handler", script);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Uruchom program ponownie...: Error number: 1925"), std::string::npos)
      << r.err;
  // The handler's silent numbers let the run go on.
  r = qelsh("-k -e", "p = CREATEOBJECT('nie_ma')\n? was_err\n");
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.out, ".T.\n");
}

TEST_F(QelshWindows, HandlerOnRequestAndForTheStructureVerification) {
  struct Case {
    const char* args;
    const char* statements;
    const char* out;
  } cases[] = {
      {"", "? TYPE('was_err')\n", "U\n"},
      {"-e", "? TYPE('was_err')\n", "L\n"},
      {"", "? TYPE('was_err')\nDO check_sys WITH 0\n", "L\n"},
      {"--no-handler", "? TYPE('was_err')\nDO check_sys WITH 0\n", "U\n"},
  };
  for (const Case& c : cases) {
    Ran r = qelsh(c.args, c.statements);
    EXPECT_EQ(r.rc, 0) << c.args << " " << c.statements << r.err;
    EXPECT_EQ(r.out, c.out) << c.args << " " << c.statements;
  }
}

TEST_F(QelshWindows, ProceduresThatNeedWindowsDoNotAbort) {
  Ran r = qelsh("--answer no", "DO win_qel WITH ''\n? 'po'\n");
  EXPECT_NE(r.rc, 134) << r.err;  // no abort
  EXPECT_LE(r.rc, 1) << r.err;
  r = qelsh("", "DO pyt_uw WITH 'x'\n? 'po'\n");  // modal: closed as Esc would
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "po\n");
}

}  // namespace
}  // namespace qel::program
