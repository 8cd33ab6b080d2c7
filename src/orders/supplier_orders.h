// The supplier orders window's work (zam_d), with no display: the headers of
// every warehouse (ZMA_D), the detail of the header under the list pointer,
// new orders, the lines by hand in the copy RZMP_D and in ZMP_D, lock,
// delete, print type, change of supplier, the item buffer and order files
// (bulk lines, further orders for further suppliers) and the hand-over to
// the automatic proposal and the export.
#pragma once
#include <cstdint>
#include <string>

#include "orders/order_lines.h"
#include "orders/order_tables.h"

namespace qel::orders {

struct SupplierDetail {
  Date data;
  double magazyn = 0, kontrahent = 0, wartosc = 0;
  std::string numer, zam_ktr, priorytet = "S", typ_zam, info, opis_ktr, rejestr, koryg;
  Date termin;  // pole_termin: the due date an order file gave
};

struct SupplierLinePanel {
  double indeks = 0, ilosc = 0, cena = 0, cena_baz = 0, vat = 22, stan = 0, stan_dp = 0;
  double smin = 0, smax = 0;
  std::string nazwa, kod_prod, jm, opak, komentarz, priorytet = "1";
  bool red = false, hist_green = false, can_add = false, can_remove = false;
};

class SupplierOrders {
 public:
  explicit SupplierOrders(Context& cx);

  bool open();
  SupplierDetail head;
  SupplierLinePanel line;
  uint32_t pole_rekord() const { return rek_; }
  bool pole_new() const { return new_; }
  bool entry_open() const;  // the shown order is open and of this warehouse

  void choose(uint32_t recno);
  void refresh();  // the detail refresh
  void sort_by_column(int column);
  void switch_warehouse(int mg);

  void set_supplier(double kod);
  void pick_supplier();
  void change_supplier(double kod);  // leaving the field after the right click's Yes

  void new_order();
  bool save();
  void lock_toggle();
  void delete_order();
  void print_type(const std::string& letter);  // "C" / "B"

  void load_lines();
  void set_index(double ind, int threshold);
  void pick_goods();
  void set_quantity(double qty);
  bool add_line();
  void choose_line(uint32_t copy_recno);
  void remove_line();  // "usuń"
  void del_key();

  // The item buffer (right click on "Pobierz z pliku/?") and order files.
  void load_buffer();
  void import_files();
  // Adds the rows of IMPT, grouped by supplier (Algorithm 2, step 5 on).
  void take_import(bool had_lines);

  // "Zamów.automatycz." and "Eksport na plik dyskowy".
  void automatic();
  void export_order();
  // "dok.dost.": the supplier's document store.
  void documents();

 private:
  void defaults();
  void write_header(const Fields& f);
  bool has_stored_lines();
  uint32_t append_header(double ktr, Date data, const std::string& zam_ktr, Date termin);
  void append_line(const Fields& copy_row, const Fields& stored);

  Context& cx_;
  uint32_t rek_ = 0;
  bool new_ = false, clear_ = false;
  double ne_ = 0, mg_ = 0;
  Date dt_;
  std::string godz_;
};

}  // namespace qel::orders
