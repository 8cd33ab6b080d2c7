// The stock-operations window "Operacje magazynowe" (m_rob_zak, handle
// zak_obj): the layout of m_rob_zak.ui over the model of desk.h. Before a
// routine runs the window hands its controls' values to the model, and
// shows the model again after it, so scripts may set a control and then
// run a routine by name (DO pole_stn WITH 3, zak_obj.bt_new_dok.Click()).
#pragma once
#include <QPointer>
#include <array>
#include <memory>

#include "platform/ui/window.h"
#include "stock/window/desk.h"

class QPushButton;

namespace qel::ui {
class AliasGridSource;
class ClockTimer;
class GridView;
}  // namespace qel::ui

namespace Ui {
class MRobZak;
}

namespace qel::stock {

class MRobZak : public ui::Window {
  Q_OBJECT

 public:
  explicit MRobZak(Context& cx);
  ~MRobZak() override;

  Desk& desk() { return *desk_; }
  bool opened() const { return !desk_->closed(); }
  ui::GridView* grid() { return grid_; }
  QPushButton* station_button(int i) { return stations_[i]; }

  // Controls' values into the model, and the model into the controls.
  void pull();
  void push();

 protected:
  void activated() override;
  void deactivated() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  template <class F>
  void run(F&& f) {
    pull();
    f();
    push();
  }
  void add_routines();
  void connect_controls();
  void build_grid();

  Context& cx_;
  std::unique_ptr<Desk> desk_;
  std::unique_ptr<Ui::MRobZak> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  ui::ClockTimer* timer_ = nullptr;
  std::array<QPushButton*, kPageButtons> stations_{};
  bool pushing_ = false;
  std::string focus_seen_;                          // the focus as the model last knew it
  Qt::FocusReason left_by_ = Qt::OtherFocusReason;  // how the last line box was left
};

// Opens the window as zak_obj (the one instance); .F. when it could not open.
Value open_m_rob_zak(Context& cx);

}  // namespace qel::stock
