// maly_form: the base of the small shared dialogs (tak_nie, comm_line,
// short_info, hist_zam and dialogs of other subsystems): a window of its own
// on the desktop, centred on the screen, always on top, captioned "..."
// until its opener sets a caption. It has no behaviour of its own.
#pragma once
#include "platform/ui/window.h"

namespace qel::shell::users {

class MalyForm : public ui::Window {
  Q_OBJECT

 public:
  explicit MalyForm(QWidget* parent = nullptr, ui::WindowStyle style = {.always_on_top = true});

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool centred_ = false;
};

// Centres a window on the screen it is on (the primary one before it is shown).
void centre_on_screen(QWidget& w);

}  // namespace qel::shell::users
