// The library's about box, class info ("Form2"): the author lines aut1 …
// aut3 and the program's name, version and version date, each read when its
// label is made; "Wciśnij mnie..." closes it.
#pragma once
#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::legacy {

class AboutForm : public ui::Window {
  Q_OBJECT

 public:
  explicit AboutForm(Context& cx, QWidget* parent = nullptr);
};

}  // namespace qel::legacy
