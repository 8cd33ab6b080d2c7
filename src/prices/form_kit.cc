/*
 * Builds named controls into one-row grid cells and hands back the plain pointer, so a window can
 * keep it or find the control by its object name. Once the layout is set on a window, Qt makes
 * that window the controls' parent, so callers must not delete them. The readers and setters take
 * a null pointer: it reads as empty text, and writing to it does nothing.
 */
#include "prices/form_kit.h"

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "prices/price_text.h"

namespace qel::prices::kit {

QLabel* label(QGridLayout* g, const std::string& name, const std::string& caption, int row, int col,
              int span) {
  auto* l = new QLabel(q(caption));
  l->setObjectName(q(name));
  g->addWidget(l, row, col, 1, span);
  return l;
}

ui::TextBox* box(QGridLayout* g, const std::string& name, int row, int col, int width_chars,
                 int span) {
  auto* b = new ui::TextBox();
  b->setObjectName(q(name));
  // Zero keeps the width the box was created with.
  if (width_chars) b->set_width_chars(width_chars);
  g->addWidget(b, row, col, 1, span);
  return b;
}

QPushButton* button(QGridLayout* g, const std::string& name, const std::string& caption, int row,
                    int col, int span) {
  auto* b = new QPushButton(q(caption));
  b->setObjectName(q(name));
  // Without this, a button in a dialog could become the default one and fire when Enter is pressed
  // in a box.
  b->setAutoDefault(false);
  g->addWidget(b, row, col, 1, span);
  return b;
}

QCheckBox* check(QGridLayout* g, const std::string& name, const std::string& caption, int row,
                 int col, int span) {
  auto* c = new QCheckBox(q(caption));
  c->setObjectName(q(name));
  g->addWidget(c, row, col, 1, span);
  return c;
}

std::string text_of(const ui::TextBox* b) {
  return b ? b->value() : std::string();
}

double number_of(const ui::TextBox* b) {
  return price_number(text_of(b));
}

void set_number(ui::TextBox* b, double v, int dec) {
  if (b) b->set_value(text::number_text(v, dec));
}

void mark(QPushButton* b, bool green) {
  if (b) b->setStyleSheet(green ? "background-color: rgb(0, 200, 0);" : "");
}

}  // namespace qel::prices::kit
