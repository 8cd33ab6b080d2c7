// The library's classes on two workstations, each a process of its own
// started at the same moment: new categories of one kind and cash vouchers
// of one till get numbers of their own, and the transfer list is emptied
// only by a workstation that has it alone.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <numeric>
#include <set>
#include <thread>

#include "data/errors/err_handle.h"
#include "data/open/open_tables.h"
#include "data/tables/open_table.h"
#include "legacy/category_codes.h"
#include "legacy/transfer_list_window.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "pos/cash_fixture.h"
#include "pos/cashdesk/cash_payments.h"
#include "testkit/temp_dir.h"

namespace qel::legacy {
namespace {

namespace fs = std::filesystem;

constexpr int kEach = 15;

// A workstation's context on the folder, its tables opened by `open`; it
// says ready.<n> and waits for go before `work`, whose answer is its exit.
[[noreturn]] void station(const fs::path& folder, int n, const std::function<bool(Context&)>& open,
                          const std::function<bool(Context&)>& work) {
  Context cx;
  cx.set_clock(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 10, 20, 30)));
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  data::install_error_handler(cx);
  shell::settings::declare_program_vars(cx);
  cx.vars->set("has_user", Value("ST" + std::to_string(n)));
  cx.vars->set("glob_dzis", Value(cx.clock().today()));
  if (!open(cx)) _exit(2);
  testkit::write_file(folder / ("ready." + std::to_string(n)), "");
  while (!fs::exists(folder / "go")) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const bool ok = work(cx);
  cx.session->close_all();
  _exit(ok ? 0 : 1);
}

class LibraryStations : public pos::testing::CashTest {
 protected:
  // Two stations doing `work` at once; both must end well.
  void at_once(const std::function<bool(Context&)>& open,
               const std::function<bool(Context&)>& work) {
    s().close_all();
    std::vector<pid_t> kids;
    for (int n = 1; n <= 2; ++n) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) station(dir_.path(), n, open, work);
      kids.push_back(pid);
    }
    for (int n = 1; n <= 2; ++n)
      for (int i = 0; i < 10000 && !fs::exists(dir_.path() / ("ready." + std::to_string(n))); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    testkit::write_file(dir_.path() / "go", "");
    for (pid_t pid : kids) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
  }
};

TEST_F(LibraryStations, NewCategoriesOfOneKindGetCodesOfTheirOwn) {
  at_once([](Context& cx) { return data::open_all(cx); },
          [](Context& cx) {
            for (int i = 0; i < kEach; ++i)
              if (!add_category(cx, "ZZ", "Nowa")) return false;
            return true;
          });
  ASSERT_TRUE(data::open_all(cx_));
  std::vector<int> codes;
  s().scan(*s().area("HIB_DEK"), [&] {
    if (txt("HIB_DEK", "symbol") == "ZZ") codes.push_back(static_cast<int>(num("HIB_DEK", "kod")));
    return true;
  });
  std::sort(codes.begin(), codes.end());
  std::vector<int> expected(2 * kEach);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(codes, expected) << "each code once, none left out";
}

TEST_F(LibraryStations, CashVouchersOfOneTillGetNumbersOfTheirOwn) {
  at_once([](Context& cx) { return data::open_kasa(cx); },
          [](Context& cx) {
            for (int i = 0; i < kEach; ++i) {
              pos::CashOperation op;
              op.dat = cx.clock().today();
              op.nr = 1;
              op.kwt = 10;
              op.ops = "Wpłata";
              if (!pos::rob_op_kas(cx, op)) return false;
            }
            return true;
          });
  ASSERT_TRUE(data::open_kasa(cx_));
  std::set<double> numbers;
  for (const Value& v : column("OPK", "numer")) numbers.insert(v.number());
  EXPECT_EQ(count("OPK"), 2u * kEach);
  EXPECT_EQ(numbers.size(), 2u * kEach);
}

TEST_F(LibraryStations, TheTransferListIsEmptiedOnlyByAStationAlone) {
  const fs::path list = dir_.path() / "LISTA_PL.DBF";
  s().select(0);
  ASSERT_TRUE(s().create(list, {{"WARTOSC_ZL", 'N', 12, 2}}, "LPL"));
  ASSERT_TRUE(s().append_blank("LPL"));
  s().replace("LPL", {{"wartosc_zl", Value(100.0, 2)}});
  s().close(s().area_of("LPL"));
  auto* dialogs = dynamic_cast<ui::ScriptedDialogs*>(cx_.dialogs.get());
  ASSERT_NE(dialogs, nullptr);
  // Another station has the list open until it is told to let go.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0)
    station(
        dir_.path(), 1, [&](Context& cx) { return data::open_dbf(cx, list.string(), "S", "LPL"); },
        [](Context&) { return true; });
  for (int i = 0; i < 10000 && !fs::exists(dir_.path() / "ready.1"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  struct Case {
    const char* when;
    bool emptied;
  } cases[] = {{"while the other station has it", false}, {"alone", true}};
  for (const Case& c : cases) {
    if (c.emptied) {
      testkit::write_file(dir_.path() / "go", "");
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    s().select(0);
    // The opener asks for the list alone and takes it shared when it cannot.
    if (!data::open_dbf(cx_, list.string(), "E", "LPL")) {
      ASSERT_TRUE(data::open_dbf(cx_, list.string(), "S", "LPL")) << c.when;
    }
    {
      TransferListForm f(cx_);
      dialogs->answer(ui::Answer::Yes);
      f.clear_list();
    }
    EXPECT_EQ(transfer_list_sum(cx_), c.emptied ? 0.0 : 100.0) << c.when;
    if (!c.emptied) {
      EXPECT_EQ(dialogs->last().text, "Spróbuj ponownie za chwilę...");
    }
    s().close(s().area_of("LPL"));
  }
}

}  // namespace
}  // namespace qel::legacy
