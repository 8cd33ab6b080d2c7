/*
 * Posts the marked lines of a service issue out of stock, or back into it for an RWK, with a
 * separate document for each warehouse. register_issue checks the input, asks the user and, where
 * required, has the receiver confirm; then it makes one warehouse after another active and lets
 * warehouse_documents post there. The stock cards in MG are those of the active warehouse, so the
 * switch must come before the posting. A Posting carries the shared time stamp, link and receiver
 * through these steps and collects the outcome in the IssueResult. The order's own totals are
 * raised once at the end, from the sum of what was really posted.
 */
#include "service/issue/registration.h"

#include <cmath>
#include <map>
#include <set>

#include "data/library/text_functions.h"
#include "data/open/open_tables.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "service/issue/service_numbers.h"
#include "service/reservation/reservations.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/std_param.h"
#include "trade/documents/library.h"
#include "trade/documents/prices.h"
#include "trade/posting/numbering.h"
#include "trade/posting/stock_card.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;

constexpr const char* kNoWay = "Nic z tego...";

// Without a dialog service the message is dropped, and the caller still learns of the failure from
// the return value.
void tell(Context& cx, const std::string& t, const std::string& title = kNoWay, int s = 4) {
  if (cx.dialogs) cx.dialogs->tell(t, title, s);
}

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// The warehouse's month file holds today's month and year.
bool month_is_today(Context& cx, int mg) {
  // The folder name uses two digits: warehouse 3 is looked up as MAG_03. A missing folder, a
  // missing file or one that cannot be restored counts as a wrong month.
  const auto dir = shell::settings::file_in(cx.data_dir(), "MAG_" + data::strzero(mg, 2));
  if (dir.empty()) return false;
  const auto file = shell::settings::file_in(dir, "MIESIAC.MEM");
  if (file.empty() || !std::filesystem::exists(file)) return false;
  vars::VarStore v;
  if (!v.restore(file)) return false;
  const Date today = cx.clock().today();
  // Years are compared by their last two digits, so a stored 24 and a stored 2024 both match 2024.
  return v.get("mmm_miesiac").number() == today.month() &&
         std::fmod(v.get("mmm_rok").number(), 100) == today.year() % 100;
}

// Stops at the first failure and tells the user. `missing` says which input is lacking; the month
// check leaves it alone, because nothing entered in the window would help there.
bool checks(Context& cx, ServiceIssue& issue, IssueResult::Missing& missing) {
  store::Session& s = *cx.session;
  const IssueHeader& h = issue.header;
  if (issue.marked() == 0) {
    tell(cx, "Musisz wskazać pozycje do wystawienia " + h.kind + "...");
    missing = IssueResult::Missing::lines;
    return false;
  }
  if (h.kategoria == 0) {
    tell(cx, "Określ kategorię RW...");
    missing = IssueResult::Missing::category;
    return false;
  }
  // Only a service issue needs a receiver, and the number must exist in SPRAC, not merely be
  // filled in.
  if (h.service &&
      (h.mechanic == 0 || !trade::seek_in(s, "SPRAC", 1, Value(text::str(h.mechanic, 6))))) {
    tell(cx, "Wskaż mechanika odbierającego części...");
    missing = IssueResult::Missing::mechanic;
    return false;
  }
  // Parameter 44 turns the month check on. It covers the warehouses of all listed lines, marked or
  // not, and looks at each warehouse once.
  if (shell::settings::param_on(trade::var_text(cx, "std_param"), 44)) {
    std::set<int> seen;
    for (const IssueLine& l : issue.lines()) {
      const int mg = static_cast<int>(l.magazyn);
      if (!seen.insert(mg).second) continue;
      if (!month_is_today(cx, mg)) {
        tell(cx, "Niezgodność aktywnego miesiąca w magazynie nr: " + text::str(mg, 2));
        return false;
      }
    }
  }
  return true;
}

// Lives for one register_issue call and holds references to its arguments and result. The stamp is
// taken once, so rows in different tables and warehouses can be matched as one registration.
struct Posting {
  Context& cx;
  ServiceIssue& issue;
  IssueResult& out;
  DateTime stamp;
  std::string link, odbiera;
  // -1 means no confirmation was asked for, 1 that the receiver confirmed. It ends up in the
  // odb_pin field of LRW.
  double confirmed = -1;
};

