#include "shell/session/check_ver.h"

#include <string>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"

namespace qel::shell::session {

namespace {

constexpr int kMessageMs = 10000;
constexpr size_t kNumberLength = 6;  // "v.2.72" of "v.2.72e"

std::string text_of(const vars::VarStore& v, const char* name, const char* fallback) {
  const Value* x = v.find(name);
  if (!x || x->is_null()) return fallback;
  return x->is_text() ? x->text() : text::display(*x);  // a date restored as one
}

void declare_missing(vars::VarStore& v, const char* name, const char* value) {
  if (!v.find(name)) v.declare(name, Value(value));
}

void refuse(Context& cx, const std::string& program, const std::string& date) {
  const vars::VarStore& v = *cx.vars;
  std::string dir = text_of(v, "sys_dir", "");
  if (text::alltrim(dir).empty()) dir = cx.data_dir().string();
  if (!cx.dialogs) return;
  ui::MessageRequest r;
  r.text =
      "Jest to pierwsze uruchomienie nowej wersji programu. Zakres zmian wymaga weryfikacji "
      "dotychczasowych baz danych.\rUruchom program ponownie i zacznij od opcji 'narzędzia', "
      "'weryfikacja struktur'...\r\rPoprzednia wersja: " +
      text::alltrim(text_of(v, "ver_nr", "")) + " z dnia: " + text_of(v, "ver_dat", "") +
      ", aktualna: " + program + " z dnia: " + date + "\rFolder podstawowy: " + dir;
  r.title = "NOWA WERSJA PROGRAMU " + text_of(v, "ap_name", "Tarmel-QEL");
  r.timeout_ms = kMessageMs;
  cx.dialogs->message(r);
}

}  // namespace

bool check_ver(Context& cx) {
  if (!cx.vars) vars::attach_vars(cx);
  vars::VarStore& v = *cx.vars;
  const std::string program = text_of(v, "ap_ver", "v.2.72e");
  const std::string date = text_of(v, "ap_ver_data", "2023.03.14");
  v.set("ver_nr", Value(""));
  v.set("ver_dat", Value(""));
  const auto file = data::data_file(cx, "VERSION.MEM");
  if (data::data_file_exists(cx, "VERSION.MEM")) v.restore(file, vars::Restore::Additive);
  const std::string recorded = text_of(v, "ver_nr", "");
  if (text::left(recorded, kNumberLength) != text::left(program, kNumberLength)) {
    refuse(cx, program, date);
    return false;
  }
  if (text::alltrim(recorded) != program || text::alltrim(text_of(v, "ver_dat", "")) != date) {
    v.set("ver_nr", Value(program));
    v.set("ver_dat", Value(date));
    declare_missing(v, "ver_sys", "QEL");
    declare_missing(v, "ver_opis", "System ewidencji obrotu towarowego - magazyn");
    v.save(file, vars::Selection::like("ver_*"));
  }
  return true;
}

}  // namespace qel::shell::session
