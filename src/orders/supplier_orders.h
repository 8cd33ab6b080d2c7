// The supplier orders window's work (zam_d), with no display: the headers of
// every warehouse (ZMA_D), the detail of the header under the list pointer,
// new orders, the lines by hand in the copy RZMP_D and in ZMP_D, lock,
// delete, print type, change of supplier, the item buffer and order files
// (bulk lines, further orders for further suppliers) and the hand-over to
// the automatic proposal and the export.
#pragma once
#include <cstdint>
#include <string>

#include "orders/order_book_core.h"
#include "orders/order_lines.h"
#include "orders/order_tables.h"

namespace qel::orders {

// termin is pole_termin: the due date an order file gave.
struct SupplierDetail : OrderHeaderPanel {
  std::string typ_zam;
};

struct SupplierLinePanel : GoodsPanel {
  SupplierLinePanel() { vat = 22; }
  std::string opak, priorytet = "1";
};

class SupplierOrders : public OrderBookCore {
 public:
  explicit SupplierOrders(Context& cx);
  const GoodsPanel& goods() const override { return line; }

  bool open();
  SupplierDetail head;
  SupplierLinePanel line;
  uint32_t pole_rekord() const { return rec_; }
  bool pole_new() const { return new_; }
  bool entry_open() const;  // the shown order is open and of this warehouse

  void choose(uint32_t recno) override;
  void refresh();  // the detail refresh
  void sort_by_column(int column) override;

  void set_supplier(double kod);
  void pick_supplier();
  void change_supplier(double kod);  // leaving the field after the right click's Yes

  void new_order();
  bool save();
  void lock_toggle() override;
  void delete_order();
  void print_type(const std::string& letter);  // "C" / "B"

  void load_lines();
  void set_index(double ind, int threshold) override;
  void pick_goods() override;
  void set_quantity(double qty);
  bool add_line();
  void choose_line(uint32_t copy_recno) override;
  void remove_line() override;  // "usuń"
  void del_key() override;

  // The item buffer (right click on "Pobierz z pliku/?") and order files.
  void load_buffer();
  void import_files();
  // Adds the rows of IMPT, grouped by supplier (Algorithm 2, step 5 on).
  void take_import(bool had_lines);

  // "Zamów.automatycz." and "Eksport na plik dyskowy".
  void automatic();
  void export_order();
  // "dok.dost.": the supplier's document store.
  void documents() override;

 private:
  void defaults();
  uint32_t append_header(double ktr, Date data, const std::string& zam_ktr, Date termin);
};

}  // namespace qel::orders
