// The older invoicing's list of bank transfers, class lista_pl of the
// library, over the list LPL an opener opens in work area 33: "Suma:" still
// to pay, emptying the list (for this workstation alone) and the marks of
// KST, its printout, the banking program's folder bnk_pthe of BNK.MEM, and
// the package to the bank, which says it is not available.
#pragma once
#include <QPushButton>
#include <filesystem>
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

// Σ wartosc_zl − (zaplacono + doplata) over every row of LPL.
double transfer_list_sum(Context& cx);

class TransferListForm : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit TransferListForm(Context& cx, QWidget* parent = nullptr);

  void refresh();      // the grid and "Suma:"
  void clear_list();   // "Wyczyść listę"
  bool print();        // "Drukuj listę"
  void edit_folder();  // "inna ścieżka" / "zapisz zmianę"
  void package();      // "Pakiet do banku"
  std::filesystem::path pdf_file;

 private:
  bool empty() const;

  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  ui::TextBox* suma_ = nullptr;
  ui::TextBox* bank_ = nullptr;
  QPushButton* del_ = nullptr;
  QPushButton* path_ = nullptr;
  ui::OptionGroup* format_ = nullptr;
};

}  // namespace qel::legacy
