// The scratch form "tmp" of the class library (caption "Form1"), which
// nothing opens: a read-only copy of the seasonal stock panel of the goods
// card. Its hidden refresher shows the period in force for the current year.
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::shell::lib {

class ScratchForm : public ui::Window {
 public:
  explicit ScratchForm(Context& cx, QWidget* parent = nullptr);

  // Day and month of the period's start and end, the four stock levels.
  QLineEdit& day_from() { return *boxes_[0]; }
  QLineEdit& month_from() { return *boxes_[1]; }
  QLineEdit& day_to() { return *boxes_[2]; }
  QLineEdit& month_to() { return *boxes_[3]; }
  QLineEdit& stock(int n) { return *boxes_[static_cast<size_t>(4 + n)]; }  // 0 … 3
  QLineEdit& order_type() { return *type_; }
  QPushButton& letter_button(char letter);  // 'A', 'B' or 'C'
  QCheckBox& priority() { return *checks_[0]; }
  QCheckBox& basic_stock() { return *checks_[1]; }
  QLabel& period_line(int n) { return *period_[static_cast<size_t>(n)]; }  // 0 or 1

  // The refresher: a value set into it shows the period in force.
  void set_refresher(int value);
  int refresher() const { return refresher_; }

 private:
  void show_period();
  QLineEdit* add_box(QWidget* parent, const char* name, int width_chars);

  Context& cx_;
  std::array<QLineEdit*, 8> boxes_{};
  QLineEdit* type_ = nullptr;
  std::array<QPushButton*, 3> letters_{};
  std::array<QCheckBox*, 2> checks_{};
  std::array<QLabel*, 2> period_{};
  int refresher_ = 0;
};

}  // namespace qel::shell::lib
