// zam_o_opc "Usuwanie rezerwacji": the bulk release of customer-order
// reservations, modeless, built in code; the work reservation_release.h's.
#pragma once
#include <memory>
#include <string>

#include "platform/ui/window.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class ClockTimer;
}

namespace qel::orders {

class ZamOOpcWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit ZamOOpcWindow(Context& cx, QWidget* parent = nullptr);
  ~ZamOOpcWindow() override;
  // "Wykonaj": the number of lines released.
  Q_INVOKABLE int wykonaj();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Context& cx_;
  std::unique_ptr<ui::ClockTimer> pause_;
};

void register_zam_o_opc(Registry& r);

}  // namespace qel::orders
