// One workstation of the concurrency test: opens the data folder as the
// program does, says it is ready, waits for the start signal and registers
// its documents on goods 1 and 2 of warehouse 1: a receipt PZ (3 of goods 1
// and 2 of goods 2) and a sale FV (1 of each) in turn.
//   trade_posting_worker FOLDER STATION DOCUMENTS
// Exit status 0 when every document registered and no store error was raised.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "data/errors/err_handle.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/scenario/document_desk.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

bool open_station(Context& cx, const fs::path& folder) {
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  data::install_error_handler(cx);
  data::runtime(cx).quit = [] {};
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return false;
  trade::register_trade(cx.registry());
  trade::init_mag(cx);
  trade::init_spr(cx);
  for (const char* n : {"cen_zak", "cen_zak2", "old_cenaz"}) cx.vars->set(n, Value(0));
  return true;
}

// The station's own sales line buffer: a copy of the FAKTURA template in the
// warehouse's doks folder, opened exclusively as FAK, as a sales station does.
bool open_line_buffer(Context& cx, int station) {
  const fs::path own =
      cx.data_dir() / "MAG_01" / "DOKS" / ("FA" + std::to_string(station) + ".DBF");
  std::error_code ec;
  fs::create_directories(own.parent_path(), ec);
  fs::copy_file(cx.data_dir() / "FAKTURA.DBF", own, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  store::UseOptions uo;
  uo.alias = "FAK";
  uo.mode = store::OpenMode::Exclusive;
  uo.area = 202;
  return cx.session->use(own, uo);
}

void wait_for(const fs::path& file) {
  while (!fs::exists(file)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION DOCUMENTS\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const int station = std::atoi(argv[2]);
  const int documents = std::atoi(argv[3]);
  Context cx(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 8, 0, station)));
  if (!open_station(cx, folder) || !open_line_buffer(cx, station)) {
    std::fprintf(stderr, "station %d: tables did not open\n", station);
    return 1;
  }
  std::ofstream(folder / ("ready." + std::to_string(station))) << station;
  wait_for(folder / "go");

  trade::scenario::Desk desk(cx);
  const Date day = *Date::from_ymd(2024, 3, 5);
  const double cost = 2 + station / 100.0;
  for (int i = 0; i < documents; ++i) {
    const trade::scenario::Document d =
        i % 2 == 0 ? desk.receipt({{1, 3, cost, 0, 4, ""}, {2, 2, cost, 0, 4, ""}}, day, 7)
                   : desk.sale("FV", {{1, 1, 0, 5, 4, ""}, {2, 1, 0, 5, 4, ""}}, day, 44);
    if (d.ne <= 0) {
      std::fprintf(stderr,
                   "station %d: document %d not registered (number %.0f), last error %d %s\n",
                   station, i + 1, d.number, cx.errors().last().number,
                   cx.errors().last().statement.c_str());
      return 1;
    }
  }
  if (cx.errors().count() > 0) {
    std::fprintf(stderr, "station %d: %d store errors, last %d %s (%s)\n", station,
                 cx.errors().count(), cx.errors().last().number, cx.errors().last().message.c_str(),
                 cx.errors().last().statement.c_str());
    return 3;
  }
  cx.session->close_all();
  return 0;
}
