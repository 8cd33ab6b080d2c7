// The production orders of jux_zlec without their window: the warehouse
// made current (ustaw_mag), the order list with its search and its switch
// (lista_zlec), the order panel with the operation list OAKT (pok_zlec),
// the operation panel with its workers PR (pok_oper) and the material list
// RAKT with the bill of materials DF (pok_mat). The orders are ZLC of the
// production system, its operations ZLO, its material lines REZ.
#pragma once
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::production {

inline constexpr const char* kOperations = "OAKT";
inline constexpr const char* kMaterials = "RAKT";
inline constexpr const char* kBill = "DF";
inline constexpr const char* kWorkers = "PR";

struct OrderPanel {
  bool present = false;
  double zlecenie = 0;
  std::string data = "---", num_zam = "---", opis, priorytet;
  double kontrahent = 0;
  std::string klient;  // the customer's four name lines, one per line
  bool open = false;   // status "N"
  bool rw = false, rwk = false;
  bool can_close = false;  // every operation received in full
};

// The line panel under the material list: browse mode "S" shows the
// selected line, new-line mode "N" takes a picked material.
struct LinePanel {
  char mode = 'S';
  double indeks = 0;
  std::string nazwa, kod_prod, lokal, jm = "szt.", sysmag;
  double ilosc = 0, rezerwacja = 0, po_rw = 0, do_zam = 0, stan = 0, stan_dp = 0, cena = 0;
  bool service = false;
  std::string status = "S";  // kept from one line to the next
  bool can_add = false, can_delete = false, can_save = false, can_find = false;
};

struct OperationPanel {
  double lp = 0, operacja = 0, indeks = 0, ilosc = 0, maszyna = 0;
  double czas_h = 0;  // time per unit in hours
  std::string opis, kod_prod, nazwa, jedn_miary, start, end, machine;
};

// Whether warehouse n's database MAG_nn\QEL_nn.DBC is there.
bool warehouse_exists(Context& cx, int n);
// The next existing warehouse from `from` downwards (-1) or upwards (+1),
// wrapping at 1 and 99; `from` when there is no other.
int next_warehouse(Context& cx, int from, int direction);

class ProductionOrders {
 public:
  explicit ProductionOrders(Context& cx);
  ~ProductionOrders();

  // Opening: the warehouse buttons, ustaw_mag(n), ordering 2 from its first
  // order, lista_zlec. False when the warehouse could not be opened.
  bool open(int warehouse);

  std::vector<int> buttons;  // bm1 .. bm10: the first ten warehouses
  int warehouse() const { return warehouse_; }
  // ustaw_mag: n made current; false (the program ended) when its tables
  // cannot be opened; 0 does nothing.
  bool ustaw_mag(int n);
  // The number a warehouse button gives: its own, or the current one when missing.
  int button_warehouse(int n) const;
  // "<" (-1) and ">" (+1): the next existing warehouse, wrapping at 1 and 99.
  int step_warehouse(int direction) const;
  std::string warehouse_label() const;

  void lista_zlec();
  // Every change of the search text.
  void szukaj(const std::string& typed);
  // The order switch; true when it now shows "przełącz na aktywne".
  bool przelacz();
  bool switched() const { return switched_; }

  void pok_zlec();
  void pok_oper();
  void pok_mat();

  // --- the line panel
  void tryb_poz(char mode);
  // The picker's answer in new-line mode (0: nothing chosen).
  void goods_chosen(double indeks);
  void quantity_typed(double q);
  void reservation_typed(double r);
  void status_chosen(const std::string& letter) { line_.status = letter; }
  void price_typed(double c) { line_.cena = c; }
  // zapisz_rez with the panel's figures; false when nothing was written.
  bool zapisz_rez();
  // "Usuń" on the selected material row.
  void usun();
  const LinePanel& line() const { return line_; }

  // Whether another window remade OAKT or RAKT in its own shape (the
  // production-order picker of the stock documents does): the lists must
  // then be rebuilt before the window is used again.
  bool lists_lost() const;

  // After "Zamknij zlecenie": no issue, correction or closing offered.
  void order_closed();

  const OrderPanel& order() const { return order_; }
  const OperationPanel& operation() const { return op_; }
  double order_number() const { return order_.zlecenie; }

  // Closing: DF dropped, the last warehouse left current.
  void close();

 private:
  void fill_order();
  void fill_operations();

  Context& cx_;
  int warehouse_ = 0;
  double remembered_ = -1;  // the order to stay on after the switch
  bool switched_ = false;
  OrderPanel order_;
  OperationPanel op_;
  LinePanel line_;
};

}  // namespace qel::production
