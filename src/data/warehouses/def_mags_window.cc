#include "data/warehouses/def_mags_window.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/console/has_windows.h"

namespace qel::data {

namespace {
constexpr int kColumns = 10;
}

DefMagsWindow::DefMagsWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false, .always_on_top = true}), model_(cx) {
  setObjectName("def_mags");
  setWindowTitle(QString::fromUtf8("Definiowanie magazynów"));
  auto* grid = new QGridLayout;
  for (int n = 1; n <= kWarehouses; ++n) {
    auto* b = new QPushButton(QString::fromStdString(model_.caption(n)), this);
    b->setObjectName(QString("bt_mag_%1").arg(n));
    b->setEnabled(model_.enabled(n));
    b->setFixedWidth(44);
    connect(b, &QPushButton::clicked, this, [this, n] { click(n); });
    grid->addWidget(b, (n - 1) / kColumns, (n - 1) % kColumns);
    buttons_.push_back(b);
  }
  auto* end = new QPushButton("Koniec", this);
  end->setObjectName("bt_end");
  connect(end, &QPushButton::clicked, this, [this] { koniec(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(end, 0, Qt::AlignRight);
}

void DefMagsWindow::click(int n) {
  model_.toggle(n);
  paint(n);
}

void DefMagsWindow::paint(int n) {
  button(n)->setStyleSheet(model_.chosen(n) ? "background-color: rgb(0, 192, 0);" : "");
}

void DefMagsWindow::koniec() {
  model_.finish();
  accept();
}

void def_mags(Context& cx) {
  if (!has_windows()) return;
  DefMagsWindow w(cx);
  w.exec_modal();
}

}  // namespace qel::data
