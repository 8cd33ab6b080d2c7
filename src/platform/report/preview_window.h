// The preview of a rendered report: one page at a time, with page turning
// (buttons, PgUp/PgDn, Home/End), zoom and a print button. Printing itself
// is the opener's business (it knows the printer slot): the window only
// says that the user asked for it. Esc closes the preview.
#pragma once
#include <QDialog>

#include "platform/report/document.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace qel::report {

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PreviewWindow(Document doc, QWidget* parent = nullptr);

  const Document& document() const { return doc_; }
  int page() const { return page_; }  // 0-based
  int page_count() const { return static_cast<int>(doc_.pages.size()); }
  void show_page(int index);
  // Zoom in percent of the paper's real size on this screen.
  void set_zoom(int percent);
  int zoom() const { return zoom_; }
  // The page as shown now.
  const QLabel* page_view() const { return view_; }

 signals:
  void print_requested();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QToolButton* tool(const char* name, const QString& text, const QString& tip);
  void refresh();

  Document doc_;
  int page_ = 0;
  int zoom_ = 100;
  QToolButton *first_, *prev_, *next_, *last_;
  QLabel* counter_;
  QComboBox* zoom_box_;
  QScrollArea* scroll_;
  QLabel* view_;
};

}  // namespace qel::report
