/*
 * Builds a window around one grid whose columns are computed from expression texts, and registers
 * the factory that makes it. The factory turns a flat argument list into header and expression
 * pairs before it calls the constructor.
 */
#include "legacy/payments_list_window.h"

#include <QVBoxLayout>

#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::legacy {

PaymentsListForm::PaymentsListForm(Context& cx, const std::string& alias, const Columns& columns,
                                   QWidget* parent)
    : ui::Window(parent, {.title_bar = true, .close_box = true, .always_on_top = true}),
      source_(std::make_unique<ui::AliasGridSource>(cx, alias)) {
  setObjectName("lista_wpl");
  set_escape_closes(true);
  auto* outer = new QVBoxLayout(this);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  std::vector<ui::GridColumn> cols;
  for (const auto& [header, expression] : columns)
    cols.push_back(source_->computed(expression, QString::fromStdString(header), 90));
  grid_->set_columns(std::move(cols));
  grid_->setMinimumSize(640, 240);
  outer->addWidget(grid_);
  set_front_control(grid_);
}

void register_payments_list(Registry& r) {
  ui::add_window_class(r, "lista_wpl", [](Context& cx, std::vector<Value>& args) {
    // A missing argument reads as empty text, so the caption and alias need no size check of their
    // own.
    auto text = [&](size_t i) { return i < args.size() ? args[i].text() : std::string(); };
    PaymentsListForm::Columns columns;
    // Pairs start at index 2, after caption and alias. A last header without an expression is
    // dropped: of 5 arguments, only indexes 2 and 3 make a column.
    for (size_t i = 2; i + 1 < args.size(); i += 2) columns.emplace_back(text(i), text(i + 1));
    auto* form = new PaymentsListForm(cx, text(1), columns);
    form->setWindowTitle(QString::fromStdString(text(0)));
    return form;
  });
}

}  // namespace qel::legacy
