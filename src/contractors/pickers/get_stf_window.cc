#include "contractors/pickers/get_stf_window.h"

#include <QGridLayout>
#include <QPushButton>

#include "contractors/pickers/picker_kit.h"
#include "contractors/records/contractor_files_import.h"
#include "contractors/records/file_settings.h"
#include "contractors/records/zones.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::contractors {

using ui::q;

GetStfWindow::GetStfWindow(Context& cx, double code, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx) {
  setObjectName("get_stf");
  setWindowTitle("Definicja stref");
  set_escape_closes(true);
  auto* lay = new QGridLayout(this);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, "STF");
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("lista");
  ui::GridColumn kod = source_->column("kod", "Kod strefy", 70);
  kod.align = Qt::AlignRight | Qt::AlignVCenter;
  grid_->set_columns(
      {kod, source_->column("nazwa", "Nazwa", 200), source_->column("opis", "Opis", 200)});
  grid_->setMinimumSize(480, 200);
  lay->addWidget(grid_, 0, 0, 1, 6);
  add_box(this, lay, 1, "pole_kod", "Strefa", 3);
  add_box(this, lay, 2, "pole_nazwa", "Nazwa", 40);
  add_box(this, lay, 3, "pole_opis", "Opis", 40);
  const std::pair<const char*, const char*> buttons[] = {
      {"bt_nowa", "Nowa strefa"}, {"bt_popraw", "Popraw"}, {"bt_zapisz", "Zapisz"},
      {"bt_usun", "Usuń"},        {"bt_ok", "OK"},         {"bt_rezygnacja", "Rezygnacja"}};
  void (GetStfWindow::*acts[])() = {&GetStfWindow::nowa,   &GetStfWindow::popraw,
                                    &GetStfWindow::zapisz, &GetStfWindow::usun,
                                    &GetStfWindow::ok,     nullptr};
  for (int i = 0; i < 6; ++i) {
    QPushButton* b = add_button(this, lay, 4, i, buttons[i].first, q(buttons[i].second));
    if (acts[i])
      connect(b, &QPushButton::clicked, this, [this, act = acts[i]] { (this->*act)(); });
    else
      connect(b, &QPushButton::clicked, this, [this] { reject(); });
  }
  connect(grid_, &ui::GridView::row_changed, this, [this] { pokaz(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { ok(); });
  store::Session& s = *cx_.session;
  if (store::WorkArea* wa = s.area(s.area_of("STF"))) {
    s.set_order(*wa, 1);
    if (!s.seek(*wa, Value(text::str(code, 3)))) s.go_top("STF");
  }
  set_on_activate([this] { pokaz(); });
  grid_->refresh();
  grid_->show_current();
  pokaz();
  set_front_control(grid_);
}

GetStfWindow::~GetStfWindow() = default;

void GetStfWindow::pokaz() {
  mode_ = Mode::View;
  store::Session& s = *cx_.session;
  const bool current = s.area_of("STF") && !s.eof("STF");
  box("pole_kod")->set_value(current ? text::number_text(trade::num(s, "STF", "kod")) : "0");
  box("pole_nazwa")->set_value(current ? text::rtrim(trade::txt(s, "STF", "nazwa")) : "");
  box("pole_opis")->set_value(current ? text::rtrim(trade::txt(s, "STF", "opis")) : "");
  for (const char* n : {"pole_kod", "pole_nazwa", "pole_opis"}) box(n)->setReadOnly(true);
  button("bt_nowa")->setEnabled(true);
  button("bt_popraw")->setEnabled(current);
  button("bt_usun")->setEnabled(current);
  button("bt_zapisz")->setEnabled(false);
}

void GetStfWindow::nowa() {
  mode_ = Mode::New;
  box("pole_kod")->set_value("0");
  box("pole_nazwa")->set_value("");
  box("pole_opis")->set_value("");
  for (const char* n : {"pole_kod", "pole_nazwa", "pole_opis"}) box(n)->setReadOnly(false);
  for (const char* n : {"bt_nowa", "bt_popraw", "bt_usun"}) button(n)->setEnabled(false);
  button("bt_zapisz")->setEnabled(true);
  box("pole_kod")->setFocus(Qt::OtherFocusReason);
}

void GetStfWindow::popraw() {
  mode_ = Mode::Correction;
  box("pole_nazwa")->setReadOnly(false);
  box("pole_opis")->setReadOnly(false);
  for (const char* n : {"bt_nowa", "bt_popraw", "bt_usun"}) button(n)->setEnabled(false);
  button("bt_zapisz")->setEnabled(true);
}

void GetStfWindow::zapisz() {
  if (mode_ == Mode::View) return;
  const double code = text::val(box("pole_kod")->value());
  if (save_zone(cx_, code, box("pole_nazwa")->value(), box("pole_opis")->value(),
                mode_ == Mode::New) == ZoneSave::Ignored)
    return;
  grid_->refresh();
  store::Session& s = *cx_.session;
  if (store::WorkArea* wa = s.area(s.area_of("STF")))
    shell::lib::seek_in(s, *wa, Value(text::str(code, 3)), 1);
  grid_->show_current();
  pokaz();
}

void GetStfWindow::usun() {
  if (delete_zone(cx_)) {
    grid_->refresh();
    grid_->show_current();
    pokaz();
  }
}

void GetStfWindow::ok() {
  store::Session& s = *cx_.session;
  const bool current = s.area_of("STF") && !s.eof("STF");
  trade::set_var(cx_, "tmp_stf", Value(current ? trade::num(s, "STF", "kod") : 0.0, 0));
  accept();
}

}  // namespace qel::contractors
