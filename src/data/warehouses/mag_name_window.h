// The display names of the warehouses, nmg_00 to nmg_99, kept in
// MAGAZYNY.MEM in the data folder, and the window "Podaj nazwę tego
// magazynu" that names one warehouse (a right click on a warehouse button).
// The caller sets the button's tooltip to nmg_nn afterwards.
#pragma once
#include <string>

#include "platform/ui/window.h"

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::data {

// "nmg_" + n in two digits.
std::string warehouse_name_var(int n);
// "Magazyn nr: " + n right-aligned in two characters.
std::string warehouse_line(int n);
// What the name box offers: nmg_nn, or the line above when it is empty.
std::string proposed_name(Context& cx, int n);
// nmg_nn = name, then every one of the hundred names written to MAGAZYNY.MEM.
bool save_warehouse_name(Context& cx, int n, const std::string& name);

class MagNameWindow : public ui::Window {
 public:
  MagNameWindow(Context& cx, int n, QWidget* parent = nullptr);

  ui::TextBox* name_box() const { return name_; }
  void gotowe();

 private:
  Context& cx_;
  int n_;
  ui::TextBox* name_;
};

// Shows the window modally (needs a running application).
void mag_name(Context& cx, int n);

}  // namespace qel::data
