// get_sam: the vehicle picker, modal, on top, without a close box; "OK"
// (Enter, a double click) answers the vehicle in glob_sam, "Koniec" or Esc
// leaves glob_sam alone.
#pragma once
#include <memory>

#include "crm/vehicle/vehicle_picker.h"
#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::crm {

class VehiclePickerWindow : public ui::Window {
  Q_OBJECT

 public:
  VehiclePickerWindow(Context& cx, const std::string& rodz, QWidget* parent = nullptr);
  ~VehiclePickerWindow() override;
  ui::GridView* grid() const { return grid_; }
  Q_INVOKABLE void ok();
  Q_INVOKABLE void dalej();
  Q_INVOKABLE void filtr();
  Q_INVOKABLE void wiecej();
  Q_INVOKABLE void typed(const QString& text);

 private:
  void details();

  Context& cx_;
  VehicleSearch search_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  QLineEdit* szukaj_ = nullptr;
  QPushButton *dalej_ = nullptr, *filtr_ = nullptr, *wiecej_ = nullptr;
  QLabel* numer_ = nullptr;
};

void register_vehicle_picker(Registry& r);

}  // namespace qel::crm
