/*
 * Adds to OrderBook what supplier orders have of their own: a priority and a date on each line,
 * and a refresh of the chosen header from its record. show fills robz_, and add_line and
 * delete_line end by calling it, so the list follows the table after a change. The checks on input
 * are made here, while the storing is left to OrderBook. The print functions at the end need no
 * SupplierOrders object, only a header and its lines.
 */
#include "contractors/card/supplier_order_list.h"

#include <algorithm>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kHeaders = "ZMA_D";
constexpr const char* kLines = "ZMP_D";

}  // namespace

SupplierOrders::SupplierOrders(Context& cx)
    : OrderBook(cx, {.headers = kHeaders,
                     .lines = kLines,
                     .kind = "D",
                     .reservation_date = false,
                     .stamp_lock = false}) {}

void SupplierOrders::show() {
  store::Session& s = *cx_.session;
  robz_.clear();
  // The callback receives the common part of a line and reads the two supplier fields from the
  // table itself, so it depends on the area standing on that same line. Only the OrderLine part of
  // l is assigned from line.
  const bool found = read_lines([&](const OrderLine& line) {
    SupplierLine l;
    static_cast<OrderLine&>(l) = line;
    l.priorytet = text::rtrim(trade::txt(s, kLines, "priorytet"));
    l.data_real = trade::val(s, kLines, "data_real").date();
    robz_.push_back(l);
  });
  // On false the header keeps its values in memory. row_ is used as an index right after this, so
  // true must imply a chosen row.
  if (!found) return;
  // The supplier's page shows the stored header's due date, text and priority.
  OrderHeader& h = roba_[static_cast<size_t>(row_)];
  h.termin = trade::val(s, kHeaders, "termin").date();
  h.zam_ktr = text::rtrim(trade::txt(s, kHeaders, "zam_ktr"));
  h.priorytet = text::rtrim(trade::txt(s, kHeaders, "priorytet"));
}

bool SupplierOrders::add_line(double indeks, double ilosc, const std::string& priorytet) {
  if (!editable() || indeks <= 0 || ilosc <= 0) return false;
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kLines)) return false;
  if (!append_line(roba_[static_cast<size_t>(row_)], indeks, ilosc,
                   {{"priorytet", Value(priorytet)}}))
    return false;
  show();
  return true;
}

bool SupplierOrders::delete_line(uint32_t rekord) {
  store::Session& s = *cx_.session;
  if (!editable() || rekord == 0 || !trade::is_open(s, kLines)) return false;
  // Accepts only record numbers from the list now held, so a line of some other order cannot be
  // deleted through this one.
  if (std::none_of(robz_.begin(), robz_.end(),
                   [&](const SupplierLine& l) { return l.rekord == rekord; }))
    return false;
  if (!delete_stored_line(rekord)) return false;
  show();
  return true;
}

bool SupplierOrders::delete_order() {
  if (row_ < 0) return false;
  const OrderHeader h = roba_[static_cast<size_t>(row_)];
  if (h.num_ewid == 0) return false;
  // Lines live in the current warehouse's table: another warehouse's
  // order keeps its lines to that warehouse.
  if (!delete_stored_order(h, h.magazyn == warehouse())) return false;
  // Deleting row 3 selects row 2. Deleting row 0 makes before -1, so the order that moved up to
  // row 0 is selected, or -1 when the list is now empty.
  const int before = row_ - 1;
  roba_.erase(roba_.begin() + row_);
  select(before >= 0 ? before : (roba_.empty() ? -1 : 0));
  return true;
}

std::optional<report::Document> supplier_order_document(Context& cx, const OrderHeader& h,
                                                        const std::vector<SupplierLine>& lines) {
  std::vector<PrintedLine> printed;
  for (const SupplierLine& l : lines) printed.push_back({l.indeks, l.ilosc, l.cenar, l.priorytet});
  return order_printout(cx, "zam_d.xml", "DST", h, printed, true);
}

bool supplier_order_pdf(Context& cx, const OrderHeader& h, const std::vector<SupplierLine>& lines,
                        const std::filesystem::path& file) {
  return order_pdf_of(cx, supplier_order_document(cx, h, lines), file);
}

bool supplier_order_print(Context& cx, const OrderHeader& h,
                          const std::vector<SupplierLine>& lines) {
  // The document is built inside the callback, so it is print_on_chosen that decides when the
  // layout and the tables are read.
  return trade::print_on_chosen(cx, [&] { return supplier_order_document(cx, h, lines); });
}

}  // namespace qel::contractors
