// The older invoicing's correction view, class pok_doka of the library: only
// "Koniec" acts (it closes); its buttons start disabled, some hidden, and
// nothing enables them. "Usuń pozycję" would refresh the grid. The class
// list pole_klasa shows TPK's code and name when that table is open.
#pragma once
#include <QComboBox>
#include <QTableWidget>

#include "shell/users/maly_form.h"

namespace qel {
class Context;
}

namespace qel::legacy {

class CorrectionViewForm : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit CorrectionViewForm(Context& cx, QWidget* parent = nullptr);

 private:
  QTableWidget* grid_ = nullptr;
};

// The rows of a two-column list over `alias` (code and name), as "code  name".
void fill_code_list(Context& cx, QComboBox& list, const char* alias);

}  // namespace qel::legacy
