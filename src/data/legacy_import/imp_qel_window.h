// The dialog "Import danych do WIN_QEL" (class imp_qel) of the import from
// the older text-mode version, and its opener imp_dat (check_sys option 5).
//
// Controls: the status line lbl_status (the question, then the progress),
// the old folder pole_old with bt_browse "Przeglądaj...", the data folder
// pole_main (read-only), the code-page options opt_znaki (1 Latin-2, 2
// Mazovia, 3 none), bt_ok "TAK - import" and bt_end "REZYGNACJA".
#pragma once
#include <memory>

#include "data/legacy_import/old_version_import.h"
#include "platform/ui/window.h"

class QLabel;
class QPushButton;
namespace Ui {
class ImpQelWindow;
}

namespace qel {
class Context;
}
namespace qel::ui {
class OptionGroup;
class TextBox;
}  // namespace qel::ui

namespace qel::data {

class ImpQelWindow : public ui::Window, private ImportView {
 public:
  explicit ImpQelWindow(Context& cx, QWidget* parent = nullptr);
  ~ImpQelWindow() override;

  ui::TextBox* old_folder() const { return old_; }
  ui::OptionGroup* letters() const { return letters_; }
  QLabel* status_line() const { return status_; }

  // "TAK - import".
  void tak();
  // "Przeglądaj...": the platform's folder picker into the old folder box.
  void browse();

 private:
  void status(const std::string& text) override;
  void folder_box(const std::string& text) override;

  Context& cx_;
  std::unique_ptr<Ui::ImpQelWindow> ui_;  // the layout (imp_qel.ui)
  QLabel* status_;
  QLabel* old_label_;
  ui::TextBox* old_;
  ui::OptionGroup* letters_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// Closes all databases, shows the dialog modally (needs a running
// application) and closes all databases again.
void imp_dat(Context& cx);

}  // namespace qel::data
