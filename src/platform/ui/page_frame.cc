#include "platform/ui/page_frame.h"

namespace qel::ui {

PageFrame::PageFrame(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    if (index < 0) return;
    int n = index + 1;
    if (auto it = hooks_.find(n); it != hooks_.end() && it->second) it->second();
    emit page_activated(n);
  });
}

QWidget* PageFrame::add_page(const std::string& name, const std::string& caption) {
  auto* p = new QWidget;
  p->setObjectName(QString::fromStdString(name));
  addTab(p, QString::fromStdString(caption));
  return p;
}

}  // namespace qel::ui
