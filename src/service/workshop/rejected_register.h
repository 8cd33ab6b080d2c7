// The register of rejected operations and parts of one vehicle (SPD) as the
// window spady works it, without the window: the work list SP_TMP of the
// waiting ("AKT") rows, the current row's details, the move of a row onto
// the order being worked on, and the list's printout spd_rap.
//
// A move reads the register row again under its record lock and refuses a
// row another station moved meanwhile; it appends the new line first and
// only then marks the row "OLD", its reserved quantity passing whole to the
// new reservation line (the row keeps 0), so that a quantity is held once.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr int kSpTmpArea = 31103;

struct RejectedDetails {
  std::string kod, opis_1, opis_2;
  std::string ilosc, rezerwacja, zlecenie, data;
};

class RejectedRegister {
 public:
  enum class Move { Moved, Declined, Refused, Failed };

  RejectedRegister(Context& cx, double pozycja, double zlecenie, std::string typ);

  // The work list made and filled; false when SPD is not open.
  bool open();
  // Empties the work list and fills it with the vehicle's waiting rows.
  void rebuild();
  const std::string& caption() const { return caption_; }
  int rows() const { return rows_; }
  // Whether the work list's current row is waiting (the row buttons).
  bool current_waiting();
  RejectedDetails details();
  // "Przenieś do zlecenia" on the work list's current row.
  Move move_current();

  std::optional<report::Document> document();
  bool print();
  bool pdf(const std::filesystem::path& file);

 private:
  bool move_line(bool part);

  Context& cx_;
  double pozycja_, zlecenie_;
  std::string typ_;
  std::string caption_;
  int rows_ = 0;
};

}  // namespace qel::service
