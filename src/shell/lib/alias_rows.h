// The rows of an open alias for a grid of the library's windows: the
// visible records in the alias's order, listed when the grid is filled
// (and again on refresh). Small tables only (a supplier list): the general
// adapter over large aliases belongs to the window kit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/session.h"
#include "platform/ui/grid_source.h"

namespace qel::shell::lib {

class AliasRows : public ui::GridSource {
 public:
  AliasRows(store::Session& s, std::string alias);

  // Lists the records again (after changes of the table).
  void reload();

  int64_t row_count() override { return static_cast<int64_t>(recs_.size()); }
  int64_t record_at(int64_t pos) override;
  Value field(int64_t rec, const std::string& name) override;
  int64_t current_row() override;
  bool go_to_row(int64_t pos) override;
  bool set_order(const std::string& order) override;
  std::string order() override { return order_; }

 private:
  store::Session& s_;
  std::string alias_;
  std::string order_;
  std::vector<uint32_t> recs_;
};

}  // namespace qel::shell::lib
