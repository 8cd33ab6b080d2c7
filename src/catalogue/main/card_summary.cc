/*
 * Adds up the open lines of one product and words the sums for the card. line_sums is the shared
 * walk for orders and issues, and the text functions only format what it returns.
 * sibling_reservations opens the car-service tables itself, whereas release_awaiting uses SPD as
 * it finds it and releases nothing when that area is not there. Both count the current warehouse
 * alone.
 */
#include "catalogue/main/card_summary.h"

#include <filesystem>

#include "data/files.h"
#include "data/open/siblings.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

namespace {

using trade::num;

// Limit on the REZ records read for one product; beyond it, those earlier in key order are not
// counted.
constexpr int kReservationWalk = 2001;

int current_warehouse(Context& cx) {
  return static_cast<int>(trade::var_num(cx, "mag_akt", 1));
}

// pth is handed back for the opening that follows. With the error code passed in, a folder that
// cannot be reached gives false instead of an exception.
bool vud_reachable(Context& cx, std::string& pth) {
  pth = text::alltrim(trade::var_text(cx, "ser_pth"));
  if (pth.empty()) return false;
  const std::filesystem::path f =
      shell::settings::file_in(shell::settings::native_folder(cx, pth), "VUD.DBC");
  std::error_code ec;
  return !f.empty() && std::filesystem::exists(f, ec);
}

// The own main database current again after the sibling's was opened.
void own_database(Context& cx) {
  data::Runtime& rt = data::runtime(cx);
  if (store::Database* db = rt.find_database(data::data_file(cx, "QEL.DBC"))) rt.set_current(db);
}

}  // namespace

// The width of 20 leaves room for large sums and the trim removes the padding: 12.5 gives "12.50".
std::string qty_text(double v) {
  return text::alltrim(text::str(v, 20, 2));
}

LineSums line_sums(Context& cx, const char* alias, double ind) {
  LineSums out;
  store::Session& s = *cx.session;
  if (!trade::is_open(s, alias)) return out;
  store::AreaGuard guard(s);
  if (!trade::seek_index(s, alias, ind)) return out;
  // The lines of one product lie together in this order, so the first other index ends the sum.
  // The end of the table is tested before a field is read.
  while (!s.eof(alias) && num(s, alias, "indeks") == ind) {
    ++out.lines;
    out.ordered += num(s, alias, "ilosc");
    out.reserved += num(s, alias, "rezerwacja");
    out.realised += num(s, alias, "realizacja");
    s.skip(1, alias);
  }
  return out;
}

// Ordered 10 and realised 4 leave "6.00". The difference has no floor, so more realised than
// ordered shows as a negative rest.
std::string customer_order_lines(const LineSums& s) {
  return "Suma zamówień klientów: " + qty_text(s.ordered) +
         "  (zamówień: " + std::to_string(s.lines) + ")\r" +
         "Dotychczas zrealizowano: " + qty_text(s.realised) + "\r" +
         "Pozostaje do realizacji: " + qty_text(s.ordered - s.realised) + "\r" +
         "Rezerwacje na stanach mag.: " + qty_text(s.reserved) + "\r";
}

// The ordered member holds the issued quantity here, as line_sums puts ilosc there for any table.
std::string issue_lines(const LineSums& s) {
  return "Suma wydań WZ: " + qty_text(s.ordered) + "  (wydań: " + std::to_string(s.lines) + ")\r" +
         "Dotychczas zrealizowano: " + qty_text(s.realised) + "\r" +
         "Pozostaje do realizacji: " + qty_text(s.ordered - s.realised) + "\r" +
         "Rezerwacje na stanach mag.: " + qty_text(s.reserved) + "\r";
}

std::string supplier_order_lines(const LineSums& s) {
  return "Suma zamówień do dostawców: " + qty_text(s.ordered) +
         "  (zamówień: " + std::to_string(s.lines) + ")\r" +
         "Dotychczas zrealizowano: " + qty_text(s.realised) + "\r" +
         "Pozostaje do realizacji: " + qty_text(s.ordered - s.realised) + "\r";
}

