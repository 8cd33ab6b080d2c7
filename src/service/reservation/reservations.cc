/*
 * Writes reservation lines to REZ and keeps the goods' stock card in step with them. An existing
 * line is locked and reread before its reservation changes; then the stock is moved, and the line
 * is written with what was really moved, which can be less than was asked. The functions move the
 * cursors of REZ, MG and CN as they work, so they go back to the line's record before writing it.
 * Refusals come back as result codes, many of them also told to the user.
 */
#include "service/reservation/reservations.h"

#include <algorithm>
#include <optional>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "trade/documents/prices.h"
#include "trade/posting/numbering.h"
#include "trade/posting/reservation.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;

constexpr const char* kNoWay = "Nic z tego...";

void tell(Context& cx, const std::string& text, int seconds) {
  // Without a dialog service the message is dropped, and the caller's result code is the only sign
  // of the refusal.
  if (cx.dialogs) cx.dialogs->tell(text, kNoWay, seconds);
}

int warehouse(Context& cx) {
  return static_cast<int>(trade::var_num(cx, "mag_akt", 1));
}

}  // namespace

// The buyer is passed through the variable glob_odb, which is put back afterwards so that later
// price queries see the previous customer. Goods missing from CN give 0 before the variable is
// touched.
double price_for_buyer(Context& cx, double indeks, const std::string& type, double buyer) {
  store::Session& s = *cx.session;
  if (!trade::seek_index(s, "CN", indeks)) return 0;
  const Value before = cx.vars->get("glob_odb");
  trade::set_var(cx, "glob_odb", Value(buyer, 0));
  const double p = text::val(trade::test_cena(cx, indeks, type));
  cx.vars->set("glob_odb", before);
  trade::seek_index(s, "CN", indeks);
  return p;
}

SaveResult save_line(Context& cx, const OrderRef& o, const LineForm& f, double* saved) {
  store::Session& s = *cx.session;
  if (f.indeks == 0) return SaveResult::NoGoods;
  // A reservation cannot exceed the line's quantity: 5 typed for a quantity of 3 becomes 3.
  double rz = std::min(f.rezerwacja, f.ilosc);
  double x = 0;
  if (f.mode == 'K') {
    if (!s.go(f.rekord, "REZ")) return SaveResult::Failed;
    s.refresh_record("REZ");
    if (f.ilosc < num(s, "REZ", "gotowe") + num(s, "REZ", "realizacja")) {
      tell(cx,
           "Ilość dysponowana nie może być mniejsza od ilości rozchodowanej - wystaw korekty RW...",
           4);
      return SaveResult::BelowIssued;
    }
    x = num(s, "REZ", "rezerwacja");
    // The line's own reservation is already off the available stock, so it is added back: with 2
    // available and 3 reserved by this line, up to 5 is accepted.
    if (f.rezerwacja > f.available + x) {
      tell(cx, "Proponowana rezerwacja przekracza możliwą do zapisania wartość...", 4);
      return SaveResult::AboveAvailable;
    }
  }
  const double wanted = rz;
  // A correction holds its line first, so that the card moves only for a line it can write.
  std::optional<trade::RecordLock> held;
  if (f.mode == 'K') {
    s.go(f.rekord, "REZ");
    // Being declared outside this block, the optional keeps the lock until the function returns,
    // which covers the stock move and the final write.
    held.emplace(s, "REZ");
    if (!held->held()) return SaveResult::Failed;
    s.refresh_record("REZ");
    // Read again under the lock, because the stock move must start from the reservation the record
    // holds now.
    x = num(s, "REZ", "rezerwacja");
  }
  // Without a stock card a correction keeps the reservation it had.
  rz = x;
  double cenaz = 0, cenaz_2 = 0;
  const bool card = trade::seek_index(s, "MG", f.indeks);
  if (card) {
    const trade::StockMove m = trade::reserve_line(cx, f.indeks, wanted, x, trade::service_line);
    if (!m.held) return SaveResult::Failed;
    // Only what the card gave is counted: from 2 reserved towards a wanted 5, a move of 1 saves 3.
    // That figure is also what the caller gets in saved.
    rz = trade::r3(x + m.moved);
    cenaz = num(s, "MG", "cenaz");
    cenaz_2 = num(s, "MG", "cenaz_bis");
  } else if (f.mode == 'N') {
    rz = 0;
  }
  const DateTime now = cx.clock().now();
  const std::string godz = trade::time_of_day(now);
  trade::Fields w;
  if (f.mode == 'N') {
    if (!s.append_blank("REZ")) {
      // The stock has already been moved for a line that now will not exist, so it is returned to
      // the card.
      if (rz != 0) trade::give_back_available(cx, f.indeks, rz, trade::kServiceLine);
      return SaveResult::Failed;
    }
    w = {{"zlecenie", Value(o.zlecenie, 0)}, {"pozycja", Value(o.pozycja, 0)},
         {"indeks", Value(f.indeks, 0)},     {"nazwa", Value(f.nazwa)},
         {"vat", Value(f.vat, 0)},           {"kod_prod", Value(f.kod_prod)},
         {"data_rej", Value(now.date())},    {"godz_rej", Value(godz)}};
    // These goods fields are copied only when the line is created; a correction leaves them as
    // they were.
    if (trade::seek_index(s, "CN", f.indeks))
      for (const char* n : {"producent", "jedn_miary", "uzup", "kat_1"})
        w.push_back({n, trade::val(s, "CN", n)});
  } else {
    s.go(f.rekord, "REZ");
  }
  w.insert(w.end(), {{"cenaz", Value(cenaz, 4)},
                     {"cenaz_2", Value(cenaz_2, 4)},
                     {"cenas", Value(f.cenas, 2)},
                     {"cenar", Value(f.cenar, 2)},
                     {"ilosc", Value(f.ilosc, 3)},
                     {"rezerwacja", Value(rz, 3)},
                     {"rabat", Value(f.r1, 1)},
                     {"rabat_dod", Value(f.r2, 1)},
                     {"firma", Value(trade::var_num(cx, "ser_firm"), 0)},
                     {"system", Value(trade::var_num(cx, "ser_sys"), 0)},
                     {"magazyn", Value(warehouse(cx))},
                     // A correction carries its own time, not the creation's.
                     {"data_upd", Value(now.date())},
                     {"godz_upd", Value(godz)},
                     {"tw", Value(o.tw)},
                     {"tw_prc", Value(0.0, 1)},
                     {"stat_zam", Value(f.stat_zam)},
                     {"licz_porz", Value(f.licz_porz, 0)},
                     {"ext_op", Value(f.temporary ? "T" : "")}});
  if (!s.replace("REZ", w)) return SaveResult::Failed;
  s.flush();
  if (saved) *saved = rz;
  return SaveResult::Saved;
}

