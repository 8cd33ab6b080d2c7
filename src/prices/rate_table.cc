/*
 * Keeps the exchange rates of TAB_KUR, whose rows are found by a three-character symbol followed
 * by the day. save_rate checks the symbol, has rate_row find or append the row and then writes the
 * rates; delete_rate seeks the same kind of key and asks first. listed_rates and rebuild_tb_wal
 * scan the table and pick symbols in code, so they set no filter on it.
 */
#include "prices/rate_table.h"

#include <algorithm>
#include <set>

#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

constexpr const char* kShown[] = {"EUR", "USD", "GBP", "CHF", "CZL", "SEK", "PLN", "EUC", "ECU"};

// Makes a symbol exactly three characters, the width used in keys and lists: "EU" becomes "EU "
// and so does not match "EUR".
std::string pad3(const std::string& s) {
  return text::pad_right(text::left(s, 3), 3);
}

}  // namespace

bool shown_symbol(const std::string& symbol) {
  return std::find(std::begin(kShown), std::end(kShown), pad3(symbol)) != std::end(kShown);
}

// EUM and PLZ can be saved but are not in kShown, so listed_rates leaves them out and delete_rate
// refuses them.
bool manual_symbol(const std::string& symbol) {
  return shown_symbol(symbol) || pad3(symbol) == "EUM" || pad3(symbol) == "PLZ";
}

bool rate_row(Context& cx, const std::string& symbol, Date day, const std::string& tabela) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "TAB_KUR")) return false;
  // delete_rate builds its key the same way; both must agree with the table's order 1.
  const Value key(pad3(symbol) + text::dtoc(day));
  if (trade::seek_in(s, "TAB_KUR", 1, key)) return true;
  trade::FileLock lock(s, "TAB_KUR");
  if (!lock.held()) return false;
  // Another station may have appended the row between the first search and the lock, so the search
  // is repeated under the lock.
  if (trade::seek_in(s, "TAB_KUR", 1, key)) return true;
  store::AreaGuard back(s);
  s.select("TAB_KUR");
  data::app_bl(cx);
  return s.replace(
      "TAB_KUR",
      {{"waluta", Value(pad3(symbol))}, {"data", Value(day)}, {"tabela", Value(tabela)}});
}

bool save_rate(Context& cx, const RateEntry& e) {
  const std::string sym = text::left(e.waluta, 3);
  // "EU" and "E R" are refused here, while "EURO" has already been cut to "EUR" and passes.
  if (text::length(sym) < 3 || sym.find(' ') != std::string::npos) {
    if (cx.dialogs) cx.dialogs->tell("Uzupełnij dane...", "Błędne dane...");
    return false;
  }
  if (!manual_symbol(sym)) {
    if (cx.dialogs)
      cx.dialogs->tell(
          "Niedopuszczalny symbol waluty wprowadzanej ręcznie. Popraw lub pobierz z internetu "
          "pełną tabelę  NBP...",
          "Błędne dane...");
    return false;
  }
  // rate_row leaves TAB_KUR on the row that the replace below writes to, so nothing may move the
  // table in between.
  if (!rate_row(cx, sym, e.data, e.tabela)) return false;
  store::Session& s = *cx.session;
  s.replace("TAB_KUR", {{"tabela", Value(e.tabela)},
                        {"kurs_sr", Value(e.kurs_sr, 8)},
                        {"kurs_kp", Value(e.kurs_kp, 8)},
                        {"kurs_sp", Value(e.kurs_sp, 8)},
                        {"kurs_kd", Value(e.kurs_kd, 8)},
                        {"kurs_sd", Value(e.kurs_sd, 8)}});
  s.flush();
  return true;
}

bool delete_rate(Context& cx, const std::string& symbol, Date day) {
  store::Session& s = *cx.session;
  if (!shown_symbol(symbol) ||
      !trade::seek_in(s, "TAB_KUR", 1, Value(pad3(symbol) + text::dtoc(day))))
    return false;
  int y = 0, m = 0, d = 0;
  day.ymd(y, m, d);
  char when[16];
  std::snprintf(when, sizeof when, "%04d.%02d.%02d", y, m, d);
  // Without a dialog service the question cannot be asked, and nothing is deleted.
  if (!cx.dialogs || !cx.dialogs->ask_yes_no("Jesteś pewien, że chcesz to usunąć?!",
                                             pad3(symbol) + "   " + when + "  Hm... "))
    return false;
  s.delete_record("TAB_KUR");
  s.flush();
  return true;
}

std::vector<RateEntry> listed_rates(Context& cx, bool by_currency) {
  std::vector<RateEntry> out;
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of("TAB_KUR"));
  if (!wa) return out;
  store::AreaGuard back(s);
  s.scan(*wa, [&] {
    // Values go in by position and must follow the member order of RateEntry; two swapped rates
    // would still compile.
    RateEntry e{trade::txt(s, "TAB_KUR", "waluta"),  trade::val(s, "TAB_KUR", "data").date(),
                trade::txt(s, "TAB_KUR", "tabela"),  trade::num(s, "TAB_KUR", "kurs_kd"),
                trade::num(s, "TAB_KUR", "kurs_sd"), trade::num(s, "TAB_KUR", "kurs_sr"),
                trade::num(s, "TAB_KUR", "kurs_kp"), trade::num(s, "TAB_KUR", "kurs_sp")};
    if (shown_symbol(e.waluta)) out.push_back(e);
    return true;
  });
  // Both orders run downwards, so by currency USD comes before EUR, with the newest day first
  // within each.
  std::sort(out.begin(), out.end(), [&](const RateEntry& a, const RateEntry& b) {
    return by_currency ? std::tie(a.waluta, a.data) > std::tie(b.waluta, b.data)
                       : std::tie(a.data, a.waluta) > std::tie(b.data, b.waluta);
  });
  return out;
}

void rebuild_tb_wal(Context& cx, bool all) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of("TAB_KUR"));
  if (!wa) return;
  // The set drops repeats and sorts: rows EUR, CHF, EUR give CHF, EUR.
  std::set<std::string> symbols;
  {
    store::AreaGuard back(s);
    s.scan(*wa, [&] {
      std::string w = trade::txt(s, "TAB_KUR", "waluta");
      if (all || shown_symbol(w)) symbols.insert(w);
      return true;
    });
  }
  if (symbols.empty()) return;
  cx.vars->declare_array("tb_wal", symbols.size());
  size_t i = 0;
  // Array items count from 1, hence the increment before use.
  for (const std::string& w : symbols) cx.vars->array("tb_wal")->set_item(++i, Value(w));
}

void set_rate_switch(Context& cx, const std::string& name, bool on) {
  namespace g = shell::settings::groups;
  // The read must come before set_var, or the stored value would replace the new one.
  shell::settings::read_group(cx, g::kWaluty);
  trade::set_var(cx, name, Value(on ? "T" : "N"));
  shell::settings::write_group(cx, g::kWaluty);
}

}  // namespace qel::prices
