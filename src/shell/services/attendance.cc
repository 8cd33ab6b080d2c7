#include "shell/services/attendance.h"

#include <utility>
#include <vector>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/array.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"

namespace qel::shell::services {
namespace {

constexpr const char* kLob = "LOB";
constexpr int kTimeTag = 1;
constexpr int kUserTag = 2;

store::Structure lob_structure() {
  store::Structure st;
  for (const char* line : {"USER,C,4", "TIME_REJ,T,8", "DIR,C,1"}) {
    store::FieldDef f;
    store::parse_field_line(line, f);
    st.push_back(f);
  }
  return st;
}

bool create_lob(Context& cx, const std::filesystem::path& file) {
  store::Session& s = *cx.session;
  s.select(0);
  if (!s.create(file, lob_structure(), kLob)) return false;
  store::WorkArea* wa = s.area(kLob);
  return s.index_on(*wa, "lob1", "TTOC(time_rej)") &&
         s.index_on(*wa, "lob2", "user + TTOC(time_rej)");
}

bool open_if_there(Context& cx, const char* table, const char* alias) {
  store::Session& s = *cx.session;
  if (s.area_of(alias) != 0) return true;
  if (!data::data_file_exists(cx, std::string(table) + ".DBF")) return false;
  store::UseOptions o;
  o.alias = alias;
  o.area = -1;
  return s.use(data::data_file(cx, std::string(table) + ".DBF"), o);
}

struct Last {
  DateTime time;
  std::string dir;
  bool found = false;
};

// The person's last registration today, read in time order through tag 2.
Last last_of_today(Context& cx, const std::string& user, Date today) {
  store::Session& s = *cx.session;
  Last last;
  store::WorkArea* wa = s.area(kLob);
  const std::string key = text::pad_right(user, 4) + text::dtoc(today);
  if (!wa || !lib::seek_in(s, *wa, Value(key), kUserTag)) return last;
  lib::OrderGuard order(s, *wa, kUserTag);
  for (; !s.eof(kLob); s.skip(1, kLob)) {
    const DateTime t = s.field(kLob, "time_rej").value_or(Value()).datetime();
    if (s.field(kLob, "user").value_or(Value()).text() != text::pad_right(user, 4) ||
        t.date() != today)
      break;
    last = {t, text::alltrim(s.field(kLob, "dir").value_or(Value()).text()), true};
  }
  return last;
}

std::string refusal(const Last& last, std::string_view dr, DateTime now) {
  if (!last.found) return dr == "O" ? std::string(kExitFirst) : std::string();
  if (DateTime::seconds_between(last.time, now) < 60) return std::string(kOneMinute);
  if (dr == "I" && last.dir == "I") return std::string(kEntryFirst);
  if (dr == "O" && last.dir == "O") return std::string(kExitFirst);
  return {};
}

bool append_registration(Context& cx, const std::string& user, DateTime now, std::string_view dr) {
  store::Session& s = *cx.session;
  if (!s.append_blank(kLob)) return false;
  const bool ok = s.replace(
      kLob, {{"user", Value(user)}, {"time_rej", Value(now)}, {"dir", Value(std::string(dr))}});
  s.unlock(kLob);
  return ok;
}

std::string person(Context& cx, const std::string& login) {
  store::Session& s = *cx.session;
  store::WorkArea* kody = s.area("KODY");
  if (!kody) return " ";
  lib::RecordGuard keep(s, "KODY");
  if (!lib::seek_in(s, *kody, Value(lib::field_key(*kody, "kod", login, false)), 1)) return " ";
  return text::alltrim(lib::field_text(s, "KODY", "imie")) + " " +
         text::alltrim(lib::field_text(s, "KODY", "nazwisko"));
}

}  // namespace

bool prepare_register(Context& cx) {
  if (!cx.session || !cx.vars) return false;
  lib::AreaGuard keep(*cx.session);
  if (cx.session->area_of(kLob) == 0 && !open_if_there(cx, kLob, kLob) &&
      !create_lob(cx, cx.data_dir() / "LOB.DBF"))
    return false;
  open_if_there(cx, "KODY", "KODY");
  if (!cx.vars->exists("tb_time")) cx.vars->declare_array("tb_time", 1, 3);
  if (!cx.vars->exists("lp_time")) cx.vars->declare("lp_time", Value(0));
  return cx.session->area_of(kLob) != 0;
}

std::string rej_ob(Context& cx, std::string_view dr) {
  const std::string user = text::alltrim(vars::var_text(cx, "has_user"));
  if (user.empty() || text::upper(user) == "DEMO" || !cx.session) return {};
  store::Session& s = *cx.session;
  if (s.area_of(kLob) == 0) return {};
  lib::AreaGuard keep(s);
  const DateTime now = cx.clock().now();
  const std::string why = refusal(last_of_today(cx, user, now.date()), dr, now);
  if (why.empty()) append_registration(cx, user, now, dr);
  s.flush();
  return why;
}

void ref_ob(Context& cx) {
  if (!cx.session || !cx.vars) return;
  store::Session& s = *cx.session;
  cx.vars->set("lp_time", Value(0));
  store::WorkArea* wa = s.area(kLob);
  if (!wa) return;
  lib::AreaGuard keep(s);
  const Date today = cx.clock().today();
  std::vector<std::vector<std::string>> rows;
  if (lib::seek_in(s, *wa, Value(text::dtoc(today)), kTimeTag)) {
    lib::OrderGuard order(s, *wa, kTimeTag);
    for (; !s.eof(kLob); s.skip(1, kLob)) {
      const DateTime t = s.field(kLob, "time_rej").value_or(Value()).datetime();
      if (t.date() != today) break;
      const std::string hms = text::substr(text::ttoc(t), 11, 8);
      const bool in = text::alltrim(s.field(kLob, "dir").value_or(Value()).text()) == "I";
      rows.push_back({person(cx, s.field(kLob, "user").value_or(Value()).text()), in ? hms : "",
                      in ? "" : hms});
    }
  }
  if (rows.empty()) return;
  cx.vars->declare_array("tb_time", rows.size(), 3);
  vars::Array* a = cx.vars->array("tb_time");
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < 3; ++c) a->set(r + 1, c + 1, Value(rows[r][c]));
  cx.vars->set("lp_time", Value(static_cast<int>(rows.size())));
}

}  // namespace qel::shell::services
