/*
 * Builds three work tables for automatic invoicing and counts the invoices they would give.
 * rebuild_auto fills OZM with customers having at least one fully reserved line, auto_lines fills
 * OZP with the reserved lines of one customer, and gather_candidates fills OZF with quantities
 * capped by reservation and stock. All three read ZMP_O through open_lines, whose callbacks work
 * on the current record instead of taking a row as an argument. When no single customer is set,
 * gather_candidates takes its customers from OZM, so rebuild_auto has to run first. wystaw_faktury
 * gathers, asks and drops OZF again without writing an invoice.
 */
#include "sales/options/auto_invoices.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/errors/messages.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "sales/options/ready_orders.h"
#include "sales/print/work_cursor.h"
#include "sales/registration/scoped_vars.h"
#include "trade/documents/prices.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::txt;
using trade::val;

namespace {

constexpr const char* kWait = "C Z E K A J . . . analizuję kartotekę zamówień...";

// Walks the open lines of a customer in tag-2 order.
template <class Fn>
void open_lines(store::Session& s, double kod, Fn fn) {
  // A table that is not open, or a customer with no open line, means fn is not called at all;
  // callers see an empty result, not an error.
  if (!trade::is_open(s, "ZMP_O")) return;
  if (!trade::seek_in(s, "ZMP_O", 2, Value(text::str(kod, 6) + " "))) return;
  for (; !s.eof("ZMP_O"); s.skip(1, "ZMP_O")) {
    // The walk ends at the first record of another customer or with a non-blank status. Since this
    // test and the skip both use the current record, fn must leave ZMP_O on the line it was given
    // and must not change its customer or status.
    if (num(s, "ZMP_O", "kontrahent") != kod || txt(s, "ZMP_O", "status") != " ") break;
    fn();
  }
}

// What is still to be delivered on the current line: ordered 10 with 4 realised gives 6. It drops
// to zero or below once the line is fully realised, which callers test for themselves.
double open_qty(store::Session& s) {
  return num(s, "ZMP_O", "ilosc") - num(s, "ZMP_O", "realizacja");
}

// A line counts as printed once its time_stamp holds a non-empty date and time.
bool printed(store::Session& s) {
  const Value t = val(s, "ZMP_O", "time_stamp");
  return t.is_datetime() && !t.datetime().empty();
}

// A non-zero code is returned as it is, without a look at OZM. Zero means every customer now
// listed in OZM, and leaves that table at its end; if OZM is not open the result is empty.
std::vector<double> customers_of(store::Session& s, double only) {
  if (only != 0) return {only};
  std::vector<double> out;
  if (!trade::is_open(s, "OZM")) return out;
  for (bool m = s.go_top("OZM"); m && !s.eof("OZM"); m = s.skip(1, "OZM"))
    out.push_back(num(s, "OZM", "kod"));
  return out;
}

}  // namespace

void rebuild_auto(Context& cx, const AutoFilter& f) {
  store::Session& s = *cx.session;
  trade::AreaGuard g(cx);
  // The empty OZM is created before the check below, so an early return still leaves a table that
  // grids can be bound to.
  work_cursor(cx, "OZM", {"KOD,N,6", "NAZWA,C,100", "IL_POZ,N,6", "IL_REZ,N,6"});
  if (!trade::is_open(s, "ODB") || !trade::is_open(s, "ZMP_O")) return;
  ui::Notice wait = cx.dialogs->notice(kWait);
  std::vector<uint32_t> closed;
  auto visit = [&](double kod, const std::string& nazwa) {
    int poz = 0, rez = 0;
    open_lines(s, kod, [&] {
      if (num(s, "ZMP_O", "ilosc") <= num(s, "ZMP_O", "realizacja")) {
        // The line is noted, not closed here. open_lines seeks by customer and blank status, so
        // changing the status during the walk could shift the record in that order and upset the
        // next skip.
        closed.push_back(s.recno("ZMP_O"));
        return;
      }
      ++poz;
      // A line counts as ready when its reservation covers all that is open. With 10 ordered and 4
      // realised, a reservation of 6 counts, while 5 raises poz alone. With printed_only set, the
      // line must also have been printed.
      if (num(s, "ZMP_O", "rezerwacja") >= open_qty(s) && (printed(s) || !f.printed_only)) ++rez;
    });
    // Customers without a ready line get no row, so il_rez is at least 1 in each row of OZM.
    if (rez <= 0) return;
    s.append_blank("OZM");
    s.replace("OZM", {{"kod", Value(kod, 0)},
                      {"nazwa", Value(nazwa)},
                      {"il_poz", Value(poz)},
                      {"il_rez", Value(rez)}});
  };
  store::WorkArea* odb = s.area("ODB");
  // The walk over all customers needs order 1; the order found here is put back afterwards, so
  // other users of ODB keep theirs.
  const int order = s.order_number(*odb);
  if (f.only != 0) {
    if (trade::seek_in(s, "ODB", 1, Value(text::str(f.only, 6))))
      visit(f.only, txt(s, "ODB", "nazwa"));
  } else {
    s.set_order(*odb, 1);
    for (bool m = s.go_top("ODB"); m && !s.eof("ODB"); m = s.skip(1, "ODB"))
      visit(num(s, "ODB", "kod"), txt(s, "ODB", "nazwa"));
  }
  s.set_order(*odb, order);
  // Closing starts after every visit is over, by the record numbers noted. A record that cannot be
  // reached or locked is passed over and keeps its blank status, so a later rebuild that visits
  // the customer finds it again.
  for (uint32_t r : closed) {
    if (!s.go(r, "ZMP_O")) continue;
    trade::RecordLock lock(s, "ZMP_O");
    if (lock.held()) s.replace("ZMP_O", {{"status", Value("R")}});
  }
  wait.close();
  s.go_top("OZM");
}

