// The library's main orders picker get_zlct: the main orders of ZLT in a
// grid, the current one's fields below. OK, Enter or a double click answers
// in the picker variables; Esc and "Rezygnacja" leave them. "załóż nowe"
// opens the fields and "zapisz" stores a new main order under the next
// entry number. However it closes, ZLW is left in its order zlc_qor1.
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

namespace qel::production {

class GetZlctForm : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit GetZlctForm(Context& cx, QWidget* parent = nullptr);
  ~GetZlctForm() override;

  ui::GridView* grid() const { return grid_; }
  Q_INVOKABLE void choose();        // OK, Enter, a double click
  Q_INVOKABLE void start_new();     // "załóż nowe"
  Q_INVOKABLE void save_new();      // "zapisz"
  Q_INVOKABLE void show_current();  // the current row in the fields

 private:
  void set_editable(bool on);

  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  ui::TextBox *kod_ = nullptr, *numer_ = nullptr, *z_dnia_ = nullptr, *data_ = nullptr,
              *opis_ = nullptr, *umowa_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace qel::production
