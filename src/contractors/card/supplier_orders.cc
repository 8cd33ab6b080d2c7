/*
 * Keeps a supplier's orders in step with the tables ZMA_D and ZMP_D and prints a single order.
 * Control runs down one path: fill loads the headers and calls select, which sets row_ and calls
 * show, which reads the lines. Adding a header or a line and deleting a line write to the tables
 * first and then go through that path again instead of patching the lists. selected_ means the
 * order belongs to the current warehouse and found_ that its stored header was located; editing
 * lines needs both. The printout works from a temporary cursor handed to the report engine.
 */
#include "contractors/card/supplier_orders.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "contractors/consent_form.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/services/state.h"
#include "trade/lookups.h"
#include "trade/numbering.h"
#include "trade/prices.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kHeaders = "ZMA_D";
constexpr const char* kLines = "ZMP_D";

// Turns 7 into "07", for the parts of the time and for the warehouse number in opis.
std::string two(double n) {
  return text::pad_left(trade::int_text(n), 2, '0');
}

// The part of the search key that headers and lines share: the number six wide, the date as dtoc
// writes it, then the time. Both orders numbered 4 are searched with it, so a change here affects
// both tables.
std::string order_key(double ewid, Date d, const std::string& godz) {
  return text::str(ewid, 6) + text::dtoc(d) + godz;
}

// Runs fn once per stored line of the order, with the area standing on that line. fn must leave
// the position alone, because the skip after it starts from there.
template <class F>
void each_line(store::Session& s, const OrderHeader& h, F fn) {
  store::WorkArea* wa = shell::lib::open_area(s, kLines);
  if (!wa) return;
  shell::lib::OrderGuard order(s, *wa, 4);
  if (!order.ok() ||
      !shell::lib::seek_in(s, *wa, Value(order_key(h.num_ewid, h.data, h.godzina)), 4))
    return;
  // The seek finds only the first line; these comparisons end the walk where the next order
  // begins. The time is compared without trailing blanks, so different padding in the two tables
  // does not cut the walk short.
  while (!s.eof(kLines) && trade::num(s, kLines, "num_ewid") == h.num_ewid &&
         trade::val(s, kLines, "data").date() == h.data &&
         text::rtrim(trade::txt(s, kLines, "godzina")) == text::rtrim(h.godzina)) {
    fn();
    s.skip(1, kLines);
  }
}

}  // namespace

int SupplierOrders::warehouse() const {
  return static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
}

// Clears everything before reading, so a table that cannot be opened or a supplier without orders
// ends in an empty list with no row chosen, not in the previous supplier's rows.
void SupplierOrders::fill(double k) {
  store::Session& s = *cx_.session;
  supplier_ = k;
  trade::set_var(cx_, "glob_ktr", Value(k, 0));
  roba_.clear();
  robz_.clear();
  row_ = -1;
  selected_ = found_ = false;
  if (store::WorkArea* wa = shell::lib::open_area(s, kHeaders)) {
    shell::lib::RecordGuard back(s, kHeaders);
    shell::lib::OrderGuard order(s, *wa, 2);
    if (order.ok() && shell::lib::seek_in(s, *wa, Value(text::str(k, 6)), 2)) {
      auto t = [&](const char* f) { return text::rtrim(trade::txt(s, kHeaders, f)); };
      // Order 2 keeps a supplier's headers together, so the first different kontrahent ends the
      // loop.
      for (; !s.eof(kHeaders) && trade::num(s, kHeaders, "kontrahent") == k; s.skip(1, kHeaders)) {
        OrderHeader h;
        h.magazyn = trade::num(s, kHeaders, "magazyn");
        h.zamowienie = trade::num(s, kHeaders, "zamowienie");
        h.rok = trade::num(s, kHeaders, "rok");
        h.kontrahent = k;
        h.num_ewid = trade::num(s, kHeaders, "num_ewid");
        h.opis = t("opis");
        h.zam_ktr = t("zam_ktr");
        // Left untrimmed, unlike the other texts, because order_key builds the search key from it.
        h.godzina = trade::txt(s, kHeaders, "godzina");
        h.status = t("status");
        h.priorytet = t("priorytet");
        h.blok = t("blok");
        h.data = trade::val(s, kHeaders, "data").date();
        h.termin = trade::val(s, kHeaders, "termin").date();
        roba_.push_back(std::move(h));
      }
    }
  }
  // Newest first: comparing b with a reverses the order. The date decides, then rok, then the
  // number, so of orders 14 and 15 from the same day and year 15 comes first.
  std::stable_sort(roba_.begin(), roba_.end(), [](const OrderHeader& a, const OrderHeader& b) {
    return std::tie(b.data, b.rok, b.zamowienie) < std::tie(a.data, a.rok, a.zamowienie);
  });
  select(roba_.empty() ? -1 : 0);
}

