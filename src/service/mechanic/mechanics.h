// The receiving mechanic: the picker's list of the staff who count as
// mechanics, and the PIN check. The PIN stays in the staff table: the
// picker gives only the code, and the check reads the stored PIN itself.
#pragma once
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::service {

struct Mechanic {
  double kod = 0;
  std::string nazwisko, imie;
};

// Staff of kind "M", "U" or "K" in the order of the staff table; empty
// (told) when the table is not open.
std::vector<Mechanic> mechanics(Context& cx, bool* open = nullptr);

enum class PinAnswer { Accepted, Refused };

class PinCheck {
 public:
  PinCheck(Context& cx, double code);

  // The code with the surname and first name, or "nieznany".
  const std::string& who() const { return who_; }
  // Enter in the PIN box: accepted when it is not 0 and is the stored PIN;
  // refused as often as it is wrong (only the clerk's Esc ends the check).
  PinAnswer enter(const std::string& typed);
  bool accepted() const { return accepted_; }

 private:
  Context& cx_;
  double pin_ = -1;
  std::string who_;
  bool accepted_ = false;
};

}  // namespace qel::service
