// The work of the price-list settings window cen_zew_opc: four blocks, one
// per list, read from CEN_ZEW.MEM on opening and saved back whole by
// "Gotowe". The prefixes show and save only for a list of format S as the
// window found it; at most one list is ticked as the main one.
#pragma once
#include <array>
#include <string>

namespace qel {
class Context;
}

namespace qel::prices {

struct ListBlock {
  std::string naz, trg, src, plk, frm, wal;
  double dst = 0;
  std::array<std::string, 5> pr;
  bool main = false;
};

class ListOptions {
 public:
  explicit ListOptions(Context& cx);
  // Re-reads the group from its file (its values replace those in memory).
  void open();
  ListBlock& block(int n) { return blocks_[n - 1]; }
  // Are the block's prefix boxes editable (its format box holds "S")?
  bool prefixes_editable(int n) const;
  // Ticking one main-list box unticks the other three.
  void tick_main(int n, bool on);
  // "Gotowe": the blocks into the group and the group into its file.
  bool save();

 private:
  Context& cx_;
  std::array<ListBlock, 4> blocks_;
};

}  // namespace qel::prices