// A row outside the list becomes -1. An order of another warehouse may be the current row_ yet
// leaves selected_ false, and show then gives no lines for it.
void SupplierOrders::select(int row) {
  row_ = row >= 0 && row < static_cast<int>(roba_.size()) ? row : -1;
  selected_ = row_ >= 0 && roba_[static_cast<size_t>(row_)].magazyn == warehouse();
  show();
}

// The pointer leads into roba_, so it must not be kept across fill or delete_order, which rebuild
// or shorten that list. It is null for an order of another warehouse.
const OrderHeader* SupplierOrders::selected() const {
  return selected_ ? &roba_[static_cast<size_t>(row_)] : nullptr;
}

// blok "N" marks an open order. selected_ is tested first because only then is row_ known to be a
// valid index.
bool SupplierOrders::editable() const {
  return selected_ && found_ && roba_[static_cast<size_t>(row_)].blok == "N";
}

// Order 4 of the headers puts the warehouse, two wide, before the shared key. On success the area
// is left on the header, and the callers lock, change or read that record directly.
bool SupplierOrders::find_header(const OrderHeader& h) {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = shell::lib::open_area(s, kHeaders);
  if (!wa) return false;
  const std::string key = text::str(h.magazyn, 2) + order_key(h.num_ewid, h.data, h.godzina);
  return shell::lib::seek_in(s, *wa, Value(key), 4);
}

// Showing an order can also write: the first character of the header's status is worked out from
// the lines, '0' while something is outstanding and '2' otherwise, and is stored when it differs.
void SupplierOrders::show() {
  store::Session& s = *cx_.session;
  robz_.clear();
  found_ = false;
  if (!selected_) return;
  OrderHeader& h = roba_[static_cast<size_t>(row_)];
  bool outstanding = false;
  each_line(s, h, [&] {
    SupplierLine l;
    l.indeks = trade::num(s, kLines, "indeks");
    l.ilosc = trade::num(s, kLines, "ilosc");
    l.rezerwacja = trade::num(s, kLines, "rezerwacja");
    l.realizacja = trade::num(s, kLines, "realizacja");
    l.cenar = trade::num(s, kLines, "cenar");
    l.priorytet = text::rtrim(trade::txt(s, kLines, "priorytet"));
    l.data_real = trade::val(s, kLines, "data_real").date();
    l.rekord = s.recno(kLines);
    // One such line is enough for the whole order. With ilosc 10, realizacja 10 and rezerwacja 0 a
    // line is settled; realizacja 8 or a reservation left over keeps the order at '0'. An order
    // without lines gets '2'.
    if (l.ilosc > l.realizacja || l.rezerwacja != 0) outstanding = true;
    robz_.push_back(l);
  });
  const char first = outstanding ? '0' : '2';
  // Only the first character is replaced: "0AB" becomes "2AB", and an empty status becomes the
  // flag alone.
  h.status = h.status.empty() ? std::string(1, first) : first + h.status.substr(1);
  if (!find_header(h)) return;
  found_ = true;
  const std::string stored = trade::txt(s, kHeaders, "status");
  if (stored.empty() || stored[0] != first) {
    // When the lock is not obtained the stored flag stays as it is, and the next show compares and
    // tries again.
    trade::RecordLock lock(s, kHeaders);
    if (lock.held())
      s.replace(kHeaders, {{"status", Value(first + (stored.empty() ? "" : stored.substr(1)))}});
  }
  // Taken from the record again because it may have changed since fill built the list.
  h.termin = trade::val(s, kHeaders, "termin").date();
  h.zam_ktr = text::rtrim(trade::txt(s, kHeaders, "zam_ktr"));
  h.priorytet = text::rtrim(trade::txt(s, kHeaders, "priorytet"));
}

