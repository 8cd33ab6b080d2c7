#include "orders/order_lines.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <map>

#include "orders/order_tables.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/text.h"
#include "trade/documents/rates.h"

namespace qel::orders {

using trade::num;
using trade::txt;
using trade::val;

namespace {

double capped(double v, double cap) {
  return std::min(std::fabs(v), cap);
}

}  // namespace

uint32_t find_order_line(Context& cx, const std::string& lines, double ne, Date dt,
                         const std::string& godz, double ind, double qty, double rez) {
  store::Session& s = *cx.session;
  for (uint32_t rec : order_line_records(cx, lines, ne, dt, godz)) {
    s.go(rec, lines);
    if (num(s, lines, "indeks") != ind) continue;
    if (std::fabs(num(s, lines, "ilosc")) != qty) continue;
    if (rez >= 0 && std::fabs(num(s, lines, "rezerwacja")) != rez) continue;
    return rec;
  }
  return 0;
}

void clear_copy(Context& cx, const std::string& copy) {
  store::Session& s = *cx.session;
  if (trade::is_open(s, copy)) s.zap(copy);
}

LoadedLines load_order_lines(Context& cx, const std::string& lines, const std::string& copy,
                             double ne, Date dt, const std::string& godz, bool customer,
                             const std::string& start_wl) {
  LoadedLines out;
  store::Session& s = *cx.session;
  clear_copy(cx, copy);
  if (!trade::is_open(s, copy)) return out;
  trade::AreaGuard guard(cx);
  const store::Structure& cols = s.area(copy)->table->fields();
  double top = 0;
  std::vector<uint32_t> unnumbered;
  for (uint32_t rec : order_line_records(cx, lines, ne, dt, godz)) {
    s.go(rec, lines);
    const double ind = num(s, lines, "indeks");
    if (ind == 0) {
      out.skipped_zero = true;
      continue;
    }
    Fields row;
    for (const store::FieldDef& d : cols) {
      std::string name = text::lower(d.name);
      if (name == "rekord" || name == "rabat" || name == "nazwa_org") continue;
      auto v = s.field(lines, name);
      if (!v) continue;
      if (d.type == 'N' && v->is_number()) {
        double x = v->number();
        if (name == "indeks")
          x = capped(x, 99999999);
        else if (name == "licz_porz")
          x = capped(x, 99999);
        else if (name == "kontr_nr" || name == "prac_rej" || name == "wskaznik" ||
                 name == "num_ewid" || name == "kontrahent" || name == "dostawca" || name == "vat")
          x = x;
        else
          x = capped(x, 999999999);
        row.emplace_back(name, Value(x, d.dec));
      } else {
        row.emplace_back(name, *v);
      }
    }
    double cenar = std::min(std::fabs(num(s, lines, "cenar")), 999999999.0);
    double cenas = std::min(std::fabs(num(s, lines, "cenas")), 999999999.0);
    if (!customer && num(s, lines, "cenaz") == 0) row.emplace_back("cenaz", Value(cenar, 2));
    if (customer)
      row.emplace_back("rabat", Value(cenas != 0 ? (cenas - cenar) / cenas * 100 : 0.0, 1));
    row.emplace_back("rekord", Value(static_cast<double>(rec), 0));
    for (const char* wf : {"waluta_s", "waluta_r"})
      row.emplace_back(wf, Value(currency_or_pln(text::rtrim(txt(s, lines, wf)))));
    if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind))
      row.emplace_back("nazwa_org", Value(txt(s, "CN", "nazwa_brd")));
    const double lp = std::min(std::fabs(num(s, lines, "licz_porz")), 99999.0);
    top = std::max(top, lp);
    if (!s.append_blank(copy) || !s.replace(copy, row)) continue;
    if (lp == 0) unnumbered.push_back(s.recno(copy));
    ++out.rows;
  }
  for (uint32_t r : unnumbered) {
    s.go(r, copy);
    s.replace(copy, {{"licz_porz", Value(++top, 0)}});
  }
  // Totals in line order; each row takes the catalogue's name and code.
  store::WorkArea* wa = s.area(copy);
  s.set_order(*wa, "rz1");
  bool first = true;
  out.waluta = start_wl;
  for (s.go_top(copy); !s.eof(copy); s.skip(1, copy)) {
    const std::string kk = txt(s, copy, "kontr_kat"), tz = txt(s, copy, "typ_zam"),
                      wl = txt(s, copy, "waluta_r");
    if (first) {
      out.kontr_kat = kk;
      out.typ_zam = tz;
      if (start_wl.empty()) out.waluta = wl;
      first = false;
    }
    if (out.kontr_kat != kk) out.kontr_kat = "---";
    if (out.typ_zam != tz) out.typ_zam = "-";
    if (out.waluta != wl) out.waluta = "-";
    out.value += num(s, copy, "ilosc") * num(s, copy, "cenar");
    const double ind = num(s, copy, "indeks");
    const uint32_t here = s.recno(copy);
    if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
      const std::string kp = txt(s, "CN", "kod_prod"), nz = txt(s, "CN", "nazwa");
      s.go(here, copy);
      s.replace(copy, {{"kod_prod", Value(kp)}, {"nazwa", Value(nz)}});
    }
    s.go(here, copy);
  }
  out.value = trade::r2(out.value);
  s.go_top(copy);
  return out;
}

