// The library's category picker, class get_kat of biblioteka (not the
// documents' picker of that name): the categories of HIB_DEK in a grid, the
// current one's code and name below it. OK, Enter or a double click answers
// in the picker variables (glob_odb the code, glob_nazwa_1 the name, the
// other picker variables emptied); Esc and "Rezygnacja" leave them. "załóż
// nową" opens the name lines and "zapisz" stores the first one under the
// first free code of the kind its opener leaves in tp.
#pragma once
#include <QPushButton>
#include <memory>

#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "shell/users/maly_form.h"

namespace qel {
class Context;
}

namespace qel::legacy {

class CategoryPickerForm : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit CategoryPickerForm(Context& cx, QWidget* parent = nullptr);

  void choose();        // OK, Enter, a double click
  void start_new();     // "załóż nową"
  void save_new();      // "zapisz"
  void show_current();  // the current row in the boxes

 private:
  void set_editable(bool on);

  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  ui::TextBox* kod_ = nullptr;
  ui::TextBox* names_[4] = {};
  QPushButton* new_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace qel::legacy
