// The administrator dialog "Logowanie" that stands in front of every
// maintenance option: one field of four characters, upper case, shown as
// "*". Whenever the field loses the focus (Enter, Tab, a click on either
// button) the typed identifier is checked against the installation's general
// password and the window closes; Esc in the field closes it unchecked
// (refused). With test_moto set it grants access at once without asking.
// The check is the installation's (Runtime::admin_check, a hash) when the
// program installed one, else a comparison with line_haslo.
#pragma once
#include "platform/ui/window.h"

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::data {

// Whether `typed` (all four characters, upper case) is the general password.
bool admin_identifier_ok(Context& cx, const std::string& typed);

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
// Without a running application it asks through the dialog service.
bool has_og_dialog(Context& cx);

}  // namespace qel::data
