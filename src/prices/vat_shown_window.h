// vat_stw: which VAT rates the lists offer; the work is vat_rates'.
#pragma once
#include <QCheckBox>
#include <array>

#include "platform/ui/window.h"
#include "prices/list_options.h"

namespace qel {
class Context;
}  // namespace qel

namespace qel::prices {

class VatShownWindow : public ui::Window {
  Q_OBJECT
 public:
  explicit VatShownWindow(Context& cx, QWidget* parent = nullptr);
  QCheckBox* rate_box(size_t i) const { return boxes_[i]; }
  Q_INVOKABLE void zapisz();

 private:
  Context& cx_;
  std::array<QCheckBox*, 16> boxes_{};
};

}  // namespace qel::prices