// The stock card moves of one line; false when the line must wait for stock.
bool post_card(store::Session& s, bool rw, double q, double u, double rest, double line_cost,
               double& c) {
  // MG must already stand on the item's card. Here q is the signed quantity (negative for an RWK),
  // u the part not covered by the line's reservation, and rest the reserved part left unused.
  const double stan = num(s, "MG", "stan");
  // An RW needs the whole quantity in stock and its unreserved part in the available stock. With
  // stan 10, stan_dp 2 and a reservation of 3, an issue of 5 passes (u = 2) and one of 6 waits (u
  // = 3). Nothing has been written at this point.
  if (rw && (q > stan || u > num(s, "MG", "stan_dp"))) return false;
  // Goods leave at the average value: stan_wz 105 over stan 10 gives 10.50. An RWK uses the line's
  // own cost, which the RW stored in the reservation, so that goods return at the cost they left
  // with; without one it falls back to the average or the card's last price.
  if (rw || line_cost <= 0)
    c = stan > 0 ? trade::r2(num(s, "MG", "stan_wz") / stan) : num(s, "MG", "cenaz");
  else
    c = line_cost;
  double nstan = stan - q;
  double stan_wz = num(s, "MG", "stan_wz") - q * c;
  double stan_ws = num(s, "MG", "stan_ws"), stan_wz_2 = num(s, "MG", "stan_wz_2");
  double rm = num(s, "MG", "roznice_m"), rr = num(s, "MG", "roznice_r");
  // The unused reservation is released here. With stan 10, stan_dp 5 and a reservation of 5,
  // issuing 3 gives u = 0 and rest = 2, so both end at 7. For an RWK the negative q raises the
  // stock and lowers the issue totals.
  trade::Fields f = {{"stan", Value(trade::r3(nstan), 3)},
                     {"stan_dp", Value(trade::r3(num(s, "MG", "stan_dp") - u + rest), 3)},
                     {"rom", Value(num(s, "MG", "rom") + q, 3)},
                     {"ror", Value(num(s, "MG", "ror") + q, 3)},
                     {"rom_wz", Value(num(s, "MG", "rom_wz") + q * c, 3)},
                     {"ror_wz", Value(num(s, "MG", "ror_wz") + q * c, 3)}};
  // The new unit cost is worked out before any parked difference is added to the value. When the
  // stock reaches zero the card keeps its last cenaz, which the fallback above may need later.
  if (nstan != 0) {
    f.push_back({"cenaz", Value(std::fabs(trade::r3(stan_wz / nstan)), 4)});
    f.push_back({"cenaz_bis", Value(std::fabs(trade::r3(stan_wz_2 / nstan)), 4)});
    // A difference parked while the stock was zero rejoins the stock value as soon as there is
    // stock again, and leaves the yearly figure too.
    if (rm != 0) {
      stan_wz += rm;
      rr -= rm;
      rm = 0;
    }
  } else {
    // Rounding can leave value behind with no goods. Three pieces worth 10 go out at 3.33 each,
    // and the remaining 0.01 moves to the differences so that an empty card has no value.
    rm += stan_wz;
    rr += stan_wz;
    stan_wz = stan_ws = stan_wz_2 = 0;
  }
  f.insert(f.end(), {{"stan_wz", Value(stan_wz, 4)},
                     {"stan_ws", Value(stan_ws, 3)},
                     {"stan_wz_2", Value(stan_wz_2, 4)},
                     {"roznice_m", Value(rm, 4)},
                     {"roznice_r", Value(rr, 4)}});
  // A failed write also returns false, so the caller skips the line just as it does when stock is
  // short.
  return s.replace("MG", f);
}

// The reservation line as the list read it: its issued quantities unchanged.
bool line_unchanged(store::Session& s, const IssueLine& l) {
  // The record is read again first, because another station may have issued from it since the list
  // was made. The tolerance only absorbs floating-point noise.
  s.refresh_record("REZ");
  return std::fabs(num(s, "REZ", "gotowe") - l.gotowe) < 1e-9 &&
         std::fabs(num(s, "REZ", "realizacja") - l.realizacja) < 1e-9;
}

