// The older invoicing's monthly reports, classes rap_spr (sales) and rap_kos
// (costs) of the library: the rows of TPK, the months of the year an opener
// fills, "Wydruk" over the layout of the class's name, and "Eksport" to
// YEM_S / YEM_Z in the target folder ("C:\raporty" to start with).
#pragma once
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/option_group.h"
#include "platform/ui/text_box.h"
#include "shell/users/maly_form.h"

namespace qel {
class Context;
}

namespace qel::legacy {

class MonthlyReportForm : public shell::users::MalyForm {
  Q_OBJECT

 public:
  // `kind` 'S' sales (rap_spr), 'Z' costs (rap_kos).
  MonthlyReportForm(Context& cx, char kind, QWidget* parent = nullptr);

  bool print();                    // "Wydruk"
  void export_file();              // "Eksport"
  void pick_folder();              // "wybierz"
  std::filesystem::path pdf_file;  // a test's printout in place of the printer

 private:
  Context& cx_;
  char kind_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  ui::TextBox* pth_ = nullptr;
  ui::OptionGroup* format_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* export_ = nullptr;
};

}  // namespace qel::legacy