Summary warehouse_summary(Context& cx, double ind) {
  Summary out;
  const LineSums orders = line_sums(cx, "ZMP_O", ind);
  const LineSums issues = line_sums(cx, "WYP", ind);
  LineSums supplier = line_sums(cx, "ZMP_D", ind);
  // Supplier lines play no part in reservations: orders_wz adds those of customer orders and WZ
  // issues, for example 3 + 2 = 5.
  supplier.reserved = 0;
  out.text = "Bieżący magazyn - nr: " + text::str(current_warehouse(cx), 2) + "\r\r" +
             customer_order_lines(orders) + "\r" + issue_lines(issues) + "\r" +
             supplier_order_lines(supplier);
  out.orders_wz = orders.reserved + issues.reserved;
  return out;
}

SiblingReservations sibling_reservations(Context& cx, double ind) {
  SiblingReservations out;
  std::string pth;
  if (!vud_reachable(cx, pth)) return out;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  const bool opened = data::open_vud(cx, pth);
  // Done before the result is looked at, so the own database is current again after a failed
  // opening too.
  own_database(cx);
  if (!opened) return out;
  const int mag = current_warehouse(cx);
  const std::string key = text::str(ind, 8);
  if (store::WorkArea* wa = s.area("REZ"); wa && s.set_order(*wa, 2)) {
    // The product's last record first: seek past its keys, then walk back.
    const bool near = s.near;
    // Near is a setting of the whole session and is on for this one seek. Left on, it would let
    // later seeks for an exact key stop at a neighbour.
    s.near = true;
    s.seek(*wa, Value(text::str(ind + 1, 8)));
    s.near = near;
    if (s.eof("REZ"))
      s.go_bottom("REZ");
    else
      s.skip(-1, "REZ");
    for (int n = 0; n < kReservationWalk && !s.bof("REZ") && !s.eof("REZ"); ++n) {
      // Also covers a product without reservations: the step back then lands on another index and
      // the walk ends at once.
      if (num(s, "REZ", "indeks") != ind) break;
      // Records of other warehouses are passed over but still use up the walk's limit.
      if (num(s, "REZ", "magazyn") == mag) out.service += num(s, "REZ", "rezerwacja");
      s.skip(-1, "REZ");
    }
  }
  if (store::WorkArea* wa = s.area("SPD"); wa && s.set_order(*wa, 2)) {
    if (s.seek(*wa, Value(key)))
      for (; !s.eof("SPD") && num(s, "SPD", "indeks") == ind; s.skip(1, "SPD"))
        if (num(s, "SPD", "magazyn") == mag) out.awaiting += num(s, "SPD", "rezerwacja");
  }
  return out;
}

double release_awaiting(Context& cx, double ind) {
  store::Session& s = *cx.session;
  double sum = 0;
  store::AreaGuard guard(s);
  const int mag = current_warehouse(cx);
  if (store::WorkArea* wa = s.area("SPD"); wa && s.set_order(*wa, 2)) {
    if (s.seek(*wa, Value(text::str(ind, 8))))
      for (; !s.eof("SPD") && num(s, "SPD", "indeks") == ind; s.skip(1, "SPD")) {
        if (num(s, "SPD", "magazyn") != mag) continue;
        trade::RecordLock lock(s, "SPD");
        if (!lock.held()) continue;
        // The quantity is read again under the lock, so that what is added to the stock is what
        // the line holds when it is cleared.
        s.refresh_record("SPD");
        const double r = num(s, "SPD", "rezerwacja");
        // The sum grows only once the 0 is stored. With lines of 2 and 3 and the second one locked
        // elsewhere, sum is 2 and a stan_dp of 7 becomes 9.
        if (r != 0 && s.replace("SPD", {{"rezerwacja", Value(0)}})) sum += r;
      }
  }
  if (sum != 0 && trade::seek_index(s, "MG", ind)) {
    trade::RecordLock lock(s, "MG");
    if (lock.held()) {
      // stan_dp is raised from its present value, so the card is read again before the addition.
      s.refresh_record("MG");
      s.replace("MG", {{"stan_dp", Value(num(s, "MG", "stan_dp") + sum, 3)}});
    }
  }
  s.flush();
  return sum;
}

}  // namespace qel::catalogue
