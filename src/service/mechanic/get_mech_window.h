// The mechanic picker get_mech ("Kartoteka mechaników") and the PIN dialog
// get_pin ("Podaj swój PIN "): small modal windows without a close box.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/window.h"
#include "service/mechanic/mechanics.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

class QLineEdit;

namespace qel::ui {
class GridView;
}

namespace qel::service {

class ListSource;

class GetMechWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit GetMechWindow(Context& cx, QWidget* parent = nullptr);
  ~GetMechWindow() override;

  // The chosen code: the row's on "OK", a double click or Enter; 0 on "Rezygnacja".
  double code() const { return code_; }
  ui::GridView* grid() const { return grid_; }
  void take_row();
  void bt_ok();
  void bt_rez();

 private:
  std::vector<Mechanic> list_;
  std::unique_ptr<ListSource> src_;
  ui::GridView* grid_ = nullptr;
  double code_ = 0;
};

class GetPinWindow : public ui::Window {
  Q_OBJECT

 public:
  GetPinWindow(Context& cx, double code, QWidget* parent = nullptr);

  bool accepted() const { return check_.accepted(); }
  QLineEdit* pin_box() const { return pin_; }
  void enter();

 private:
  PinCheck check_;
  QLineEdit* pin_ = nullptr;
};

// get_mech: the chosen code in glob_odb (0 on "Rezygnacja"). get_pin(code):
// .T. when the mechanic confirmed; glob_pin never holds a PIN.
void register_mechanic_windows(Registry& r);

}  // namespace qel::service
