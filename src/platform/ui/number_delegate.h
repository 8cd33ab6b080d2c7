// A grid column whose cells are edited as numbers of an N(width, decimals)
// field: the editor is a number box (see number_box), a comma typed is the
// point. Esc gives the edit up at once, whatever part of a number was
// typed: the cell keeps its old value and the grid takes the focus back.
#pragma once
#include <QStyledItemDelegate>

namespace qel::ui {

class NumberDelegate : public QStyledItemDelegate {
 public:
  NumberDelegate(int width, int decimals, QObject* parent = nullptr);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* editor, QEvent* e) override;

 private:
  int width_;
  int decimals_;
};

}  // namespace qel::ui
