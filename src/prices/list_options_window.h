// cen_zew_opc: the price-list settings, built in code; the work is
// list_options'.
#pragma once
#include <QCheckBox>
#include <array>
#include <map>
#include <string>

#include "platform/ui/window.h"
#include "prices/list_options.h"

namespace qel {
class Context;
}  // namespace qel
namespace qel::ui {
class TextBox;
}  // namespace qel::ui

namespace qel::prices {

class ListOptionsWindow : public ui::Window {
  Q_OBJECT
 public:
  explicit ListOptionsWindow(Context& cx, QWidget* parent = nullptr);
  ui::TextBox* box(const std::string& name) const;
  QCheckBox* main_box(int n) const { return main_[n - 1]; }
  Q_INVOKABLE void gotowe();

 private:
  void format_typed(int n);
  Context& cx_;
  ListOptions options_;
  std::map<std::string, ui::TextBox*> boxes_;
  std::array<QCheckBox*, 4> main_{};
};

}  // namespace qel::prices
