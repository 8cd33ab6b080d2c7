/*
 * Shows the sixteen VAT rates as check boxes and hands the ticks to vat_stw_save. The boxes keep
 * the order of kVatRates, which is how a tick finds its rate again.
 */
#include "prices/vat_shown_window.h"

#include <QGridLayout>

#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "prices/form_kit.h"
#include "prices/price_type.h"
#include "prices/tariffs.h"
#include "prices/vat_rates.h"

namespace qel::prices {

using kit::q;

VatShownWindow::VatShownWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("vat_stw");
  setWindowTitle("Stawki VAT");
  set_escape_closes(true);
  auto* g = new QGridLayout(this);
  kit::label(g, "lbl_naglowek", "Wyświetlane stawki VAT", 0, 0, 8);
  const auto ticks = vat_stw_open(cx);
  for (size_t i = 0; i < kVatRates.size(); ++i) {
    // Eight boxes to a row below the heading: i = 13 ("0") lands in row 2, column 5.
    boxes_[i] = kit::check(g, std::string("chk_") + kVatRates[i], kVatRates[i],
                           1 + static_cast<int>(i) / 8, static_cast<int>(i) % 8);
    boxes_[i]->setChecked(ticks[i]);
    // Disabled boxes stay ticked and are still read by zapisz; 13 must match kNumeric in
    // vat_rates.cc.
    if (i >= 13) boxes_[i]->setEnabled(false);
  }
  QPushButton* ok = kit::button(g, "bt_zapisz", "Zapisz", 3, 0, 2);
  QPushButton* no = kit::button(g, "bt_rezygnacja", "Rezygnacja", 3, 2, 2);
  connect(ok, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(no, &QPushButton::clicked, this, [this] { reject(); });
}

void VatShownWindow::zapisz() {
  std::array<bool, 16> t{};
  for (size_t i = 0; i < t.size(); ++i) t[i] = boxes_[i]->isChecked();
  // A refused save leaves the window open with the ticks as they are, ready to be corrected.
  if (vat_stw_save(cx_, t)) accept();
}

}  // namespace qel::prices
