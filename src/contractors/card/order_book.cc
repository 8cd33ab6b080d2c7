/*
 * Keeps a contractor's orders in step with a header file and a line file, both named in t_, and
 * prints an order. fill loads the headers and selects the first; select decides whether the row
 * belongs to the current warehouse; read_lines then walks its lines and settles found_ and the
 * status, on which editable depends. Lines belong to a header through num_ewid, data and godzina,
 * so these three must be equal in both files. order_printout works apart from this state, on the
 * header and lines it is given, and order_pdf_of writes its result.
 */
#include "contractors/card/order_book.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "contractors/card/consent_form.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "trade/documents/prices.h"
#include "trade/documents/stock_lookups.h"
#include "trade/posting/numbering.h"
#include "trade/posting/order_identity.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

// 7 gives "07" and 12 stays "12"; longer numbers are not cut.
std::string two(double n) {
  std::string t = trade::int_text(n);
  while (t.size() < 2) t.insert(t.begin(), '0');
  return t;
}

}  // namespace

// An exact match: a small letter or a trailing blank is refused, which is why add_header trims
// first.
bool priority_known(const std::string& pr) {
  return pr == "S" || pr == "P" || pr == "E";
}

// True means refused. Without a dialog service nothing is shown and the result alone tells the
// caller.
bool refuse_unknown_priority(Context& cx, const std::string& pr) {
  if (priority_known(pr)) return false;
  if (cx.dialogs)
    cx.dialogs->tell("Niewłaściwy status zamówienia...",
                     "Dostępne statusy to: S-standard, P-pilne, E-ekspres", 5);
  return true;
}

int OrderBook::warehouse() const {
  return static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
}

void OrderBook::fill(double k) {
  store::Session& s = *cx_.session;
  const char* const headers = t_.headers;
  contractor_ = k;
  trade::set_var(cx_, "glob_ktr", Value(k, 0));
  roba_.clear();
  row_ = -1;
  // Cleared before the file is read, so a contractor without orders, or a file that does not open,
  // leaves nothing selected.
  selected_ = found_ = false;
  if (store::WorkArea* wa = shell::lib::open_area(s, headers)) {
    shell::lib::RecordGuard back(s, headers);
    shell::lib::OrderGuard order(s, *wa, 2);
    // Order 2 keeps a contractor's headers together: the seek finds the first and the loop ends
    // when kontrahent changes.
    if (order.ok() && shell::lib::seek_in(s, *wa, Value(text::str(k, 6)), 2)) {
      auto t = [&](const char* f) { return text::rtrim(trade::txt(s, headers, f)); };
      auto d = [&](const char* f) { return trade::val(s, headers, f).date(); };
      for (; !s.eof(headers) && trade::num(s, headers, "kontrahent") == k; s.skip(1, headers)) {
        OrderHeader h;
        h.magazyn = trade::num(s, headers, "magazyn");
        h.zamowienie = trade::num(s, headers, "zamowienie");
        h.rok = trade::num(s, headers, "rok");
        h.kontrahent = k;
        h.num_ewid = trade::num(s, headers, "num_ewid");
        h.opis = t("opis");
        h.zam_ktr = t("zam_ktr");
        // Not trimmed like the other texts, because it later serves as part of the key to the
        // header and its lines.
        h.godzina = trade::txt(s, headers, "godzina");
        h.status = t("status");
        h.priorytet = t("priorytet");
        h.blok = t("blok");
        h.data = d("data");
        h.termin = d("termin");
        if (t_.reservation_date) h.data_rez = d("data_rez");
        roba_.push_back(std::move(h));
      }
    }
  }
  // Newest date first, within a date the higher year and number first.
  std::stable_sort(roba_.begin(), roba_.end(), [](const OrderHeader& a, const OrderHeader& b) {
    // b stands before a, which turns the ascending comparison into a descending one; the stable
    // sort leaves equal headers in the order they were read.
    return std::tie(b.data, b.rok, b.zamowienie) < std::tie(a.data, a.rok, a.zamowienie);
  });
  select(roba_.empty() ? -1 : 0);
}

// A row outside the list becomes -1. A row of another warehouse stays current in row_ but does not
// count as selected, so read_lines and editable refuse it while toggle_lock still works on it.
// show() comes last because the row and the selection must be settled by then.
void OrderBook::select(int row) {
  row_ = row >= 0 && row < static_cast<int>(roba_.size()) ? row : -1;
  selected_ = row_ >= 0 && roba_[static_cast<size_t>(row_)].magazyn == warehouse();
  show();
}

// Points into roba_, so it must not be kept across fill, which add_header calls as well.
const OrderHeader* OrderBook::selected() const {
  return selected_ ? &roba_[static_cast<size_t>(row_)] : nullptr;
}

