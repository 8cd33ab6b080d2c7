/*
 * Fills the work cursor REZ_POK with the lines that commit an item's stock, either orders and
 * issues or service reservations. Both paths run alike: new_cursor replaces the old cursor,
 * newest_lines picks record numbers from a line table, each line is joined with its header and
 * customer or car into a row in memory, and fill writes the rows. The lookups move the record
 * pointers and tags of the shared tables. A missing header, customer or car leaves its fields
 * blank or at their defaults but does not drop the row.
 */
#include "catalogue/main/item_panel.h"

#include <vector>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

namespace {

using trade::num;
using trade::txt;

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

constexpr const char* kCursor = "REZ_POK";

// The lines of `ind` in `alias` (tag `tag` begins with the index), the last first.
std::vector<uint32_t> newest_lines(store::Session& s, const char* alias, int tag, double ind) {
  std::vector<uint32_t> out;
  store::WorkArea* wa = s.area(alias);
  if (!wa || !s.set_order(*wa, tag)) return out;
  const bool near = s.near;
  s.near = true;
  // With near on, a seek for the next index stops at the first key not below it, so one step back
  // is the last line of ind. For index 120 it seeks 121, whether or not 121 exists.
  s.seek(*wa, Value(text::str(ind + 1, 8)));
  s.near = near;
  // No higher index exists, so the last record of the table is the candidate.
  if (s.eof(alias))
    s.go_bottom(alias);
  else
    s.skip(-1, alias);
  // If ind has no lines, the candidate belongs to another index and the list stays empty.
  while (out.size() < kPanelLines && !s.bof(alias) && !s.eof(alias) &&
         num(s, alias, "indeks") == ind) {
    out.push_back(s.recno(alias));
    s.skip(-1, alias);
  }
  return out;
}

// Joins the non-empty parts of the four name fields with single spaces; an unknown code gives an
// empty name.
std::string customer_name(store::Session& s, double code) {
  store::WorkArea* wa = s.area("ODB");
  if (!wa || !s.set_order(*wa, 1) || !s.seek(*wa, Value(text::str(code, 6)))) return {};
  std::string names;
  for (int i = 1; i <= 4; ++i) {
    const std::string n = trim(txt(s, "ODB", "nazwa_" + std::to_string(i)));
    if (!n.empty()) names += (names.empty() ? "" : " ") + n;
  }
  return names;
}

bool new_cursor(store::Session& s, const store::Structure& fields) {
  if (int a = s.area_of(kCursor)) s.close(a);
  store::AreaGuard guard(s);
  // Selects an unused work area, so the cursor does not take the place of a table open in the
  // current one.
  s.select(0);
  return s.create_cursor(kCursor, fields);
}

// Appends the lines of one source to rows, so two calls can share a list. The first letter of kind
// also decides which header field holds the document number.
void line_rows(Context& cx, const char* lines, const char* headers, const char* kind, double ind,
               std::vector<trade::Fields>& rows) {
  store::Session& s = *cx.session;
  const int mag = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  for (uint32_t r : newest_lines(s, lines, 1, ind)) {
    s.go(r, lines);
    const double qty = num(s, lines, "ilosc"), done = num(s, lines, "realizacja");
    std::string number;
    if (store::WorkArea* h = s.area(headers); h && s.set_order(*h, 4)) {
      // The header key is warehouse (2 characters), num_ewid (6), date as yyyymmdd (8) and the
      // time text. A missing date becomes eight spaces to keep the later parts in place.
      const Value d = trade::val(s, lines, "data");
      const std::string key = text::str(mag, 2) + text::str(num(s, lines, "num_ewid"), 6) +
                              (d.is_date() ? d.date().dtos() : std::string(8, ' ')) +
                              txt(s, lines, "godzina");
      // Order 12 of 2005 with kind "ZO" reads "ZO", the number padded to six characters, "/05/"
      // and then opis.
      if (s.seek(*h, Value(key)))
        number =
            std::string(kind) +
            text::str(num(s, headers, kind[0] == 'Z' ? "zamowienie" : "wydanie"), 6) + "/" +
            text::pad_left(std::to_string(static_cast<int>(num(s, headers, "rok")) % 100), 2, '0') +
            "/" + txt(s, headers, "opis");
    }
    // "data" must stay second in this list, because orders_and_issues sorts the rows by that
    // position. For the status, 10 ordered with 4 done is "niezrealizowane", 10 with 10 done
    // "archiwalne".
    rows.push_back({{"zamow", Value(number)},
                    {"data", trade::val(s, lines, "data")},
                    {"ilosc", Value(qty, 2)},
                    {"rezerwacja", Value(num(s, lines, "rezerwacja"), 2)},
                    {"realizacja", Value(done, 2)},
                    {"klient", Value(num(s, lines, "kontrahent"), 0)},
                    {"opis", Value(customer_name(s, num(s, lines, "kontrahent")))},
                    {"status", Value(qty > done ? "niezrealizowane" : "archiwalne")},
                    {"magazyn", Value(mag)}});
  }
}

// Stops at the first row that cannot be written; the rows before it stay in the cursor. On success
// the cursor stands on its first row.
bool fill(store::Session& s, const std::vector<trade::Fields>& rows) {
  for (const trade::Fields& f : rows)
    if (!s.append_blank(kCursor) || !s.replace(kCursor, f)) return false;
  s.go_top(kCursor);
  return true;
}

}  // namespace

