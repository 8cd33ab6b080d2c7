// The reception tablet file: what its lines give the protocol's named
// values and marks, and where it is fetched from (a folder, or an FTP
// server of python3-pyftpdlib on 127.0.0.1 started by the test).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/vars/context_vars.h"
#include "service/workshop/tablet_file.h"
#include "testkit/temp_dir.h"
#include "workshop_fixture.h"

extern char** environ;

namespace qel::service::testing {
namespace {

std::string tablet(const std::vector<std::pair<std::string, std::string>>& lines) {
  std::string out;
  for (const auto& [k, v] : lines)
    out += (k + std::string(10, ' ')).substr(0, 10) + " " + v + "\r\n";
  return out;
}

const std::vector<std::string> kNamed = {"p_stan", "p_p100", "p_p75", "p_p50", "p_p25",
                                         "p_p0",   "p_jt",   "p_jn",  "p_mt",  "p_mn",
                                         "p_st",   "p_sn",   "p_uw"};

class TabletTest : public WorkshopTest {
 protected:
  // Every named value that is not empty.
  std::map<std::string, std::string> filled() {
    std::map<std::string, std::string> out;
    std::vector<std::string> names = kNamed;
    for (int i = 1; i <= kTabletItems; ++i) {
      names.push_back("st" + std::to_string(i));
      names.push_back("zt" + std::to_string(i));
    }
    for (const auto& n : names)
      if (const std::string v = vars::var_text(cx_, n); !v.empty()) out[n] = v;
    return out;
  }
};

TEST_F(TabletTest, TheLinesGiveTheProtocolsValuesAndMarks) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lines;
    bool read;
    std::map<std::string, std::string> values;
  } cases[] = {
      {"marks",
       {{"TIME_REJ", "2026.03.02 08:15:00"},
        {"LICZNIK", "123456"},
        {"PALIWO", "40"},
        {"STAN_03", "-1"},
        {"ZGODA_12", " 1"}},
       true,
       {{"p_stan", "123,456 km"}, {"p_p0", "X"}, {"st3", "-"}, {"zt12", "+"}}},
      {"not a tablet file",
       {{"LICZNIK", "123456"}, {"TIME_REJ", "2026.03.02 08:15:00"}, {"PALIWO", "100"}},
       false,
       {}},
      {"answers, remarks, two fuel lines, items outside the table",
       {{"TIME_REJ", "2026.03.02 08:15:00"},
        {"JAZDA_PROB", "TAK"},
        {"MYCIE_POJA", "NIE"},
        {"SPRZ_WNETR", "TAK, dokładnie"},
        {"UWAGI", "Rysa na "},
        {"UWAGI", "drzwiach  "},
        {"PALIWO", "100"},
        {"PALIWO", "50"},
        {"STAN_15", "1"},
        {"STAN_00", "1"},
        {"ZGODA_xx", "1"},
        {"STAN_14", "1"},
        {"INNE", "cokolwiek"}},
       true,
       {{"p_jt", "X"},
        {"p_mn", "X"},
        {"p_st", "X"},
        {"p_uw", "Rysa na drzwiach"},
        {"p_p100", "X"},
        {"p_p50", "X"},
        {"st14", "+"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear_tablet_values(cx_);
    testkit::write_file(file("z_001234.zlc"),
                        text::from_utf8(tablet(c.lines), text::CodePage::Win1250));
    EXPECT_EQ(read_tablet_file(cx_, file("z_001234.zlc")), c.read);
    EXPECT_EQ(filled(), c.values);
  }
}

TEST_F(TabletTest, TheFolderCopyReplacesAnOlderLocalCopyAndAMissingFileLeavesNothing) {
  vars::set_var(cx_, "con_on", Value(0));
  vars::set_var(cx_, "con_lok", Value(1));
  vars::set_var(cx_, "con_pth", Value("tablet"));
  std::filesystem::create_directories(file("tablet"));
  std::filesystem::create_directories(file("doks"));
  testkit::write_file(file("doks") / "z_000077.zlc", tablet({{"TIME_REJ", ""}, {"LICZNIK", "1"}}));
  testkit::write_file(file("tablet") / "z_000077.zlc",
                      tablet({{"TIME_REJ", ""}, {"LICZNIK", "2500"}}));
  clear_tablet_values(cx_);
  EXPECT_TRUE(fetch_tablet_file(cx_, 77));
  EXPECT_EQ(vars::var_text(cx_, "p_stan"), "2,500 km");
  clear_tablet_values(cx_);
  EXPECT_FALSE(fetch_tablet_file(cx_, 78));
  EXPECT_EQ(filled(), (std::map<std::string, std::string>{}));
}

constexpr const char* kServer = R"(import sys, os
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
auth = DummyAuthorizer()
auth.add_user("tablet", "haslo", sys.argv[1], perm="elr")
FTPHandler.authorizer = auth
server = FTPServer(("127.0.0.1", 0), FTPHandler)
with open(sys.argv[2] + ".part", "w") as f:
    f.write(str(server.socket.getsockname()[1]))
os.rename(sys.argv[2] + ".part", sys.argv[2])
server.serve_forever(timeout=0.2)
)";

TEST_F(TabletTest, WithBothSwitchesOnlyTheFtpServerIsAsked) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no python3";
  const auto root = file("ftp");
  std::filesystem::create_directories(root / "przyjecia");
  std::filesystem::create_directories(file("tablet"));
  testkit::write_file(root / "przyjecia" / "z_001234.zlc",
                      tablet({{"TIME_REJ", ""}, {"LICZNIK", "15000"}}));
  testkit::write_file(file("tablet") / "z_001234.zlc",
                      tablet({{"TIME_REJ", ""}, {"LICZNIK", "9"}}));
  testkit::write_file(file("tablet") / "z_000555.zlc",
                      tablet({{"TIME_REJ", ""}, {"LICZNIK", "9"}}));
  testkit::write_file(file("serwer.py"), kServer);
  std::vector<std::string> args = {"/usr/bin/python3", file("serwer.py").string(), root.string(),
                                   file("port").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  struct Reap {
    pid_t pid = 0;
    ~Reap() {
      if (pid <= 0) return;
      ::kill(pid, SIGTERM);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
  } server;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, file("serwer.log").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(posix_spawn(&server.pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&fa);
  for (int i = 0; i < 200 && !std::filesystem::exists(file("port")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::exists(file("port"))) << testkit::read_file(file("serwer.log"));

  vars::set_var(cx_, "con_on", Value(1));
  vars::set_var(cx_, "con_lok", Value(1));
  vars::set_var(cx_, "con_pth", Value("tablet"));
  vars::set_var(cx_, "con_name", Value("127.0.0.1:" + testkit::read_file(file("port"))));
  vars::set_var(cx_, "con_uid", Value("tablet"));
  vars::set_var(cx_, "con_pwd", Value("haslo"));
  vars::set_var(cx_, "con_fol", Value("przyjecia/"));
  clear_tablet_values(cx_);
  EXPECT_TRUE(fetch_tablet_file(cx_, 1234));
  EXPECT_EQ(vars::var_text(cx_, "p_stan"), "15,000 km");
  clear_tablet_values(cx_);
  EXPECT_FALSE(fetch_tablet_file(cx_, 555));  // in the folder only
  EXPECT_EQ(vars::var_text(cx_, "p_stan"), "");
  for (const auto& d : dialogs_->shown()) EXPECT_EQ(d.text.find("haslo"), std::string::npos);
}

}  // namespace
}  // namespace qel::service::testing
