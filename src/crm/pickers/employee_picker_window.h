// "Prowadzący" (get_prow), modal: the staff table PRAC; the highlighted
// employee's code is in glob_dysp at every row change, and a double click
// (or Enter) takes it and closes.
#pragma once
#include <memory>

#include "platform/ui/window.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::crm {

class EmployeePickerWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit EmployeePickerWindow(Context& cx, QWidget* parent = nullptr);
  ~EmployeePickerWindow() override;
  ui::GridView* grid() const { return grid_; }

 private:
  void take();

  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

void register_employee_picker(Registry& r);

}  // namespace qel::crm
