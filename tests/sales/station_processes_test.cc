// Two workstations on one station, each a qelsh process: the second cannot
// take a station whose files the first holds; once the first is killed, the
// next one that confirms the question takes the station over with its lines.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "data/errors/err_handle.h"
#include "data/open/built_folder.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "sales/register_sales.h"
#include "sales/station/fields.h"
#include "sales/station/stations.h"
#include "shell/settings/program_vars.h"
#include "testkit/qelsh_run.h"
#include "testkit/temp_dir.h"
#include "trade/register_trade.h"

namespace qel::sales {
namespace {

namespace fs = std::filesystem;

// A workstation that holds station 1 until it is killed: this test binary
// run again as the worker below, in the data folder.
struct Holder {
  pid_t pid = -1;
  fs::path ready;

  explicit Holder(const fs::path& folder) : ready(folder / "held.txt") {
    pid = fork();
    if (pid == 0) {
      setenv("QEL_SALES_HOLD", folder.c_str(), 1);
      if (!freopen("/dev/null", "w", stdout)) _exit(126);
      execl("/proc/self/exe", "sales_tests", "--gtest_filter=StationHolder.HoldsStationOne",
            static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  bool ready_within(int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      if (fs::exists(ready)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void kill_it() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  ~Holder() { kill_it(); }
};

constexpr const char* kOpen = "DO open_all\nDO open_mag WITH 1, .F.\n";

TEST(StationProcesses, SecondWorkstationIsRefusedAndTakesOverAfterACrash) {
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  Holder first(dir.path());
  ASSERT_TRUE(first.ready_within(60));

  testkit::QelshRun second =
      testkit::run_qelsh(QEL_QELSH, dir.path(), "-k -e --answer yes",
                         std::string(kOpen) + "DO pole_stn WITH 1\n? akt_stan_f\n", true);
  EXPECT_EQ(second.out, "0\n") << second.err;
  EXPECT_NE(second.err.find("Mam wątpliwości...: Stanowisko jest oznaczone jako zajęte"),
            std::string::npos)
      << second.err;
  EXPECT_NE(second.err.find("Błąd: Wybrane stanowisko jest aktualnie niedostępne"),
            std::string::npos)
      << second.err;

  first.kill_it();
  testkit::QelshRun third = testkit::run_qelsh(
      QEL_QELSH, dir.path(), "-k -e --answer yes",
      std::string(kOpen) + "DO pole_stn WITH 1\n? akt_stan_f\n? RECCOUNT('FAK'), FAK.indeks\n",
      true);
  EXPECT_EQ(third.out, "1\n1 77\n") << third.err;
}

// Without a window: a station opened, a line appended and the dialog's
// fields set by hand, then the posting by name.
TEST(StationProcesses, QelshPostsTheStationsDocumentByName) {
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  testkit::QelshRun r = testkit::run_qelsh(
      QEL_QELSH, dir.path(), "",
      std::string(kOpen) +
          "? open_stn(1)\nSELECT MG\nAPPEND BLANK\n"
          "REPLACE indeks WITH 5, stan WITH 10, stan_dp WITH 8\nSELECT FAK\nAPPEND BLANK\n"
          "REPLACE indeks WITH 5, ilosc WITH 2, cenar WITH 10, vat WITH 23\n"
          "pole_typ = 'FV'\npole_brutto = 24.6\nff_data = DATE()\nDO p_rej_qel\n"
          "? pole_stop, RECCOUNT('REJ'), MG.stan, MG.stan_dp, ff_brutto, STN.po_dr\n",
      true);
  EXPECT_EQ(r.rc, 0) << r.err;
  // Book stock down by the 2 sold, the available stock as the line left it.
  EXPECT_EQ(r.out, ".T.\n0 1 8.000 8.000 24.6 N\n") << r.err;
}

// The worker: only when run by Holder.
TEST(StationHolder, HoldsStationOne) {
  const char* folder = std::getenv("QEL_SALES_HOLD");
  if (!folder) GTEST_SKIP() << "run by the station test as its first workstation";
  Context cx;
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  data::install_error_handler(cx);
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  ASSERT_TRUE(data::open_all(cx));
  ASSERT_TRUE(data::open_mag(cx, 1, false));
  trade::register_trade(cx.registry());
  register_sales(cx.registry());
  declare_fields(cx);
  ASSERT_TRUE(open_templates(cx));
  ASSERT_TRUE(open_stn(cx, 1));
  ASSERT_TRUE(cx.session->append_blank("FAK"));
  ASSERT_TRUE(cx.session->replace("FAK", {{"indeks", Value(77)}}));
  cx.session->flush();
  std::ofstream(fs::path(folder) / "held.txt") << "held";
  std::this_thread::sleep_for(std::chrono::seconds(120));
}

}  // namespace
}  // namespace qel::sales
