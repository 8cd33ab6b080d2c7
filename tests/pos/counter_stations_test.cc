// Counter stations as processes of their own: with one login on both and one
// clock second every receipt gets an id of its own and every sale lowers
// the card's available stock exactly once; a receipt waits for the lock of
// another station's receipt.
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

// Another station holding the receipt lines' file lock until `release` appears.
[[noreturn]] void hold_receipt_lines(const fs::path& folder, const fs::path& ready,
                                     const fs::path& release) {
  Context cx;
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  data::install_error_handler(cx);
  shell::settings::declare_program_vars(cx);
  register_pos(cx.registry());
  cx.vars->set("mag_akt", Value(1));
  cx.vars->set("has_user", Value("CD"));
  if (!lada_open(cx) || !cx.session->flock("PAR")) _exit(2);
  testkit::write_file(ready, "");
  while (!fs::exists(release)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  cx.session->unlock("PAR");
  _exit(0);
}

using CounterStations = testing::CounterTest;

// A receipt waits for the lock of the receipt lines another station holds:
// past the wait it is refused with nothing written and the basket kept; a
// lock let go within the wait lets it be recorded.
TEST_F(CounterStations, AReceiptWaitsForTheReceiptLinesLockOfAnotherStation) {
  const fs::path ready = dir_.path() / "ready", release = dir_.path() / "release";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) hold_receipt_lines(dir_.path(), ready, release);
  for (int i = 0; i < 5000 && !fs::exists(ready); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(fs::exists(ready));
  add("FLT-1");
  const size_t lines = count("PAR");
  s().lock_wait_ms = 300;
  EXPECT_FALSE(record_receipt(cx_, 0));
  EXPECT_EQ(count("PAR"), lines);
  EXPECT_EQ(basket(cx_).size(), 1u);
  EXPECT_EQ(card(12, "stan_dp"), 5);
  s().lock_wait_ms = 60000;  // only as long as the other station takes, even on a loaded machine
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    testkit::write_file(release, "");
  });
  EXPECT_TRUE(record_receipt(cx_, 0));
  later.join();
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(count("PAR"), lines + 1);
  EXPECT_TRUE(basket(cx_).empty());
  EXPECT_EQ(card(12, "stan_dp"), 4);
}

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
