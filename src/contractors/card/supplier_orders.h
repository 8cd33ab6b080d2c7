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

#include "contractors/customer_orders.h"
#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::contractors {

struct SupplierLine {
  double indeks = 0, ilosc = 0, rezerwacja = 0, realizacja = 0, cenar = 0;
  std::string priorytet;
  Date data_real;
  uint32_t rekord = 0;
};

class SupplierOrders {
 public:
  explicit SupplierOrders(Context& cx) : cx_(cx) {}

  // Fills the list for supplier k (glob_ktr = k), newest first, the first row selected.
  void fill(double k);
  void select(int row);

  const std::vector<OrderHeader>& headers() const { return roba_; }
  const std::vector<SupplierLine>& lines() const { return robz_; }
  int row() const { return row_; }
  const OrderHeader* selected() const;  // an order of the current warehouse
  bool found() const { return found_; }
  bool editable() const;  // found, of the current warehouse and open

  NewHeader new_header_defaults() const;  // due today + 7, "S"
  bool add_header(const NewHeader& h);    // false for a priority outside S, P, E
  // A line of the selected open order; an item 0 or a quantity of 0 or
  // less is not stored (false).
  bool add_line(double indeks, double ilosc, const std::string& priorytet);
  bool delete_line(uint32_t rekord);
  bool delete_order();  // the row before becomes the selected one
  bool toggle_lock();

 private:
  void show();
  bool find_header(const OrderHeader& h);
  int warehouse() const;

  Context& cx_;
  double supplier_ = 0;
  std::vector<OrderHeader> roba_;
  std::vector<SupplierLine> robz_;
  int row_ = -1;
  bool selected_ = false, found_ = false;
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
