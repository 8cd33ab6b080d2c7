// The two order windows, zam_o ("ZAMÓWIENIA OD ODBIORCÓW", handle zamo_obj)
// and zam_d ("ZAMÓWIENIA DO DOSTAWCÓW", handle zamd_obj): modeless, single,
// on one frame (orders_frame.ui): the header list of every warehouse, the
// warehouse buttons, the identity of the shown order, the detail, the lines
// list and the line panel. What the buttons do is CustomerOrders' and
// SupplierOrders'; the windows move values between the controls and them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orders/customer_orders.h"
#include "orders/supplier_orders.h"
#include "platform/ui/window.h"

class QPushButton;
class QLineEdit;

namespace Ui {
class OrdersFrame;
}
namespace qel {
class Context;
class Registry;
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
  QPushButton* button(const char* name) const;
  QLineEdit* edit(const char* name) const;

 protected:
  void build_warehouse_buttons();
  void colour_warehouse_buttons();
  virtual void warehouse(int mg) = 0;
  // The Del key in the lines list.
  virtual void delete_key() = 0;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // A right click on a button runs `fn`.
  void on_right_click(const char* name, std::function<void()> fn);
  void hide_all(std::initializer_list<const char*> names);
  double number_in(const char* name) const;
  void set_text(const char* name, const std::string& v);
  // "hist.", "analiza" and "stany" of the line panel, with its index.
  void wire_goods_buttons(std::function<double()> index);

  Context& cx_;
  // True while the header list shows the deleted headers too.
  std::function<bool()> deleted_visible_;
  std::unique_ptr<Ui::OrdersFrame> ui_;
  std::unique_ptr<ui::AliasGridSource> head_src_, line_src_;
  ui::GridView* list_ = nullptr;
  ui::GridView* lines_ = nullptr;
  std::vector<QPushButton*> mag_buttons_;
};

class ZamOWindow : public OrdersFrame {
  Q_OBJECT

 public:
  explicit ZamOWindow(Context& cx, QWidget* parent = nullptr);
  ~ZamOWindow() override;
  CustomerOrders& model() { return m_; }
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void show_line();
  Q_INVOKABLE void nowe();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void dodaj();

 private:
  void warehouse(int mg) override;
  void delete_key() override;
  void read_panel();
  CustomerOrders m_;
  std::unique_ptr<ui::AliasGridSource> filt_src_;
  ui::GridView* filt_ = nullptr;  // the filtered list over ZMA_T
  std::string dost_chosen_;       // the delivery terms picked for the new order
};

class ZamDWindow : public OrdersFrame {
  Q_OBJECT

 public:
  explicit ZamDWindow(Context& cx, QWidget* parent = nullptr);
  SupplierOrders& model() { return m_; }
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void show_line();
  Q_INVOKABLE void nowe();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void dodaj();

 private:
  void warehouse(int mg) override;
  void delete_key() override;
  SupplierOrders m_;
};

void register_order_windows(Registry& r);

}  // namespace qel::orders
