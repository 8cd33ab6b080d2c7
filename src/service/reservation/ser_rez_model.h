// The service reservations (ser_rez) without their window: the order list
// of the chosen service, the order panel, the work copy RAKT of the order's
// lines and the line panel with its modes "S" showing, "N" new line and
// "K" correction. The window shows what this holds and calls it on every
// click and key; the line operations themselves are reservations.h.
//
// The list is ZLC in the tag of the choice (ZSER<n>, tag 4 for all services,
// tag 2 for all orders); RAKT is a cursor of REZ's structure whose rows keep
// their REZ record in `rekord` and their state in `stat_il`.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date.h"

#include "service/reservation/line_rules.h"
#include "service/reservation/reservations.h"

namespace qel {
class Context;
}

namespace qel::service {

struct OrderPanel {
  bool present = false;
  bool open = false;  // status "N"
  double zlecenie = 0, pozycja = 0, nabywca = 0, serwis = 0;
  std::string typ_zlec, typ_text, data = "---", termin = "---", extra;
  Date order_date;
  std::string vehicle, nr_rej, vin, licznik, category, buyer;
  std::string price_type = "D";
  std::string rabat_label;
  bool vin_fix = false;          // "kor." enabled
  bool customer_orders = false;  // "Pokaż zamówienia": the buyer has open order lines
};

struct LinePanel {
  char mode = 'S';
  LineForm form;
  Prices prices;
  double stan = 0, cost = 0;
  double to_order = 0;
  double gotowe = 0, realizacja = 0;
  std::string unit = "szt.", group, category, branches, location, sys_mag;
  Margin margin;
  bool cost_line = false, loyalty = false;
  bool has_line = false;  // the lines list stands on a line
};

class ServiceReservations {
 public:
  explicit ServiceReservations(Context& cx);
  ~ServiceReservations();

  // Opening with the window's warehouse: the buttons, RAKT, the list.
  bool open(int warehouse);
  void close();

  // --- order side
  std::array<bool, 9> service_enabled{};  // bt_1 .. bt_9
  std::vector<int> warehouses;            // bm1 .. bm10, two-digit numbers
  int chosen_service() const;             // 1..9, without the 100 of the toggle
  bool all_orders() const;                // the toggle shows all orders
  // bt_n; false when BLOK.n holds the service (the button turns yellow).
  bool choose_service(int n);
  void toggle();
  void build_list();
  // The window became active again.
  void activated();
  void search(const std::string& typed);
  // The list's current record became the current order.
  void order_chosen();
  const OrderPanel& order() const { return order_; }
  double rab_kl() const { return rab_kl_; }

  // Makes warehouse n current (the lines list and caption follow); false
  // when it cannot be (kept as it was).
  bool show_warehouse(int n);
  int warehouse() const { return warehouse_; }
  int step_warehouse(int direction) const;
  std::string caption() const;

  void set_price_type(const std::string& t);
  // "zap.": the VIN box into MAIN.
  void save_vin(const std::string& vin);

  // --- lines
  // Rows of RAKT in its order; the lines list stands on `row` (0-based).
  uint32_t line_count();
  void line_chosen();  // RAKT's current row to the panel, mode "S"
  const LinePanel& panel() const { return panel_; }

  void bt_nowy();
  // "?" with the picker's answer (0: no choice).
  void goods_chosen(double indeks);
  void quantity_typed(double q);
  void reservation_typed(double r);
  void temporary_ticked(bool on);
  void r2_left(double r2);
  void realisation_left(double realisation);
  void kind(const std::string& letter);
  void line_number(double n) { panel_.form.licz_porz = n; }
  SaveResult bt_zapisz();
  bool bt_popraw();
  DeleteResult bt_usun();
  bool bt_dorez();
  // The buyer's open customer-order lines are offered once per order before
  // parts are added ("Dodaj nowy ", "EPC"): true when the offer is due now.
  bool take_offer();
  // "z pliku ": the part-list folder holds an XFR or an RW list file.
  bool part_lists() const;

  // The goods search leaves the next activation's rebuild out.
  void skip_next_rebuild() { skip_rebuild_ = true; }

 private:
  void load_lines();
  void set_mode(char m);
  void fill_from_card(double indeks);
  void refresh_margin();
  void reload();
  // A new line of goods the main supplier price list holds: the search log and the sound.
  void log_search(const LineForm& f);

  Context& cx_;
  int warehouse_ = 0;
  uint32_t order_rec_ = 0;
  double last_handed_ = 0;
  double offered_ = 0;  // the order the offer was last made for
  bool offer_pending_ = false;
  double rab_kl_ = 0;
  bool skip_rebuild_ = false;
  std::string next_kind_ = "P";
  OrderPanel order_;
  LinePanel panel_;
};

// "Uwagi" of the order list and the type text of the panel.
std::string order_list_remarks(const std::string& typ, const std::string& tw,
                               const std::string& edycja);
std::string order_type_text(const std::string& typ);

}  // namespace qel::service
