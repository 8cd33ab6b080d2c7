#include "kits/list/kit_list_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kits/list/kit_list.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "trade/trade_env.h"

namespace qel::kits {

using ui::q;

KitListWindow::KitListWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("zestawy");
  setWindowTitle(q("Lista zestawów"));
  set_escape_closes(true);
  set_release_on_close(true);
  kit_count_ = build_kit_rows(cx_);
  build_component_rows(cx_, 0);
  auto* outer = new QVBoxLayout(this);
  kit_source_ = std::make_unique<ui::AliasGridSource>(cx_, kKitRows);
  kits_ = new ui::GridView(*kit_source_, this);
  kits_->setObjectName("Grid1");
  kits_->set_columns(
      {kit_source_->column("indeks", "Indeks", 70),
       kit_source_->column("kod_prod", "Oznaczenie", 130),
       kit_source_->column("nazwa", "Nazwa", 260), kit_source_->column("jedn_miary", "Jedn.m.", 50),
       kit_source_->computed("IIF(vat >= 0, STR(vat, 2), IIF(vat = -1, 'zw', 'np'))", "VAT", 35),
       kit_source_->column("ilosc", "Il.elem.", 55), kit_source_->column("typ_zest", "Typ", 35),
       kit_source_->column("cen_zest", "Cen.", 35),
       kit_source_->column("nazwa_brd", "Nazwa org.", 200)});
  kits_->setMinimumSize(900, 260);
  outer->addWidget(kits_, 3);
  component_source_ = std::make_unique<ui::AliasGridSource>(cx_, kComponentRows);
  components_ = new ui::GridView(*component_source_, this);
  components_->setObjectName("Grid2");
  components_->setMinimumHeight(180);
  outer->addWidget(components_, 2);
  auto* row = new QHBoxLayout;
  lab_nic_ = new QLabel(q("brak definicji zestawów"), this);
  lab_nic_->setObjectName("lab_nic");
  lab_nic_->hide();
  pole_pok_ = new QLineEdit("0", this);
  pole_pok_->setObjectName("pole_pok");
  pole_pok_->hide();
  auto* end = new QPushButton("Rezygnacja", this);
  end->setObjectName("bt_end");
  row->addWidget(lab_nic_);
  row->addStretch(1);
  row->addWidget(end);
  outer->addLayout(row);
  timer_ = new ui::ClockTimer(cx_.clock(), 0, this);
  timer_->set_handler([this] {
    timer_->stop();
    close();
  });
  connect(end, &QPushButton::clicked, this, [this] { close(); });
  connect(pole_pok_, &QLineEdit::textEdited, this,
          [this] { pokaz(text::val(pole_pok_->text().toStdString())); });
  connect(kits_, &ui::GridView::row_changed, this, [this] { current_kit_changed(); });
  connect(kits_, &ui::GridView::row_activated, this, [this] { wybierz(); });
  set_front_control(end);
}

KitListWindow::~KitListWindow() {
  close_kit_list_rows(cx_);
}

void KitListWindow::activated() {
  if (kit_count_ == 0) {
    lab_nic_->show();
    if (!timer_->running()) {
      timer_->set_interval(4000);
      timer_->start();
    }
    return;
  }
  current_kit_changed();
}

void KitListWindow::current_kit_changed() {
  store::Session& s = *cx_.session;
  if (kit_count_ == 0 || s.eof(kKitRows)) return;
  pokaz(trade::num(s, kKitRows, "indeks"));
}

void KitListWindow::pokaz(double kit) {
  pole_pok_->setText(q(trade::int_text(kit)));
  build_component_rows(cx_, kit);
  if (!component_columns_) {
    component_columns_ = true;
    components_->set_columns(
        {component_source_->column("indeks", "Indeks", 70),
         component_source_->column("kod_prod", "Oznaczenie", 130),
         component_source_->column("nazwa", "Nazwa", 260),
         component_source_->computed("STR(ilosc, 12, 3)", q("Ilość"), 80),
         component_source_->column("jedn_miary", "Jedn.m.", 50),
         component_source_->computed("IIF(usluga = 'T', 'usluga', STR(stan, 12, 3))", "Stan", 80),
         component_source_->computed("IIF(usluga = 'T', '', STR(stan_dp, 12, 3))", "Stan dysp.",
                                     80),
         component_source_->column("nazwa_brd", "Nazwa org.", 200)});
  }
  components_->refresh();
}

void KitListWindow::wybierz() {
  store::Session& s = *cx_.session;
  if (kit_count_ == 0 || s.eof(kKitRows)) return;
  hand_back_kit(cx_, trade::num(s, kKitRows, "indeks"));
  close();
}

bool zestawy(Context& cx) {
  if (!cx.session || !cx.windows) return false;
  auto opened = cx.windows->open("zs_obj", [&]() -> QWidget* { return new KitListWindow(cx); });
  return opened.window != nullptr;
}

void register_kit_list(Registry& r) {
  // Modeless under zs_obj: DO zestawy stays open.
  ui::add_window_class(
      r, "zestawy",
      [](Context& cx, std::vector<Value>&) -> QWidget* { return new KitListWindow(cx); }, false);
  r.add("zestawy", [](Context& cx, std::vector<Value>&) { return Value(zestawy(cx)); });
}

}  // namespace qel::kits
