/*
 * Small helpers that build columns, captioned boxes and buttons for the picker windows, redraw a
 * list and mark a box. Widgets made here belong to the given parent, and their object names are
 * what the windows look them up by.
 */
#include "contractors/pickers/picker_kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/text/codepage.h"
#include "platform/ui/text_box.h"

namespace qel::contractors {

ui::GridColumn computed(const char* name, const char* header, int width,
                        std::function<Value(const ui::GridRow&)> fn) {
  ui::GridColumn c{.name = name, .header = QString::fromUtf8(header)};
  c.compute = std::move(fn);
  c.width = width;
  return c;
}

std::string joined(const ui::GridRow& r, const char* a, const char* b) {
  return text::alltrim(r.text(a)) + " " + text::alltrim(r.text(b));
}

// The flag is cleared at the end whatever it was before, so calls must not be nested.
void draw_again(ui::GridView* grid, bool& drawing) {
  drawing = true;
  grid->refresh();
  grid->show_current();
  drawing = false;
}

void set_marked(ui::TextBox* b, bool on) {
  // The property holds the state that is_marked reads; the style only shows it, and an empty style
  // takes the red away.
  b->setProperty("marked", on);
  b->setStyleSheet(on ? "color: rgb(255, 0, 0);" : "");
}

bool is_marked(const ui::TextBox* b) {
  return b && b->property("marked").toBool();
}

// Takes two grid columns, `column` for the caption and the next for the box.
ui::TextBox* add_box(QWidget* parent, QGridLayout* lay, int row, const char* name,
                     const QString& label, int width, int column) {
  auto* l = new QLabel(label, parent);
  auto* b = new ui::TextBox(parent);
  b->setObjectName(name);
  b->set_width_chars(width);
  lay->addWidget(l, row, column);
  lay->addWidget(b, row, column + 1);
  return b;
}

QPushButton* add_button(QWidget* parent, QGridLayout* lay, int row, int col, const char* name,
                        const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Otherwise Enter pressed in a field of a dialog could click the button.
  b->setAutoDefault(false);
  lay->addWidget(b, row, col);
  return b;
}

}  // namespace qel::contractors
