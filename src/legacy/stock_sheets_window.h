// The library's stocktaking printout, class rem_drk of biblioteka (the older
// variant of the stocktaking window's printout): the current warehouse's
// stocktaking quantities through the stocktaking printout's filters and
// cursor, as the layout rem_drk ("stany remanentowe") or rem_drka ("arkusze
// spisowe"), and a spreadsheet copy when asked. No close box; Esc closes.
#pragma once
#include <filesystem>
#include <memory>

#include "shell/users/maly_form.h"
#include "stock/stocktaking/rem_drk.h"

namespace Ui {
class StockSheets;
}

namespace qel {
class Context;
}

namespace qel::legacy {

class StockSheetsForm : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit StockSheetsForm(Context& cx, QWidget* parent = nullptr);
  ~StockSheetsForm() override;

  // "Drukuj": the rows printed (-1 refused); to `pdf` when set.
  int print();
  void clear_filters();  // "wyczyść"
  stock::StockPrint& model() { return *model_; }
  std::filesystem::path pdf_file;  // a test's printout in place of the printer

 private:
  void show_filters();
  void choose_jako(int n);
  void bs_changed();

  Context& cx_;
  std::unique_ptr<stock::StockPrint> model_;
  std::unique_ptr<Ui::StockSheets> ui_;
};

}  // namespace qel::legacy