// Expects mg to be the active warehouse. It gives up without adding to the result if the lock, the
// number or the register entry cannot be had, so the lines stay marked.
void warehouse_documents(Posting& p, int mg) {
  Context& cx = p.cx;
  store::Session& s = *cx.session;
  IssueHeader& h = p.issue.header;
  const bool rw = h.kind == "RW";
  // An RWK has its own number series only when std_oskorm is set to something other than "N". In
  // the tables both kinds are stored with rodzaj "RW", and the sign of the quantities tells them
  // apart.
  const std::string counter = rw || trade::var_text(cx, "std_oskorm", "N") == "N" ? "RW" : "RWK";
  // Held until the function returns, so it covers taking the number as well as the postings made
  // under it.
  trade::PostingLock posting(cx);
  if (!posting.held()) return;
  const double number = trade::get_fnum(cx, mg, counter);
  if (number < 0) return;
  const Date today = cx.clock().today();
  const std::string suffix = trim(trade::var_text(cx, "pex_cent_dop"));
  const std::string dokument =
      issue_number(number, trade::var_text(cx, "glob_opis"), mg, suffix, today);
  const DateTime now = cx.clock().now();
  const std::string godzina = trade::time_of_day(now);
  // The entry is opened before the lines because they carry its number; its sums are filled in
  // afterwards. The kontrahent field holds the issue category here.
  const double ne = trade::open_entry(cx, "REJ",
                                      {{"data", Value(today)},
                                       {"data_rej", Value(today)},
                                       {"godzina", Value(godzina)},
                                       {"time_rej", Value(p.stamp)},
                                       {"rodzaj", Value("RW")},
                                       {"dokument", Value(dokument)},
                                       {"dokument_k", Value(p.link)},
                                       {"kontrahent", Value(h.kategoria, 0)},
                                       {"vin", Value(h.vin)},
                                       {"komis", Value(h.service ? h.komis : std::string())},
                                       {"nr_rej", Value(h.nr_rej)},
                                       {"user", Value(trade::var_text(cx, "has_user"))},
                                       {"status", Value("S")}});
  if (ne == 0) return;
  // Kept so that the sums, or the deletion, reach this same record after the loop.
  const uint32_t entry = s.recno("REJ");
  IssueDocument doc{mg, ne, dokument, 0, 0};
  int posted = 0;
  for (size_t row = 0, n = p.issue.count(); row < n; ++row) {
    IssueLine l = p.issue.line(row);
    // Only lines marked "G" in this warehouse are taken. A line skipped further down is not
    // written back, so it keeps its mark and can be registered again.
    if (static_cast<int>(l.magazyn) != mg || l.stat_il != "G") continue;
    const double iss = l.gotowe + l.realizacja;
    // An RW needs something still to issue, an RWK something already issued. With 5 ordered and 5
    // issued, the RW skips the line and the RWK accepts it.
    if (rw ? !(l.ilosc > iss) : iss == 0) continue;
    if (l.ilosc_akt == 0) continue;  // nothing to post
    // From here the sign of q carries the direction, and the same additions serve both kinds. With
    // 3 reserved, issuing 5 gives u = 2 and issuing 2 gives u = 0; returning 2 gives q = u = -2.
    const double q = rw ? l.ilosc_akt : -l.ilosc_akt;
    const double u = rw ? std::max(q - l.rezerwacja, 0.0) : q;
    // The part of the reservation this RW does not use goes back to the available stock.
    const double rest = rw ? std::max(l.rezerwacja - q, 0.0) : 0;
    // Goods whose uzup begins with "U" have no stock move: they get a turnover row and a printed
    // row, but do not count in the document's value.
    const bool service_goods =
        trade::seek_index(s, "CN", l.indeks) && txt(s, "CN", "uzup").starts_with("U");
    // Once the order is closed its reservation lines are no longer updated, though the goods are
    // still posted.
    const bool from_rez = l.zrodlo == "REZ" && h.order_open;
    std::optional<trade::RecordLock> line_lock;
    if (from_rez) {
      if (!s.go(l.rekord, "REZ")) continue;
      line_lock.emplace(s, "REZ");
      // The comparison comes after the lock, so what it confirms still holds when the record is
      // rewritten below. It must also precede the stock card, which would otherwise be charged for
      // a line that is then refused.
      if (!line_lock->held() || !line_unchanged(s, l)) continue;
    }
    const double price = price_for_buyer(cx, l.indeks, "D", h.nabywca);
    // The line's cost stands for service goods; for the others post_card replaces it with the cost
    // actually used.
    double c = l.cenaz;
    std::string lokal;
    if (!service_goods) {
      if (!trade::seek_index(s, "MG", l.indeks)) continue;
      if (!post_card(s, rw, q, u, rest, l.cenaz, c)) continue;
      // Cut to the ten characters the print list has for it.
      lokal = text::left(trim(txt(s, "MG", "lokal")), 10);
      doc.wart_z += q * c;
      doc.wart_s += q * price;
    }
    // The card just written is still the current one.
    const double stan_after = service_goods ? 0 : num(s, "MG", "stan");
    // One turnover row per posted line, with the signed quantity and the stock left after it. The
    // cost is stored in both cenaz and cenar.
    s.append_blank("OBR");
    s.replace("OBR", {{"rodzaj", Value("RW")},
                      {"num_ewid", Value(ne, 0)},
                      {"time_rej", Value(p.stamp)},
                      {"data", Value(today)},
                      {"godzina", Value(godzina.substr(0, 5))},
                      {"indeks", Value(l.indeks, 0)},
                      {"ilosc", Value(q, 3)},
                      {"cenaz", Value(c, 4)},
                      {"cenar", Value(c, 4)},
                      {"cenas", Value(price, 4)},
                      {"stan", Value(stan_after, 3)},
                      {"kontrahent", Value(h.kategoria, 0)},
                      {"klient", Value(h.service ? h.mechanic : 0, 0)}});
    p.out.print.push_back({mg, dokument, h.kategoria, ne, today, l.indeks, l.kod_prod, l.nazwa,
                           l.jedn_miary, q, c, price, l.cenar, lokal, p.odbiera});
    // The list and the source record.
    if (rw) {
      (h.for_sale ? l.gotowe : l.realizacja) += q;
      // Nothing stays reserved after an RW: what it did not use has already gone back to the
      // available stock.
      l.rezerwacja = 0;
    } else {
      (l.realizacja >= std::fabs(q) ? l.realizacja : l.gotowe) += q;
    }
    if (from_rez) {
      s.go(l.rekord, "REZ");
      double got = num(s, "REZ", "gotowe"), real = num(s, "REZ", "realizacja");
      trade::Fields f;
      if (rw) {
        // An RW gathers all that was issued in one field. With gotowe 1, realizacja 2 and q = 3,
        // goods for sale end as 6 and 0, goods as cost as 0 and 6.
        if (h.for_sale) {
          got = got + real + q;
          real = 0;
        } else {
          real = real + got + q;
          got = 0;
        }
        f = {{"gotowe", Value(got, 3)},
             {"realizacja", Value(real, 3)},
             {"stat_sp", Value(h.for_sale ? "" : "K")},
             {"rezerwacja", Value(0.0, 3)},
             {"cenaz", Value(c, 4)}};
        // If either price is missing both are set to the buyer's price; a line with both filled
        // keeps them.
        if (num(s, "REZ", "cenar") == 0 || num(s, "REZ", "cenas") == 0) {
          f.push_back({"cenar", Value(price, 2)});
          f.push_back({"cenas", Value(price, 2)});
        }
      } else {
        // A return comes out of realizacja when that covers it, otherwise out of gotowe: with
        // gotowe 4 and realizacja 1, returning 2 leaves gotowe at 2.
        if (real >= std::fabs(q))
          real += q;
        else
          got += q;
        f = {{"gotowe", Value(got, 3)}, {"realizacja", Value(real, 3)}};
        // Since q is negative, this lowers the ordered quantity: 5 ordered and 2 returned leaves
        // 3.
        if (h.remove_returned) f.push_back({"ilosc", Value(num(s, "REZ", "ilosc") + q, 3)});
      }
      // Held at zero or above, because a return may be valued higher than what the line has
      // recorded.
      f.push_back({"wart_z", Value(std::max(num(s, "REZ", "wart_z") + q * c, 0.0), 3)});
      if (!h.service)
        f.push_back({"suma_rw", Value(std::max(num(s, "REZ", "suma_rw") + c * q, 0.0), 3)});
      s.replace("REZ", f);
      // The row takes over the values just stored, including the merging of the two fields.
      // Otherwise line_unchanged would refuse the line in the next registration from the same
      // list.
      l.gotowe = got;
      l.realizacja = real;
    } else if (l.zrodlo == "ZWRS" && h.service && s.go(l.rekord, "ZWRS")) {
      // The returns record counts upwards, so it takes the quantity without its minus sign.
      trade::RecordLock z(s, "ZWRS");
      if (z.held())
        s.replace("ZWRS", {{"zwrocono", Value(num(s, "ZWRS", "zwrocono") + std::fabs(q), 3)},
                           {"wart_z", Value(num(s, "ZWRS", "wart_z") + std::fabs(q) * c, 3)}});
    }
    // The reservation record needs no more changes, so it is released before the remaining writes.
    line_lock.reset();
    if (h.service && trade::is_open(s, "RZH")) {
      s.append_blank("RZH");
      s.replace("RZH", {{"pozycja", Value(h.pozycja, 0)},
                        {"zlecenie", Value(h.zlecenie, 0)},
                        {"indeks", Value(l.indeks, 0)},
                        {"nazwa", Value(l.nazwa)},
                        {"kod_prod", Value(l.kod_prod)},
                        {"ilosc", Value(q, 3)},
                        {"cenaz", Value(c, 4)},
                        {"magazyn", Value(mg)},
                        {"dokument", Value(dokument)},
                        {"data", Value(today)},
                        {"num_ewid", Value(ne, 0)},
                        {"time_rej", Value(p.stamp)}});
    }
    // "W" replaces the mark "G", which keeps the line out of a repeated registration.
    l.stat_il = "W";
    l.opis = h.kind + " - " + dokument;
    p.issue.put(row, l);
    ++posted;
  }
  s.go(entry, "REJ");
  // If no line could be posted the entry is removed again, so no empty document stays in the
  // register and the result is unchanged.
  if (posted == 0) {
    trade::RecordLock lock(s, "REJ");
    if (lock.held()) s.delete_record("REJ");
    s.flush();
    return;
  }
  s.replace("REJ", {{"wart_z", Value(doc.wart_z, 3)},
                    {"wart_r", Value(doc.wart_z, 3)},
                    {"wart_s", Value(doc.wart_s, 3)}});
  // Written once per document and tied to the register entry by num_ewid. Fields that concern the
  // vehicle or the receiver stay zero or blank for a production issue.
  if (trade::is_open(s, "LRW")) {
    s.append_blank("LRW");
    s.replace("LRW", {{"pozycja", Value(h.pozycja, 0)},
                      {"zlecenie", Value(h.zlecenie, 0)},
                      {"serwis", Value(h.service ? h.serwis : 0, 0)},
                      {"wart_z", Value(doc.wart_z, 3)},
                      {"wart_s", Value(doc.wart_s, 3)},
                      {"magazyn", Value(mg)},
                      {"system", Value(0)},
                      {"firma", Value(0)},
                      {"num_ewid", Value(ne, 0)},
                      {"data", Value(today)},
                      {"dokument", Value(dokument)},
                      {"dokument_k", Value(p.link)},
                      {"kategoria", Value(h.kategoria, 0)},
                      {"rodzaj", Value("RW")},
                      {"data_rej", Value(today)},
                      {"godz_rej", Value(godzina)},
                      {"data_upd", Value(today)},
                      {"godz_upd", Value(godzina)},
                      {"time_rej", Value(p.stamp)},
                      {"kod_sp", Value(h.service ? h.kod_sp : 0, 0)},
                      {"nr_nadwoz", Value(h.service ? h.vin : std::string())},
                      {"odbiera", Value(h.service ? h.mechanic : 0, 0)},
                      {"odb_pin", Value(p.confirmed, 0)},
                      {"user_rej", Value(trade::var_text(cx, "has_user"))},
                      {"rodz_poj", Value(h.service ? h.rodzaj : std::string())},
                      {"klas_poj", Value(h.service ? h.klasa : std::string())}});
  }
  s.flush();
  // The result grows only after the document is complete. An RWK brings a negative value, so the
  // total can fall.
  p.out.total += doc.wart_z;
  p.out.posted += posted;
  p.out.documents.push_back(doc);
}

