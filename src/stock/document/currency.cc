// The document's currency: the rate of the table dated before the source

#include <optional>
// invoice, the table's number and date kept in the header, the extra costs
// in both currencies, and on a PW. the rescale of every line's price.
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "stock/window/desk.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string ymd(Date d) {
  if (d.empty()) return {};
  return text::str(d.year(), 4) + "." + two(d.month()) + "." + two(d.day());
}

}  // namespace

// Fills the rate boxes from the currency code: 0 for an incomplete code, 1 for the złoty,
// otherwise the average rate of the chosen table. The rate is set to 0 before the search, so a
// currency without a suitable table ends with 0 and not with the rate of the previous code.
void Desk::rate_lookup(bool typed) {
  store::Session& s = *cx_.session;
  const std::string code = text("pole_waluta");
  c("lab_bd").caption = code;
  c("lab_kd").caption = code;
  if (code.size() < 3 || code.find(' ') != std::string::npos) {
    set("pole_kurs", Value(0.0));
    return changed();
  }
  if (code == "PLN" || code == "ZLP") {
    set("pole_kurs", Value(1.0));
    return changed();
  }
  const Date d = date("pole_datas");
  if (d.empty()) {
    c("lab_info").visible = true;
    // A timer still running is stopped first; otherwise it would hide the label too early for this
    // newer call.
    if (info_timer_) cx_.clock().stop_timer(info_timer_);
    info_timer_ = cx_.clock().start_timer(3000, false, [this] {
      info_timer_ = 0;
      c("lab_info").visible = false;
      changed();
    });
  }
  set("pole_kurs", Value(0.0));
  store::WorkArea* tk = s.area("TAB_KUR");
  if (!tk) return changed();
  // The latest table of the currency dated before the invoice (its own
  // day passed over), or the latest of all without a date.
  store::AreaGuard guard(s);
  // One pass keeps the newest day seen. For an invoice of 10 May and tables of 8, 9 and 10 May the
  // one of 9 May is taken; of two records with the same day the first scanned stays.
  bool found = false;
  Date best;
  uint32_t best_rec = 0;
  s.scan(*tk, [&] {
    if (trade::txt(s, "TAB_KUR", "waluta") != code) return true;
    const Value v = trade::val(s, "TAB_KUR", "data");
    const Date day = v.is_date() ? v.date() : Date();
    if (!d.empty() && !(day < d)) return true;
    if (!found || best < day) {
      found = true;
      best = day;
      best_rec = s.recno("TAB_KUR");
    }
    return true;
  });
  if (!found) return changed();
  // The scan has moved past the chosen record, so it is fetched by number before its rate and
  // table number are read.
  s.go(best_rec, "TAB_KUR");
  const double rate = trade::num(s, "TAB_KUR", "kurs_sr");
  const std::string table = trade::txt(s, "TAB_KUR", "tabela");
  set("pole_kurs", Value(rate));
  set("pole_kurs2", Value(rate));
  // The variables get the same values as the boxes, each in both of its copies.
  for (const char* n : {"mm_kurs", "mm_kurs2"}) trade::set_var(cx_, n, Value(rate));
  for (const char* n : {"mm_tab", "mm_tab2"}) trade::set_var(cx_, n, Value(table));
  for (const char* n : {"mm_tabd", "mm_tabd2"}) trade::set_var(cx_, n, Value(best));
  set("pole_tab", Value(table));
  set("pole_tab2", Value(table));
  set("pole_tabd", Value(best));
  set("pole_tabd2", Value(best));
  std::string remarks = "Tabela nr: " + trim(table) + " z dnia: " + ymd(best);
  if (typed && !d.empty()) remarks += " kurs " + code + " " + trim(text::str(rate, 20, 6)) + "zł";
  set("pole_uwagi", Value(remarks));
  changed();
}

void Desk::currency_button(int n) {
  set("pole_waluta", Value(c(n == 1 ? "bt_w1" : "bt_w2").caption));
  rate_lookup();
}

// The second cost is the first times the rate: 100 at a rate of 4.25 gives 425. On a PW. the typed
// figure is a percentage, and the flag set here lets koszt_left apply it.
void Desk::koszt1_typed() {
  set("pole_koszt2", Value(trade::r2(num("pole_koszt1") * num("pole_kurs"))));
  if (text("pole_typ") == "PW.") rescale_typed = true;
  cost_indicator();
}

void Desk::koszt2_typed() {
  const double rate = num("pole_kurs");
  // The way back divides, so with a rate of 0 the first cost is left as it is.
  if (rate != 0) set("pole_koszt1", Value(trade::r2(num("pole_koszt2") / rate)));
  if (text("pole_typ") == "PW.") rescale_typed = true;
  cost_indicator();
}

void Desk::cost_indicator() {
  // On a PW. the same box holds a percentage and not a cost, so the indicator stays off.
  const bool on = num("pole_koszt2") != 0 && text("pole_typ") != "PW.";
  set("ch_koszt", Value(on));
  c("ch_koszt").visible = on;
  changed();
}

void Desk::grid_right_click() {
  if (text("pole_typ") != "PW.") return;
  c("lab_koszt").caption = "Przelicz ceny (%)";
  show({"pole_koszt2", "pole_koszt1", "lab_koszt"}, true);
  focus = "pole_koszt2";
  changed();
}

// Leaving a cost box: other documents store both costs and recompute, a PW. rescales its lines by
// the box that `field` names.
void Desk::koszt_left(int field) {
  if (text("pole_typ") != "PW.") {
    trade::set_var(cx_, "mm_koszt_dew", Value(num("pole_koszt1")));
    trade::set_var(cx_, "mm_koszt", Value(num("pole_koszt2")));
    fun_zap_mag();
    totals();
    return changed();
  }
  // A percentage typed once rescales once: leaving the field again keeps
  // the prices as they are.
  if (!rescale_typed) return;
  rescale_typed = false;
  const double p = num(field == 1 ? "pole_koszt1" : "pole_koszt2");
  store::Session& s = *cx_.session;
  store::WorkArea* dok = s.area("DOK");
  if (!dok) return;
  std::optional<shell::lib::RecordGuard> back(std::in_place, s, "DOK");
  s.scan(*dok, [&] {
    // The price becomes p percent of itself: 110 turns 20.00 into 22.00, and 100 changes nothing.
    // The purchase price is the base for both fields.
    const double cz = trade::r4(trade::num(s, "DOK", "cenaz") * p / 100);
    s.replace("DOK", {{"cenaz", Value(cz, 4)}, {"cenar", Value(cz, 4)}});
    return true;
  });
  // The guard on DOK ends here, before the totals are computed, and not at the end of the method.
  back.reset();
  totals();
  changed();
}

}  // namespace qel::stock
