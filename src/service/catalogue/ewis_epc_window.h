// ewis_epc "Dane z EPC": the parts list of a vehicle from the outside parts
// catalogue, priced against a chosen warehouse and saved for the caller.
// Modal; Esc and "Rezygnacja" close it without saving.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/catalogue/epc_session.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class ClockTimer;
class GridView;
}  // namespace qel::ui
namespace Ui {
class EwisEpcWindow;
}

namespace qel::service {

class EwisEpcWindow : public ui::Window {
  Q_OBJECT

 public:
  EwisEpcWindow(Context& cx, EpcArgs args);
  ~EwisEpcWindow() override;

  EpcSession& session() { return session_; }
  ui::GridView* grid() const { return grid_; }
  // The one-second step of the waiting (the timer calls it).
  void tick();
  void bt_zapisz();
  void bt_nazwa();
  void choose_warehouse(int n);

 protected:
  void activated() override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void show_list();
  void show_row();
  void show_warehouse();
  void end_after_wait();

  Context& cx_;
  EpcSession session_;
  std::unique_ptr<Ui::EwisEpcWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
  ui::ClockTimer* timer_ = nullptr;
  ui::ClockTimer* closing_ = nullptr;
  bool first_ = true;
  bool renaming_ = false;
};

void register_ewis_epc(Registry& r);

}  // namespace qel::service
