// The remote-stock settings window pok_opc ("Parmetry bazy stanów
// magazynowych"), modeless: the data source, user and masked password,
// "Test" of the values as they stand in the fields, "Zapisz" keeping them
// (the window stays open) and "Rezygnacja" dropping what was not saved.
// The layout is remote_settings_window.ui; the work is remote_settings.h's.
#pragma once
#include <memory>

#include "platform/ui/window.h"

class QLineEdit;
class QPushButton;

namespace Ui {
class RemoteSettingsWindow;
}
namespace qel {
class Context;
}

namespace qel::catalogue {

class RemoteSettingsWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit RemoteSettingsWindow(Context& cx, QWidget* parent = nullptr);
  ~RemoteSettingsWindow() override;

  Q_INVOKABLE void test();
  Q_INVOKABLE void zapisz();

 private:
  Context& cx_;
  std::unique_ptr<Ui::RemoteSettingsWindow> ui_;
};

}  // namespace qel::catalogue
