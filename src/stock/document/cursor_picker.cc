/*
 * Shows a work cursor in a modal window and closes that cursor when the window is destroyed. A
 * derived class opens the cursor, calls build() and supplies take(). Accepting a row runs take()
 * and ends the window with 1; cancelling ends it with 0 without calling take().
 */
#include "stock/document/cursor_picker.h"

#include <QPushButton>

#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"

namespace qel::stock {

CursorPicker::CursorPicker(Context& cx, const std::string& alias, bool close_box)
    : ui::Window(nullptr, {.close_box = close_box}), cx_(cx), alias_(alias) {
  set_escape_closes(true);
  body_ = new QVBoxLayout(this);
}

CursorPicker::~CursorPicker() {
  grid_ = nullptr;
  // The grid source works on the cursor, so it goes before the cursor is closed.
  source_.reset();
  close_cursor(cx_, alias_);
}

void CursorPicker::build(std::vector<ui::GridColumn> columns) {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, alias_);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns(std::move(columns));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setMinimumSize(700, 300);
  // Index 0 puts the grid above whatever a derived class has already added, and the stretch gives
  // it the spare height.
  body_->insertWidget(0, grid_, 1);
  buttons_ = new QHBoxLayout;
  buttons_->addStretch();
  auto* okb = new QPushButton("OK", this);
  okb->setObjectName("Command2");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("Command1");
  buttons_->addWidget(okb);
  buttons_->addWidget(cancel);
  body_->addLayout(buttons_);
  connect(okb, &QPushButton::clicked, this, [this] { ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { ok(); });
}

void CursorPicker::ok() {
  // Taken before done(), while the cursor is still open on the chosen row.
  take();
  done(1);
}

void close_cursor(Context& cx, const std::string& alias) {
  if (!cx.session) return;
  store::Session& s = *cx.session;
  if (store::WorkArea* w = s.area(alias)) {
    store::AreaGuard guard(s);
    s.close(w->number);
  }
}

}  // namespace qel::stock
