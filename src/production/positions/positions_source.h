// The positions grid's rows over ZLP: all lines in the alias's order, or the
// lines of one work order read from tag zlc_prt1's range of its entry number
// (its date compared too when given) in the list's sort order. The work
// order's number text and the goods card are looked up once per painted
// screen, not once per cell.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/date.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_source.h"

namespace qel::production {

struct GoodsCard {
  std::string kod_prod, nazwa, jedn_miary;
};

class PositionsSource : public ui::GridSource {
 public:
  explicit PositionsSource(Context& cx);

  // One work order's lines (`date` empty: every date of that entry number).
  void narrow(double num_qorv, std::optional<Date> date);
  void widen();
  bool narrowed() const { return narrowed_; }
  // Sorts by tag `number` of ZLP (1, 2, 3 or 5).
  void sort_by(int number);
  int sort_tag() const { return tag_; }

  std::string work_order_text(double num, Date dat);
  const GoodsCard& card(double indeks);

  int64_t row_count() override;
  int64_t record_at(int64_t pos) override;
  Value field(int64_t rec, const std::string& name) override;
  int64_t current_row() override;
  bool go_to_row(int64_t pos) override;
  bool set_order(const std::string& order) override;
  std::string order() override;
  void reading_screen(bool on) override;

 private:
  void collect();

  Context& cx_;
  ui::AliasGridSource all_;
  bool narrowed_ = false;
  double num_ = 0;
  std::optional<Date> date_;
  int tag_ = 1;
  std::vector<uint32_t> recs_;
  std::unordered_map<uint32_t, std::string> raws_;  // the rows as read
  std::map<std::pair<double, int64_t>, std::string> orders_;
  std::map<double, GoodsCard> cards_;
};

}  // namespace qel::production
