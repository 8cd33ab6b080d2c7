// The window "Archiwum dokumentów PZ" over pz_archive.h, under the handle
// arch_obj that it shares with the general document archive.
#pragma once
#include <memory>

#include "deliveries/pz_archive.h"
#include "platform/ui/window.h"

class QLineEdit;
class QTableWidget;

namespace qel {
class Registry;
}

namespace Ui {
class ArchPz;
}

namespace qel::deliveries {

class ArchPzWindow : public ui::Window {
  Q_OBJECT

 public:
  ArchPzWindow(Context& cx, int type);
  ~ArchPzWindow() override;

  PzArchive& model() { return model_; }
  QTableWidget* list() const;
  QTableWidget* lines() const;
  // "odśwież": the list built again over the days typed.
  void odswiez();
  // The panel and the lines from the list's current row.
  void show_panel();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void show_list();
  void show_lines();
  QLineEdit* field_box(PzField f) const;
  void leave_field(PzField f);

  Context& cx_;
  PzArchive model_;
  std::unique_ptr<Ui::ArchPz> ui_;
  bool filling_ = false;
};

void register_arch_pz(Registry& r);

}  // namespace qel::deliveries
