#include "shell/session/register_session.h"

#include <string>

#include "platform/core/registry.h"
#include "shell/session/check_ver.h"
#include "shell/session/end_of_work.h"
#include "shell/session/module_entries.h"
#include "shell/session/stop_watcher.h"

namespace qel::shell::session {

namespace {

using Entry = void (*)(Context&);

void add_entry(Registry& r, const char* name, Entry fn) {
  r.add(name, [fn](Context& cx, std::vector<Value>&) {
    fn(cx);
    return Value(true);
  });
}

}  // namespace

void register_session(Registry& r) {
  add_entry(r, "main_qel", main_qel);
  add_entry(r, "main_lada", main_lada);
  add_entry(r, "main_crm", main_crm);
  add_entry(r, "oper_mag", oper_mag);
  add_entry(r, "faktury", faktury);
  add_entry(r, "koniec_pracy", koniec_pracy);  // its end kind ("FULL") changes nothing
  r.add("check_ver", [](Context& cx, std::vector<Value>&) { return Value(check_ver(cx)); });
  r.add("stop_sys", [](Context& cx, std::vector<Value>& a) {
    const std::string code = !a.empty() && a[0].is_text() ? a[0].text() : std::string("QEL");
    return Value(stop_sys(cx, code));
  });
}

}  // namespace qel::shell::session
