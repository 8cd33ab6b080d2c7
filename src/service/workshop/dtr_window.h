// The parts-release record dtr ("Wypełnij..."): modal, without a close box;
// "Powrót do zlecenia" ends it. The widgets and their wiring; the work is
// parts_release.h's.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/workshop/parts_release.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace Ui {
class DtrWindow;
}

namespace qel::service {

class DtrWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit DtrWindow(Context& cx);
  ~DtrWindow() override;

  // The form as the controls hold it now.
  DtrForm form() const;
  void bt_kto();
  void bt_zapisz();
  void bt_drukuj();

 private:
  void show_customer(double kod, const char* box, const char* opis, const char* mark);

  Context& cx_;
  std::unique_ptr<Ui::DtrWindow> ui_;
  DtrForm read_;
};

void register_dtr(Registry& r);

}  // namespace qel::service
