// The window "Import transakcji zakupu i sprzedaży" over import_station.h:
// modal, opened from the main window's import button with the import mode.
#pragma once
#include <memory>

#include "deliveries/import/import_station.h"
#include "platform/ui/window.h"

namespace qel {
class Registry;
}

namespace Ui {
class ImpPoji;
}

namespace qel::deliveries {

class ImpPojiWindow : public ui::Window {
  Q_OBJECT

 public:
  ImpPojiWindow(Context& cx, const std::string& mode);
  ~ImpPojiWindow() override;

  ImportStation& model() { return model_; }
  void show_all();
  void rejestruj();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void show_files();
  void show_file();
  void show_lines();
  void show_vat();
  void show_current_line();
  void toggle_name();
  void toggle_contractor();

  Context& cx_;
  ImportStation model_;
  std::unique_ptr<Ui::ImpPoji> ui_;
  bool filling_ = false;
};

void register_imp_poji(Registry& r);

}  // namespace qel::deliveries
