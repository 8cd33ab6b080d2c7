// The production orders window jux_zlec, "Zlecenia produkcyjne - wydania
// materiałów": modeless and single under zlec_obj. The frame with the
// warehouse buttons, the search and the order switch; the order list and
// panel, the operation list and panel with its workers, and the material
// list. The layout is jux_zlec_window.ui; the work is ProductionOrders'.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "production/orders/production_orders.h"

class QPushButton;

namespace Ui {
class JuxZlecWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::production {

class JuxZlecWindow : public ui::Window {
  Q_OBJECT

 public:
  JuxZlecWindow(Context& cx, int warehouse);
  ~JuxZlecWindow() override;

  ProductionOrders& model() { return model_; }
  ui::GridView* orders() const { return orders_; }
  ui::GridView* operations() const { return operations_; }
  ui::GridView* workers() const { return workers_; }
  ui::GridView* materials() const { return materials_; }

  // The named operations of the window, as its events run them.
  Q_INVOKABLE void ustaw_mag(int n);
  Q_INVOKABLE void lista_zlec();
  Q_INVOKABLE void pok_zlec();
  Q_INVOKABLE void pok_oper();
  Q_INVOKABLE void pok_mat();
  // The line panel: tryb_poz("S" or "N"), "znajdź", zapisz_rez, "Usuń".
  Q_INVOKABLE void tryb_poz(const QString& mode);
  Q_INVOKABLE void znajdz();
  Q_INVOKABLE void zapisz_rez();
  Q_INVOKABLE void usun();
  // The order's and the operation's actions.
  Q_INVOKABLE void wystaw_rw(bool correction);
  Q_INVOKABLE void zamknij();
  Q_INVOKABLE void karta();
  Q_INVOKABLE void pobierz();
  Q_INVOKABLE void szczegoly();
  Q_INVOKABLE void wystaw_pw();
  // At every activation: the lists rebuilt when another window remade them.
  void rebuild_if_lost();

 protected:
  void activated() override;

 private:
  void build_grids();
  void connect_controls();
  void show_order();
  void show_operation();
  void show_line();
  void show_figures();

  Context& cx_;
  ProductionOrders model_;
  std::unique_ptr<Ui::JuxZlecWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> order_src_, op_src_, worker_src_, material_src_;
  ui::GridView* orders_ = nullptr;
  ui::GridView* operations_ = nullptr;
  ui::GridView* workers_ = nullptr;
  ui::GridView* materials_ = nullptr;
  bool filling_ = false;
};

// DO jux_zlec WITH warehouse: the window under zlec_obj, or the open one brought forward.
bool jux_zlec(Context& cx, int warehouse);

void register_jux_zlec(Registry& r);

}  // namespace qel::production
