/*
 * Keeps the Context by reference, so it must outlive the page, and looks controls up by objectName
 * at each call, so a page has to name a control before asking for it.
 */
#include "contractors/card/card_page.h"

#include <QCheckBox>
#include <QPushButton>

#include "platform/ui/child.h"
#include "platform/ui/text_box.h"

namespace qel::contractors {

CardPage::CardPage(Context& cx, double code, const char* name, QWidget* parent)
    : QWidget(parent), cx_(cx), code_(code) {
  setObjectName(name);
}

ui::TextBox* CardPage::box(std::string_view name) const {
  return ui::child<ui::TextBox>(*this, name);
}
QPushButton* CardPage::button(std::string_view name) const {
  return ui::child<QPushButton>(*this, name);
}
QCheckBox* CardPage::check(std::string_view name) const {
  return ui::child<QCheckBox>(*this, name);
}

}  // namespace qel::contractors
