// The small dialog that offers a list of printer names (the dialog
// service's printer choice); the caller hands the names in. For a
// printout it offers the preview and a PDF file as well, and without a
// printer it says so over those two choices alone.
#pragma once
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/dialog_service.h"
#include "platform/ui/window.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace qel::ui {

class PrinterDialog : public Window {
  Q_OBJECT

 public:
  // Asks for the PDF file; nullopt when the user gives none.
  using AskFile = std::function<std::optional<std::filesystem::path>()>;

  // `note`, when given, stands above the list (why the dialog is shown again).
  PrinterDialog(const PrinterRequest& r, AskFile ask_pdf, QString note = {},
                QWidget* parent = nullptr);
  explicit PrinterDialog(const PrinterRequest& r, QWidget* parent = nullptr)
      : PrinterDialog(r, {}, {}, parent) {}

  QListWidget* list() const { return list_; }
  QLabel* note() const { return note_; }
  QPushButton* preview_button() const { return preview_; }
  QPushButton* pdf_button() const { return pdf_; }
  // A printer's name, or a destination of print_destination.h.
  std::optional<std::string> answer() const;

  // "Podgląd" and "Plik PDF…".
  void choose_preview();
  void choose_pdf();

 private:
  QListWidget* list_;
  QLabel* note_;
  QPushButton* preview_ = nullptr;
  QPushButton* pdf_ = nullptr;
  AskFile ask_pdf_;
  std::optional<std::string> destination_;
};

// The text shown when the system has no printer.
QString no_printer_note();
// The text shown when the choice of a printer was cancelled.
QString cancelled_note();

}  // namespace qel::ui
