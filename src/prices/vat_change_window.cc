/*
 * Asks for an old and a new VAT rate and whether goods, services or both are meant, then has
 * vat_zmien make the change while a bar shows its progress.
 */
#include "prices/vat_change_window.h"

#include <QGridLayout>
#include <QProgressBar>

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

VatChangeWindow::VatChangeWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("vat_zmien");
  setWindowTitle(q("Zmiana stawek VAT - system: " + trade::var_text(cx, "glob_sys", "QEL")));
  set_escape_closes(true);
  auto* g = new QGridLayout(this);
  kit::label(g, "lbl_naglowek", "Zmiana stawek VAT", 0, 0, 3);
  towary = kit::check(g, "chk_towary", "Towary", 1, 0);
  uslugi = kit::check(g, "chk_uslugi", "Usługi", 1, 1);
  towary->setChecked(true);
  uslugi->setChecked(true);
  kit::label(g, "lbl_z", "Zmiana stawki:", 2, 0);
  z_stawki = kit::box(g, "pole_z", 2, 1, 2);
  kit::label(g, "lbl_na", "Na stawkę:", 3, 0);
  na_stawke = kit::box(g, "pole_na", 3, 1, 2);
  kit::label(g, "lbl_p1", "%", 2, 2);
  kit::label(g, "lbl_p2", "%", 3, 2);
  const double a = trade::var_num(cx, "glob_vat_a");
  // Both boxes start with the same rate, so the user has to alter at least one for the rates to
  // differ.
  kit::set_number(z_stawki, a, 0);
  kit::set_number(na_stawke, a, 0);
  bar_ = new QProgressBar();
  bar_->setObjectName("pasek");
  // Hidden explicitly, so it does not appear together with the window; wykonaj shows it for the
  // length of a run.
  bar_->hide();
  // Adding the bar to the layout also makes the window its parent, which then deletes it.
  g->addWidget(bar_, 4, 0, 1, 3);
  QPushButton* ok = kit::button(g, "bt_wykonaj", "Wykonaj", 5, 0);
  QPushButton* no = kit::button(g, "bt_rezygnacja", "Rezygnacja", 5, 1);
  connect(ok, &QPushButton::clicked, this, [this] { wykonaj(); });
  connect(no, &QPushButton::clicked, this, [this] { reject(); });
}

void VatChangeWindow::wykonaj() {
  // Reset before showing, or a second run would start with the last value of the one before.
  bar_->setValue(0);
  bar_->show();
  // The callback's number goes straight into the bar, whose range is Qt's default 0 to 100, so 50
  // stands for half way. The window stays open afterwards, ready for another pair of rates.
  vat_zmien(cx_, kit::number_of(z_stawki), kit::number_of(na_stawke), towary->isChecked(),
            uslugi->isChecked(), [this](int p) { bar_->setValue(p); });
  bar_->hide();
}

}  // namespace qel::prices
