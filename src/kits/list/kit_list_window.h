// The kit list zestawy, "Lista zestawów": the kits with their number of rows
// and, under them, the components of the current kit with the current
// warehouse's stock. Modeless under zs_obj; a double click hands the kit to
// the main window's goods table and closes the list. The work is kit_list.h's.
#pragma once
#include <memory>

#include "platform/ui/window.h"

class QLabel;
class QLineEdit;

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class ClockTimer;
class GridView;
}  // namespace qel::ui

namespace qel::kits {

class KitListWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit KitListWindow(Context& cx, QWidget* parent = nullptr);
  ~KitListWindow() override;

  ui::GridView* kit_grid() const { return kits_; }
  ui::GridView* component_grid() const { return components_; }
  // Puts a kit index into pole_pok: its components are listed.
  Q_INVOKABLE void pokaz(double kit);
  // The double click on the current kit row.
  Q_INVOKABLE void wybierz();

 protected:
  void activated() override;

 private:
  void current_kit_changed();

  Context& cx_;
  int kit_count_ = 0;
  std::unique_ptr<ui::AliasGridSource> kit_source_;
  std::unique_ptr<ui::AliasGridSource> component_source_;
  ui::GridView* kits_ = nullptr;
  ui::GridView* components_ = nullptr;
  QLabel* lab_nic_ = nullptr;
  QLineEdit* pole_pok_ = nullptr;
  ui::ClockTimer* timer_ = nullptr;
  bool component_columns_ = false;
};

// DO zestawy: the list under zs_obj, or the open one's "Rezygnacja" focused.
bool zestawy(Context& cx);

void register_kit_list(Registry& r);

}  // namespace qel::kits
