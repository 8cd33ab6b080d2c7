/*
 * Deletes catalogue items, searches CN for a piece of text, filters it by supplier and logs search
 * texts. It all works on the shared CN: the record CN stands on decides what is deleted or which
 * supplier is filtered by, and the substring search moves that record. Deletion first has
 * stock_anywhere open the warehouses' stock tables one after another until one holds stock. The
 * filter and the variable glob_dostawca are set and cleared together.
 */
#include "catalogue/main/catalogue_actions.h"

#include "catalogue/main/warehouses.h"
#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/users/tak_nie_window.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

namespace {

using trade::num;
using trade::txt;

constexpr int kSpareArea = 32001;

// Each test is for a difference from zero, so a negative quantity blocks a deletion just as a
// positive one does.
bool holds_stock(store::Session& s, const char* alias) {
  return num(s, alias, "stan") != 0 || num(s, alias, "stan_dp") != 0 ||
         num(s, alias, "stan_wz") != 0;
}

bool has_right(Context& cx, char letter) {
  return trade::var_text(cx, "has_status").find(letter) != std::string::npos;
}

}  // namespace

bool stock_anywhere(Context& cx, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  const std::string key = text::str(ind, 8);
  for (int n = 1; n <= 99; ++n) {
    if (!warehouse_exists(cx, n)) continue;
    // The folder number has two digits: warehouse 7 is read from MAG_07, warehouse 12 from MAG_12.
    const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
    store::UseOptions uo;
    uo.alias = "MG_ALL";
    // Lets the table be opened here even while another work area has it open.
    uo.again = true;
    uo.area = kSpareArea;
    if (!s.use(data::data_file(cx, "MAG_" + nn + "\\MAGAZYN.DBF"), uo)) continue;
    bool any = false;
    store::WorkArea* wa = s.area("MG_ALL");
    // In this tag the cards of one index lie side by side, so the walk starts at the first and
    // ends at the first other index; duplicate cards are all checked until one holds stock.
    if (wa && s.set_order(*wa, 1) && s.seek(*wa, Value(key)))
      for (; !any && !s.eof("MG_ALL") && num(s, "MG_ALL", "indeks") == ind; s.skip(1, "MG_ALL"))
        any = holds_stock(s, "MG_ALL");
    // Closed before the result is looked at, so the area and the alias are free again for the next
    // warehouse and on return.
    s.close(kSpareArea);
    if (any) return true;
  }
  return false;
}

bool delete_item(Context& cx) {
  store::Session& s = *cx.session;
  if (!has_right(cx, 'A') || !trade::is_open(s, "CN") || s.eof("CN") || !cx.dialogs) return false;
  if (!cx.dialogs->ask_yes_no("Czy na pewno chcesz usunąć ten indeks?!", "ROBISZ COŚ GŁUPIEGO!!!"))
    return false;
  const double ind = num(s, "CN", "indeks");
  if (stock_anywhere(cx, ind)) {
    cx.dialogs->tell("Towar ma niezerowy stan, rozumiem, że to był żart?", "Nic z tego...", 4);
    return false;
  }
  // The seek also places MG on the card that is deleted further down, so nothing in between may
  // move MG.
  const bool card = trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind);
  // Asked only when the current warehouse has a card and the user lacks "C"; a refusal here leaves
  // both records untouched.
  if (card && !has_right(cx, 'C') &&
      !shell::users::tak_nie(cx, "Kasowanie indeksu",
                             shell::users::confirmation_code(cx, shell::users::Guard::Corrections)))
    return false;
  {
    trade::RecordLock lock(s, "CN");
    if (!lock.held() || !s.delete_record("CN")) return false;
  }
  if (card) {
    trade::RecordLock lock(s, "MG");
    if (lock.held()) s.delete_record("MG");
  }
  s.flush();
  return true;
}

bool substring_search(Context& cx, const std::string& text_in, bool restart) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area("CN");
  if (!wa) return false;
  const std::string t = text::upper(text::alltrim(text_in));
  const uint32_t before = s.recno("CN");
  const bool was_eof = s.eof("CN");
  if (restart)
    s.go_top("CN");
  else
    s.skip(1, "CN");
  for (; !s.eof("CN"); s.skip(1, "CN")) {
    // The fields are joined without a separator of their own, the index as eight characters. An
    // empty search text matches the first record visited.
    std::string all = txt(s, "CN", "nazwa") + txt(s, "CN", "kod_prod") +
                      txt(s, "CN", "kod_dostaw") + text::str(num(s, "CN", "indeks"), 8);
    for (int i = 1; i <= 6; ++i) all += txt(s, "CN", "info_" + std::to_string(i));
    if (text::upper(all).find(t) != std::string::npos) return true;
  }
  // A failed search puts CN back on its former record; if it was at its end before, it stays at
  // the end.
  if (!was_eof) s.go(before, "CN");
  return false;
}

double supplier_filter_on(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area("CN");
  if (!wa || s.eof("CN")) return 0;
  const double supplier = num(s, "CN", "dostawca");
  // The field found once: the filter is tested on every record passed over.
  // It goes with the table's opening, so the table it names outlives it.
  const store::Table* t = wa->table.get();
  const int at = t->field_index("dostawca");
  // The supplier is captured by value, so the filter keeps it while CN moves. The text must not be
  // empty: supplier_filter_off clears a filter only when it finds one.
  s.set_filter(
      *wa, [t, at, supplier] { return (at < 0 ? 0 : t->get(at).number()) == supplier; },
      "dostawca = " + text::alltrim(text::str(supplier, 6)));
  trade::set_var(cx, "glob_dostawca", Value(supplier, 0));
  return supplier;
}

void supplier_filter_off(Context& cx) {
  store::Session& s = *cx.session;
  if (store::WorkArea* wa = s.area("CN"); wa && !wa->filter_text.empty())
    s.set_filter(*wa, nullptr, "");
  trade::set_var(cx, "glob_dostawca", Value(0));
}

bool log_search(Context& cx, const std::string& text_in, bool found) {
  store::Session& s = *cx.session;
  const std::string t = text::alltrim(text_in);
  if (t.empty() || !trade::var_flag(cx, "test_grad")) return false;
  if (!trade::is_open(s, "CEN_ZEW") || !trade::is_open(s, "SG")) return false;
  store::AreaGuard guard(s);
  store::WorkArea* cz = s.area("CEN_ZEW");
  if (s.order_number(*cz) == 0 && !s.set_order(*cz, 1)) return false;
  if (!s.seek(*cz, Value(text::upper(t)))) return false;
  // -999 is logged as the stock when the text was not found, or when the found item has no card in
  // MG.
  double stan = -999;
  if (found) {
    const double ind = trade::is_open(s, "CN") && !s.eof("CN") ? num(s, "CN", "indeks") : 0;
    stan = trade::seek_index(s, "MG", ind) ? num(s, "MG", "stan_dp") : -999;
  }
  if (!s.append_blank("SG")) return false;
  const bool ok = s.replace("SG", {{"kod_prod", Value(t)},
                                   {"magazyn", Value(trade::var_num(cx, "mag_akt", 1), 0)},
                                   {"user", Value(trade::var_text(cx, "has_user"))},
                                   {"time_rej", Value(cx.clock().now())},
                                   {"status", Value(found ? "OK" : "ER")},
                                   {"stan", Value(stan, 3)},
                                   {"ilosc", Value(-999.0, 3)}});
  s.unlock("SG");
  return ok;
}

}  // namespace qel::catalogue
