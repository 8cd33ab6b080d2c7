/*
 * Builds and wires the modal window that loads a part-list file into one service order. The model
 * holds the state: the chosen list kind, the files found and the preview of the current one. The
 * two grids show the model's cursors through their sources, so the window must refresh them after
 * the model has changed. A kind button leads through choose(), a move in the file list leads to a
 * new preview, and the load button hands over the erase tick and closes the window. Registration
 * enters both the window class and a procedure under the same name.
 */
#include "service/part_lists/ser_plik_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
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

}  // namespace

SerPlikWindow::SerPlikWindow(Context& cx, const PartListOrder& order)
    : ui::Window(nullptr, {}), cx_(cx), model_(cx, order) {
  setObjectName("ser_plik");
  setWindowTitle(
      QString::fromStdString("Pobieranie części do zlecenia numer: " + trade_text(order.zlecenie)));
  set_escape_closes(true);
  // The sources come before the grids because each GridView is built on a reference to its source,
  // and the columns are described by the source too.
  files_src_ = std::make_unique<ui::AliasGridSource>(cx_, kFileList);
  preview_src_ = std::make_unique<ui::AliasGridSource>(cx_, kPreview);
  files_ = new ui::GridView(*files_src_, this);
  files_->setObjectName("grid_lx");
  files_->set_columns({files_src_->column("PLIK", "Plik", 220)});
  preview_ = new ui::GridView(*preview_src_, this);
  preview_->setObjectName("grid_lt");
  auto& p = *preview_src_;
  preview_->set_columns({p.column("INDEKS", "Indeks", 65), p.column("NAZWA", "Nazwa", 220),
                         p.column("KOD", "Fl.", 25), p.column("KOD_PROD", "Oznaczenie", 130),
                         p.column("ILOSC", u("Ilość"), 65), p.column("CENAR", "Cena sp.", 70),
                         p.column("CENAZ", "Cena zak.", 70), p.column("CENAS", "Cena det.", 70),
                         p.column("VAT", "VAT", 35)});
  xfr_ = new QPushButton("XFR", this);
  xfr_->setObjectName("bt_xfr");
  rw_ = new QPushButton("RW", this);
  rw_->setObjectName("bt_rwl");
  erase_ = new QCheckBox(u("usuń plik po wczytaniu"), this);
  erase_->setObjectName("ch_usun");
  erase_->setChecked(true);
  auto* load = new QPushButton("wczytaj plik", this);
  load->setObjectName("bt_wczytaj");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  auto* lay = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(xfr_);
  kinds->addWidget(rw_);
  left->addLayout(kinds);
  left->addWidget(files_);
  top->addLayout(left, 1);
  top->addWidget(preview_, 3);
  lay->addLayout(top);
  auto* row = new QHBoxLayout;
  row->addWidget(erase_);
  row->addStretch();
  row->addWidget(load);
  row->addWidget(cancel);
  lay->addLayout(row);
  connect(xfr_, &QPushButton::clicked, this, [this] { choose(ListKind::Xfr); });
  connect(rw_, &QPushButton::clicked, this, [this] { choose(ListKind::Rw); });
  connect(load, &QPushButton::clicked, this, [this] { bt_wczytaj(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  // The model works from the file list's current row, so it rebuilds the preview first and the
  // grid redraws afterwards.
  connect(files_, &ui::GridView::row_changed, this, [this](qint64) {
    model_.preview_current();
    preview_->refresh();
  });
  resize(1000, 480);
  // Called once the buttons, grids and connections exist, since it colours the buttons and
  // refreshes both grids.
  choose(ListKind::Xfr);
  set_front_control(files_);
}

SerPlikWindow::~SerPlikWindow() = default;

std::string SerPlikWindow::trade_text(double v) {
  return text::alltrim(text::str(v, 10));
}

// The model switches first: the button colours and both grids are then taken from its new state.
void SerPlikWindow::choose(ListKind kind) {
  model_.choose(kind);
  show_kind();
  files_->refresh();
  preview_->refresh();
}

void SerPlikWindow::show_kind() {
  const QString green = "background-color: rgb(0,255,0);",
                grey = "background-color: rgb(224,224,224);";
  xfr_->setStyleSheet(model_.kind() == ListKind::Xfr ? green : grey);
  rw_->setStyleSheet(model_.kind() == ListKind::Rw ? green : grey);
}

void SerPlikWindow::bt_wczytaj() {
  model_.load(erase_->isChecked());
  close();
}

void register_ser_plik(Registry& r) {
  ui::add_window_class(r, "ser_plik", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // A missing or non-numeric argument counts as 0, so a call with two numbers gives those two
    // and four zeros, in the order of PartListOrder's members.
    auto arg = [&](size_t i) { return i < a.size() && a[i].is_number() ? a[i].number() : 0.0; };
    return new SerPlikWindow(cx, {arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)});
  });
  // The class entry is looked up when the procedure runs, not when it is registered; without an
  // entry the call answers false.
  r.add("ser_plik", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("ser_plik"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
