// The customer orders window's work (zam_o), with no display: the list of
// the headers of every warehouse (ZMA_O), the panel of the current order,
// new orders, the order's lines in the copy RZMP_O with their prices and
// reservations, and the actions that change a stored header (lock, delete,
// realise, currency, priority class, SMS flags, customer, contact person).
//
// The current order is the header under the list pointer (a record of
// ZMA_O; in the filtered list the stored header with the identity of the
// selected ZMA_T row). Reservations go through reserve()/give_back() of
// order_tables.h, under the card's record lock.
#pragma once
#include <cstdint>
#include <string>

#include "orders/order_book_core.h"
#include "orders/order_lines.h"
#include "orders/order_tables.h"

namespace qel::orders {

struct CustomerHeaderPanel : OrderHeaderPanel {
  Date data_rez;
  std::string waluta = "PLN", nr_vin, osoba, tel_osoba;
  std::string info_1, info_2, dost_spos, kontrakt;
  int prior_kl = 0;
  bool sms_blok = false;
  bool card_found = false;     // the customer's card exists ("Zaliczki")
  std::string cena_typ = "D";  // the customer's price type
  double rabat = 0;            // the customer's discount in per cent
};

struct CustomerLinePanel : GoodsPanel {
  double rezerwacja = 0;
  std::string typ_zam, min_max = "min / max";
  bool rezerwuj = true;  // the "rezerwacja" box
};

class CustomerOrders : public OrderBookCore {
 public:
  explicit CustomerOrders(Context& cx);
  const GoodsPanel& goods() const override { return line; }
  // The customer's panel shows the goods' minimum and maximum after the stock.
  std::string stock_more() const override { return "  " + line.min_max; }

  // Opening: the copies RZMP_O and ZMA_T, tag 1, the pointer 20 headers
  // above the newest, and the current order shown.
  bool open();
  // Closing: deleted records hidden again.
  void close();

  CustomerHeaderPanel head;
  CustomerLinePanel line;
  bool new_mode() const { return new_; }
  bool filtered() const { return filtered_; }
  // The current order's record in ZMA_O; 0 when there is none.
  uint32_t current() const { return rec_; }
  bool showing_deleted() const { return show_deleted_; }
  bool current_is_open() const;  // blok "N"
  bool current_of_this_warehouse() const;

  // The list: moving the pointer to a record (0: past the end) shows it.
  void choose(uint32_t recno) override;
  // The filtered list: a row of ZMA_T shows the stored header of its
  // identity (warehouse, entry number, date and time).
  void choose_filtered(uint32_t zmat_recno);
  // Column header clicks: 1 tag 4, 2 tag 1, 4 and 5 tag 2, 8 tag 3.
  void sort_by_column(int column) override;
  void show();
  // "Pokaż wybrane zamów." / "Pokaż wszystkie zamów."
  void toggle_filter();

  // New orders.
  void new_order();
  void set_customer(double kod, bool typed);
  void pick_customer();  // "?" beside the customer
  bool save();

  // Lines.
  void load_lines();
  void set_index(double ind, int threshold) override;
  void pick_goods() override;
  void set_quantity(double qty);
  void leave_price();
  bool add_line();
  void choose_line(uint32_t copy_recno) override;
  void remove_line() override;  // "usuń" on the copy's current row
  void del_key() override;
  void toggle_placement();
  void top_up();       // "Dorezerwuj"
  void release_all();  // its right click
  void import_file();  // "Pobierz z pliku"
  void import_epc();   // "EPC"
  // Adds the rows of IMPT to the current order (after either dialog);
  // `from_file`: the file import's header rules and comments.
  void take_import(bool from_file, bool had_lines);

  // Header actions.
  void lock_toggle() override;
  bool delete_toggle();  // true when the order was deleted or restored
  void realise();
  void set_currency(const std::string& wl);
  void set_prior_kl(int n);
  void set_sms_blok(bool on);
  void sms_reset();
  // The SMS box's tooltip for the current order.
  std::string sms_tooltip() const;
  void change_customer(double kod);  // after the right click's Yes
  void pick_contact();
  void pick_contract();
  // "dok.kli.": the customer's document store.
  void documents() override;
  void show_deleted();  // right click on "Rezygnacja"
  // Deleted records visible for one step of this window (its list, its
  // restoring), never for the rest of the program.
  DeletedShown deleted_view() const;

 private:
  void defaults();
  void fill_from(uint32_t recno);
  void customer_lookup(bool typed);
  // The header panel's texts as typed, stored when an order is saved or locked.
  Fields typed_texts() const;
  void refresh_value();
  // The reservation of the stored line under the pointer goes back to its
  // card: one above 0, or with `any_sign` any but 0 (realising and deleting
  // an order). True when it went back.
  bool give_back_here(bool any_sign);
  // Deletes stored line `rec` of goods `ind`, its reservation given back to
  // the card; `stamped`: who deleted it and when are written first.
  void drop_line(uint32_t rec, double ind, bool stamped);
  int lines_of(double ind) const;
  std::string header_title() const;

  bool filtered_ = false, show_deleted_ = false;
};

}  // namespace qel::orders
