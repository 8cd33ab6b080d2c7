// The printer-settings window `ustaw_druk` "Ustawienia drukarek": one row
// per document slot of each system of the suite, with the check box
// "wybór przed wydrukiem" (ticked: no fixed printer), the printer's name
// and "?" that picks a printer. It reads and writes only the common list
// c:\tarmel\lista_drukarek.csv; "Zapisz" writes all 25 rows and closes,
// "Rezygnacja" and Esc close without writing.
#pragma once
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/window.h"
#include "shell/services/printer_list.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

class PrinterSettings : public ui::Window {
 public:
  PrinterSettings(Context& cx, std::filesystem::path list, QWidget* parent = nullptr);

  struct Row {
    std::string system;
    int numer = 0;
    QCheckBox* ask = nullptr;     // c<sys>_<n>
    QLineEdit* name = nullptr;    // t<sys>_<n>
    QPushButton* pick = nullptr;  // b<sys>_<n>
  };
  const std::vector<Row>& rows() const { return rows_; }
  // The row of a slot; null outside the window's ranges.
  const Row* row(const std::string& system, int numer) const;

  // "?": the printer dialog fills the name; a cancelled dialog empties it.
  void pick_printer(const Row& r);
  // The 25 rows as they will be saved.
  std::vector<PrinterSlot> assignments() const;
  // "Zapisz": writes the list and closes; the window stays open when the
  // file cannot be written (the failure is reported).
  bool save();

 private:
  void load();
  void add_group(QWidget* into, const SlotGroup& g);

  Context& cx_;
  std::filesystem::path list_;
  std::vector<Row> rows_;
  QLineEdit* pole_save_ = nullptr;
};

// ustaw_druk (procedure): creates c:\tarmel when it is missing and opens the
// window modeless; when the folder cannot be had, says so for 4 seconds and
// opens nothing. The window, or null.
PrinterSettings* ustaw_druk(Context& cx);

}  // namespace qel::shell::services
