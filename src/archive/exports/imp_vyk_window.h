// "Import danych": the other installation's folder, its test and the list
// of its internal receipts not here yet, and their reading.
#pragma once
#include "archive/exports/imp_vyk.h"
#include "platform/ui/window.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace qel::ui {
class TextBox;
}

namespace qel::archive::exports {

class ImpVykWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit ImpVykWindow(Context& cx, QWidget* parent = nullptr);
  void folder_typed();
  void testuj();
  void wczytaj();
  const std::vector<SourceDoc>& listed() const { return docs_; }

 private:
  Context& cx_;
  std::vector<SourceDoc> docs_;
  ui::TextBox* pth_ = nullptr;
  QLabel* marker_ = nullptr;
  QLabel* status_ = nullptr;
  QTableWidget* list_ = nullptr;
  QPushButton* read_ = nullptr;
};

}  // namespace qel::archive::exports