// found_ comes from the last reading of the lines, so a header that was not found then cannot be
// edited.
bool OrderBook::editable() const {
  return selected_ && found_ && roba_[static_cast<size_t>(row_)].blok == "N";
}

// On success the header file stands on the record found; the callers then read, lock or delete
// that current record.
bool OrderBook::find_header(const OrderHeader& h) {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = shell::lib::open_area(s, t_.headers);
  if (!wa) return false;
  shell::lib::OrderGuard order(s, *wa, 4);
  return order.ok() &&
         trade::seek_order_header(cx_, t_.headers, h.magazyn, h.num_ewid, h.data, h.godzina);
}

// Changes just the first character: "0" while a line is outstanding, "2" when none is. A status
// "0AB" with nothing outstanding becomes "2AB".
void OrderBook::keep_status(OrderHeader& h, bool outstanding) {
  store::Session& s = *cx_.session;
  const char first = outstanding ? '0' : '2';
  h.status = h.status.empty() ? std::string(1, first) : first + h.status.substr(1);
  found_ = find_header(h);
  if (!found_) return;
  const std::string stored = trade::txt(s, t_.headers, "status");
  // The record is locked and written only when its first character differs, so merely looking at
  // an order usually needs no lock.
  if (stored.empty() || stored[0] != first) {
    trade::RecordLock lock(s, t_.headers);
    if (lock.held())
      s.replace(t_.headers, {{"status", Value(first + (stored.empty() ? "" : stored.substr(1)))}});
  }
}

// fn gets no argument: it runs with the line file standing on the order's record and reads the
// current one, as line_here does.
void OrderBook::each_line(const OrderHeader& h, const std::function<void()>& fn) {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = shell::lib::open_area(s, t_.lines);
  if (!wa) return;
  shell::lib::OrderGuard order(s, *wa, 4);
  if (!order.ok()) return;
  for (uint32_t rec : trade::order_line_records(cx_, t_.lines, h.num_ewid, h.data, h.godzina))
    if (s.go(rec, t_.lines)) fn();
}

bool OrderBook::append_line(const OrderHeader& h, double indeks, double ilosc,
                            const trade::Fields& more) {
  store::Session& s = *cx_.session;
  shell::lib::RecordGuard back(s, t_.lines);
  if (!s.append_blank(t_.lines)) return false;
  // The first three values are copied from the header; each_line finds the line by them.
  trade::Fields f{{"num_ewid", Value(h.num_ewid, 0)},
                  {"data", Value(h.data)},
                  {"godzina", Value(h.godzina)},
                  {"rodzaj", Value(std::string("Z") + t_.kind)},
                  {"kontrahent", Value(contractor_, 0)},
                  {"indeks", Value(indeks, 0)},
                  {"ilosc", Value(ilosc, 3)}};
  // The caller's own fields follow the common ones and go into the same replace.
  f.insert(f.end(), more.begin(), more.end());
  s.replace(t_.lines, f);
  s.unlock(t_.lines);
  s.flush();
  return true;
}

bool OrderBook::delete_stored_line(uint32_t rekord, const std::function<void()>& before) {
  store::Session& s = *cx_.session;
  shell::lib::RecordGuard back(s, t_.lines);
  if (!s.go(rekord, t_.lines) || s.deleted(t_.lines)) return false;
  trade::RecordLock rl(s, t_.lines);
  if (!rl.held()) return false;
  // Runs with the line locked, current and not yet deleted, so the callback can still read its
  // fields.
  if (before) before();
  s.delete_record(t_.lines);
  s.flush();
  return true;
}

bool OrderBook::delete_stored_order(const OrderHeader& h, bool with_lines,
                                    const std::function<void()>& before) {
  store::Session& s = *cx_.session;
  // The line file is locked first and the header next; if either lock is refused, the method
  // returns before anything is deleted.
  trade::FileLock lines(s, t_.lines);
  if (!lines.held()) return false;
  // A header that is not found is no failure: the lines are still deleted if asked for.
  if (find_header(h)) {
    trade::RecordLock rl(s, t_.headers);
    if (!rl.held()) return false;
    s.delete_record(t_.headers);
  }
  std::vector<uint32_t> recs;
  // The numbers are gathered first, so the walk through the lines has ended before the callback
  // and the deletions begin.
  if (with_lines) each_line(h, [&] { recs.push_back(s.recno(t_.lines)); });
  for (uint32_t rec : recs) {
    if (!s.go(rec, t_.lines)) continue;
    if (before) before();
    s.delete_record(t_.lines);
  }
  s.flush();
  return true;
}