std::string panel_item_label(Context& cx) {
  store::Session& s = *cx.session;
  return "[" + trim(text::str(num(s, "CN", "indeks"), 8)) + " - " + trim(txt(s, "CN", "kod_prod")) +
         "]  " + trim(txt(s, "CN", "nazwa"));
}

bool orders_and_issues(Context& cx, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!new_cursor(s, {{"ZAMOW", 'C', 20},
                      {"DATA", 'D', 8},
                      {"ILOSC", 'N', 12, 2},
                      {"REZERWACJA", 'N', 12, 2},
                      {"REALIZACJA", 'N', 12, 2},
                      {"KLIENT", 'N', 6},
                      {"OPIS", 'C', 200},
                      {"STATUS", 'C', 20},
                      {"MAGAZYN", 'N', 3}}))
    return false;
  std::vector<trade::Fields> rows;
  // The limit of kPanelLines applies to each source, so the two calls can give up to 400 rows.
  line_rows(cx, "ZMP_O", "ZMA_O", "ZO", ind, rows);
  line_rows(cx, "WYP", "WYD", "WZ", ind, rows);
  // Newest first, whatever the source.
  std::stable_sort(rows.begin(), rows.end(), [](const trade::Fields& a, const trade::Fields& b) {
    return a[1].second.date() > b[1].second.date();
  });
  return fill(s, rows);
}

bool service_reservations(Context& cx, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!new_cursor(s, {{"ZLECENIE", 'N', 6},
                      {"DATA", 'D', 8},
                      {"STATUS", 'C', 10},
                      {"ILOSC", 'N', 12, 2},
                      {"REZERWACJA", 'N', 12, 2},
                      {"GOTOWE", 'N', 12, 2},
                      {"REALIZACJA", 'N', 12, 2},
                      {"POZYCJA", 'N', 6},
                      {"OPIS", 'C', 200},
                      {"NR_REJ", 'C', 20},
                      {"MAGAZYN", 'N', 3}}))
    return false;
  std::vector<trade::Fields> rows;
  // The rows keep the order of this tag; they are not sorted by date afterwards.
  for (uint32_t r : newest_lines(s, "REZ", 2, ind)) {
    s.go(r, "REZ");
    const double pos = num(s, "REZ", "pozycja");
    // These defaults stand when no ZLC record matches: order 0, no date, "archiwalne".
    double order = 0;
    Value date;
    std::string status = "archiwalne", car, reg;
    if (store::WorkArea* z = s.area("ZLC");
        z && s.set_order(*z, 1) &&
        s.seek(*z, Value(text::str(pos, 6) + text::str(num(s, "REZ", "zlecenie"), 6)))) {
      order = num(s, "ZLC", "zlecenie");
      date = trade::val(s, "ZLC", "data");
      const std::string st = trim(txt(s, "ZLC", "status"));
      // Any status other than "N" or "S" counts as "archiwalne".
      status = st == "N" ? "aktualne" : st == "S" ? "skasowane" : "archiwalne";
    }
    if (store::WorkArea* m = s.area("MAIN");
        m && s.set_order(*m, 7) && s.seek(*m, Value(text::str(pos, 6)))) {
      car = trim(txt(s, "MAIN", "marka")) + " " + trim(txt(s, "MAIN", "model")) + " " +
            trim(txt(s, "MAIN", "wersja"));
      reg = trim(txt(s, "MAIN", "nr_rej"));
    }
    trade::Fields f = {{"zlecenie", Value(order, 0)},
                       {"status", Value(status)},
                       {"ilosc", Value(num(s, "REZ", "ilosc"), 2)},
                       {"rezerwacja", Value(num(s, "REZ", "rezerwacja"), 2)},
                       {"gotowe", Value(num(s, "REZ", "gotowe"), 2)},
                       {"realizacja", Value(num(s, "REZ", "realizacja"), 2)},
                       {"pozycja", Value(pos, 0)},
                       {"opis", Value(car)},
                       {"nr_rej", Value(reg)},
                       {"magazyn", Value(num(s, "REZ", "magazyn"), 0)}};
    // Added only when the order has a date; otherwise the DATA field of the new row stays blank.
    if (date.is_date()) f.emplace_back("data", date);
    rows.push_back(std::move(f));
  }
  return fill(s, rows);
}

}  // namespace qel::catalogue
