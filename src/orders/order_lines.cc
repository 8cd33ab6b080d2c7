/*
 * Fills a window's copy table from the stored lines of one order and answers questions about that
 * copy: its value, repeated indexes, how often a goods occurs. Loading goes in three passes: the
 * stored lines are walked and appended, rows without a number get one, and the copy is read once
 * more for totals and common values. The helpers share one Session whose tables each have a
 * current record, so a seek or skip in one is seen by its callers. Functions that must not disturb
 * that position take a guard before they move. The remaining functions look up prices, open
 * supplier quantities and blocked tax numbers for the order windows.
 */
#include "orders/order_lines.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <map>

#include "orders/order_tables.h"
#include "platform/store/bound_fields.h"
#include "platform/store/slice_hold.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/text.h"
#include "trade/documents/rates.h"

namespace qel::orders {

using store::BoundFields;
using trade::num;
using trade::txt;
using trade::val;

namespace {

double capped(double v, double cap) {
  // The sign is dropped before the limit applies: -12 becomes 12, and -100000 with a cap of 99999
  // becomes 99999.
  return std::min(std::fabs(v), cap);
}

}  // namespace

// `qty` and a given `rez` are compared with absolute stored values, so pass them without a sign; a
// negative `qty` matches nothing. No guard is taken: the lines' table stays on the record found
// or, after a 0, on the last one tried.
uint32_t find_order_line(Context& cx, const std::string& lines, double ne, Date dt,
                         const std::string& godz, double ind, double qty, double rez) {
  store::Session& s = *cx.session;
  for (uint32_t rec : order_line_records(cx, lines, ne, dt, godz)) {
    s.go(rec, lines);
    if (num(s, lines, "indeks") != ind) continue;
    if (std::fabs(num(s, lines, "ilosc")) != qty) continue;
    // A `rez` of 0 is a real condition and takes only lines with nothing reserved; pass -1 to
    // ignore the reservation.
    if (rez >= 0 && std::fabs(num(s, lines, "rezerwacja")) != rez) continue;
    return rec;
  }
  return 0;
}

// A copy that is not open is left alone, so callers may clear without checking first.
void clear_copy(Context& cx, const std::string& copy) {
  store::Session& s = *cx.session;
  if (trade::is_open(s, copy)) s.zap(copy);
}

namespace {

// How a column of the copy is taken from the stored line: the line's field
// found once, and numbers capped to what the copy's column holds.
struct CopyColumn {
  std::string name;  // lower case
  int at = -1;       // in the lines' table
  bool number = false;
  double cap = 0;  // 0: the number as stored, sign kept
  int dec = 0;
};

// The copy's fields a row sets besides its columns, after them in this order.
enum Extra : size_t {
  kCenaz,
  kRabat,
  kRekord,
  kWalutaS,
  kWalutaR,
  kNazwaOrg,
  kKodProd,
  kNazwa,
  kExtras
};
// Must keep the order of Extra, whose values index it. With fewer names than kExtras the last
// entries would be null pointers, which copy_names turns into strings.
constexpr const char* kExtraNames[kExtras] = {"cenaz",    "rabat",     "rekord",   "waluta_s",
                                              "waluta_r", "nazwa_org", "kod_prod", "nazwa"};

// Driven by the copy's columns: one that the lines' table lacks is left out, so the two structures
// need not agree.
std::vector<CopyColumn> copy_plan(const store::Structure& cols, const store::Table& lines) {
  std::vector<CopyColumn> plan;
  for (const store::FieldDef& d : cols) {
    CopyColumn c;
    c.name = text::lower(d.name);
    // These three are worked out per row by load_order_lines, so a field of the same name in the
    // stored lines must not be copied over.
    if (c.name == "rekord" || c.name == "rabat" || c.name == "nazwa_org") continue;
    c.at = lines.field_index(c.name);
    if (c.at < 0) continue;
    c.number = d.type == 'N';
    c.dec = d.dec;
    const std::string& n = c.name;
    // A cap also takes the sign away: an ilosc of -12 is copied as 12, while a kontr_nr of -12,
    // listed below without a cap, stays -12. Text columns get a cap too, but it is read only for
    // numbers.
    if (n == "indeks")
      c.cap = 99999999;
    else if (n == "licz_porz")
      c.cap = 99999;
    else if (!(n == "kontr_nr" || n == "prac_rej" || n == "wskaznik" || n == "num_ewid" ||
               n == "kontrahent" || n == "dostawca" || n == "vat"))
      c.cap = 999999999;
    plan.push_back(std::move(c));
  }
  return plan;
}

// The copy's fields a row sets: the plan's columns, then the extras.
std::vector<std::string> copy_names(const std::vector<CopyColumn>& plan) {
  // A name's position here is the number a row uses for that field, so plan columns come first and
  // extras after.
  std::vector<std::string> names;
  for (const CopyColumn& c : plan) names.push_back(c.name);
  for (const char* n : kExtraNames) names.emplace_back(n);
  return names;
}

// What a row of the copy takes from the goods card.
struct CardNames {
  bool found = false;
  std::string nazwa_brd, kod_prod, nazwa;
};

// Moves CN to the card, because the bound fields read its current record. Without a card the names
// stay empty and `found` tells that apart from a card with blank names.
CardNames card_names(store::Session& s, const store::BoundFields& cn, double ind) {
  CardNames c;
  if (!trade::is_open(s, "CN") || !trade::seek_index(s, "CN", ind)) return c;
  c.found = true;
  c.nazwa_brd = cn.txt(0);
  c.kod_prod = cn.txt(1);
  c.nazwa = cn.txt(2);
  return c;
}

// Lines read in held slices: each index checked once a slice. A step
// changes only the session's own copy.
constexpr uint32_t kSlice = 256;

}  // namespace

LoadedLines load_order_lines(Context& cx, const std::string& lines, const std::string& copy,
                             double ne, Date dt, const std::string& godz, bool customer,
                             const std::string& start_wl) {
  LoadedLines out;
  store::Session& s = *cx.session;
  clear_copy(cx, copy);
  if (!trade::is_open(s, copy)) return out;
  trade::AreaGuard guard(cx);
  store::WorkArea* lw = s.area(s.area_of(lines));
  if (!lw) return out;
  const std::vector<CopyColumn> plan = copy_plan(s.area(copy)->table->fields(), *lw->table);
  const store::BoundFields line(s, lines,
                                {"num_ewid", "data", "godzina", "indeks", "cenar", "cenas", "cenaz",
                                 "waluta_s", "waluta_r", "licz_porz"});
  const store::BoundFields cn(s, "CN", {"nazwa_brd", "kod_prod", "nazwa"});
  const store::BoundFields row_of(s, copy, copy_names(plan));
  // Extras are numbered on from the plan: with 20 plan columns kCenaz is 20 and kRabat 21.
  const size_t extra = plan.size();
  // Equals plan.size() when the copy has no indeks column; that is tested before it is used.
  const size_t held_indeks =
      static_cast<size_t>(std::find_if(plan.begin(), plan.end(),
                                       [](const CopyColumn& c) { return c.name == "indeks"; }) -
                          plan.begin());
  double top = 0;
  std::vector<uint32_t> unnumbered;
  {
    // The inner block ends the hold with the reading loop, before the numbering and totals passes.
    store::SliceHold hold(s, kSlice);
    const std::string time = text::rtrim(godz);
    // The seek lands on the order's first line and the loop runs until number, date or time
    // changes. Times are compared without trailing blanks, so padding does not end the walk early.
    if (trade::seek_in(s, lines, 4, Value(trade::order_lines_key(ne, dt, godz))))
      for (; !s.eof(lines) && line.num(0) == ne && line.val(1).date() == dt &&
             text::rtrim(line.txt(2)) == time;
           s.skip(1, lines)) {
        hold.step();
        const uint32_t rec = s.recno(lines);
        const double ind = line.num(3);
        if (ind == 0) {
          out.skipped_zero = true;
          continue;
        }
        std::vector<std::pair<size_t, Value>> row;
        row.reserve(plan.size() + kExtras);
        for (size_t k = 0; k < plan.size(); ++k) {
          const CopyColumn& c = plan[k];
          Value v = lw->table->get(c.at);
          // A number column whose value is not a number goes over untouched.
          if (c.number && v.is_number()) {
            const double x = c.cap > 0 ? capped(v.number(), c.cap) : v.number();
            row.emplace_back(k, Value(x, c.dec));
          } else {
            row.emplace_back(k, std::move(v));
          }
        }
        const double cenar = std::min(std::fabs(line.num(4)), 999999999.0);
        const double cenas = std::min(std::fabs(line.num(5)), 999999999.0);
        // A supplier line without a cenaz takes its cenar instead.
        if (!customer && line.num(6) == 0) row.emplace_back(extra + kCenaz, Value(cenar, 2));
        // Discount in percent off cenas: 200 against a cenar of 150 gives 25.0, and a cenar above
        // cenas gives a negative one. A zero cenas gives 0 rather than a division by zero.
        if (customer)
          row.emplace_back(extra + kRabat,
                           Value(cenas != 0 ? (cenas - cenar) / cenas * 100 : 0.0, 1));
        // The link from the copy's row back to its stored line.
        row.emplace_back(extra + kRekord, Value(static_cast<double>(rec), 0));
        row.emplace_back(extra + kWalutaS, Value(currency_or_pln(text::rtrim(line.txt(7)))));
        row.emplace_back(extra + kWalutaR, Value(currency_or_pln(text::rtrim(line.txt(8)))));
        const CardNames card = card_names(s, cn, ind);
        if (card.found) row.emplace_back(extra + kNazwaOrg, Value(card.nazwa_brd));
        // Each row takes the catalogue's name and code, of the index as the
        // copy holds it: a whole index within the column's width is held as it is.
        const bool as_held = ind > 0 && ind <= 99999999 && std::floor(ind) == ind;
        if (as_held && card.found) {
          row.emplace_back(extra + kKodProd, Value(card.kod_prod));
          row.emplace_back(extra + kNazwa, Value(card.nazwa));
        }
        const double lp = std::min(std::fabs(line.num(9)), 99999.0);
        top = std::max(top, lp);
        // A row the copy refuses is neither counted nor numbered.
        if (!row_of.append(std::move(row))) continue;
        // An index the copy may hold differently is read back from the new row and looked up
        // again: -7 is held as 7, so name and code must be those of card 7.
        if (!as_held && held_indeks < plan.size())
          if (const CardNames named = card_names(s, cn, row_of.num(held_indeks)); named.found)
            row_of.replace(
                {{extra + kKodProd, Value(named.kod_prod)}, {extra + kNazwa, Value(named.nazwa)}});
        if (lp == 0) unnumbered.push_back(s.recno(copy));
        ++out.rows;
      }
  }
  // Done only now because the highest number is known after the last line: 1, 0, 3, 0 becomes 1,
  // 4, 3, 5.
  for (uint32_t r : unnumbered) {
    s.go(r, copy);
    s.replace(copy, {{"licz_porz", Value(++top, 0)}});
  }
  // Totals in line order.
  store::WorkArea* wa = s.area(copy);
  // Set before the walk, since the first row in this order supplies the common values; the copy is
  // left in this order, on its top row.
  s.set_order(*wa, "rz1");
  const store::BoundFields c(s, copy, {"kontr_kat", "typ_zam", "waluta_r", "ilosc", "cenar"});
  bool first = true;
  out.waluta = start_wl;
  for (s.go_top(copy); !s.eof(copy); s.skip(1, copy)) {
    const std::string kk = c.txt(0), tz = c.txt(1), wl = c.txt(2);
    if (first) {
      out.kontr_kat = kk;
      out.typ_zam = tz;
      if (start_wl.empty()) out.waluta = wl;
      first = false;
    }
    // Once a marker is set it stays, as later rows differ from it too: types A, B, A end as "-". A
    // given `start_wl` takes part, so PLN with rows all in EUR also gives "-".
    if (out.kontr_kat != kk) out.kontr_kat = "---";
    if (out.typ_zam != tz) out.typ_zam = "-";
    if (out.waluta != wl) out.waluta = "-";
    out.value += c.num(3) * c.num(4);
  }
  out.value = trade::r2(out.value);
  s.go_top(copy);
  return out;
}

double copy_value(Context& cx, const std::string& copy) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(copy);
  if (!wa) return 0;
  shell::lib::RecordGuard back(s, copy);
  const BoundFields f(s, copy, {"ilosc", "cenar"});
  double v = 0;
  s.scan(*wa, [&] {
    v += f.num(0) * f.num(1);
    return true;
  });
  return trade::r2(v);
}

