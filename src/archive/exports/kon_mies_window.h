// "Procedura zakończenia miesiąca": the active month, the new month typed in
// two digits with its name and year, and the start of the closing.
#pragma once
#include "platform/ui/window.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qel {
class Context;
}

namespace qel::ui {
class TextBox;
}

namespace qel::archive::exports {

class KonMiesWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit KonMiesWindow(Context& cx, QWidget* parent = nullptr);
  // The field typed: the label and the start button follow it.
  void month_typed();
  void start();

 private:
  int typed_month() const;
  Context& cx_;
  ui::TextBox* nmies_ = nullptr;
  QLabel* nmies_label_ = nullptr;
  QLabel* left_ = nullptr;
  QPushButton* start_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

}  // namespace qel::archive::exports
