/*
 * Shows the categories of one kind for picking and, with the right status, for adding and
 * correcting. The grid, the boxes and the buttons follow the current record of the KTRG work area,
 * which the window filters when it opens and frees again in done. It has two states: pokaz shows
 * the current record read-only, and entry opens the boxes for nowa or popraw until zapisz writes
 * them and goes back to pokaz. The choice leaves through the variable glob_kat, set by wybierz.
 */
#include "contractors/pickers/categories_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "contractors/card/card_grid.h"
#include "data/console/has_windows.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kCategories = "KTRG";

const char* caption_of(const std::string& kind) {
  if (kind == "F") return "KATEGORIE - FIRMY";
  if (kind == "C") return "KATEGORIE - LUDZIE";
  return "KATEGORIE";
}

}  // namespace

GetKtrgWindow::GetKtrgWindow(Context& cx, const std::string& kind, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), kind_(text::upper(text::left(kind, 1))) {
  setObjectName("get_ktrg");
  setWindowTitle(caption_of(kind_));
  set_escape_closes(true);
  // Cleared before anything is shown, so that Esc or Rezygnacja gives the caller 0 and not the
  // code of an earlier choice.
  trade::set_var(cx_, "glob_kat", Value(0));
  store::Session& s = *cx_.session;
  if (store::WorkArea* wa = shell::lib::open_area(s, kCategories)) {
    // The filter outlives this constructor, so its test holds its own copy of the kind.
    const std::string k = kind_;
    s.set_filter(
        *wa, [&s, k] { return trade::txt(s, kCategories, "rodzaj") == k; }, "rodzaj = '" + k + "'");
    s.set_order(*wa, 1);
    // Must follow the filter and the order: the top is then the first category of this kind, or
    // the end of the area when there is none, which pokaz shows as code 0.
    s.go_top(kCategories);
  }
  auto* lay = new QGridLayout(this);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kCategories);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("lista");
  ui::GridColumn kod = source_->column("kod", "Kod", 60);
  kod.align = Qt::AlignRight | Qt::AlignVCenter;
  kod.order.clear();
  ui::GridColumn opis = source_->column("opis", "Opis", 160);
  opis.order.clear();
  grid_->set_columns({kod, opis});
  grid_->setMinimumSize(260, 200);
  lay->addWidget(grid_, 0, 0, 1, 5);
  const std::pair<const char*, int> boxes[] = {{"pole_kod", 6}, {"pole_opis", 20}};
  for (int i = 0; i < 2; ++i) {
    auto* b = new ui::TextBox(this);
    b->setObjectName(boxes[i].first);
    b->set_width_chars(boxes[i].second);
    lay->addWidget(b, 1, i * 2, 1, i == 0 ? 1 : 3);
  }
  const std::pair<const char*, const char*> buttons[] = {{"bt_nowa", "Nowa"},
                                                         {"bt_popraw", "Popraw"},
                                                         {"bt_zapisz", "Zapisz"},
                                                         {"bt_ok", "OK"},
                                                         {"bt_rezygnacja", "Rezygnacja"}};
  void (GetKtrgWindow::*acts[])() = {&GetKtrgWindow::nowa, &GetKtrgWindow::popraw,
                                     &GetKtrgWindow::zapisz, &GetKtrgWindow::ok, nullptr};
  for (int i = 0; i < 5; ++i) {
    QPushButton* b = page_button(lay, buttons[i].first, buttons[i].second, 2, i);
    if (acts[i])
      connect(b, &QPushButton::clicked, this, [this, act = acts[i]] { (this->*act)(); });
    else
      connect(b, &QPushButton::clicked, this, [this] { reject(); });
  }
  connect(grid_, &ui::GridView::row_changed, this, [this] { pokaz(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { wybierz(); });
  grid_->refresh();
  pokaz();
  set_front_control(grid_);
}

GetKtrgWindow::~GetKtrgWindow() = default;

bool GetKtrgWindow::may_edit() const {
  const std::string has = trade::var_text(cx_, "has_status");
  return has.find('D') != std::string::npos || has.find('A') != std::string::npos;
}

// Also ends an entry: the boxes become read-only and Zapisz is disabled, so moving to another row
// drops what was typed. With no current record the code counts as 0, which disables OK and Popraw.
void GetKtrgWindow::pokaz() {
  store::Session& s = *cx_.session;
  const bool current = s.area_of(kCategories) && !s.eof(kCategories);
  const double code = current ? trade::num(s, kCategories, "kod") : 0;
  box("pole_kod")->set_value(text::number_text(code));
  box("pole_opis")->set_value(current ? text::rtrim(trade::txt(s, kCategories, "opis")) : "");
  box("pole_kod")->setReadOnly(true);
  box("pole_opis")->setReadOnly(true);
  button("bt_zapisz")->setEnabled(false);
  button("bt_ok")->setEnabled(code != 0);
  button("bt_popraw")->setEnabled(code != 0 && may_edit());
  button("bt_nowa")->setEnabled(may_edit());
}

// Enabling Zapisz is what marks an open entry: pokaz disables it again, and zapisz does nothing
// while it is disabled.
void GetKtrgWindow::entry() {
  box("pole_kod")->setReadOnly(false);
  box("pole_opis")->setReadOnly(false);
  for (const char* n : {"bt_nowa", "bt_popraw", "bt_ok"}) button(n)->setEnabled(false);
  button("bt_zapisz")->setEnabled(true);
  box("pole_kod")->setFocus(Qt::OtherFocusReason);
}

void GetKtrgWindow::nowa() {
  if (!may_edit()) return;
  is_new_ = true;
  box("pole_kod")->set_value("0");
  box("pole_opis")->set_value("");
  entry();
}

void GetKtrgWindow::popraw() {
  if (!may_edit()) return;
  is_new_ = false;
  entry();
}

void GetKtrgWindow::zapisz() {
  if (!button("bt_zapisz")->isEnabled()) return;
  store::Session& s = *cx_.session;
  store::WorkArea* wa = shell::lib::open_area(s, kCategories);
  if (!wa) return;
  const double code = text::val(box("pole_kod")->value());
  // The key is the kind and then the code in six places: kind F with code 12 is F, four spaces and
  // 12.
  const std::string key = kind_ + text::str(code, 6);
  bool found = shell::lib::seek_in(s, *wa, Value(key), 1);
  // Without dialogs to ask through, an existing category is written over unasked. Answering no
  // leaves the entry open with its values.
  if (is_new_ && found && cx_.dialogs &&
      !cx_.dialogs->ask_yes_no("Podany kod kategorii już istnieje, zastąpić?", "Na pewno?"))
    return;
  // From here on found means that there is a record to write to. app_bl is given no alias, so KTRG
  // is selected first, under a guard for the caller's area. If the area is still at its end, or
  // the kind and code cannot be written, the description is skipped.
  if (is_new_ && !found) {
    store::AreaGuard keep(s);
    s.select(kCategories);
    data::app_bl(cx_);
    found = !s.eof(kCategories) &&
            s.replace(kCategories, {{"rodzaj", Value(kind_)}, {"kod", Value(code, 0)}});
  }
  if (found) {
    s.replace(kCategories, {{"opis", Value(text::left(box("pole_opis")->value(), 20))}});
    s.unlock(kCategories);
  }
  grid_->refresh();
  grid_->show_current();
  pokaz();
}

void GetKtrgWindow::ok() {
  store::Session& s = *cx_.session;
  if (!s.area_of(kCategories) || s.eof(kCategories) || trade::num(s, kCategories, "kod") == 0)
    return;
  wybierz();
}

void GetKtrgWindow::wybierz() {
  store::Session& s = *cx_.session;
  const bool current = s.area_of(kCategories) && !s.eof(kCategories);
  trade::set_var(cx_, "glob_kat", Value(current ? trade::num(s, kCategories, "kod") : 0.0, 0));
  accept();
}

// Accepting and rejecting both end here, so the filter goes however the window is closed; the area
// itself stays open.
void GetKtrgWindow::done(int r) {
  store::Session& s = *cx_.session;
  if (store::WorkArea* wa = shell::lib::open_area(s, kCategories); wa && wa->filter)
    s.set_filter(*wa, {}, {});
  ui::Window::done(r);
}

void register_get_ktrg(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "get_ktrg", [](Context& cx, A a) -> QWidget* {
    return new GetKtrgWindow(cx, Args(a).text(0));
  });
  // True tells that the window was shown, not that something was chosen: the caller reads glob_kat
  // for that. Without windows the constructor does not run and glob_kat keeps its earlier value.
  r.add("get_ktrg", [](Context& cx, A a) -> Value {
    if (!data::has_windows()) return Value(false);
    GetKtrgWindow w(cx, Args(a).text(0));
    if (cx.windows) cx.windows->adopt(&w);
    w.exec_modal();
    return Value(true);
  });
}

}  // namespace qel::contractors