// Indexes are compared exactly; a copy that is not open counts as 0.
int count_in_copy(Context& cx, const std::string& copy, double ind) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(copy);
  if (!wa) return 0;
  shell::lib::RecordGuard back(s, copy);
  const BoundFields f(s, copy, {"indeks"});
  int n = 0;
  s.scan(*wa, [&] {
    if (f.num(0) == ind) ++n;
    return true;
  });
  return n;
}

// Every occurrence after the first is a repeat, so 7, 7, 7 gives "7, 7, ".
std::string repeated_indexes(Context& cx, const std::string& copy, bool by_index) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(copy);
  if (!wa) return "";
  shell::lib::RecordGuard back(s, copy);
  std::vector<double> seen;
  std::string out;
  int reps = 0;
  double prev = -1;
  std::vector<double> all;
  s.scan(*wa, [&] {
    all.push_back(num(s, copy, "indeks"));
    return true;
  });
  // Sorting puts equal indexes side by side, so comparing with the previous one is enough: 9, 7, 9
  // becomes 7, 9, 9 and reports 9. Without it the whole list seen so far is searched.
  if (by_index) std::sort(all.begin(), all.end());
  for (double ind : all) {
    const bool rep =
        by_index ? ind == prev : std::find(seen.begin(), seen.end(), ind) != seen.end();
    prev = ind;
    seen.push_back(ind);
    if (!rep) continue;
    ++reps;
    // Only the sixth repeat adds the closing words; later ones are just counted.
    if (reps <= 5)
      out += trade::int_text(ind) + ", ";
    else if (reps == 6)
      out += " i inne...";
  }
  return out;
}

