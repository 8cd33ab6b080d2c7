// The sales window "FAKTUROWANIE SPRZEDAŻY" (m_rob_spr, handle spr_obj): the
// layout of m_rob_spr.ui over the field variables of fields.h. Before a
// routine runs the window hands its controls' values to the variables and
// shows them again after it, so a script may set a control and run a
// routine by name (spr_obj.pole_ktr.Value = 7, DO pole_stn WITH 3).
#pragma once
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "platform/ui/window.h"

class QPushButton;

namespace qel {
class Context;
}
namespace qel::ui {
class AliasGridSource;
class ClockTimer;
class GridView;
}  // namespace qel::ui

namespace Ui {
class MRobSpr;
}

namespace qel::sales {

class MRobSpr : public ui::Window {
  Q_OBJECT

 public:
  explicit MRobSpr(Context& cx);
  ~MRobSpr() override;

  bool opened() const { return opened_; }
  ui::GridView* grid() { return grid_; }
  QPushButton* station_button(int i) { return stations_[static_cast<size_t>(i)]; }

  // Controls into the variables, and the variables into the controls.
  void pull();
  void push();

 protected:
  void activated() override;
  void deactivated() override;
  void closeEvent(QCloseEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void run(const std::function<void()>& f);
  bool over_limit_typed(QLineEdit* e, const Value& now) const;
  void build_stations();
  void build_grid();
  void connect_buttons();
  void connect_fields();
  void add_routines();
  void apply_state();
  void pick_customer(bool payer);
  void comment();

  Context& cx_;
  std::unique_ptr<Ui::MRobSpr> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  ui::ClockTimer* colours_ = nullptr;
  ui::ClockTimer* limits_ = nullptr;
  std::array<QPushButton*, 20> stations_{};
  bool opened_ = false;
  bool pushing_ = false;
  bool released_ = false;
  bool pex_open_ = false;  // the source-document fields unlocked by the token PEX
};

// Opens the window as spr_obj (the one instance); .F. when it could not open.
Value open_m_rob_spr(Context& cx);

}  // namespace qel::sales
