/*
 * Sums turnover lines, stock and open orders from the open work areas into plain structures.
 * analyse_turnover reads the product's code from CN first, because the later steps search by it,
 * and then has add_product total the product itself. analyse_substitutes uses the same add_product
 * for every product it finds naming that code as its substitute, and count_search_log counts the
 * log records of the code. An area that is not open adds nothing, so figures can stay at zero
 * without any message.
 */
#include "catalogue/detail/turnover_analysis.h"

#include <algorithm>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

// The order of CNZ in which rows with the same zamiennik stand together. The walk in
// analyse_substitutes stops at the first other code, so it depends on this.
constexpr int kBySubstitute = 5;

// The product's lines, stock card and open orders added to `t`; false when
// it has no turnover line.
bool add_product(Context& cx, double ind, Turnover& t, Date& first, Date& last) {
  store::Session& s = *cx.session;
  if (trade::is_open(s, "MG")) {
    shell::lib::RecordGuard keep(s, "MG");
    if (trade::seek_index(s, "MG", ind)) {
      t.stan += num(s, "MG", "stan");
      t.stan_dp += num(s, "MG", "stan_dp");
    }
  }
  bool any = false;
  if (trade::is_open(s, "OBR")) {
    shell::lib::RecordGuard keep(s, "OBR");
    if (trade::seek_index(s, "OBR", ind))
      for (; !s.eof("OBR") && num(s, "OBR", "indeks") == ind; s.skip(1, "OBR")) {
        const Date d = trade::val(s, "OBR", "data").date();
        // The start is the date of the first line met, so the index must give a product's lines in
        // date order; the end is a maximum and does not rely on it.
        if (!any) first = d;
        last = std::max(last, d);
        any = true;
        const double q = num(s, "OBR", "ilosc");
        // A line of no group still counts for the period: an "MM" of -5 changes no sum, but its
        // date has already moved `last`.
        switch (turnover_group(txt(s, "OBR", "rodzaj"), q)) {
          case TurnoverGroup::Purchase:
            t.zakupy += q;
            break;
          case TurnoverGroup::Sale:
            t.sprzedaz += q;
            break;
          case TurnoverGroup::Issue:
            t.rozchody += q;
            break;
          case TurnoverGroup::None:
            break;
        }
      }
  }
  // What is still open is taken line by line, and a line delivered beyond its quantity does not
  // reduce the others: 10 ordered, 4 reserved and 3 delivered leave 3, while 5 ordered and 7
  // delivered give -2 and are skipped. Reservations are read from ZMP_O only.
  auto open_lines = [&](const char* alias, bool reserved) {
    if (!trade::is_open(s, alias)) return 0.0;
    shell::lib::RecordGuard keep(s, alias);
    double sum = 0;
    if (trade::seek_index(s, alias, ind))
      for (; !s.eof(alias) && num(s, alias, "indeks") == ind; s.skip(1, alias)) {
        const double open = num(s, alias, "ilosc") - (reserved ? num(s, alias, "rezerwacja") : 0) -
                            num(s, alias, "realizacja");
        if (open > 0) sum += open;
      }
    return sum;
  };
  t.zam_o += open_lines("ZMP_O", true);
  t.zam_d += open_lines("ZMP_D", false);
  // Tells of turnover lines only; stock and open orders have been added to `t` either way.
  return any;
}

void set_days(Turnover& t, bool any, int none) {
  // Both end days count: lines from the 1st to the 30th of a month make 30 days, and a single day
  // makes 1. `none` is the value for no lines, and with 0 per30() returns 0 instead of dividing.
  t.days = any ? t.last.jdn() - t.first.jdn() + 1 : none;
}

void analyse_substitutes(Context& cx, TurnoverAnalysis& a) {
  store::Session& s = *cx.session;
  const std::string code = text::upper(text::rtrim(a.kod_prod));
  if (code.empty() || !trade::is_open(s, "CNZ")) return;
  shell::lib::RecordGuard keep(s, "CNZ");
  // The indices are collected first, so the walk through CNZ is over before add_product moves in
  // the other areas. The product itself is left out, as its figures already stand in `own`.
  std::vector<double> found;
  if (trade::seek_in(s, "CNZ", kBySubstitute, Value(code)))
    for (; !s.eof("CNZ") && text::upper(text::rtrim(txt(s, "CNZ", "zamiennik"))) == code;
         s.skip(1, "CNZ"))
      if (num(s, "CNZ", "indeks") != a.ind) found.push_back(num(s, "CNZ", "indeks"));
  bool any = false;
  Turnover& t = a.substituted;
  for (double ind : found) {
    Date first, last;
    if (add_product(cx, ind, t, first, last)) {
      // The block spans every product's lines, from the earliest to the latest.
      t.first = any ? std::min(t.first, first) : first;
      t.last = any ? std::max(t.last, last) : last;
      any = true;
    }
    // Counts products without turnover lines too, since their stock and orders were added as well.
    ++a.visited;
  }
  set_days(t, any, 1);
}

