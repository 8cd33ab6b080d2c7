// The deposits window dep_mag without its widgets: the mode (browsing "S",
// correction "E", new entry "N"), the entry in the panel, the list's order,
// status lists, search and filter over DPZ, and the print and export of the
// deposits.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/report/document.h"
#include "service/deposits/deposit_record.h"

namespace qel {
class Context;
}

namespace qel::service {

class DepositRegister {
 public:
  explicit DepositRegister(Context& cx);

  char mode() const { return mode_; }
  DepositForm form;  // the panel
  const std::string& was_mag() const { return was_mag_; }

  // The current deposit into the panel, mode "S".
  void show_current();
  void bt_nowy();
  void bt_popraw();
  DepositSave bt_zapisz();
  void bt_potwierdz();
  void bt_zwrot();
  bool may_confirm() const;
  bool may_return() const;

  // The typed customer code: the name lines, "nieznany" when not found.
  void customer_typed(double kod);
  // The pickers' answers: a chosen customer (0: cancelled) and goods.
  void customer_chosen(double kod);
  void goods_chosen(double indeks);

  // A heading's order (1, 3, 4, 5, 6) and the status lists "A", "Z", "0".
  void order_by(int tag);
  void status_list(const std::string& status);
  // "Znajdź:" at every change of the text.
  void search(const std::string& typed);
  // The list filter: a double click, a right click on the current row, the
  // focus lost.
  void double_click();
  void right_click();
  void drop_filter();
  int filter_conditions() const { return filter_; }

  // "Drukuj": the deposit document of the current deposit (nullopt without one).
  std::optional<report::Document> document();
  bool print();
  bool pdf(const std::filesystem::path& file);
  // "Wyślij": the listed deposits as DEP_<code>.xls or .dbf in `folder`.
  bool export_to(const std::string& folder, bool xls);

 private:
  void apply_filter();

  Context& cx_;
  char mode_ = 'S';
  std::string was_mag_;
  int filter_ = 0;  // conditions in force
  std::optional<std::string> filter_status_;
  std::optional<double> filter_customer_;
};

}  // namespace qel::service