// take gets each line as it is read. The status can be settled only after the last one, since a
// single outstanding line keeps the order open. The result tells whether the header was found, not
// whether there were lines.
bool OrderBook::read_lines(const std::function<void(const OrderLine&)>& take) {
  found_ = false;
  if (!selected_) return false;
  OrderHeader& h = roba_[static_cast<size_t>(row_)];
  bool outstanding = false;
  each_line(h, [&] {
    const OrderLine l = line_here();
    if (l.outstanding()) outstanding = true;
    take(l);
  });
  keep_status(h, outstanding);
  return found_;
}

OrderLine OrderBook::line_here() const {
  store::Session& s = *cx_.session;
  OrderLine l;
  l.indeks = trade::num(s, t_.lines, "indeks");
  l.ilosc = trade::num(s, t_.lines, "ilosc");
  l.rezerwacja = trade::num(s, t_.lines, "rezerwacja");
  l.realizacja = trade::num(s, t_.lines, "realizacja");
  l.cenar = trade::num(s, t_.lines, "cenar");
  // The record number is what delete_stored_line needs to reach this line again.
  l.rekord = s.recno(t_.lines);
  return l;
}

NewHeader OrderBook::new_header_defaults() const {
  NewHeader h;
  const Date today = cx_.clock().today();
  // Both dates are proposed a week ahead: on 1 March they are 8 March.
  h.termin = today.plus_days(7);
  if (t_.reservation_date) h.data_rez = today.plus_days(7);
  return h;
}

bool OrderBook::add_header(const NewHeader& h) {
  const std::string pr = text::rtrim(h.priorytet);
  // Tested before a number is asked for, so a refused priority does not call get_fnum.
  if (!priority_known(pr)) return false;
  const double number = trade::get_fnum(cx_, 0, std::string("Z") + t_.kind);
  if (number < 0) return false;
  // One reading of the clock serves date, time and year, so they agree even at midnight.
  const DateTime now = cx_.clock().now();
  const int mg = warehouse();
  trade::Fields f{{"kontrahent", Value(contractor_, 0)},
                  {"data", Value(now.date())},
                  {"godzina", Value(two(now.hour()) + ":" + two(now.minute()))},
                  {"termin", Value(h.termin)}};
  if (t_.reservation_date) f.emplace_back("data_rez", Value(h.data_rez));
  // The year is stored without its century, 2025 as 25, and opis begins as the warehouse in two
  // digits, "_03" for warehouse 3. A new order has status "0" and blok "N", the value editable
  // asks for.
  f.insert(f.end(), {{"zam_ktr", Value(h.zam_ktr)},
                     {"priorytet", Value(pr)},
                     {"zamowienie", Value(number, 0)},
                     {"rok", Value(static_cast<double>(now.date().year() - 2000), 0)},
                     {"opis", Value("_" + two(mg))},
                     {"magazyn", Value(static_cast<double>(mg), 0)},
                     {"rodzaj", Value(t_.kind)},
                     {"status", Value("0")},
                     {"blok", Value("N")}});
  if (trade::open_entry(cx_, t_.headers, f) == 0) return false;
  cx_.session->flush();
  // Reads the list again so that the new header is in it; the selection goes back to the first
  // row.
  fill(contractor_);
  return true;
}

bool OrderBook::toggle_lock() {
  if (row_ < 0) return false;
  store::Session& s = *cx_.session;
  OrderHeader& h = roba_[static_cast<size_t>(row_)];
  // "N" becomes empty and every other value becomes "N", so two calls on an "N" row bring it back.
  h.blok = h.blok == "N" ? "" : "N";
  if (find_header(h)) {
    trade::RecordLock rl(s, t_.headers);
    if (rl.held()) {
      trade::Fields f{{"blok", Value(h.blok)}};
      if (t_.stamp_lock) {
        f.emplace_back("user_upd", Value(trade::var_text(cx_, "has_user")));
        f.emplace_back("time_upd", Value(cx_.clock().now()));
      }
      s.replace(t_.headers, f);
    }
  }
  // Selecting the same row again works out the selection anew and refreshes what is shown.
  select(row_);
  return true;
}

namespace {

constexpr const char* kPrintLines = "ZAM_DRK";

store::FieldDef fd(const char* name, char type, int len, int dec = 0) {
  return store::FieldDef{.name = name, .type = type, .len = len, .dec = dec};
}

}  // namespace

