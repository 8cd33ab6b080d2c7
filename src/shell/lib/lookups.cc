#include "shell/lib/lookups.h"

#include <algorithm>
#include <cmath>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/text.h"

namespace qel::shell::lib {
namespace {

constexpr int kBranches = 5;

int own_branch(const Context& cx) {
  if (!cx.vars) return -1;
  const Value* p = cx.vars->find("std_param");
  if (!p || !p->is_text()) return -1;
  return static_cast<int>(text::val(text::substr(p->text(), 25, 2)));
}

int channel(double v) {
  return static_cast<int>(std::clamp(v, 0.0, 255.0));
}

// The character at 1-based position n, or "" past the end.
std::string at(std::string_view s, size_t n) {
  return text::substr(s, n - 1, 1);
}

bool is_rtm(const std::string& c) {
  return c == "R" || c == "T" || c == "M";
}
bool is_x(const std::string& c) {
  return c == "x" || c == "X";
}

}  // namespace

int rgb(int red, int green, int blue) {
  return red + 256 * green + 65536 * blue;
}

std::string info_odz(Context& cx, std::string_view code, std::string_view own) {
  if (!cx.session) return {};
  store::Session& s = *cx.session;
  AreaGuard area(s);
  store::WorkArea* odz = open_area(s, "ODZ");
  if (!odz || !seek_in(s, *odz, Value(field_key(*odz, "kod_prod", code, false)), 1)) return {};
  const int mine = own == "NIE" ? own_branch(cx) : -1;
  std::string out;
  for (int n = 0; n < kBranches; ++n) {
    if (n == mine) continue;
    const double stock = field_number(s, "ODZ", "odz_" + std::to_string(n) + "_ks");
    if (stock > 0) out += " " + text::number_text(stock, 1) + "[" + std::to_string(n) + "]";
  }
  return out;
}

std::string fun_zaleg(Context& cx, std::string_view nip) {
  if (!cx.session) return {};
  store::Session& s = *cx.session;
  AreaGuard area(s);
  store::WorkArea* odc = open_area(s, "ODC");
  if (!odc || !seek_in(s, *odc, Value(cnv_nip(nip)), 1)) return {};
  std::string out = "Centr.baz.dan.> " + text::alltrim(field_text(s, "ODC", "nazwa_1")) + "   ";
  double total = 0;
  for (int n = 0; n < kBranches; ++n) {
    const double owed = field_number(s, "ODC", "zalega_" + std::to_string(n));
    total += owed;
    if (owed != 0) out += "[" + std::to_string(n) + "] " + text::number_text(owed, 2) + " zł, ";
  }
  if (text::round_half(total, 2) == 0) out += " - brak zaległości płatniczych";
  return out + "\r\n\r\n";
}

std::string typ_ozn(std::string_view code) {
  if (code.empty()) return {};
  if (at(code, 4) == "/" && is_rtm(at(code, 7))) return "1";
  if (is_x(at(code, 3)) && at(code, 6) == "." && is_rtm(at(code, 9))) return "2";
  if (is_x(at(code, 3)) && at(code, 5) == "." && is_rtm(at(code, 8))) return "3";
  return {};
}

int line_kol(const Context& cx, std::string_view status) {
  if (status.size() == 1 && status[0] >= '1' && status[0] <= '9') {
    const std::string n(status);
    return rgb(channel(vars::var_num(cx, "kol_" + n + "r")),
               channel(vars::var_num(cx, "kol_" + n + "g")),
               channel(vars::var_num(cx, "kol_" + n + "b")));
  }
  return rgb(240, 240, 240);
}

int fun_kol_mies(const Context& cx, int month) {
  if (month >= 1 && month <= 12) {
    const std::string mm = (month < 10 ? "0" : "") + std::to_string(month);
    return static_cast<int>(vars::var_num(cx, "kol_" + mm));
  }
  return static_cast<int>(vars::var_num(cx, "kol_bad"));
}

int fun_kol_miesR(const Context& cx, int month, Date d1, Date d2) {
  return d1 > d2 ? rgb(255, 0, 0) : fun_kol_mies(cx, month);
}

bool check_rodzaj(std::string_view kind, double o, double d, double c, double m, double other) {
  if (kind == "O") return o != 0;
  if (kind == "D") return d != 0;
  if (kind == "C") return c != 0;
  if (kind == "M") return m != 0;
  return other != 0;
}

std::string fun_ktr_imp(Context& cx, std::string_view warehouse, double number, Date date) {
  if (!cx.session) return "brak...";
  store::Session& s = *cx.session;
  AreaGuard area(s);
  store::WorkArea* adr = open_area(s, "TMP_ADR");
  if (!adr) return "brak...";
  const std::string key = text::pad_right(warehouse, 2) + text::str(number, 6) + date.dtos();
  if (!seek_in(s, *adr, Value(key))) return {};
  auto line = [&](const char* a, const char* b) {
    return text::alltrim(field_text(s, "TMP_ADR", a)) + " " +
           text::alltrim(field_text(s, "TMP_ADR", b));
  };
  return line("nazwa_1", "nazwa_2") + "\r" + line("nazwa_3", "nazwa_4");
}

}  // namespace qel::shell::lib
