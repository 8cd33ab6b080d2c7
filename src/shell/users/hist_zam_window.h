// hist_zam on maly_form, which nothing of the system creates: one list
// grid, no behaviour.
#pragma once
#include "shell/users/maly_form.h"

class QTableView;

namespace qel::shell::users {

class HistZam : public MalyForm {
  Q_OBJECT

 public:
  explicit HistZam(QWidget* parent = nullptr);
  QTableView* grid() const { return grid_; }

 private:
  QTableView* grid_;
};

}  // namespace qel::shell::users
