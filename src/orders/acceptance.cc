/*
 * Turns the rows of ZM_TMP into lines of a supplier order and marks the records the proposal was
 * computed from. accept_proposal first refuses what it cannot process, then appends the lines,
 * totals the order into its header and calls mark_sources. The set of goods that really got a line
 * links the two steps, so goods whose line could not be added leave their sources unmarked. The
 * source list is discarded last, because mark_sources still reads it.
 */
#include "orders/acceptance.h"

#include <cmath>
#include <set>
#include <vector>

#include "orders/order_lines.h"
#include "orders/order_tables.h"
#include "orders/proposal.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::orders {

using trade::num;
using trade::txt;
using trade::val;
using trade::var_num;
using trade::var_text;

namespace {

// The folder of the table file behind an alias, or an empty string when the alias is not open.
std::string tables_folder(store::Session& s, const char* alias) {
  store::WorkArea* wa = s.area(alias);
  return wa ? wa->table->path().parent_path().string() : std::string();
}

void mark_sources(Context& cx, const std::set<double>& lined, const std::string& stamp) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "LST_REK")) return;
  const bool same_mag = var_num(cx, "lst_rek_mag") == var_num(cx, "mag_akt", 1);
  // An empty remembered folder never counts as a match. Without that test it would equal the empty
  // string tables_folder gives for a closed REZ.
  const bool same_vud = !var_text(cx, "lst_rek_vud").empty() &&
                        var_text(cx, "lst_rek_vud") == tables_folder(s, "REZ");
  const std::string user = var_text(cx, "has_user");
  // LST_REK is copied to memory first, so the marking loop, which moves and writes other tables,
  // does not depend on its record position.
  std::vector<std::tuple<double, std::string, double, double>> entries;
  for (s.go_top("LST_REK"); !s.eof("LST_REK"); s.skip(1, "LST_REK"))
    entries.emplace_back(num(s, "LST_REK", "rekord"), txt(s, "LST_REK", "rodzaj"),
                         num(s, "LST_REK", "ilosc"), num(s, "LST_REK", "indeks"));
  for (const auto& [rec, kind, qty, ind] : entries) {
    if (rec == 0 || !lined.count(ind)) continue;
    const char* alias = kind == "S" ? "REZ" : "ZMP_O";
    // The two conditions are independent: a changed warehouse stops only the "O" marks, and
    // another folder of REZ stops only the "S" marks.
    if ((kind == "S" && !same_vud) || (kind == "O" && !same_mag)) continue;
    if (!trade::is_open(s, alias) || !s.go(static_cast<uint32_t>(rec), alias)) continue;
    if (num(s, alias, "indeks") != ind) continue;  // not the record computed
    trade::RecordLock lock(s, alias);
    // A record that cannot be locked is skipped without a message, and the remaining entries are
    // still handled.
    if (!lock.held()) continue;
    // Read again under the lock, so the addition starts from the current value. If zamowiono was 2
    // at first, another workstation has made it 5 and qty is 3, the result is 8.
    s.refresh_record(alias);
    if (kind == "S") {
      s.replace(alias, {{"zamowiono", Value(num(s, alias, "zamowiono") + qty)},
                        {"uwagi", Value(stamp + user)}});
    } else {
      // The existing comment comes first and the whole is cut to 100 characters, so with a long
      // comment it is the mark that gets shortened.
      s.replace(alias, {{"wskaznik", Value(3)},
                        {"komentarz", Value(text::left(text::alltrim(txt(s, alias, "komentarz")) +
                                                           "-ulok." + stamp + " " + user,
                                                       100))}});
    }
  }
}

}  // namespace

