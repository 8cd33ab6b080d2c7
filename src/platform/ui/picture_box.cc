#include "platform/ui/picture_box.h"

#include <QMouseEvent>
#include <QPixmap>

namespace qel::ui {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
}

void PictureBox::set_image(const QImage& image) {
  image_ = image;
  fit();
}

void PictureBox::fit() {
  setPixmap(image_.isNull() ? QPixmap()
                            : QPixmap::fromImage(image_.scaled(size(), Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation)));
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
  emit double_clicked();
}

void PictureBox::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  fit();
}

}  // namespace qel::ui