// Runs once for the whole registration, with the sum over all warehouses; an RWK therefore lowers
// the order's figures.
void order_sums(Posting& p) {
  Context& cx = p.cx;
  store::Session& s = *cx.session;
  const IssueHeader& h = p.issue.header;
  // A registration that posted nothing counts nowhere.
  if (p.out.posted == 0) return;
  // The record to change must already be current. It is read again under the lock, so that an
  // amount added by another station meanwhile is not overwritten.
  auto add = [&](const char* alias, const char* field) {
    trade::RecordLock lock(s, alias);
    if (lock.held()) {
      s.refresh_record(alias);
      s.replace(alias, {{field, Value(num(s, alias, field) + p.out.total, 3)}});
    }
  };
  if (h.service) {
    if (trade::seek_in(s, "ZLC", 1, Value(text::str(h.pozycja, 6) + text::str(h.zlecenie, 6))))
      add("ZLC", "suma_rw");
    // The request by its tag 4: the service order and the car service's
    // vehicle code (poz_vud; its pozycja is the vehicle-sales code).
    if (trade::is_open(s, "ZMW") &&
        trade::seek_in(s, "ZMW", 4, Value(text::str(h.zlecenie, 6) + text::str(h.pozycja, 6)))) {
      trade::RecordLock lock(s, "ZMW");
      if (lock.held()) {
        s.refresh_record("ZMW");
        // The count rises by one per registration, even if it produced documents in several
        // warehouses.
        s.replace("ZMW", {{"ilosc_RW", Value(num(s, "ZMW", "ilosc_RW") + 1, 0)},
                          {"suma_RW", Value(num(s, "ZMW", "suma_RW") + p.out.total, 3)}});
      }
    }
  } else {
    if (trade::seek_in(s, "ZLC", 2, Value(text::str(h.zlecenie, 6)))) add("ZLC", "suma_rw");
    if (trade::is_open(s, "ZLO")) {
      store::WorkArea* z = s.area("ZLO");
      bool found = false;
      // An operation is identified by order and lp together. The scan stops on the match and
      // leaves that record current, which `add` relies on.
      s.scan(*z, [&] {
        found = num(s, "ZLO", "zlecenie") == h.zlecenie && num(s, "ZLO", "lp") == h.pozycja;
        return !found;
      });
      if (found) add("ZLO", "suma_rw");
    }
  }
  s.flush();
}

}  // namespace

