#include "service/order_transfer/ser_zam_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"

namespace qel::service {

namespace {

QString u(const char* s) {
  return QString::fromUtf8(s);
}

// Quantities of 0 show blank in the reservation and realisation columns.
QString blank_zero(const Value& v) {
  return v.number() == 0 ? QString() : QString::fromStdString(text::number_text(v.number()));
}

}  // namespace

SerZamWindow::SerZamWindow(Context& cx, const TransferTarget& t)
    : ui::Window(nullptr, {}), cx_(cx), target_(t) {
  setObjectName("ser_zam");
  setWindowTitle(QString::fromStdString(zam_caption(cx_, t.kontrahent)));
  set_escape_closes(true);
  build_zam_list(cx_, t);
  src_ = std::make_unique<ui::AliasGridSource>(cx_, kZamList);
  grid_ = new ui::GridView(*src_, this);
  grid_->setObjectName("Grid1");
  ui::GridColumn rez = src_->column("REZERWACJA", "Rezerwacja", 70);
  rez.format = blank_zero;
  ui::GridColumn rea = src_->column("REALIZACJA", "Realizacja", 70);
  rea.format = blank_zero;
  grid_->set_columns({src_->column("ZNAK", "Stat.", 35), src_->column("INDEKS", "Indeks", 65),
                      src_->column("KOD_PROD", "Oznaczenie", 100),
                      src_->column("NAZWA", "Nazwa", 240), src_->column("ILOSC", u("Ilość"), 65),
                      src_->column("JEDN_MIARY", "J.m.", 40), rez, rea,
                      src_->column("ZAMOW", "Nr.zam.", 60), src_->column("DATA", "z dnia", 80)});
  grid_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.text("ZNAK") == "X"; }, QColor(255, 255, 0)}},
      [](const ui::GridRow&) { return QColor(224, 224, 224); }));
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(grid_);
  lay->addWidget(
      new QLabel(u("Podwójny klik lub Enter zaznacza (odznacza) pozycje do przeniesienia "
                   "na zlecenie (+ / -   zaznacza lub odznacza całość)"),
                 this));
  auto* row = new QHBoxLayout;
  move_ = new QPushButton(u("Przenieś zaznaczone pozycje do zlecenia"), this);
  move_->setObjectName("bt_przenies");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  row->addWidget(move_);
  row->addWidget(cancel);
  lay->addLayout(row);
  connect(move_, &QPushButton::clicked, this, [this] { bt_przenies(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  connect(grid_, &ui::GridView::row_activated, this, [this](qint64) {
    toggle_zam_row(cx_);
    refresh();
  });
  set_key_preview([this](QKeyEvent& e) {
    if (e.text() == "+" || e.text() == "-") {
      mark_zam_rows(cx_, e.text() == "+");
      refresh();
      return true;
    }
    return false;
  });
  resize(900, 420);
  refresh();
  set_front_control(grid_);
}

SerZamWindow::~SerZamWindow() = default;

void SerZamWindow::refresh() {
  grid_->refresh();
  move_->setEnabled(any_zam_marked(cx_));
}

void SerZamWindow::bt_przenies() {
  if (!any_zam_marked(cx_)) return;
  if (move_marked(cx_, target_) == MoveOutcome::Declined) return;
  close();
}

void register_ser_zam(Registry& r) {
  ui::add_window_class(r, "ser_zam", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    auto arg = [&](size_t i) { return i < a.size() && a[i].is_number() ? a[i].number() : 0.0; };
    return new SerZamWindow(cx, {arg(0), arg(1), arg(2)});
  });
  r.add("ser_zam", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("ser_zam"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
