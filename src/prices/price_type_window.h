// get_cen: the price-type picker, a button per price type; the work is
// price_type's.
#pragma once
#include <QPushButton>
#include <map>
#include <string>

#include "platform/ui/window.h"
#include "prices/list_options.h"

namespace qel {
class Context;
}  // namespace qel

namespace qel::prices {

class PriceTypeWindow : public ui::Window {
  Q_OBJECT
 public:
  PriceTypeWindow(Context& cx, int bt, int bl, double odb, double nbc, QWidget* parent = nullptr);
  QPushButton* button(const std::string& caption) const;
  Q_INVOKABLE void wybierz(const QString& caption);

 private:
  Context& cx_;
  std::map<std::string, QPushButton*> buttons_;
};

}  // namespace qel::prices
