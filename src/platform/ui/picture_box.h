// A picture shown whole in its box: scaled to the box with its proportions
// kept, again whenever the box changes size, so that the viewers need not
// rescale it themselves. A double click on it is reported.
#pragma once
#include <QImage>
#include <QLabel>

namespace qel::ui {

class PictureBox : public QLabel {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  // Shows `image`; a null one empties the box.
  void set_image(const QImage& image);
  const QImage& image() const { return image_; }

 signals:
  void double_clicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void fit();

  QImage image_;
};

}  // namespace qel::ui
