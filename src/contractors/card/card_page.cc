#include "contractors/card/card_page.h"

namespace qel::contractors {

CardPage::CardPage(Context& cx, double code, const char* name, QWidget* parent)
    : QWidget(parent), cx_(cx), code_(code) {
  setObjectName(name);
}

}  // namespace qel::contractors