NewHeader SupplierOrders::new_header_defaults() const {
  NewHeader h;
  h.termin = cx_.clock().today().plus_days(7);
  return h;
}

// The priority is checked before a number is asked for, so a refused header never reaches the
// numbering. A negative number from get_fnum or a 0 from open_entry means that no header was
// added.
bool SupplierOrders::add_header(const NewHeader& h) {
  const std::string pr = text::rtrim(h.priorytet);
  if (pr != "S" && pr != "P" && pr != "E") return false;
  const double number = trade::get_fnum(cx_, 0, "ZD");
  if (number < 0) return false;
  // Date and time come from one reading of the clock, so they cannot fall on different sides of
  // midnight. Together with num_ewid they form the key by which the lines are found.
  const DateTime now = cx_.clock().now();
  const int mg = warehouse();
  // rok holds the year less 2000, so 2031 is stored as 31, and opis for warehouse 3 is "_03".
  const trade::Fields f{{"kontrahent", Value(supplier_, 0)},
                        {"data", Value(now.date())},
                        {"godzina", Value(two(now.hour()) + ":" + two(now.minute()))},
                        {"termin", Value(h.termin)},
                        {"zam_ktr", Value(h.zam_ktr)},
                        {"priorytet", Value(pr)},
                        {"zamowienie", Value(number, 0)},
                        {"rok", Value(static_cast<double>(now.date().year() - 2000), 0)},
                        {"opis", Value("_" + two(mg))},
                        {"magazyn", Value(static_cast<double>(mg), 0)},
                        {"rodzaj", Value("D")},
                        {"status", Value("0")},
                        {"blok", Value("N")}};
  if (trade::open_entry(cx_, kHeaders, f) == 0) return false;
  cx_.session->flush();
  // Reloads all headers and selects the first row, so the selection made before the call is not
  // kept.
  fill(supplier_);
  return true;
}

bool SupplierOrders::add_line(double indeks, double ilosc, const std::string& priorytet) {
  if (!editable() || indeks <= 0 || ilosc <= 0) return false;
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kLines)) return false;
  const OrderHeader h = roba_[static_cast<size_t>(row_)];
  {
    shell::lib::RecordGuard back(s, kLines);
    if (!s.append_blank(kLines)) return false;
    // num_ewid, data and godzina must equal the header's values, since each_line finds the lines
    // of an order by these three fields.
    s.replace(kLines, {{"num_ewid", Value(h.num_ewid, 0)},
                       {"data", Value(h.data)},
                       {"godzina", Value(h.godzina)},
                       {"rodzaj", Value("ZD")},
                       {"kontrahent", Value(supplier_, 0)},
                       {"indeks", Value(indeks, 0)},
                       {"ilosc", Value(ilosc, 3)},
                       {"priorytet", Value(priorytet)}});
    s.unlock(kLines);
    s.flush();
  }
  show();
  return true;
}

bool SupplierOrders::delete_line(uint32_t rekord) {
  store::Session& s = *cx_.session;
  if (!editable() || rekord == 0 || !trade::is_open(s, kLines)) return false;
  if (std::none_of(robz_.begin(), robz_.end(),
                   [&](const SupplierLine& l) { return l.rekord == rekord; }))
    return false;
  {
    shell::lib::RecordGuard back(s, kLines);
    // The list may be older than the table: a record that cannot be reached or is already marked
    // deleted gives false, and robz_ stays unchanged.
    if (!s.go(rekord, kLines) || s.deleted(kLines)) return false;
    trade::RecordLock rl(s, kLines);
    if (!rl.held()) return false;
    s.delete_record(kLines);
    s.flush();
  }
  show();
  return true;
}

