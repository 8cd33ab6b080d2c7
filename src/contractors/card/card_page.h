// What every page of a contractor's card is: a widget on one of the card's
// tabs, for one contractor, that fills itself when the card loads it (when
// is the card's rule). The pages' own work lives in their display-free
// parts (customer_order_list.h, vehicles.h, crm_contacts.h ...).
#pragma once
#include <QWidget>
#include <string>
#include <string_view>

#include "contractors/card/card_page.h"

class QCheckBox;
class QPushButton;

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

class CardPage : public QWidget {
  Q_OBJECT

 public:
  double code() const { return code_; }
  // The page loads: its lists emptied and built again.
  virtual void fill() = 0;
  // The card's first two name lines as shown, for the pages that use them.
  void set_names(const std::string& n1, const std::string& n2) { names_ = n1 + " " + n2; }
  // The page's controls by objectName, as ui::Window finds a window's.
  ui::TextBox* box(std::string_view name) const;
  QPushButton* button(std::string_view name) const;
  QCheckBox* check(std::string_view name) const;

 protected:
  // `name` is the page's objectName.
  CardPage(Context& cx, double code, const char* name, QWidget* parent);

  Context& cx_;
  const double code_;
  std::string names_;
};

}  // namespace qel::contractors
