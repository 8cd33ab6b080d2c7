// The car-service returns register (rej_zwr) without its window: the lines
// still outstanding, the print list ZWS of a period for the layout zwr_drk,
// and the deletion of a line by a user with the rights A, D and O.
#pragma once
#include <filesystem>
#include <optional>

#include "platform/core/date.h"
#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::service {

class ReturnsRegister {
 public:
  explicit ReturnsRegister(Context& cx);

  // ZWRS in order-number order; whether a line was outstanding at opening.
  bool open();
  bool any_outstanding() const { return outstanding_; }
  Date from, to;  // "Zwroty w okresie:" (empty: no bound) and "do:"

  // The outstanding lines of the period into ZWS; their count.
  int fill_print();
  std::optional<report::Document> document();
  bool print();
  bool pdf(const std::filesystem::path& file);

  // Ctrl+Del on the current line: asks, then deletes; false otherwise.
  bool delete_current();

 private:
  Context& cx_;
  bool outstanding_ = false;
};

}  // namespace qel::service