// `ran` stays false when a check fails, the user declines or the receiver does not confirm. True
// means only that posting was attempted; `posted` and `documents` tell what came of it.
IssueResult register_issue(Context& cx, ServiceIssue& issue, const PinConfirm& pin) {
  IssueResult out;
  store::Session& s = *cx.session;
  IssueHeader& h = issue.header;
  if (!checks(cx, issue, out.missing)) return out;
  // Without a dialog service nobody can agree, so nothing is posted.
  if (!cx.dialogs ||
      !cx.dialogs->ask_yes_no("Czy chcesz wystawić " + h.kind + " na zaznaczone pozycje?",
                              "Zaznaczonych - " + std::to_string(issue.marked())))
    return out;
  Posting p{cx, issue, out, cx.clock().now(), "", "", -1};
  if (h.service && h.pin_required) {
    // A required confirmation with no callback supplied counts as refused.
    if (!pin || !pin(h.mechanic)) return out;
    p.confirmed = 1;  // the signature is kept as confirmed, never as the PIN itself
  }
  out.ran = true;
  p.link = issue_link(h.pozycja, h.service ? "VUD" : "JUX", h.zlecenie, h.typ_zlec, h.serwis);
  if (h.service) p.odbiera = issue.mechanic_name(h.mechanic);
  const int back = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  // Collected before any posting, because posting changes the marks. The set gives each warehouse
  // once, in ascending order.
  std::set<int> warehouses;
  for (const IssueLine& l : issue.lines())
    if (l.stat_il == "G") warehouses.insert(static_cast<int>(l.magazyn));
  for (int mg : warehouses) {
    if (mg != static_cast<int>(trade::var_num(cx, "mag_akt", 0)) && !data::open_mag(cx, mg, true)) {
      tell(cx, "Niestety musisz powtórzyć rejestrację...",
           "Nie zdołałem otworzyć magazynu... " + trade::var_text(cx, "glob_file") +
               " magazyn: " + text::str(mg, 2),
           0);
      // Documents already made stay valid and still reach the order's sums. The lines of the
      // remaining warehouses keep their marks, so repeating the registration picks up just those.
      break;
    }
    warehouse_documents(p, mg);
  }
  order_sums(p);
  // Compares with the warehouse now active, so nothing is reopened when the last one posted was
  // the user's own.
  if (static_cast<int>(trade::var_num(cx, "mag_akt", 0)) != back && !data::open_mag(cx, back, true))
    tell(cx, "Wybierz ponownie aktywny magazyn...",
         "Nie zdołałem otworzyć aktywnego magazynu... " + trade::var_text(cx, "glob_file") +
             " magazyn: " + text::str(back, 2),
         0);
  (void)s;
  return out;
}

}  // namespace qel::service