bool accept_proposal(Context& cx, double ktr, uint32_t header_recno) {
  store::Session& s = *cx.session;
  const char* kRefusal = "Nie mogę zaakceptować propozycji, przygotuj ją ponownie...";
  if (!trade::is_open(s, "RZMP_D")) {
    tell(cx, kRefusal, "Błąd nr.1...", 4);
    return false;
  }
  if (header_recno == 0) {
    tell(cx, kRefusal, "Błąd nr.2...", 4);
    return false;
  }
  bool any = false;
  if (store::WorkArea* wa = s.area("ZM_TMP"))
    s.scan(*wa, [&] {
      any = num(s, "ZM_TMP", "ilosc") > 0;
      // Stops at the first row with a quantity; one is enough to go on.
      return !any;
    });
  if (!any) {
    tell(cx, "Nie mogę zaakceptować zamówienia, na którym nic nie zamówiłeś...", "Nic z tego...",
         4);
    return false;
  }
  trade::AreaGuard guard(cx);
  if (!s.go(header_recno, "ZMA_D")) return false;
  // These header values are copied to each new line. Number, date and hour together are also the
  // key by which the order's lines are found again for the total.
  const Date dt = val(s, "ZMA_D", "data").date(), termin = val(s, "ZMA_D", "termin").date();
  const std::string godz = txt(s, "ZMA_D", "godzina");
  const double ne = num(s, "ZMA_D", "num_ewid");
  const DateTime now = cx.clock().now();
  const std::string user = var_text(cx, "has_user");
  std::set<double> lined;
  // Record numbers are gathered before any line is written, and the loop below then goes to each
  // row directly, without relying on a running scan.
  std::vector<uint32_t> rows;
  s.scan(*s.area("ZM_TMP"), [&] {
    rows.push_back(s.recno("ZM_TMP"));
    return true;
  });
  for (uint32_t r : rows) {
    s.go(r, "ZM_TMP");
    const double ind = num(s, "ZM_TMP", "indeks"), q = num(s, "ZM_TMP", "ilosc");
    if (q < 0.01 || ind == 0) continue;
    // Orders are in whole pieces, rounded half up: 2.4 gives 2 and 2.5 gives 3. A small quantity
    // such as 0.3 would round to 0 and is raised to 1.
    double qty = std::floor(q + 0.5);
    if (qty == 0) qty = 1;
    const std::string pr =
        text::alltrim(txt(s, "ZM_TMP", "priorytet")).empty() ? "1" : txt(s, "ZM_TMP", "priorytet");
    const std::string kom = text::left(text::rtrim(txt(s, "ZM_TMP", "komentarz")), 100);
    const double cenar = num(s, "ZM_TMP", "cenar"), cenas = num(s, "ZM_TMP", "cenas");
    const double vat = num(s, "ZM_TMP", "vat"), rez = num(s, "ZM_TMP", "rezerwacja");
    // When the append fails the item is left out altogether: no copy in RZMP_D, and no entry in
    // lined, so its sources stay unmarked.
    if (!s.append_blank("ZMP_D")) continue;
    s.replace("ZMP_D", {{"indeks", Value(ind, 0)},
                        {"cenar", Value(cenar, 4)},
                        {"cenas", Value(cenas, 4)},
                        {"ilosc", Value(qty, 3)},
                        {"rezerwacja", Value(rez, 3)},
                        {"data", Value(dt)},
                        {"godzina", Value(godz)},
                        {"num_ewid", Value(ne, 0)},
                        {"kontrahent", Value(ktr, 0)},
                        {"rodzaj", Value("ZD")},
                        {"vat", Value(vat, 0)},
                        {"termin", Value(termin)},
                        {"priorytet", Value(pr)},
                        {"komentarz", Value(kom)},
                        {"time_rej", Value(now)},
                        {"user_rej", Value(user)}});
    // The number of the line just appended, stored as rekord in RZMP_D so that the copy can be
    // traced back to its line in ZMP_D.
    const double rec = s.recno("ZMP_D");
    lined.insert(ind);
    if (s.append_blank("RZMP_D"))
      s.replace("RZMP_D", {{"indeks", Value(ind, 0)},
                           {"cenas", Value(cenas, 2)},
                           {"cenar", Value(cenar, 2)},
                           {"ilosc", Value(qty, 3)},
                           {"komentarz", Value(kom)},
                           {"priorytet", Value(pr)},
                           {"rekord", Value(rec, 0)}});
  }
  double value = 0;
  // Goes over all the lines found for the order, including any it had before this call. Each line
  // is rounded to 2 places before adding: 3 at 2.50 and 2 at 4.10 give 7.50 + 8.20 = 15.70.
  for (uint32_t rec : order_line_records(cx, "ZMP_D", ne, dt, godz)) {
    s.go(rec, "ZMP_D");
    value += trade::r2(num(s, "ZMP_D", "ilosc") * num(s, "ZMP_D", "cenar"));
  }
  // The lock and the replace act on the current record, so ZMA_D is put on the header again first.
  s.go(header_recno, "ZMA_D");
  {
    trade::RecordLock lock(s, "ZMA_D");
    s.replace("ZMA_D", {{"wartosc_nz", Value(trade::r2(value), 2)}});
  }
  mark_sources(cx, lined, text::ttoc(now));
  s.flush();
  discard_source_list(cx);
  return true;
}

}  // namespace qel::orders