// Takes the line table's file lock before it touches the header, so failing to get either lock
// returns with nothing deleted and the list unchanged.
bool SupplierOrders::delete_order() {
  if (row_ < 0) return false;
  store::Session& s = *cx_.session;
  const OrderHeader h = roba_[static_cast<size_t>(row_)];
  if (h.num_ewid == 0) return false;
  {
    trade::FileLock lines(s, kLines);
    if (!lines.held()) return false;
    // A header no longer stored is not an error; its remaining lines and its row in the list still
    // go.
    if (find_header(h)) {
      trade::RecordLock rl(s, kHeaders);
      if (!rl.held()) return false;
      s.delete_record(kHeaders);
    }
    // Lines live in the current warehouse's table: another warehouse's
    // order keeps its lines to that warehouse.
    if (h.magazyn == warehouse()) {
      // Record numbers are gathered first and deleted afterwards, because each_line depends on the
      // area's position and go moves it.
      std::vector<uint32_t> recs;
      each_line(s, h, [&] { recs.push_back(s.recno(kLines)); });
      for (uint32_t rec : recs)
        if (s.go(rec, kLines)) s.delete_record(kLines);
    }
    s.flush();
  }
  const int before = row_ - 1;
  roba_.erase(roba_.begin() + row_);
  select(before >= 0 ? before : (roba_.empty() ? -1 : 0));
  return true;
}

// Works on row_ and not on selected_, so an order of another warehouse can be switched as well.
// "N" becomes empty, and anything else becomes "N". The closing select runs show again for the
// same row.
bool SupplierOrders::toggle_lock() {
  if (row_ < 0) return false;
  store::Session& s = *cx_.session;
  OrderHeader& h = roba_[static_cast<size_t>(row_)];
  h.blok = h.blok == "N" ? "" : "N";
  if (find_header(h)) {
    trade::RecordLock rl(s, kHeaders);
    if (rl.held()) s.replace(kHeaders, {{"blok", Value(h.blok)}});
  }
  select(row_);
  return true;
}

namespace {

constexpr const char* kPrintLines = "ZAM_DRK";

store::FieldDef fd(const char* name, char type, int len, int dec = 0) {
  return store::FieldDef{.name = name, .type = type, .len = len, .dec = dec};
}

}  // namespace

