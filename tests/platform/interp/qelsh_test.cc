// qelsh end to end: the built binary run in a temporary data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"

namespace qel::interp {
namespace {

using testkit::QelshRun;
using Ran = QelshRun;

std::string quote(const std::string& s) {
  return testkit::shell_quote(s);
}

class Qelsh : public ::testing::Test {
 protected:
  // Runs qelsh in the data folder with `args`, feeding `input` on standard input.
  Ran qelsh(const std::string& args, const std::string& input = {}) {
    return testkit::run_qelsh(QEL_QELSH, dir.path(), args, input);
  }
  testkit::TempDir dir;
};

TEST_F(Qelsh, PrintsListAndValues) {
  Ran r = qelsh("-c " + quote("CREATE TABLE t (a N(3), b C(5)); APPEND BLANK; "
                              "REPLACE a WITH 7, b WITH 'żółć'; LIST OFF; GO TOP; ? a * 2, b"));
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "  A B\n  7 żółć\n14 żółć \n");  // B keeps its width
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(std::filesystem::exists(dir / "t.dbf"));  // the current folder holds the data
}

TEST_F(Qelsh, StopsAtTheFirstFailureUnlessKeepGoing) {
  Ran r = qelsh("-c " + quote("? 1; USE nothing; ? 2"));
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.out, "1\n");
  EXPECT_EQ(r.err.rfind("error 1: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  r = qelsh("-k -c " + quote("FOO; ? 2; BAR"));
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.out, "2\n");
  EXPECT_NE(r.err.find("error 16: "), std::string::npos);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2);
}

// A walk that meets a memo it cannot read goes on to its end, but the
// statement has failed: its message and status 1.
TEST_F(Qelsh, AnErrorInsideAFinishedStatementEndsWithStatus1) {
  Ran r = qelsh("-c " + quote("CREATE TABLE t (m M); APPEND BLANK; REPLACE m WITH 'x'; "
                              "APPEND BLANK; REPLACE m WITH 'y'"));
  ASSERT_EQ(r.rc, 0) << r.err;
  std::string dbf = testkit::read_file(dir / "t.dbf");
  const auto byte = [&](size_t i) {
    return static_cast<size_t>(static_cast<unsigned char>(dbf[i]));
  };
  const size_t header = byte(8) | byte(9) << 8;
  dbf.replace(header + 1, 4, "\xff\xff\xff\x7f");  // record 1's memo far past the end
  testkit::write_file(dir / "t.dbf", dbf);
  r = qelsh("-c " + quote("USE t; COUNT FOR LEN(m) > 0 TO n; ? 'dalej'"));
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("error 41: "), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(Qelsh, ReadsStandardInput) {
  Ran r = qelsh("", "x = 5\n* a comment\n? x + ;\n  1\r\n?? 'a;b'\n");
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "6a;b\n");
}

TEST_F(Qelsh, SaveAndRestoreSettingsFiles) {
  Ran r = qelsh("-c " + quote("nmg_01 = 'Główny'; nmg_02 = 'Drugi'; x = 1; "
                              "SAVE TO magazyny ALL LIKE nmg_*"));
  ASSERT_EQ(r.rc, 0) << r.err;
  r = qelsh("-c " + quote("RESTORE FROM MAGAZYNY; ? nmg_01, nmg_02; LIST MEMORY LIKE x*"));
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "Główny Drugi\n");
  r = qelsh("-c " + quote("RESTORE FROM nothing"));
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err.rfind("error 1: ", 0), 0u) << r.err;
}

TEST_F(Qelsh, BoxesGoToStandardError) {
#ifdef QEL_QELSH_PLATFORM_ONLY
  GTEST_SKIP() << "qelsh built without the system's procedures";
#endif
  Ran r = qelsh("--answer no -c " + quote("DO blokada; ? 'after'"));
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "OPCJA CHWILOWO NIEDOSTĘPNA !!!: Wciśnij ENTER ...\n");
  EXPECT_EQ(r.out, "after\n");
}

TEST_F(Qelsh, AnswersQuestionsFromTheCommandLine) {
#ifdef QEL_QELSH_PLATFORM_ONLY
  GTEST_SKIP() << "qelsh built without the system's procedures";
#endif
  // napraw asks Yes/No before it repairs; only Yes lets it go on (and tell more).
  ASSERT_EQ(qelsh("-c " + quote("CREATE TABLE t (a N(3))")).rc, 0);
  Ran no = qelsh("--answer no -c " + quote("DO napraw WITH 't.dbf'"));
  EXPECT_EQ(std::count(no.err.begin(), no.err.end(), '\n'), 1) << no.err;
  EXPECT_NE(no.err.find("czy mam spróbować dokonać naprawy?"), std::string::npos) << no.err;
  Ran yes = qelsh("--answer yes -c " + quote("DO napraw WITH 't.dbf'"));
  EXPECT_GT(std::count(yes.err.begin(), yes.err.end(), '\n'), 1) << yes.err;
}

TEST_F(Qelsh, CommandLineErrors) {
  EXPECT_EQ(qelsh("--answer maybe").rc, 2);
  EXPECT_EQ(qelsh("-x").rc, 2);
  EXPECT_EQ(qelsh("-c").rc, 2);
  Ran r = qelsh("--help");
  EXPECT_EQ(r.rc, 0);
  EXPECT_NE(r.out.find("usage: qelsh"), std::string::npos);
}

}  // namespace
}  // namespace qel::interp
