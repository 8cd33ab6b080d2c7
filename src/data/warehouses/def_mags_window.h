// The window "Definiowanie magazynów": a grid of 99 warehouse buttons
// (objectName bt_mag_<n>), a chosen one green, and "Koniec" (bt_end).
#pragma once
#include <vector>

#include "data/warehouses/def_mags.h"
#include "platform/ui/window.h"

class QPushButton;

namespace qel::data {

class DefMagsWindow : public ui::Window {
 public:
  explicit DefMagsWindow(Context& cx, QWidget* parent = nullptr);

  WarehouseDefinition& model() { return model_; }
  QPushButton* button(int n) const { return buttons_[static_cast<size_t>(n - 1)]; }

  void click(int n);
  void koniec();

 private:
  void paint(int n);

  WarehouseDefinition model_;
  std::vector<QPushButton*> buttons_;
};

}  // namespace qel::data
