// "Eksport faktury do pliku": the folder, the format, the file's name and
// extension, the preview of what was written, "Generuj" and "Rezygnacja".
#pragma once
#include <memory>

#include "archive/exports/exp_fakt.h"
#include "platform/ui/window.h"

namespace Ui {
class ExpFaktWindow;
}

namespace qel::archive::exports {

class ExpFaktWindow : public ui::Window {
  Q_OBJECT

 public:
  ExpFaktWindow(Context& cx, bool correction_in_view, QWidget* parent = nullptr);
  ~ExpFaktWindow() override;
  void choose(int n);
  void generuj();
  const ExportForm& form() const { return form_; }

 private:
  Context& cx_;
  ExportDoc doc_;
  ExportForm form_;
  std::unique_ptr<Ui::ExpFaktWindow> ui_;
};

}  // namespace qel::archive::exports
