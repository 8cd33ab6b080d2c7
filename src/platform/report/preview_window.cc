#include "platform/report/preview_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/report/page_painter.h"

namespace qel::report {
namespace {

constexpr int kZooms[] = {50, 75, 100, 150, 200};

}  // namespace

PreviewWindow::PreviewWindow(Document doc, QWidget* parent)
    : QDialog(parent), doc_(std::move(doc)) {
  setObjectName("podglad");
  setWindowTitle(QString::fromUtf8("Podgląd wydruku") +
                 (doc_.title.empty() ? QString() : " - " + QString::fromStdString(doc_.title)));
  auto* bar = new QHBoxLayout;
  first_ = tool("pierwsza", "|<", QString::fromUtf8("Pierwsza strona"));
  prev_ = tool("poprzednia", "<", QString::fromUtf8("Poprzednia strona"));
  counter_ = new QLabel(this);
  counter_->setObjectName("strona");
  next_ = tool("nastepna", ">", QString::fromUtf8("Następna strona"));
  last_ = tool("ostatnia", ">|", QString::fromUtf8("Ostatnia strona"));
  zoom_box_ = new QComboBox(this);
  zoom_box_->setObjectName("powiekszenie");
  for (int z : kZooms) zoom_box_->addItem(QString::number(z) + "%", z);
  zoom_box_->setCurrentIndex(2);
  auto* print = new QPushButton(QString::fromUtf8("Drukuj"), this);
  print->setObjectName("drukuj");
  auto* close = new QPushButton(QString::fromUtf8("Zamknij"), this);
  close->setObjectName("zamknij");
  for (QWidget* w : std::initializer_list<QWidget*>{first_, prev_, counter_, next_, last_})
    bar->addWidget(w);
  bar->addStretch();
  bar->addWidget(zoom_box_);
  bar->addWidget(print);
  bar->addWidget(close);

  view_ = new QLabel;
  view_->setObjectName("widok_strony");
  view_->setAlignment(Qt::AlignCenter);
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(view_);
  scroll_->setWidgetResizable(true);
  scroll_->setBackgroundRole(QPalette::Dark);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll_, 1);
  // A page's height where the screen has it, but never past the screen: its
  // bottom row and scroll bar must stay reachable (title bar counted in).
  QSize want(900, 1000);
  if (QScreen* sc = screen()) {
    const QRect area = sc->availableGeometry();
    want = want.boundedTo(QSize(area.width() - 16, area.height() - 48));
    resize(want);
    move(area.x() + (area.width() - want.width()) / 2, area.y());
  } else {
    resize(want);
  }

  connect(first_, &QToolButton::clicked, this, [this] { show_page(0); });
  connect(prev_, &QToolButton::clicked, this, [this] { show_page(page_ - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { show_page(page_ + 1); });
  connect(last_, &QToolButton::clicked, this, [this] { show_page(page_count() - 1); });
  connect(zoom_box_, &QComboBox::activated, this,
          [this](int i) { set_zoom(zoom_box_->itemData(i).toInt()); });
  connect(print, &QPushButton::clicked, this, &PreviewWindow::print_requested);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  refresh();
}

QToolButton* PreviewWindow::tool(const char* name, const QString& text, const QString& tip) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(tip);
  return b;
}

void PreviewWindow::show_page(int index) {
  index = std::clamp(index, 0, std::max(0, page_count() - 1));
  if (index == page_ && !view_->pixmap().isNull()) return;
  page_ = index;
  refresh();
}

void PreviewWindow::set_zoom(int percent) {
  zoom_ = std::clamp(percent, 10, 400);
  const int at = zoom_box_->findData(zoom_);
  if (at >= 0) zoom_box_->setCurrentIndex(at);
  refresh();
}

void PreviewWindow::refresh() {
  const int count = page_count();
  counter_->setText(QString::fromUtf8("Strona %1 z %2").arg(count ? page_ + 1 : 0).arg(count));
  first_->setEnabled(page_ > 0);
  prev_->setEnabled(page_ > 0);
  next_->setEnabled(page_ + 1 < count);
  last_->setEnabled(page_ + 1 < count);
  if (count == 0) return;
  const double dpi = logicalDpiX() * zoom_ / 100.0;
  view_->setPixmap(QPixmap::fromImage(page_image(doc_, static_cast<size_t>(page_), dpi)));
}

void PreviewWindow::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_PageDown:
      show_page(page_ + 1);
      break;
    case Qt::Key_PageUp:
      show_page(page_ - 1);
      break;
    case Qt::Key_Home:
      show_page(0);
      break;
    case Qt::Key_End:
      show_page(page_count() - 1);
      break;
    default:
      QDialog::keyPressEvent(e);
  }
}

}  // namespace qel::report
