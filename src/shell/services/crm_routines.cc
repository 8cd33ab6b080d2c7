#include "shell/services/crm_routines.h"

#include <array>

#include "platform/core/context.h"
#include "platform/store/field.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/settings/var_decl.h"

namespace qel::shell::services {
namespace {

std::string var(const Context& cx, const std::string& name) {
  return cx.vars ? cx.vars->get(name).text() : std::string();
}

std::string first_match(const Context& cx, const char* prefix, int last, std::string_view text) {
  const std::string want = text::left(text, 3);
  for (int i = 1; i <= last; ++i) {
    const std::string v = var(cx, prefix + std::to_string(i));
    if (text::alltrim(v).empty()) continue;
    if (text::left(v, 3) == want) return v;
  }
  return {};
}

}  // namespace

std::string fun_crmk(const Context& cx, int n) {
  if (n < 1 || n > 10) return "niezdefiniowana";
  return " [" + text::str(n, 2) + "]  " + var(cx, "op_kat" + std::to_string(n));
}

double fun_kol_stat(Context& cx, std::string_view status, Date due, std::string_view time,
                    std::string_view system) {
  using settings::rgb;
  const std::string st = text::alltrim(status);
  const DateTime now = cx.clock().now();
  const Date today = now.date();
  if (st == "NEW") {
    const std::string hhmmss = text::substr(text::ttoc(now), 11, 8);
    if (!due.empty() && due == today && std::string(time) < hhmmss) return rgb(192, 128, 0);
    if (due.empty() || due < today) return rgb(255, 0, 0);
    if (due == today) return rgb(255, 255, 0);
    return rgb(0, 255, 0);
  }
  if (st == "AKT") return rgb(0, 255, 255);
  if (st == "DEL") return rgb(192, 192, 192);
  const std::string sys = text::alltrim(system);
  return sys == "YOP" || sys == "VUD" ? rgb(255, 255, 255) : rgb(240, 240, 240);
}

void czyt_crm(Context& cx, std::string_view source, std::string_view target) {
  if (!cx.session) return;
  store::Session& s = *cx.session;
  store::WorkArea* from = s.area(source);
  store::WorkArea* to = s.area(target);
  if (!from || !to) {
    cx.errors().raise(err::kAliasNotFound, error_text(err::kAliasNotFound), "czyt_crm");
    return;
  }
  const uint32_t rec = s.recno(source);
  std::vector<std::pair<std::string, Value>> values;
  // Every field both tables hold: a copy that drops one loses it when it is
  // written back or shown.
  for (const store::FieldDef& f : from->table->fields()) {
    const std::string name = text::lower(f.name);
    if (name == "rekord" || name == "typ_crm" || f.type == '0') continue;
    if (to->table->field_index(name) < 0) continue;
    if (auto v = s.field(source, name)) values.emplace_back(name, *v);
  }
  values.emplace_back("rekord", Value(static_cast<int64_t>(rec)));
  values.emplace_back("typ_crm", Value(var(cx, "glob_tcrm")));
  if (s.append_blank(target)) {
    s.replace(target, values);
    s.unlock(target);
  }
  s.select(source);
}

std::string cnv_kls(const Context& cx, std::string_view text) {
  return first_match(cx, "kls_", 50, text);
}

std::string cnv_nzw(const Context& cx, std::string_view text) {
  return first_match(cx, "nzw_", 11, text);
}

std::string def_kat(int n) {
  static const std::array<const char*, 12> names = {"follow-up po sprzedaży",
                                                    "kontakt",
                                                    "oferta",
                                                    "umowa",
                                                    "reklamacja",
                                                    "jazda testowa",
                                                    "wizyta w serwisie",
                                                    "sprzedaż",
                                                    "wydanie pojazdu",
                                                    "stracona sprzedaż",
                                                    "inne",
                                                    "wpłata zaliczki"};
  if (n >= 1 && n <= 12) return names[static_cast<size_t>(n - 1)];
  return "brak definicji - " + text::str(n, 6);
}

std::string def_skat(int n) {
  static const std::array<const char*, 15> names = {"rozmowa handlowa",
                                                    "wizyta u klienta",
                                                    "wizyta u nas",
                                                    "kont.po jeździe próbn.",
                                                    "kontakt po ofercie",
                                                    "kontakt po zdarzeniu",
                                                    "akcja serwis.info.",
                                                    "mailing",
                                                    "korespondencja",
                                                    "ankieta",
                                                    "impreza (zaproszenie)",
                                                    "dni otwarte",
                                                    "monit",
                                                    "podzięk.za zamów.",
                                                    "podzięk.za zakup"};
  if (n >= 1 && n <= 15) return names[static_cast<size_t>(n - 1)];
  return "niezdefiniowany - " + text::alltrim(text::str(n));
}

}  // namespace qel::shell::services