double copy_value(Context& cx, const std::string& copy) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(copy);
  if (!wa) return 0;
  shell::lib::RecordGuard back(s, copy);
  double v = 0;
  s.scan(*wa, [&] {
    v += num(s, copy, "ilosc") * num(s, copy, "cenar");
    return true;
  });
  return trade::r2(v);
}

int count_in_copy(Context& cx, const std::string& copy, double ind) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(copy);
  if (!wa) return 0;
  shell::lib::RecordGuard back(s, copy);
  int n = 0;
  s.scan(*wa, [&] {
    if (num(s, copy, "indeks") == ind) ++n;
    return true;
  });
  return n;
}

std::string repeated_indexes(Context& cx, const std::string& copy, bool by_index) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(copy);
  if (!wa) return "";
  shell::lib::RecordGuard back(s, copy);
  std::vector<double> seen;
  std::string out;
  int reps = 0;
  double prev = -1;
  std::vector<double> all;
  s.scan(*wa, [&] {
    all.push_back(num(s, copy, "indeks"));
    return true;
  });
  if (by_index) std::sort(all.begin(), all.end());
  for (double ind : all) {
    const bool rep =
        by_index ? ind == prev : std::find(seen.begin(), seen.end(), ind) != seen.end();
    prev = ind;
    seen.push_back(ind);
    if (!rep) continue;
    ++reps;
    if (reps <= 5)
      out += trade::int_text(ind) + ", ";
    else if (reps == 6)
      out += " i inne...";
  }
  return out;
}

double currency_price(Context& cx, double ind, const std::string& wl, double price_d) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (trade::is_open(s, "DEW") && trade::seek_index(s, "DEW", ind)) {
    if (text::alltrim(txt(s, "DEW", "waluta")) == wl ||
        text::alltrim(txt(s, "DEW", "waluta_r")) == wl)
      return num(s, "DEW", "cenar");
  }
  const double rate = trade::ask_krs(cx, wl);
  // A currency without a rate has no price in it.
  return rate > 0 ? trade::r2(price_d / rate) : 0.0;
}

double open_supplier_quantity(Context& cx, double ind, int limit) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ZMP_D")) return 0;
  trade::AreaGuard guard(cx);
  if (!trade::seek_in(s, "ZMP_D", 1, Value(text::str(ind, 8)))) return 0;
  std::vector<std::pair<double, double>> rows;
  while (!s.eof("ZMP_D") && num(s, "ZMP_D", "indeks") == ind) {
    rows.emplace_back(num(s, "ZMP_D", "ilosc"), num(s, "ZMP_D", "realizacja"));
    s.skip(1, "ZMP_D");
  }
  double sum = 0;
  int seen = 0;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (limit && ++seen > limit) break;
    sum += it->first - it->second;
  }
  return sum;
}

void search_log(Context& cx, const std::string& kod_prod, double stan, double qty,
                const std::string& typ) {
  store::Session& s = *cx.session;
  if (!trade::var_flag(cx, "test_grad") || !trade::is_open(s, "SG") ||
      !trade::is_open(s, "CEN_ZEW"))
    return;
  trade::AreaGuard guard(cx);
  if (!trade::seek_in(s, "CEN_ZEW", 1, Value(text::upper(text::alltrim(kod_prod))))) return;
  if (!s.append_blank("SG")) return;
  s.replace("SG", {{"kod_prod", Value(kod_prod)},
                   {"magazyn", Value(trade::var_num(cx, "mag_akt", 1), 0)},
                   {"typ_zap", Value(typ)},
                   {"user", Value(trade::var_text(cx, "has_user"))},
                   {"time_rej", Value(cx.clock().now())},
                   {"stan", Value(stan, 3)},
                   {"ilosc", Value(qty, 3)},
                   {"status", Value(qty <= stan ? "OK" : "NO")}});
  bell(cx);
}

void bell(Context&) {
  // The sound file needs a sound output the program is not built with; the
  // bell is the display's beep.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

bool blocked_nip_passes(Context& cx, double kod) {
  const int count = static_cast<int>(trade::var_num(cx, "bl_nip"));
  if (count <= 0) return true;
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (!trade::is_open(s, "ODB") || !trade::seek_in(s, "ODB", 1, Value(text::str(kod, 6)))) {
    tell(cx, "Wskaż kontrahenta....", "Nic z tego...", 3);
    return false;
  }
  const std::string nip = text::alltrim(shell::lib::cnv_nip(txt(s, "ODB", "nip")));
  if (nip.empty()) return true;
  const vars::Array* list = cx.vars->array("blok_nip");
  if (!list) return true;
  for (int i = 1; i <= count; ++i) {
    const Value* v = list->at(static_cast<size_t>(i), list->two_dimensional() ? 1 : 0);
    if (v && v->is_text() && text::alltrim(v->text()) == nip) {
      tell(cx, "Kontrahenta znajduje się na liście zablokowanych NIP-ów....", "Nic z tego...", 3);
      return false;
    }
  }
  return true;
}

}  // namespace qel::orders
