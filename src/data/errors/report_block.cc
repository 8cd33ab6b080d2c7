#include "data/errors/report_block.h"

#include <cctype>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

// A procedure of this system has a lower-case name (or is registered under
// its name); a platform layer names itself by its code (a namespace or a
// class), which means nothing to the user, so the command is given instead.
std::string procedure_of(Context& cx, const ErrorEvent& ev) {
  const std::string& p = ev.procedure;
  bool own = !p.empty();
  for (unsigned char c : p) own = own && (std::islower(c) || std::isdigit(c) || c == '_');
  if (own || p.empty() || cx.registry().has(p)) return p;
  const size_t from = ev.statement.find_first_not_of(" \t");
  if (from == std::string::npos) return {};
  std::string word = ev.statement.substr(from, ev.statement.find_first_of(" \t(", from) - from);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

}  // namespace

std::string report_block(Context& cx, const ErrorEvent& ev) {
  const std::string dashes(25, '-');
  std::string s = "\n" + dashes + "\n";
  s += text::ttoc(cx.clock().now()) + "\n";
  s += vars::var_text(cx, "ap_name", "Tarmel-QEL") + " " + vars::var_text(cx, "ap_ver", "v.2.72e") +
       " " + vars::var_text(cx, "ap_ver_data", "2023.03.14") + "\n";
  s += dashes + "\n";
  s += "Numer błędu: " + std::to_string(ev.number) + "\n";
  s += "Opis błędu: " + ev.message + "\n";
  s += "Linia kodu: " + ev.statement + "\n";
  s += "Numer linii błędu: " + std::to_string(ev.line) + "\n";
  s += "Procedura programu: " + procedure_of(cx, ev);
  return s;
}

}  // namespace qel::data
