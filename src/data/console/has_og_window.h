// The administrator dialog "Logowanie" that stands in front of every
// maintenance option: one field of four characters, upper case, shown as
// "*". Whenever the field loses the focus (Enter, Tab, a click on either
// button) the typed identifier is checked against the installation's general
// password (general_password.h) and the window closes; Esc in the field
// closes it unchecked (refused). With test_moto set it grants access at once
// without asking. While no general password is set the window says so.
#pragma once
#include "data/console/general_password.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::data {

class HasOgWindow : public ui::Window {
 public:
  explicit HasOgWindow(Context& cx, QWidget* parent = nullptr);

  ui::TextBox* field() const { return field_; }
  bool granted() const { return granted_; }

 protected:
  void activated() override;

 private:
  void check();
  void finish(bool granted);

  Context& cx_;
  ui::TextBox* field_;
  bool granted_ = false;
  bool done_ = false;
};

// Shows the dialog modally and leaves is_ok "X" (granted) or "" (refused).
// Without a display (windowless) it asks through the dialog service.
bool has_og_dialog(Context& cx);

// The windowless form: test_moto, or the identifier typed into the dialog
// service's input line (while no password is set, a message instead).
bool ask_identifier_line(Context& cx);

}  // namespace qel::data
