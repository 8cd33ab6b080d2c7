// The small dialog that offers a list of printer names (the dialog
// service's printer choice); the caller hands the names in.
#pragma once
#include <optional>
#include <string>

#include "platform/ui/dialog_service.h"
#include "platform/ui/window.h"

class QListWidget;

namespace qel::ui {

class PrinterDialog : public Window {
  Q_OBJECT

 public:
  explicit PrinterDialog(const PrinterRequest& r, QWidget* parent = nullptr);
  QListWidget* list() const { return list_; }
  std::optional<std::string> answer() const;

 private:
  QListWidget* list_;
};

}  // namespace qel::ui
