#include "data/errors/report_block.h"

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

std::string identity(Context& cx, const char* name, const char* fallback) {
  if (cx.vars)
    if (const Value* v = cx.vars->find(name); v && v->is_text()) return v->text();
  return fallback;
}

}  // namespace

std::string report_block(Context& cx, const ErrorEvent& ev) {
  const std::string dashes(25, '-');
  std::string s = "\n" + dashes + "\n";
  s += text::ttoc(cx.clock().now()) + "\n";
  s += identity(cx, "ap_name", "Tarmel-QEL") + " " + identity(cx, "ap_ver", "v.2.72e") + " " +
       identity(cx, "ap_ver_data", "2023.03.14") + "\n";
  s += dashes + "\n";
  s += "Numer błędu: " + std::to_string(ev.number) + "\n";
  s += "Opis błędu: " + ev.message + "\n";
  s += "Linia kodu: " + ev.statement + "\n";
  s += "Numer linii błędu: " + std::to_string(ev.line) + "\n";
  s += "Procedura programu: " + ev.procedure;
  return s;
}

}  // namespace qel::data
