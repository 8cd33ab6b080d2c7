/*
 * Opens the users table on demand, and seeks, reads and writes it through the session of the
 * context. The readers and write_kody act on whichever record of KODY is current, so a successful
 * seek_login or another move has to come before them.
 */
#include "shell/users/users_table.h"

#include "data/open/slots.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"

namespace qel::shell::users {

namespace {

constexpr int kKodyArea = 44;

// Attaches a session on first use. kody_open looks at cx.session directly instead, so merely
// asking attaches nothing.
store::Session& session(Context& cx) {
  if (!cx.session) store::attach_session(cx);
  return *cx.session;
}

}  // namespace

std::string data_folder_text(const Context& cx) {
  return cx.data_dir().string();
}

bool kody_open(Context& cx) {
  return cx.session && cx.session->area_of(kKody) != 0;
}

bool open_kody(Context& cx) {
  if (kody_open(cx)) return true;
  store::Session& s = session(cx);
  const int was = s.current();
  data::open_slot(cx, "QEL", "", {kKodyArea, kKody, kKody, kKody, 1, data::OpenWhen::AliasNotOpen});
  // The caller's work area is selected again, whether or not the table opened.
  s.select(was);
  return kody_open(cx);
}

std::string login_key(std::string_view typed) {
  return text::pad_right(text::upper(text::alltrim(typed)), kLoginWidth);
}

bool seek_login(Context& cx, std::string_view typed) {
  store::Session& s = session(cx);
  store::WorkArea* wa = s.area(kKody);
  if (!wa) return false;
  if (s.order_number(*wa) != 1) s.set_order(*wa, 1);
  const std::string key = login_key(typed);
  // The stored KOD was trimmed on reading, so it is padded again before the comparison: " jan"
  // typed and "JAN" stored both become "JAN ".
  return s.seek(*wa, Value(key)) && login_key(kody_text(cx, "KOD")) == key;
}

std::string kody_text(Context& cx, std::string_view field) {
  auto v = session(cx).field(kKody, field);
  return v ? text::rtrim(v->text()) : std::string();
}

double kody_number(Context& cx, std::string_view field) {
  auto v = session(cx).field(kKody, field);
  return v ? v->number() : 0;
}

bool kody_blocked(Context& cx) {
  return text::alltrim(kody_text(cx, "ACC_MOD")) == kBlocked;
}

bool write_kody(Context& cx, const std::vector<std::pair<std::string, Value>>& values) {
  store::Session& s = session(cx);
  const bool ok = s.replace(kKody, values);
  // The lock is released after a failed replace too.
  s.unlock(kKody);
  return ok;
}

}  // namespace qel::shell::users
