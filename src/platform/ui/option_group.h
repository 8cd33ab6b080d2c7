// A group of option buttons whose value is the number of the chosen one
// (1-based), 0 when none is chosen, as the system's option groups count.
#pragma once
#include <QFrame>
#include <string>

class QBoxLayout;
class QButtonGroup;
class QRadioButton;

namespace qel::ui {

class OptionGroup : public QFrame {
  Q_OBJECT

 public:
  explicit OptionGroup(QWidget* parent = nullptr, Qt::Orientation o = Qt::Vertical);

  // Adds the next button; `name` becomes its objectName.
  QRadioButton* add_option(const std::string& name, const std::string& caption);
  QRadioButton* option(int n) const;  // 1-based
  int count() const;

  int value() const;
  // Chooses button `n` without emitting `changed`; 0 chooses none.
  void set_value(int n);

 signals:
  // The user chose button `value`.
  void changed(int value);

 private:
  QBoxLayout* layout_;
  QButtonGroup* group_;
};

}  // namespace qel::ui
