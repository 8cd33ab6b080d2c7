/*
 * Shows the staff table in a grid and hands the chosen code to the caller through the variable
 * glob_dysp. The constructor, each row change and a row's activation all go through take, which
 * reads the record PRAC stands on, so the grid must have moved the record before it signals. There
 * is no separate cancel: closing with Escape leaves the last highlighted code in the variable.
 */
#include "crm/pickers/employee_picker_window.h"

#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::crm {

EmployeePickerWindow::EmployeePickerWindow(Context& cx, QWidget* parent)
    : ui::Window(parent), cx_(cx) {
  setObjectName("get_prow");
  setWindowTitle(QString::fromUtf8("Prowadzący"));
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  auto* lay = new QVBoxLayout(this);
  // The grid is built on this source by reference, so the source has to exist first.
  source_ = std::make_unique<ui::AliasGridSource>(cx_, "PRAC");
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  ui::GridColumn kod{.name = "Column1", .header = "Kod"};
  kod.width = 60;
  kod.align = Qt::AlignRight | Qt::AlignVCenter;
  kod.compute = [](const ui::GridRow& r) { return Value(r.field("kod").number(), 0); };
  ui::GridColumn nazwa{.name = "Column2", .header = "Nazwa"};
  nazwa.width = 260;
  nazwa.align = Qt::AlignLeft | Qt::AlignVCenter;
  nazwa.compute = [](const ui::GridRow& r) { return Value(r.text("nazwa")); };
  grid_->set_columns({kod, nazwa});
  grid_->setMinimumSize(360, 300);
  lay->addWidget(grid_);
  connect(grid_, &ui::GridView::row_changed, this, [this] { take(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] {
    take();
    close();
  });
  grid_->refresh();
  grid_->show_current();
  set_escape_closes(true);
  set_front_control(grid_);
  take();  // the row highlighted when the grid gets the focus
}

EmployeePickerWindow::~EmployeePickerWindow() {
  grid_ = nullptr;
}

// With an empty table or one that does not open, glob_dysp keeps the value it had before.
void EmployeePickerWindow::take() {
  store::Session& s = *cx_.session;
  if (!shell::lib::open_area(s, "PRAC") || s.eof("PRAC")) return;
  cx_.vars->set("glob_dysp", Value(trade::num(s, "PRAC", "kod"), 0));
}

void register_employee_picker(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "get_prow", [](Context& cx, A) -> QWidget* {
    // Checked before the window is made, because take uses the session without asking whether it
    // is there.
    if (!cx.session || !shell::lib::open_area(*cx.session, "PRAC")) return nullptr;
    return new EmployeePickerWindow(cx);
  });
  ui::add_window_procedure(r, "get_prow");
}

}  // namespace qel::crm
