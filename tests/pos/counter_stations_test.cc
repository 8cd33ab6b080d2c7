// Two counter stations as processes of their own, one login on both and one
// clock second: every receipt gets an id of its own and every sale lowers
// the card's available stock exactly once.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "counter_fixture.h"
#include "data/errors/err_handle.h"
#include "platform/ui/scripted_dialogs.h"
#include "testkit/temp_dir.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;

constexpr int kEach = 15;

[[noreturn]] void sell_receipts(const fs::path& folder, const fs::path& go) {
  Context cx;
  cx.set_clock(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 10, 20, 30)));
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  data::install_error_handler(cx);
  shell::settings::declare_program_vars(cx);
  register_pos(cx.registry());
  for (const auto& [n, v] : std::vector<std::pair<const char*, Value>>{{"mag_akt", Value(1)},
                                                                       {"has_user", Value("AB")},
                                                                       {"fisk_opc", Value("N")},
                                                                       {"glob_cen", Value("D")}})
    cx.vars->set(n, v);
  if (!lada_open(cx)) _exit(2);
  while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  int failed = 0;
  for (int i = 0; i < kEach; ++i) {
    lada_lookup(cx, "FLT");
    if (!lada_add(cx)) _exit(3);
    bool done = false;
    for (int attempt = 0; attempt < 200 && !done; ++attempt) {
      done = record_receipt(cx, 0);
      if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    failed += !done;
  }
  _exit(failed == 0 ? 0 : 1);
}

using CounterStations = testing::CounterTest;

TEST_F(CounterStations, TwoStationsOfOneSellerKeepIdsApartAndLowerOnce) {
  s().close_all();
  const fs::path go = dir_.path() / "go";
  std::vector<pid_t> kids;
  for (int k = 0; k < 2; ++k) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) sell_receipts(dir_.path(), go);
    kids.push_back(pid);
  }
  testkit::write_file(go, "");
  for (pid_t pid : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, true));
  std::set<std::string> ids;
  for (const Value& v : column("PAR", "paragon")) ids.insert(v.text());
  EXPECT_EQ(count("PAR"), 2u * kEach);
  EXPECT_EQ(ids.size(), 2u * kEach);
  EXPECT_EQ(card(12, "stan_dp"), 5 - 2 * kEach);
}

}  // namespace
}  // namespace qel::pos
