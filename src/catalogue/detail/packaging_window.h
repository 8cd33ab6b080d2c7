// The packaging levels window def_opak: four rows of the chain (name =
// quantity x next name), the unit of measure read-only, "Zapisz" writing
// through packaging.h and closing, "Rezygnacja" and Esc closing unwritten.
// Small enough to be built in code.
#pragma once
#include <array>

#include "platform/ui/window.h"

class QLineEdit;
class QPushButton;

namespace qel {
class Context;
}

namespace qel::catalogue {

class PackagingWindow : public ui::Window {
  Q_OBJECT

 public:
  PackagingWindow(Context& cx, double ind, QWidget* parent = nullptr);

  // Level n's name and quantity boxes (pole_nazwa_n, pole_ilosc_n).
  QLineEdit* name_box(int n) const { return names_[n]; }
  QLineEdit* quantity_box(int n) const { return quantities_[n]; }
  Q_INVOKABLE void zapisz();

 private:
  Context& cx_;
  double ind_;
  std::array<QLineEdit*, 4> names_{};
  std::array<QLineEdit*, 4> quantities_{};
};

// DO def_opak WITH index: modal; without a display it closes unwritten.
bool def_opak(Context& cx, double ind);

}  // namespace qel::catalogue
