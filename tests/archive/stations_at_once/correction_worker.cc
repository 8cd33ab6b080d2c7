// One workstation of the corrections-at-once test: opens the data folder,
// shows the invoice of entry 1 in the document view, prepares a return of
// its line down to NEW pieces, says it is ready, waits for the start and
// registers the correction.
//   archive_correction_worker FOLDER STATION NEW
// Exit status 0 registered, 3 refused as already corrected elsewhere,
// other values a failure before the registration.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "archive/correction_edit.h"
#include "archive/correction_post.h"
#include "archive/pok_dok.h"
#include "archive/work_sets.h"
#include "data/open/open_tables.h"
#include "platform/vars/var_store.h"
#include "testkit/stations.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/station_context.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION NEW\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string station = argv[2];
  const double left = std::atof(argv[3]);
  trade::testing::StationContext context(folder, *DateTime::from_parts(2024, 3, 10, 12, 0, 0));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + station));
  cx.vars->set("has_status", Value("DS"));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return 1;
  trade::register_trade(cx.registry());
  trade::init_mag(cx);
  trade::init_spr(cx);
  store::Session& s = *cx.session;
  if (!archive::make_rob_view(cx) || !s.go(1, "REJ")) return 4;
  archive::ViewArgs a{1, trade::num(s, "REJ", "num_ewid"), trade::val(s, "REJ", "data").date(),
                      trade::val(s, "REJ", "time_rej").datetime(), 0};
  archive::DocumentView view(cx, a);
  if (!view.open() || !archive::start_correction(cx, view, "S")) return 5;
  s.go_top("ROB");
  archive::popraw(cx, view, left, trade::num(s, "ROB", "n_cenar"), trade::num(s, "ROB", "n_cenat"),
                  trade::num(s, "ROB", "n_vat"));
  testkit::ready_and_wait(folder, station);
  archive::CorrectionForm form;
  form.reason = "zwrot " + station;
  const archive::Refusal r = archive::register_correction(cx, view, form);
  s.close_all();
  if (r == archive::Refusal::Taken) return 3;
  return r == archive::Refusal::None ? 0 : 6;
}
