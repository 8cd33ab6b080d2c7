// The frame both order windows stand on (orders_frame.ui): the header list
// of every warehouse, the warehouse buttons, the identity of the shown
// order, the detail, the lines list and the line panel, and what the two
// windows wire alike.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orders/order_book_core.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/window.h"

#include <QPushButton>

namespace Ui {
class OrdersFrame;
}
namespace qel {
class Context;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::orders {

class OrdersFrame : public ui::Window {
  Q_OBJECT

 public:
  OrdersFrame(Context& cx, const char* head_alias, const char* copy_alias, QWidget* parent);
  ~OrdersFrame() override;
  ui::GridView* list() const { return list_; }
  ui::GridView* lines() const { return lines_; }
  virtual void refresh() = 0;
  virtual void show_line() = 0;
  virtual void nowe() = 0;
  virtual void zapisz() = 0;
  virtual void dodaj() = 0;

 protected:
  void build_warehouse_buttons();
  void colour_warehouse_buttons();
  virtual void warehouse(int mg) = 0;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // A right click on a button runs `fn`.
  void on_right_click(const char* name, std::function<void()> fn);
  void hide_all(std::initializer_list<const char*> names);
  double number_in(const char* name) const;
  void set_text(const char* name, const std::string& v);
  // The panel's typed texts into the book before a button's work.
  virtual void read_panel() {}
  // The partner's code as typed: the book looks it up and the description
  // beside the field shows it.
  virtual void partner_typed(double kod) = 0;
  // Button `b` runs `fn` of the book `m` on the panel as typed, then the
  // window shows it, with the focus on what a refusal found missing.
  template <class M>
  void act(const char* b, M& m, void (M::*fn)()) {
    connect(button(b), &QPushButton::clicked, this, [this, &m, fn] {
      read_panel();
      (m.*fn)();
      refresh();
      focus_missing();
    });
  }
  // "hist.", "analiza" and "stany" of the line panel, with its index.
  void wire_goods_buttons(std::function<double()> index);
  // What both windows wire alike to their book `m`: the header list and
  // its column headers, the lines list, new / save / add, the partner's
  // picker (`pick_partner`) and the goods' one, the goods buttons, the
  // lock, "usuń", the documents, the release of the window and "Numeracja".
  void wire_book(OrderBookCore& m, std::function<void()> pick_partner);
  // The header list's "Opis" column: the partner of `kind` ("O", "D").
  ui::GridColumn partner_column(const char* name, const char* kind);
  // The header list's columns from the value to the time, alike in both.
  std::vector<ui::GridColumn> value_to_time_columns() const;
  // The header list's colours: the `first` rules, then this warehouse's
  // open headers green and its others yellow, the rest light.
  ui::RowStyler warehouse_rows(std::vector<ui::ColourRule> first) const;
  // `base` with the warehouse's number and name.
  void title_with_warehouse(const char* base, int mg);
  // The identity of the order shown, alike in both windows.
  void show_header(const OrderHeaderPanel& h, bool is_new);
  // The end of a refresh: the partner's documents button, the warehouse
  // buttons' colours, both lists and the line panel.
  void refresh_lists(double kontrahent);
  // The line panel of the book, alike in both windows; the current row of
  // its copy is taken while the lines list has the focus.
  void show_line_panel();
  // After a refused action: the focus to the field the book found missing.
  void focus_missing();

  Context& cx_;
  OrderBookCore* book_ = nullptr;  // the window's book, from wire_book on
  // True while the header list shows the deleted headers too.
  std::function<bool()> deleted_visible_;
  std::unique_ptr<Ui::OrdersFrame> ui_;
  std::unique_ptr<ui::AliasGridSource> head_src_, line_src_;
  ui::GridView* list_ = nullptr;
  ui::GridView* lines_ = nullptr;
  std::vector<QPushButton*> mag_buttons_;
  bool changing_partner_ = false;  // a stored order's partner opened by a right click
};

}  // namespace qel::orders