void auto_lines(Context& cx, double kod, const AutoFilter& f) {
  store::Session& s = *cx.session;
  trade::AreaGuard g(cx);
  work_cursor(cx, "OZP",
              {"INDEKS,N,8",        "KOD_PROD,C,20",     "NAZWA,C,50",     "ILOSC,N,12,2",
               "REALIZACJA,N,12,2", "REZERWACJA,N,12,2", "DATA,D,8",       "ILOSC_1,N,14,3",
               "ILOSC_2,N,14,3",    "ILOSC_3,N,14,3",    "ILOSC_4,N,14,3", "ILOSC_5,N,14,3",
               "ILOSC_6,N,14,3",    "DATA_1,T,8",        "DATA_2,T,8",     "DATA_3,T,8",
               "DATA_4,T,8",        "DATA_5,T,8",        "DATA_6,T,8",     "CENAS,N,12,2",
               "CENAR,N,12,2",      "ILOSC_WYD,N,14,3",  "TIME_DRUK,T,8",  "ZAMOWIENIE,C,30"});
  // Code 0 leaves OZP created but empty, which is how the window gets its columns before a
  // customer is chosen.
  if (kod == 0) return;
  // The price is the shown customer's, whatever the picker result held.
  ScopedVars customer(cx, {{"glob_odb", Value(kod, 0)}});
  open_lines(s, kod, [&] {
    // Any reservation above zero is enough here, unlike in rebuild_auto. With 6 open and 2
    // reserved the line is shown, though it does not count towards il_rez.
    if (open_qty(s) <= 0 || num(s, "ZMP_O", "rezerwacja") <= 0) return;
    if (f.printed_only && !printed(s)) return;
    const double ind = num(s, "ZMP_O", "indeks");
    std::string kp, nz;
    double cena = 0;
    // The position is kept because the price lookup below gets the whole context and may move
    // ZMP_O; the reads that follow and the skip in open_lines depend on this record.
    const uint32_t at = s.recno("ZMP_O");
    if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
      kp = txt(s, "CN", "kod_prod");
      nz = txt(s, "CN", "nazwa");
      // The leading "0" lets a blank price convert: an empty text becomes "0" and gives 0 where
      // std::stod would throw, and "12.50" becomes "012.50", still 12.5.
      cena = std::stod("0" + text::alltrim(trade::test_cena(cx, ind, "D", cx.clock().today())));
    }
    s.go(at, "ZMP_O");
    trade::Fields r = {{"indeks", Value(ind, 0)},
                       {"kod_prod", Value(kp)},
                       {"nazwa", Value(nz)},
                       {"ilosc", Value(num(s, "ZMP_O", "ilosc"), 2)},
                       {"realizacja", Value(num(s, "ZMP_O", "realizacja"), 2)},
                       {"rezerwacja", Value(num(s, "ZMP_O", "rezerwacja"), 2)},
                       {"data", val(s, "ZMP_O", "data")},
                       {"cenas", Value(cena, 2)},
                       {"cenar", Value(cena, 2)},
                       {"time_druk", val(s, "ZMP_O", "time_stamp")},
                       {"zamowienie", Value(order_text(cx))}};
    // The six issue quantities are copied one by one and summed on the way: 2, 3 and four zeros
    // give 5 in ilosc_wyd.
    double wyd = 0;
    for (int i = 1; i <= 6; ++i) {
      const std::string n = std::to_string(i);
      wyd += num(s, "ZMP_O", "ilosc_" + n);
      r.emplace_back("ilosc_" + n, Value(num(s, "ZMP_O", "ilosc_" + n), 3));
      r.emplace_back("data_" + n, val(s, "ZMP_O", "data_" + n));
    }
    r.emplace_back("ilosc_wyd", Value(trade::r3(wyd), 3));
    s.append_blank("OZP");
    s.replace("OZP", r);
  });
  s.go_top("OZP");
}

