// The supplier card's orders page without its window: the supplier's order
// headers of every warehouse (ZMA_D) with the lines of the chosen one (ZMP_D
// of the current warehouse), the ready flag kept in the header, new headers
// and lines, deletions, the open/closed switch and the printout zam_d.
//
// Locks: a new header takes num_ewid under the header table's file lock
// (open_entry); the lines of a deleted order go under ZMP_D's file lock.
// The work lists are kept here in memory.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "contractors/card/customer_order_list.h"
#include "contractors/card/order_book.h"
#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::contractors {

struct SupplierLine : OrderLine {
  std::string priorytet;
  Date data_real;
};

class SupplierOrders : public OrderBook {
 public:
  explicit SupplierOrders(Context& cx);

  const std::vector<SupplierLine>& lines() const { return robz_; }
  bool found() const { return found_; }

  // A line of the selected open order; an item 0 or a quantity of 0 or
  // less is not stored (false).
  bool add_line(double indeks, double ilosc, const std::string& priorytet);
  bool delete_line(uint32_t rekord);
  bool delete_order();  // the row before becomes the selected one

 private:
  void show() override;

  std::vector<SupplierLine> robz_;
};

// The printout zam_d of an order with its lines; lines without a price take
// the price of level "D" for the print only.
std::optional<report::Document> supplier_order_document(Context& cx, const OrderHeader& h,
                                                        const std::vector<SupplierLine>& lines);
bool supplier_order_pdf(Context& cx, const OrderHeader& h, const std::vector<SupplierLine>& lines,
                        const std::filesystem::path& file);
bool supplier_order_print(Context& cx, const OrderHeader& h,
                          const std::vector<SupplierLine>& lines);

}  // namespace qel::contractors