double currency_price(Context& cx, double ind, const std::string& wl, double price_d) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (trade::is_open(s, "DEW") && trade::seek_index(s, "DEW", ind)) {
    // `wl` must come without surrounding blanks, as only the stored side is trimmed. A card kept
    // in another currency falls through to the rate: 430 at a rate of 4.30 gives 100.
    if (text::alltrim(txt(s, "DEW", "waluta")) == wl ||
        text::alltrim(txt(s, "DEW", "waluta_r")) == wl)
      return num(s, "DEW", "cenar");
  }
  const double rate = trade::ask_krs(cx, wl);
  // A currency without a rate has no price in it.
  return rate > 0 ? trade::r2(price_d / rate) : 0.0;
}

double open_supplier_quantity(Context& cx, double ind, int limit) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ZMP_D")) return 0;
  trade::AreaGuard guard(cx);
  if (!trade::seek_in(s, "ZMP_D", 1, Value(text::str(ind, 8)))) return 0;
  std::vector<std::pair<double, double>> rows;
  while (!s.eof("ZMP_D") && num(s, "ZMP_D", "indeks") == ind) {
    rows.emplace_back(num(s, "ZMP_D", "ilosc"), num(s, "ZMP_D", "realizacja"));
    s.skip(1, "ZMP_D");
  }
  double sum = 0;
  int seen = 0;
  // Read backwards because the limit counts from the end of the index order. With a limit of 2,
  // lines of 10 less 10, 5 less 2 and 8 less 0 give 8 + 3 = 11. A line delivered beyond its
  // quantity lowers the sum.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (limit && ++seen > limit) break;
    sum += it->first - it->second;
  }
  return sum;
}

