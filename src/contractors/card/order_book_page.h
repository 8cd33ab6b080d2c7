// What the card's two order pages (a customer's "Zamówienia klienta", a
// supplier's "Zamówienia ulokowane") do alike over their book: the
// two-state "nowe"/"zapisz" and "nowy zapis"/"Zapisz" entries, the
// questions before a deletion, the chosen order's status and line buttons,
// the printout's fresh lines, the goods picker and the stock window. Each
// page keeps its own controls, lists and the rules of its side.
#pragma once
#include "contractors/card/card_page.h"
#include "contractors/card/order_book.h"

class QLabel;
class QTableWidget;

namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

class OrderBookPage : public CardPage {
 public:
  QTableWidget* order_list() const { return zam_; }
  QTableWidget* line_list() const { return poz_; }

 protected:
  OrderBookPage(Context& cx, double code, const char* name, QWidget* parent);
  // The page's book, from its constructor on.
  void attach(OrderBook& book) { book_ = &book; }

  // The header boxes open for a new header, or closed.
  virtual void header_boxes(bool editable) = 0;
  // "nowe": the entry opened; the book's defaults for its boxes.
  NewHeader begin_new_header();
  // "zapisz": a priority outside S, P, E is refused (the entry stays open,
  // false); else the entry closes and h is stored (false when it was not).
  bool store_new_header(const NewHeader& h);

  // "nowy zapis": the line entry opened, "usuń zapis" closed; false (nothing
  // changes) for an order that takes no lines.
  bool begin_new_line();
  // "Zapisz": goods and a quantity above zero, else said (false).
  bool line_typed(double indeks, double ilosc);
  // The chosen order and its lines shown again.
  virtual void show_order() = 0;
  // "drukuj": the chosen order's lines read again and shown; false when no
  // order is chosen.
  bool chosen_read_again();
  // After the chosen order is shown: the line entry closed, the row's status
  // text in column `status` of `list`, the order's buttons by whether it
  // takes lines.
  void order_shown(QTableWidget* list, int status);

  // The questions before a deletion: the user means it.
  bool order_delete_confirmed();
  bool line_delete_confirmed();
  // The goods picker of the side's kind ("ZO", "ZD"): the item chosen, 0 none.
  double pick_goods(const char* kind);
  // "stany": the stock window of the item.
  void stock_window(double indeks);
  // A number typed with a point or a comma.
  static double read_number(const ui::TextBox* b);

  OrderBook* book_ = nullptr;
  bool new_header_ = false, new_line_ = false;
  QTableWidget* zam_ = nullptr;  // the orders (lista_zam)
  QTableWidget* poz_ = nullptr;  // the chosen order's lines (lista_poz)
  QLabel* towar_ = nullptr;      // the item of the line entry
};

}  // namespace qel::contractors