int gather_candidates(Context& cx, const AutoFilter& f) {
  store::Session& s = *cx.session;
  trade::AreaGuard g(cx);
  // The list is copied out of OZM before any line is read, so the loop below does not depend on
  // where that table stands.
  const std::vector<double> customers = customers_of(s, f.only);
  work_cursor(cx, "OZF",
              {"KLIENT,N,6", "NAZWA_1,C,50", "NAZWA_2,C,50", "NAZWA_3,C,50", "NAZWA_4,C,50",
               "NIP,C,20", "ZAMOWIENIE,C,30", "INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50",
               "JEDN_MIARY,C,6", "ILOSC,N,12,3"});
  s.index_on(*s.area("OZF"), "ozf", "STR(klient,6) + zamowienie");
  // A set, so the many lines of one invoice count once. Two orders of one customer give two
  // entries with per_order; without it the order text is left empty and both fall into one.
  std::set<std::pair<double, std::string>> invoices;
  for (double kod : customers) {
    // The customer's fields are read once and copied into each of his rows. If ODB has no such
    // customer, the rows carry the code alone.
    trade::Fields who = {{"klient", Value(kod, 0)}};
    if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(kod, 6)))) {
      for (int i = 1; i <= 4; ++i) {
        const std::string n = "nazwa_" + std::to_string(i);
        who.emplace_back(n, Value(txt(s, "ODB", n)));
      }
      who.emplace_back("nip", Value(txt(s, "ODB", "nip")));
    }
    open_lines(s, kod, [&] {
      if (open_qty(s) <= 0 || (f.printed_only && !printed(s))) return;
      // The quantity is the smallest of open, reserved and in stock. With 6 open, 8 reserved and 5
      // in stock, q goes from 6 to 5. A negative reservation counts as zero, which drops the line.
      double q = std::min(open_qty(s), std::max(0.0, num(s, "ZMP_O", "rezerwacja")));
      if (q <= 0) return;
      const double ind = num(s, "ZMP_O", "indeks");
      const bool card = trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind);
      // An item without a stock card counts as having no stock, so its line is left out.
      q = std::min(q, card ? std::max(0.0, num(s, "MG", "stan")) : 0.0);
      if (q <= 0) return;
      std::string kp, nz, jm;
      if (trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind)) {
        kp = txt(s, "CN", "kod_prod");
        nz = txt(s, "CN", "nazwa");
        jm = txt(s, "CN", "jedn_miary");
      }
      const std::string zam = order_text(cx);
      trade::Fields row = who;
      row.insert(row.end(), {{"zamowienie", Value(zam)},
                             {"indeks", Value(ind, 0)},
                             {"kod_prod", Value(kp)},
                             {"nazwa", Value(nz)},
                             {"jedn_miary", Value(jm)},
                             {"ilosc", Value(trade::r3(q), 3)}});
      s.append_blank("OZF");
      s.replace("OZF", row);
      invoices.emplace(kod, f.per_order ? zam : std::string());
    });
  }
  s.go_top("OZF");
  return static_cast<int>(invoices.size());
}

void wystaw_faktury(Context& cx, const AutoFilter& f) {
  const int count = gather_candidates(cx, f);
  if (count == 0) {
    cx.dialogs->tell("Brak nowych rezerwacji - nie ma nic do fakturowania...", "Nic z tego...", 4);
  } else if (cx.dialogs->ask_yes_no("Faktury gotowe do wystawienia, drukować?",
                                    "Ilość faktur: " + std::to_string(count))) {
    data::blokada(cx);
  }
  close_cursor(cx, "OZF");
  // Gathering for all customers leaves OZM at its end, so it is set back to the first row for
  // whoever reads it next.
  if (trade::is_open(*cx.session, "OZM")) cx.session->go_top("OZM");
}

}  // namespace qel::sales
