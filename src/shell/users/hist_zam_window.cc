#include "shell/users/hist_zam_window.h"

#include <QTableView>
#include <QVBoxLayout>

namespace qel::shell::users {

HistZam::HistZam(QWidget* parent) : MalyForm(parent) {
  setObjectName("hist_zam");
  grid_ = new QTableView(this);
  grid_->setObjectName("grid");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  resize(520, 300);
}

}  // namespace qel::shell::users
