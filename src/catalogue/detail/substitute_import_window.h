// The substitute import window zam_imp ("Import listy zamienników"), kept on
// top: the import folder (changed in two presses of "zmień folder"), the
// list of its files, the chosen file, the progress bar, "Importuj" (for XML
// and XLS names only) and "Rezygnacja". An import runs to its end and
// closes the window. The layout is substitute_import_window.ui; the work is
// substitute_import.h's.
#pragma once
#include <memory>
#include <vector>

#include "catalogue/detail/substitute_import.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/window.h"

class QLineEdit;
class QPushButton;

namespace Ui {
class SubstituteImportWindow;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::catalogue {

class SubstituteImportWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit SubstituteImportWindow(Context& cx, QWidget* parent = nullptr);
  ~SubstituteImportWindow() override;

  ui::GridView* grid() const { return grid_; }
  // What the import counted; -1 before an import.
  int counter() const { return counter_; }

  Q_INVOKABLE void lista();
  Q_INVOKABLE void zmien_folder();
  Q_INVOKABLE void importuj();

 private:
  void show_rows(const char* alias, std::vector<ui::GridColumn> (*columns)(ui::AliasGridSource&));
  void choose_current();

  Context& cx_;
  std::unique_ptr<Ui::SubstituteImportWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  bool file_mode_ = true;
  int counter_ = -1;
};

// DO zam_imp: modal; without a display it lists the folder and closes.
bool zam_imp(Context& cx);

}  // namespace qel::catalogue