// Gives nothing when the layout cannot be read or the cursor cannot be created. The guards on CN
// and DST are there because the lookups below move both tables. A price filled in here goes into
// the cursor only; the lines passed in are not changed.
std::optional<report::Document> supplier_order_document(Context& cx, const OrderHeader& h,
                                                        const std::vector<SupplierLine>& lines) {
  store::Session& s = *cx.session;
  auto layout = report::read_layout(contractors_layouts(cx) / "zam_d.xml", cx.errors());
  if (!layout) return std::nullopt;
  // The working folder belongs to the whole process, so it is noted here and set back after
  // rendering.
  const std::filesystem::path folder = std::filesystem::current_path();
  store::AreaGuard keep(s);
  shell::lib::RecordGuard goods(s, "CN");
  shell::lib::RecordGuard supplier(s, "DST");
  // A cursor still open under this alias is closed first, so that the name is free for the new
  // one.
  if (const int a = s.area_of(kPrintLines)) s.close(a);
  s.select(0);
  if (!s.create_cursor(kPrintLines,
                       {fd("INDEKS", 'N', 8), fd("NAZWA", 'C', 60), fd("KOD_PROD", 'C', 30),
                        fd("ILOSC", 'N', 14, 3), fd("CENAR", 'N', 17, 4), fd("CENAS", 'N', 17, 4),
                        fd("WARTOSC", 'N', 15, 2), fd("PRIORYTET", 'C', 1)}))
    return std::nullopt;
  double net = 0, gross = 0;
  for (const SupplierLine& l : lines) {
    const bool goods_card = trade::seek_index(s, "CN", l.indeks);
    const double vat = goods_card ? trade::num(s, "CN", "vat") : 0;
    double price = l.cenar;
    // A line priced at 0 or less takes the price of level "D"; atof turns text that is not a
    // number into 0, so such a line prints with no value.
    if (price <= 0) price = std::atof(text::alltrim(trade::test_cena(cx, l.indeks, "D")).c_str());
    const double value = trade::r2(l.ilosc * price);
    net += value;
    // VAT is rounded line by line: 3 pieces at 3.35 make 10.05, 23 percent of that is 2.3115,
    // rounded to 2.31, and gross grows by 12.36. Without a goods card or a positive rate, gross
    // grows by the net value.
    gross += vat > 0 ? value + trade::r2(value * vat / 100) : value;
    s.append_blank(kPrintLines);
    s.replace(kPrintLines, {{"indeks", Value(l.indeks, 0)},
                            {"nazwa", Value(trade::rej_tow(cx, l.indeks, "N"))},
                            {"kod_prod", Value(trade::rej_tow(cx, l.indeks, "KP"))},
                            {"ilosc", Value(l.ilosc, 3)},
                            {"cenar", Value(price, 4)},
                            {"cenas", Value(price, 4)},
                            {"wartosc", Value(value, 2)},
                            {"priorytet", Value(l.priorytet)}});
  }
  // Adding doubles can leave tiny remainders, so both sums are rounded before the VAT is taken as
  // their difference.
  net = trade::r2(net);
  gross = trade::r2(gross);
  const std::pair<const char*, Value> vars[] = {
      {"zz_numer", Value(h.zamowienie, 0)}, {"zz_rok", Value(h.rok, 0)},
      {"zz_data", Value(h.data)},           {"zz_opis", Value(h.opis)},
      {"zz_netto", Value(net, 2)},          {"zz_vat", Value(trade::r2(gross - net), 2)},
      {"zz_brutto", Value(gross, 2)},       {"zz_id", Value(h.num_ewid, 0)}};
  for (const auto& [n, v] : vars) cx.vars->set(n, v);
  // Sets the six remark variables to empty text, so values from earlier use do not reach this
  // printout.
  for (int i = 1; i <= 6; ++i) cx.vars->set("zz_uwag" + std::to_string(i), Value(std::string()));
  // Puts DST on the order's supplier before rendering, so that supplier's record is the current
  // one while the report runs.
  if (store::WorkArea* dst = shell::lib::open_area(s, "DST"))
    shell::lib::seek_in(s, *dst, Value(text::str(h.kontrahent, 6)), 1);
  s.go_top(kPrintLines);
  report::AliasReportData rows(cx, {}, kPrintLines);
  auto doc = report::render(*layout, rows);
  s.close(s.area_of(kPrintLines));
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  return doc;
}

bool supplier_order_pdf(Context& cx, const OrderHeader& h, const std::vector<SupplierLine>& lines,
                        const std::filesystem::path& file) {
  auto doc = supplier_order_document(cx, h, lines);
  return doc && report::write_pdf(*doc, file, cx.errors());
}

// The printer is chosen before the document is built, so a cancelled choice reads no layout and
// creates no cursor. Without a dialog service nothing is printed.
bool supplier_order_print(Context& cx, const OrderHeader& h,
                          const std::vector<SupplierLine>& lines) {
  if (!cx.dialogs) return false;
  shell::services::State& st = shell::services::state(cx);
  ui::PrinterRequest r;
  r.title = "Wybierz drukarkę";
  r.names = device::queue_names(*st.printers);
  r.current = device::default_queue(*st.printers).value_or("");
  const auto chosen = cx.dialogs->choose_printer(r);
  if (!chosen) return false;
  auto doc = supplier_order_document(cx, h, lines);
  return doc && report::print_to(*doc, *chosen, *st.printers, cx.errors());
}

}  // namespace qel::contractors