// Copies the lines into a temporary cursor, sets the zz_ variables for heading and totals, and
// renders the layout over the cursor. The result is empty when the layout cannot be read or the
// cursor cannot be made.
std::optional<report::Document> order_printout(Context& cx, const char* layout, const char* party,
                                               const OrderHeader& h,
                                               const std::vector<PrintedLine>& lines,
                                               bool priority) {
  store::Session& s = *cx.session;
  auto form = report::read_layout(contractors_layouts(cx) / layout, cx.errors());
  if (!form) return std::nullopt;
  // Remembered so that the working folder can be put back after rendering.
  const std::filesystem::path folder = std::filesystem::current_path();
  store::AreaGuard keep(s);
  shell::lib::RecordGuard goods(s, "CN");
  shell::lib::RecordGuard contractor(s, party);
  // A ZAM_DRK still open would hold the name the new cursor needs.
  if (const int a = s.area_of(kPrintLines)) s.close(a);
  s.select(0);
  std::vector<store::FieldDef> fields{fd("INDEKS", 'N', 8),     fd("NAZWA", 'C', 60),
                                      fd("KOD_PROD", 'C', 30),  fd("ILOSC", 'N', 14, 3),
                                      fd("CENAR", 'N', 17, 4),  fd("CENAS", 'N', 17, 4),
                                      fd("WARTOSC", 'N', 15, 2)};
  // The column exists only with priority set; the same test below keeps the replace from naming a
  // missing field.
  if (priority) fields.push_back(fd("PRIORYTET", 'C', 1));
  if (!s.create_cursor(kPrintLines, fields)) return std::nullopt;
  double net = 0, gross = 0;
  for (const PrintedLine& l : lines) {
    const bool goods_card = trade::seek_index(s, "CN", l.indeks);
    const double vat = goods_card ? trade::num(s, "CN", "vat") : 0;
    double price = l.cenar;
    // A line without a price of its own takes the one test_cena gives for the item.
    if (price <= 0) price = std::atof(text::alltrim(trade::test_cena(cx, l.indeks, "D")).c_str());
    const double value = trade::r2(l.ilosc * price);
    net += value;
    // VAT is rounded line by line: 3 at 10.55 is 31.65, 23% of it is 7.2795, rounded to 7.28, so
    // 38.93 goes to the gross. An item not in CN has rate 0 and adds its net value.
    gross += vat > 0 ? value + trade::r2(value * vat / 100) : value;
    s.append_blank(kPrintLines);
    trade::Fields f{{"indeks", Value(l.indeks, 0)},
                    {"nazwa", Value(trade::rej_tow(cx, l.indeks, "N"))},
                    {"kod_prod", Value(trade::rej_tow(cx, l.indeks, "KP"))},
                    {"ilosc", Value(l.ilosc, 3)},
                    {"cenar", Value(price, 4)},
                    {"cenas", Value(price, 4)},
                    {"wartosc", Value(value, 2)}};
    if (priority) f.emplace_back("priorytet", Value(l.priorytet));
    s.replace(kPrintLines, f);
  }
  // Rounding the sums removes the binary residue of adding; the VAT is then their difference, so
  // the three printed totals agree.
  net = trade::r2(net);
  gross = trade::r2(gross);
  const std::pair<const char*, Value> vars[] = {
      {"zz_numer", Value(h.zamowienie, 0)}, {"zz_rok", Value(h.rok, 0)},
      {"zz_data", Value(h.data)},           {"zz_opis", Value(h.opis)},
      {"zz_netto", Value(net, 2)},          {"zz_vat", Value(trade::r2(gross - net), 2)},
      {"zz_brutto", Value(gross, 2)},       {"zz_id", Value(h.num_ewid, 0)}};
  for (const auto& [n, v] : vars) cx.vars->set(n, v);
  // Emptied for each printout, so remarks set earlier under these names are not carried over.
  for (int i = 1; i <= 6; ++i) cx.vars->set("zz_uwag" + std::to_string(i), Value(std::string()));
  // Puts the party file on the order's contractor for the time of rendering.
  if (store::WorkArea* wa = shell::lib::open_area(s, party))
    shell::lib::seek_in(s, *wa, Value(text::str(h.kontrahent, 6)), 1);
  // Appending left the cursor on its last row, so it is moved back to the first.
  s.go_top(kPrintLines);
  report::AliasReportData rows(cx, {}, kPrintLines);
  auto doc = report::render(*form, rows);
  // Closed only after render, because the report data reads its rows from this cursor.
  s.close(s.area_of(kPrintLines));
  std::error_code ec;
  // The error code form does not throw, so a folder that has since gone does not lose the finished
  // document.
  std::filesystem::current_path(folder, ec);
  return doc;
}

// False both when there is no document and when the file cannot be written; without a document no
// writing is tried.
bool order_pdf_of(Context& cx, const std::optional<report::Document>& doc,
                  const std::filesystem::path& file) {
  return doc && report::write_pdf(*doc, file, cx.errors());
}

}  // namespace qel::contractors