void search_log(Context& cx, const std::string& kod_prod, double stan, double qty,
                const std::string& typ) {
  store::Session& s = *cx.session;
  if (!trade::var_flag(cx, "test_grad") || !trade::is_open(s, "SG") ||
      !trade::is_open(s, "CEN_ZEW"))
    return;
  trade::AreaGuard guard(cx);
  // Looked up before the append, so an unknown code leaves no blank row in the log and rings no
  // bell.
  if (!trade::seek_in(s, "CEN_ZEW", 1, Value(text::upper(text::alltrim(kod_prod))))) return;
  if (!s.append_blank("SG")) return;
  s.replace("SG", {{"kod_prod", Value(kod_prod)},
                   {"magazyn", Value(trade::var_num(cx, "mag_akt", 1), 0)},
                   {"typ_zap", Value(typ)},
                   {"user", Value(trade::var_text(cx, "has_user"))},
                   {"time_rej", Value(cx.clock().now())},
                   {"stan", Value(stan, 3)},
                   {"ilosc", Value(qty, 3)},
                   {"status", Value(qty <= stan ? "OK" : "NO")}});
  bell(cx);
}

// Silent when there is no application object or it is not a QApplication, since the cast then
// gives null.
void bell(Context&) {
  // The sound file needs a sound output the program is not built with; the
  // bell is the display's beep.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

bool blocked_nip_passes(Context& cx, double kod) {
  const int count = static_cast<int>(trade::var_num(cx, "bl_nip"));
  // With no list in force everyone passes, even a customer without a card.
  if (count <= 0) return true;
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (!trade::is_open(s, "ODB") || !trade::seek_in(s, "ODB", 1, Value(text::str(kod, 6)))) {
    tell(cx, "Wskaż kontrahenta....", "Nic z tego...", 3);
    return false;
  }
  const std::string nip = text::alltrim(shell::lib::cnv_nip(txt(s, "ODB", "nip")));
  // A customer without a tax number passes; otherwise a blank list entry would match and refuse
  // them.
  if (nip.empty()) return true;
  const vars::Array* list = cx.vars->array("blok_nip");
  if (!list) return true;
  for (int i = 1; i <= count; ++i) {
    // Entries count from 1, in the first column if the array has two dimensions. Missing or
    // non-text entries are passed over, so `count` may exceed what is filled in.
    const Value* v = list->at(static_cast<size_t>(i), list->two_dimensional() ? 1 : 0);
    if (v && v->is_text() && text::alltrim(v->text()) == nip) {
      tell(cx, "Kontrahenta znajduje się na liście zablokowanych NIP-ów....", "Nic z tego...", 3);
      return false;
    }
  }
  return true;
}

}  // namespace qel::orders
