/*
 * Builds one row of buttons from kPriceTypes, enabled by price_types_enabled, and hands the choice
 * back through the variable glob_cen.
 */
#include "prices/price_type_window.h"

#include <QGridLayout>

#include "platform/core/args.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "prices/form_kit.h"
#include "prices/price_type.h"
#include "prices/tariffs.h"
#include "prices/vat_rates.h"
#include "trade/trade_env.h"

namespace qel::prices {

using kit::q;

PriceTypeWindow::PriceTypeWindow(Context& cx, int bt, int bl, double odb, double nbc,
                                 QWidget* parent)
    : ui::Window(parent), cx_(cx) {
  setObjectName("get_cen");
  setWindowTitle(q("Określ typ ceny"));
  setWindowFlag(Qt::WindowMinimizeButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  set_escape_closes(true);
  // bl 500 and bt 100 put the window at (300, 160).
  move(bl - 200, bt + 60);
  auto* g = new QGridLayout(this);
  const auto on = price_types_enabled(cx, odb, nbc);
  for (size_t i = 0; i < kPriceTypes.size(); ++i) {
    const std::string c = kPriceTypes[i];
    QPushButton* b = kit::button(g, "bt_" + c, c, 0, static_cast<int>(i));
    b->setEnabled(on[i]);
    buttons_[c] = b;
    connect(b, &QPushButton::clicked, this, [this, c] { wybierz(q(c)); });
  }
}

QPushButton* PriceTypeWindow::button(const std::string& caption) const {
  auto it = buttons_.find(caption);
  return it == buttons_.end() ? nullptr : it->second;
}

void PriceTypeWindow::wybierz(const QString& caption) {
  QPushButton* b = button(caption.toStdString());
  // wybierz can also be invoked by name without a click, so a caption with no button, or with a
  // disabled one, is ignored and the window stays open.
  if (!b || !b->isEnabled()) return;
  // Set before accept, so the choice is there once the modal call returns; closing the window
  // another way leaves glob_cen alone.
  trade::set_var(cx_, "glob_cen", Value(caption.toStdString()));
  accept();
}

}  // namespace qel::prices
