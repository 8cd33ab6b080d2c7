// par_cent: where the contractor files are, modal, built in code; the work
// is file_settings.h's.
#pragma once

#include "platform/ui/window.h"

namespace qel {
class Context;
}  // namespace qel

namespace qel::contractors {

// "Parametry kartotek kontrahentów".
class ParCentWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit ParCentWindow(Context& cx, QWidget* parent = nullptr);
  Q_INVOKABLE void zapisz();

 private:
  void follow_options();
  Context& cx_;
};

}  // namespace qel::contractors
