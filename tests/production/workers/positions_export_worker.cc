// One workstation of the positions concurrency test: opens the data folder
// as the program does, says it is ready, waits for the start signal, saves a
// new work order and a new main order and exports work order 1's first line to "raporty". A
// station whose export is written keeps reading "GOTOWE :)" (the work table
// still held) until another station was refused, at most ten seconds.
//   production_positions_worker FOLDER STATION
// Exit status 0 exported, 10 refused ("Spróbuj ponownie..."), else a failure.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "data/errors/err_handle.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "production/pickers/work_order_records.h"
#include "production/positions/work_order_export.h"
#include "shell/settings/program_vars.h"
#include "testkit/stations.h"
#include "trade/register_trade.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

class HoldingDialogs : public ui::ScriptedDialogs {
 public:
  HoldingDialogs(Context& cx, fs::path refused) : ScriptedDialogs(cx), refused_(refused) {}
  ui::Answer message(const ui::MessageRequest& r) override {
    for (int i = 0; r.title == "GOTOWE :)" && i < 1000 && !fs::exists(refused_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ScriptedDialogs::message(r);
  }

 private:
  fs::path refused_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER STATION\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  Context cx;
  auto dialogs = std::make_shared<HoldingDialogs>(cx, folder / "refused");
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.dialogs = dialogs;
  data::install_error_handler(cx);
  data::runtime(cx).quit = [] {};
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return 3;
  trade::register_trade(cx.registry());
  cx.vars->set("has_user", Value("ST" + std::string(argv[2])));
  testkit::ready_and_wait(folder, argv[2]);
  production::WorkOrderForm f;
  f.zlec_qorv = "ST" + std::string(argv[2]);
  f.data = *Date::from_ymd(2024, 3, 5);
  if (!production::save_work_order(cx, f).written) return 4;
  production::MainOrderForm m;
  m.zlec_zemb = f.zlec_qorv;
  if (production::save_main_order(cx, m).num_ewid == 0) return 6;
  const production::ExportResult r = production::export_work_order(cx, {1}, "raporty", "ZL/1");
  if (r.outcome == production::ExportOutcome::Busy) {
    std::ofstream(folder / "refused") << argv[2];
    return 10;
  }
  return r.outcome == production::ExportOutcome::Done ? 0 : 5;
}
