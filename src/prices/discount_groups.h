// The work of the discount and mark-up group window gr_rab: the rows of one
// table (the general one, customer 0, or a customer's own) in key order,
// duplicates of a group removed on opening, a group saved, deleted, written
// to a spreadsheet and read back by column position.
//
// Safe form: saving and reading back change prices and need right D. Every
// look-up-then-append of a (customer, group) row runs under the table's lock.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::prices {

struct GroupRow {
  double indeks = 0;
  std::string oznaczenie, nazwa;
  std::array<double, 9> grupa{};
  double marza_1 = 0, marza_1a = 0, marza_2 = 0, marza_3 = 0;
  double rabat_1 = 0, rabat_2 = 0, rabat_3 = 0;
};

class DiscountGroups {
 public:
  DiscountGroups(Context& cx, std::string tp, double kto);
  // The caption, the duplicates removed.
  void open();
  const std::string& caption() const { return caption_; }
  bool can_delete() const;
  bool can_export() const { return tp_ == "R"; }
  std::vector<GroupRow> rows();
  bool save(const GroupRow& r);
  bool remove(double group);
  // The spreadsheet's path in a folder, without its extension.
  std::string file_stem(const std::string& folder) const;
  bool export_file(const std::string& folder);
  bool import_file(const std::string& folder);

 private:
  bool may_change();
  // RAB_GR on the (kto, group) row, appended under the lock when missing.
  bool row(double group, bool append);
  Context& cx_;
  std::string tp_;
  double kto_;
  std::string caption_;
};

}  // namespace qel::prices
