// The library's stock printout window, class rem_rob of biblioteka (not the
// stocktaking window of that name): department, group and supplier filters,
// book or available stock, purchase or sale prices, net or with VAT, and
// "Start wydruku", which asks and prints. Each activation sets the filters
// and the stock choice back to their starting values.
#pragma once
#include <QPushButton>

#include "platform/ui/option_group.h"
#include "platform/ui/text_box.h"
#include "shell/users/maly_form.h"

namespace qel {
class Context;
}

namespace qel::legacy {

class StockTextForm : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit StockTextForm(Context& cx, QWidget* parent = nullptr);

  void reset();  // what each activation does
  int start();   // "Start wydruku": the items printed, -1 none (asked no, or no printer)

 private:
  Context& cx_;
  ui::TextBox* dzial_ = nullptr;
  ui::TextBox* grupa_ = nullptr;
  ui::TextBox* dostawca_ = nullptr;
  ui::OptionGroup* st_ = nullptr;
  ui::OptionGroup* cen_ = nullptr;
  ui::OptionGroup* vat_ = nullptr;
  QPushButton* start_ = nullptr;
};

}  // namespace qel::legacy
