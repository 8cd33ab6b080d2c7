// zam_num "Numeracja zamówień": the last number of ZO, ZD or WZ and the
// order kind's settings; modal, built in code, the work order_numbering.h's.
#pragma once

#include "orders/order_numbering.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::orders {

class ZamNumWindow : public ui::Window {
  Q_OBJECT

 public:
  ZamNumWindow(Context& cx, const NumberingForm& form, QWidget* parent = nullptr);
  // "Zapisz": closes when saved.
  Q_INVOKABLE void zapisz();

  // The opening's checks (kind, right D) passed: a window; else nullptr
  // after the message.
  static ZamNumWindow* open(Context& cx, int mag, const std::string& kind);

 private:
  Context& cx_;
  NumberingForm form_;
};

}  // namespace qel::orders