void count_search_log(Context& cx, TurnoverAnalysis& a) {
  store::Session& s = *cx.session;
  SearchLogCounts& c = a.log;
  if (!trade::var_flag(cx, "test_grad")) {
    c.status = "(rejestr s-grad nieaktywny)";
    return;
  }
  c.active = true;
  const std::string code = text::rtrim(a.kod_prod);
  if (trade::is_open(s, "CEN_ZEW") && !code.empty()) {
    shell::lib::RecordGuard keep(s, "CEN_ZEW");
    // A code absent from CEN_ZEW only sets the status text; the log is still counted below.
    if (!trade::seek_in(s, "CEN_ZEW", 1, Value(text::upper(code))))
      c.status = "(towar nie podlega analizie s-grad)";
  }
  if (!trade::is_open(s, "SG")) return;
  shell::lib::RecordGuard keep(s, "SG");
  // Key and field are both padded to 20 characters, so a code matches only as a whole and not as
  // the beginning of a longer one.
  const std::string key = text::pad_right(code, 20);
  if (!trade::seek_in(s, "SG", 1, Value(key))) return;
  for (; !s.eof("SG") && text::pad_right(txt(s, "SG", "kod_prod"), 20) == key; s.skip(1, "SG")) {
    ++c.total;
    const std::string status = text::rtrim(txt(s, "SG", "status"));
    const std::string from = text::rtrim(txt(s, "SG", "typ_zap"));
    // Result and origin are counted independently: a record with "OK" from "F" raises total, ok
    // and store, and one with other values raises the total alone. The parts therefore need not
    // add up to the total.
    if (status == "OK") ++c.ok;
    if (status == "NO") ++c.no;
    if (from == "ZO" || from == "F") ++c.store;
    if (from == "S") ++c.service;
  }
}

}  // namespace

// The kind is compared trimmed and in upper case, so " fv " is a sale. "MM" is a purchase only
// with a quantity above zero; at zero or below it falls into None.
TurnoverGroup turnover_group(const std::string& rodzaj, double ilosc) {
  const std::string k = text::upper(text::alltrim(rodzaj));
  if (k.starts_with("F") || k == "DS") return TurnoverGroup::Sale;
  if (k == "RW" || k == "DW" || k == "KM") return TurnoverGroup::Issue;
  if (k == "PZ" || (k == "MM" && ilosc > 0)) return TurnoverGroup::Purchase;
  return TurnoverGroup::None;
}

TurnoverAnalysis analyse_turnover(Context& cx, double ind) {
  TurnoverAnalysis a;
  a.ind = ind;
  if (!cx.session || ind == 0) return a;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
    a.kod_prod = txt(s, "CN", "kod_prod");
    a.nazwa = txt(s, "CN", "nazwa");
  }
  ui::Notice wait;
  if (cx.dialogs) wait = cx.dialogs->notice("czekaj - analiza indeksu: " + text::rtrim(a.kod_prod));
  if (trade::is_open(s, "MG")) {
    shell::lib::RecordGuard keep(s, "MG");
    // The limits are read here and not in add_product, which also runs for the substituted
    // products, whose limits are not summed.
    if (trade::seek_index(s, "MG", ind)) {
      a.own.stan_min = num(s, "MG", "stan_min");
      a.own.stan_max = num(s, "MG", "stan_max");
    }
  }
  // add_product runs while the arguments are evaluated, so first and last are filled by the time
  // set_days subtracts them.
  set_days(a.own, add_product(cx, ind, a.own, a.own.first, a.own.last), 0);
  analyse_substitutes(cx, a);
  count_search_log(cx, a);
  wait.close();
  if (trade::is_open(s, "CN")) trade::seek_index(s, "CN", ind);
  return a;
}

std::string substitutes_line(int visited) {
  if (visited == 0) return "Ten towar nie jest końcowym zamiennikiem innych towarów";
  return "Ilość przeanalizowanych towarów: " + std::to_string(visited);
}

std::string quantity_text(double v) {
  return text::alltrim(text::transform(Value(v, 1), "999999999.9"));
}

std::string count_text(const SearchLogCounts& c, int n) {
  if (!c.active) return "---";
  return text::alltrim(text::transform(Value(n), "999999"));
}

}  // namespace qel::catalogue
