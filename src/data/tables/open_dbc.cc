#include "data/files.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/dbc.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"

namespace qel::data {

namespace {

constexpr int kAttempts = 3;

void missing_file(Context& cx, const std::string& a_plik) {
  if (!cx.dialogs) return;
  ui::MessageRequest r;
  r.text = "Brak pliku: " + a_plik;
  r.title = "Błąd wywołania...";
  r.timeout_ms = 100;
  cx.dialogs->message(r);
}

// One attempt; 1 opened, 0 failed, -1 the file is missing (no more attempts).
int attempt(Context& cx, const DbcRequest& r, const std::string& alias, bool again) {
  store::Session& s = *cx.session;
  s.close(s.current());
  if (!data_file_exists(cx, r.a_plik + ".DBF")) {
    missing_file(cx, r.a_plik);
    return -1;
  }
  store::UseOptions uo;
  uo.alias = alias;
  uo.again = again;
  uo.mode = r.stato == "S" ? store::OpenMode::Shared : store::OpenMode::Exclusive;
  uo.check_header = runtime(cx).check_header;
  set_flag(cx, "glob_err", false);
  run_statement(cx, [&] { return s.use(r.a_plik, uo); });
  set_flag(cx, "glob_err", true);
  // An alias already open elsewhere counts as opened: its area becomes current.
  if (s.area_of(alias) == 0) return 0;
  s.select(alias);
  return 1;
}

}  // namespace

bool use_database(Context& cx, const std::string& base) {
  std::string name = base + ".DBC";
  if (!data_file_exists(cx, name)) return false;
  std::filesystem::path p = data_file(cx, name);
  Runtime& rt = runtime(cx);
  if (store::Database* db = rt.find_database(p)) {
    rt.set_current(db);
    return true;
  }
  auto db = store::Database::open(p, cx.errors(), &cx.clock());
  if (!db) return false;
  rt.keep_database(std::move(db));
  return true;
}

bool open_dbc(Context& cx, const DbcRequest& r) {
  if (!cx.session) store::attach_session(cx);
  if (!r.baza.empty() && !use_database(cx, r.baza)) return false;
  bool again = text::upper(r.aga) == "AGAIN" || text::upper(r.sel) == "AGAIN";
  set_text_var(cx, "err_info", r.ali);
  std::string alias = r.ali.empty() ? default_alias(r.a_plik) : text::upper(r.ali);
  int got = 0;
  for (int i = 0; i < kAttempts && got == 0; ++i) got = attempt(cx, r, alias, again);
  if (got != 1) return false;
  // Callers that name tags (more than six arguments) want the table at order 1.
  if (r.argc > 6)
    if (store::WorkArea* wa = cx.session->cur(); wa && wa->indexes) cx.session->set_order(*wa, 1);
  set_number_var(cx, "glob_elp", 0);
  return true;
}

}  // namespace qel::data
