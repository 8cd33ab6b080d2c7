// The service reservations window ser_rez: modeless and single (zlec_obj).
// It holds the widgets and their wiring; the list, the panels and the line
// operations are ServiceReservations.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/reservation/ser_rez_model.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace Ui {
class SerRezWindow;
}

class QLineEdit;
class QPushButton;

namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::service {

class SerRezWindow : public ui::Window {
  Q_OBJECT

 public:
  SerRezWindow(Context& cx, int warehouse);
  ~SerRezWindow() override;

  ServiceReservations& model() { return model_; }
  ui::GridView* orders() const { return orders_; }
  ui::GridView* lines() const { return lines_; }
  QPushButton* button(const char* name) const;
  QLineEdit* edit(const char* name) const;

  // The clerk's actions, as the buttons run them.
  void choose_service(int n);
  void bt_nowy();
  void bt_szukaj();
  void bt_zapisz();
  void bt_popraw();
  void bt_usun();
  void bt_dorez();
  void bt_rw(bool correction);
  void bt_epc();
  void show_all();

 protected:
  void activated() override;

 private:
  void build_grids();
  void connect_controls();
  void show_order();
  void show_panel();
  void show_warehouse(int n);
  void focus_after_save();
  // "Pokaż zamówienia": the buyer's open customer-order lines onto the order.
  void offer();

  Context& cx_;
  ServiceReservations model_;
  std::unique_ptr<Ui::SerRezWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> order_src_, line_src_;
  ui::GridView* orders_ = nullptr;
  ui::GridView* lines_ = nullptr;
  bool filling_ = false;
};

void register_ser_rez(Registry& r);

}  // namespace qel::service
