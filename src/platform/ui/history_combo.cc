#include "platform/ui/history_combo.h"

#include "platform/ui/text_box.h"

namespace qel::ui {

HistoryCombo::HistoryCombo(QWidget* parent, int limit)
    : QComboBox(parent), edit_(new TextBox(this)), limit_(limit > 0 ? limit : 1) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);  // we keep the order ourselves
  edit_->set_enter_moves_on(false);
  setLineEdit(edit_);
  connect(edit_, &QLineEdit::returnPressed, this, [this] {
    remember_current();
    emit confirmed(currentText());
  });
}

void HistoryCombo::remember(const std::string& text) {
  if (text.empty()) return;
  QString t = QString::fromStdString(text);
  QString shown = currentText();
  int at = findText(t, Qt::MatchExactly);
  if (at >= 0) removeItem(at);
  insertItem(0, t);
  while (count() > limit_) removeItem(count() - 1);
  setCurrentIndex(-1);
  setEditText(shown);
}

std::vector<std::string> HistoryCombo::history() const {
  std::vector<std::string> out;
  for (int i = 0; i < count(); ++i) out.push_back(itemText(i).toStdString());
  return out;
}

void HistoryCombo::set_history(const std::vector<std::string>& texts) {
  QString shown = currentText();
  clear();
  for (const auto& t : texts)
    if (count() < limit_ && findText(QString::fromStdString(t), Qt::MatchExactly) < 0)
      addItem(QString::fromStdString(t));
  setCurrentIndex(-1);
  setEditText(shown);
}

void HistoryCombo::set_value(const std::string& v) {
  setEditText(QString::fromStdString(v));
}

}  // namespace qel::ui
