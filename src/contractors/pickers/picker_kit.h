// Small pieces the contractor pickers share: a computed list column, two
// fields joined for a column, the list drawn again on its table's current
// record, the red mark of a box the search as typed hit, and the captioned
// boxes and buttons of the small windows built in code.
#pragma once
#include <functional>
#include <string>

#include "platform/core/value.h"
#include "platform/ui/grid_view.h"

class QGridLayout;
class QPushButton;
class QString;
class QWidget;

namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

ui::GridColumn computed(const char* name, const char* header, int width,
                        std::function<Value(const ui::GridRow&)> fn);
// Both fields trimmed, one blank between them.
std::string joined(const ui::GridRow& r, const char* a, const char* b);

// Refreshes the list and shows the table's current record; `drawing` is set
// meanwhile, so that the row-change handler can let the moves pass.
void draw_again(ui::GridView* grid, bool& drawing);

// The mark shows red; marked() is what tests and scripts ask.
void set_marked(ui::TextBox* b, bool on);
bool is_marked(const ui::TextBox* b);

// A box named `name`, `width` characters wide, with its caption at its left.
ui::TextBox* add_box(QWidget* parent, QGridLayout* lay, int row, const char* name,
                     const QString& label, int width, int column = 0);
QPushButton* add_button(QWidget* parent, QGridLayout* lay, int row, int col, const char* name,
                        const QString& text);

}  // namespace qel::contractors
