#include "data/tables/append.h"

#include "data/run_state.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::data {

namespace {

store::Session& session(Context& cx) {
  if (!cx.session) store::attach_session(cx);
  return *cx.session;
}

bool try_lock(Context& cx, bool whole) {
  store::Session& s = session(cx);
  set_flag(cx, "glob_err", false);
  bool ok = whole ? s.flock() : s.rlock();
  set_flag(cx, "glob_err", true);
  return ok;
}

}  // namespace

void app_bl(Context& cx) {
  store::Session& s = session(cx);
  run_statement(cx, [&] { return s.append_blank(); });
}

bool rec_lock(Context& cx) {
  return try_lock(cx, false);
}
bool file_lock(Context& cx) {
  return try_lock(cx, true);
}

}  // namespace qel::data