// Besides answering, this leaves REZ on the given record, and delete_line relies on that for its
// first checks.
bool in_own_warehouse(Context& cx, uint32_t rekord) {
  store::Session& s = *cx.session;
  if (!s.go(rekord, "REZ")) return false;
  const double mag = num(s, "REZ", "magazyn");
  if (mag == warehouse(cx)) return true;
  if (cx.dialogs)
    cx.dialogs->tell("Najpierw zmień magazyn na właściwy czyli na magazyn nr: " + text::str(mag, 2),
                     kNoWay, 3);
  return false;
}

DeleteResult delete_line(Context& cx, uint32_t rekord) {
  store::Session& s = *cx.session;
  if (!in_own_warehouse(cx, rekord)) return DeleteResult::WrongWarehouse;
  s.refresh_record("REZ");
  if (num(s, "REZ", "gotowe") != 0 || num(s, "REZ", "realizacja") != 0) {
    tell(cx, "Najpierw musisz wystawić korektę RW....", 3);
    return DeleteResult::Issued;
  }
  // With no dialog service nobody can confirm, so nothing is deleted.
  if (!cx.dialogs ||
      !cx.dialogs->ask_yes_no("Czy aby na pewno chcesz usunąć tę dyspozycję ze zlecenia?!",
                              "Jesteś pewien?"))
    return DeleteResult::NotConfirmed;
  // Positions, locks and rereads after the question, so that the deletion rests on the values
  // found after the answer and not on those from before it.
  s.go(rekord, "REZ");
  trade::RecordLock lock(s, "REZ");
  if (!lock.held()) return DeleteResult::Failed;
  s.refresh_record("REZ");
  // Issued meanwhile at another station: the line stays.
  if (num(s, "REZ", "gotowe") != 0 || num(s, "REZ", "realizacja") != 0) {
    tell(cx, "Najpierw musisz wystawić korektę RW....", 3);
    return DeleteResult::Issued;
  }
  const double rez = num(s, "REZ", "rezerwacja");
  const double indeks = num(s, "REZ", "indeks");
  if (rez != 0) {
    trade::give_back_available(cx, indeks, rez, trade::kServiceLine);
    s.go(rekord, "REZ");
  }
  // Issued quantities are zero by now, so the line meets the all-zero test by which load_lines
  // removes records.
  s.replace("REZ", {{"rezerwacja", Value(0.0, 3)}, {"ilosc", Value(0.0, 3)}});
  s.flush();
  return DeleteResult::Deleted;
}

bool top_up(Context& cx, double zlecenie, const std::vector<uint32_t>& lines) {
  store::Session& s = *cx.session;
  // Works on the current REZ record, so the caller must position it first. Quantity 10 with 3
  // reserved, 2 in gotowe and 1 in realizacja is short by 4.
  auto shortfall = [&] {
    return num(s, "REZ", "ilosc") -
           (num(s, "REZ", "rezerwacja") + num(s, "REZ", "gotowe") + num(s, "REZ", "realizacja"));
  };
  bool any = false;
  // This first pass takes no locks; it only decides whether there is anything to do. The amounts
  // are worked out again line by line below.
  for (uint32_t rec : lines)
    if (s.go(rec, "REZ") && shortfall() > 0) any = true;
  if (!any) {
    tell(cx,
         "W zleceniu " + text::alltrim(text::str(zlecenie, 6)) +
             " nie ma pozycji, które można by dorezerwować...",
         4);
    return false;
  }
  const int mag = warehouse(cx);
  for (uint32_t rec : lines) {
    if (!s.go(rec, "REZ") || num(s, "REZ", "magazyn") != mag) continue;
    trade::RecordLock line(s, "REZ");
    // A line locked elsewhere is passed over and the rest are still topped up. Each lock ends with
    // its turn of the loop.
    if (!line.held()) continue;
    s.refresh_record("REZ");
    const double short_by = shortfall();
    if (short_by <= 0) continue;
    const double indeks = num(s, "REZ", "indeks");
    // The card may give less than asked: short by 4 with 3 moved, a reservation of 3 becomes 6.
    const double t = trade::take_available(cx, indeks, short_by, trade::kServiceLine).moved;
    if (t <= 0) continue;
    s.go(rec, "REZ");
    s.replace("REZ", {{"rezerwacja", Value(trade::r3(num(s, "REZ", "rezerwacja") + t), 3)}});
  }
  s.flush();
  if (cx.dialogs) cx.dialogs->tell("Gotowe...", "...", 4);
  return true;
}

}  // namespace qel::service
