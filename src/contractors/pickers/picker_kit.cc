#include "contractors/pickers/picker_kit.h"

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

void draw_again(ui::GridView* grid, bool& drawing) {
  drawing = true;
  grid->refresh();
  grid->show_current();
  drawing = false;
}

void set_marked(ui::TextBox* b, bool on) {
  b->setProperty("marked", on);
  b->setStyleSheet(on ? "color: rgb(255, 0, 0);" : "");
}

bool is_marked(const ui::TextBox* b) {
  return b && b->property("marked").toBool();
}

}  // namespace qel::contractors
