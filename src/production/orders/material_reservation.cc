/*
 * Books a material line of an operation in REZ and takes it out again, keeping the line's
 * reservation and the card's available stock in step. Saving moves the stock first, then finds or
 * appends the line and adds the quantities to it. Deleting checks the warehouse and the issues,
 * asks, and then runs the stock step in the other direction. Both directions go through one rule
 * object, so what a line takes and what it gives back are defined side by side.
 */
#include "production/orders/material_reservation.h"

#include <algorithm>

#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "production/database/jux_tables.h"
#include "shell/lib/keyed_append.h"
#include "trade/posting/reservation.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

using trade::num;
using trade::txt;

double take(double q, const trade::CardStock& c) {
  return material_take(q, c.stan_dp);
}
// Ignores the card on purpose: a line that reserved 5 gives back 5, whatever the stock is by now.
double give_all(double q, const trade::CardStock&) {
  return q;
}
constexpr trade::ReservationRule kMaterialLine{take, give_all};

// An index without a card in CN counts as goods, so its reservation still has to be granted by a
// stock card.
bool is_service(store::Session& s, double ind) {
  if (!trade::seek_index(s, "CN", ind)) return false;
  const std::string u = txt(s, "CN", "uzup");
  return !u.empty() && u[0] == 'U';
}

std::string two(double v) {
  return text::str(v, 2);
}

// The fields a new line takes from the goods and stock cards and the settings.
store::Fields new_line(Context& cx, const ReservationForm& f) {
  store::Session& s = *cx.session;
  // The first four fields are the ones zapisz_rez builds its key from; if they disagreed with the
  // key, the next save would not find the line.
  store::Fields out = {{"zlecenie", Value(f.zlecenie, 0)},
                       {"pozycja", Value(f.pozycja, 0)},
                       {"indeks", Value(f.indeks, 0)},
                       {"magazyn", Value(f.magazyn, 0)},
                       {"firma", Value(trade::var_num(cx, "ser_firm"), 0)},
                       {"system", Value(trade::var_num(cx, "ser_sys"), 0)}};
  if (trade::seek_index(s, "CN", f.indeks))
    for (const char* n : {"nazwa", "kod_prod", "vat", "producent", "jedn_miary", "uzup"})
      out.emplace_back(n, trade::val(s, "CN", n));
  out.emplace_back("cenaz_2",
                   Value(trade::seek_index(s, "MG", f.indeks) ? num(s, "MG", "cenaz_bis") : 0.0));
  return out;
}

}  // namespace

// With stan_dp 3 a proposed 5 gives 3; with stan_dp -2 it gives 0, because the floor is applied
// last.
double material_take(double proposed, double stan_dp) {
  return std::max(std::min(stan_dp, proposed), 0.0);
}

Reserved zapisz_rez(Context& cx, const ReservationForm& f) {
  Reserved out;
  if (f.indeks == 0 || !cx.session) return out;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!ensure_jux_tables(cx) || !trade::is_open(s, "REZ")) return out;
  // A reservation above the quantity is cut to it: quantity 4 with reservation 6 goes on as 4. A
  // service keeps this figure, as no stock limits it.
  double r = std::min(f.rezerwacja, f.ilosc);
  if (!is_service(s, f.indeks)) {
    // Taken on the card re-read under its lock; no card reserves nothing.
    const trade::StockMove m =
        r > 0 ? trade::take_available(cx, f.indeks, r, kMaterialLine) : trade::StockMove{};
    r = m.card && m.held ? m.moved : 0;
  }
  out.rezerwacja = r;
  // Fixed widths line the parts up as REZ's order 1 expects them. The warehouse closes the key, so
  // one material taken from two warehouses makes two lines.
  const std::string key =
      text::str(f.pozycja, 6) + text::str(f.zlecenie, 6) + text::str(f.indeks, 8) + two(f.magazyn);
  // Two stations adding one material at once make one line between them.
  if (!trade::seek_in(s, "REZ", 1, Value(key)) &&
      shell::lib::find_or_append(s, "REZ", 1, Value(key), new_line(cx, f)) ==
          shell::lib::Keyed::Failed)
    return out;
  trade::RecordLock lock(s, "REZ");
  if (!lock.held()) return out;
  // The sums below start from the stored figures, so they are read again under the lock; an older
  // copy would lose what another station has just added.
  s.refresh_record("REZ");
  const DateTime now = cx.clock().now();
  const std::string time = text::substr(text::ttoc(now), 11, 8);
  // Quantity and reservation add up while price, dates and stat_zam are replaced: a line of 10
  // with 4 reserved, saved with 5 more and 5 granted, holds 15 and 9.
  out.written = jux_replace(cx, "REZ",
                            {{"usluga", Value(is_service(s, f.indeks) ? "T" : "")},
                             {"cenar", Value(f.cena)},
                             {"cenaz", Value(f.cena)},
                             {"ilosc", Value(num(s, "REZ", "ilosc") + f.ilosc)},
                             {"rezerwacja", Value(num(s, "REZ", "rezerwacja") + r)},
                             {"data_rej", Value(now.date())},
                             {"godz_rej", Value(time)},
                             {"data_upd", Value(now.date())},
                             {"godz_upd", Value(time)},
                             {"stat_zam", Value(f.stat_zam)}});
  s.flush();
  return out;
}

LineDeletion delete_line(Context& cx, uint32_t rekord, int magazyn) {
  if (rekord == 0 || !cx.session) return LineDeletion::NoLine;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!ensure_jux_tables(cx) || !trade::is_open(s, "REZ") || !s.go(rekord, "REZ"))
    return LineDeletion::NoLine;
  // The reservation goes back to the stock card of the open warehouse, so a line of another one
  // must wait until that one is open.
  const double mg = num(s, "REZ", "magazyn");
  if (mg != magazyn) {
    if (cx.dialogs)
      cx.dialogs->tell("Najpierw zmień magazyn na właściwy czyli na magazyn nr: " + two(mg),
                       "Nic z tego...", 3);
    return LineDeletion::OtherWarehouse;
  }
  if (num(s, "REZ", "gotowe") != 0 || num(s, "REZ", "realizacja") != 0) {
    if (cx.dialogs) cx.dialogs->tell("Najpierw musisz wystawić korektę RW....", "Nic z tego...", 3);
    return LineDeletion::Issued;
  }
  if (!cx.dialogs ||
      !cx.dialogs->ask_yes_no("Czy aby na pewno chcesz usunąć tę dyspozycję ze zlecenia?!",
                              "Jesteś pewien?"))
    return LineDeletion::Declined;
  trade::RecordLock lock(s, "REZ");
  // A line whose lock cannot be had stays as it was and is reported like a No.
  if (!lock.held()) return LineDeletion::Declined;
  // The question may have stood open for a while; the amount given back must be the one stored
  // now.
  s.refresh_record("REZ");
  const double r = num(s, "REZ", "rezerwacja");
  if (r != 0) {
    trade::give_back_available(cx, num(s, "REZ", "indeks"), r, kMaterialLine);
    jux_replace(cx, "REZ", {{"rezerwacja", Value(0)}});
  }
  // The record stays with zeros; ProductionOrders::pok_mat deletes it when it next reads the
  // operation.
  jux_replace(cx, "REZ", {{"ilosc", Value(0)}});
  s.flush();
  return LineDeletion::Deleted;
}

}  // namespace qel::production
