// An editable combo box that remembers the texts confirmed in it: the
// latest first, no text twice, at most `limit` of them. Enter confirms.
#pragma once
#include <QComboBox>
#include <string>
#include <vector>

namespace qel::ui {

class TextBox;

class HistoryCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit HistoryCombo(QWidget* parent = nullptr, int limit = 20);

  // Its edit field, with the text box habits (upper case, width, validation).
  TextBox* edit() const { return edit_; }

  void remember(const std::string& text);
  void remember_current() { remember(value()); }
  std::vector<std::string> history() const;
  void set_history(const std::vector<std::string>& texts);

  std::string value() const { return currentText().toStdString(); }
  void set_value(const std::string& v);

 signals:
  void confirmed(const QString& text);

 private:
  TextBox* edit_;
  int limit_;
};

}  // namespace qel::ui
