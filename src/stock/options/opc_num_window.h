// Numbering and options of stock documents (opc_num): the counters and
// series of the warehouse's NUM_PAR row and the internal-invoice counters
// of row 0, and the stock settings of STD.MEM. Saving writes only the
// counters and series the user changed, each row re-read under its lock,
// so a number taken meanwhile by a posting is never set back.
#pragma once
#include <map>
#include <string>

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::stock {

class NumberingOptions {
 public:
  explicit NumberingOptions(Context& cx);

  // Reads STD.MEM and the two rows (made when missing); the caption.
  bool open();
  const std::string& caption() const { return caption_; }
  int warehouse() const { return mg_; }

  // Field values by control name (pz, pzo, fw, ch_oso, pole_il, wl_1, ...).
  std::map<std::string, std::string> values;
  // ch_cs ticked clears and hides ch_cb.
  void ch_cs_changed();
  bool ch_cb_visible = true;
  // "Zapisz": false when a row could not be locked (nothing of it written).
  bool save();

 private:
  Context& cx_;
  int mg_ = 0;
  std::string caption_;
  std::map<std::string, std::string> read_;  // as shown at opening
};

// The right needed: A or D; tells the user otherwise.
bool may_set_numbering(Context& cx);
void register_opc_num(Registry& r);

}  // namespace qel::stock
