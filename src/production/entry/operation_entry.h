// The operation entry's work, without a display: one operation of a kind
// entered for the work order of ZLC_PART's current row. Opening writes the
// lines' rekord and ilosc and copies them into ROB_WP; each quantity typed
// goes into ROB_WP; "Rejestracja" checks the kind's right, the target of a
// move and the limits against the stored lines, asks, and hands ROB_WP to
// rej_qorv; "Wydruk" prints what was registered.
//
// The kind's right is checked here, whoever opens the window: RW needs "S",
// the other kinds are refused to "R". When the registration writes nothing
// the entry says so and stays open for another try.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::production {

// The seven kinds with their titles and the column each changes.
struct OperationKind {
  const char* tp;
  const char* title;
  const char* field;
};
const OperationKind* operation_kind(const std::string& tp);

// The eight quantities of a line, in the grid's order.
inline constexpr std::array<const char*, 8> kLineQuantities = {
    "il_zam", "il_pot", "il_pz", "il_wyd", "il_zwr", "il_mm1", "il_mm2", "il_zab"};

struct EntryLine {
  double indeks = 0;
  std::string kod_prod, nazwa, jedn_miary;  // blank without a goods card
  std::array<double, 8> il{};
  double ilosc = 0;
  bool bad = false;  // "X": the quantity broke its limit
};

struct EntryHeader {
  Date data;        // "Data operacji:"
  std::string dok;  // "Podstawa:"
  Date z_dnia;
  std::string opis;  // "Komentarz:"
  double zlec1 = 0;  // M1's target work order
  Date dat1;
};

enum class EntryOutcome {
  NoRight,
  NoTarget,
  NoQuantities,
  Refused,  // rows marked "X"
  Declined,
  NotRegistered,
  Registered,
};

// Whether the user's rights allow the kind; shows why not when they do not.
bool entry_allowed(Context& cx, const std::string& tp);

class OperationEntry {
 public:
  // Opens on ZLC_PART's current row; a kind outside the seven shows the
  // notice and the entry is not valid.
  OperationEntry(Context& cx, std::string tp);

  bool valid() const { return kind_ != nullptr; }
  const std::string& kind() const { return tp_; }
  std::string title() const;
  double nrw() const { return nrw_; }
  Date dtw() const { return dtw_; }
  const std::vector<EntryLine>& lines() const { return lines_; }
  bool registered() const { return registered_; }

  // The quantity typed on line i (to 3 decimals), into ROB_WP too.
  void set_quantity(size_t i, double q);
  // "wskaż": the work order chosen in the picker, when one was chosen.
  bool pick_target(double& nrw, Date& dtw);
  EntryOutcome register_entry(const EntryHeader& h);
  // "Wydruk": PZ and RW as stock duplicates, the others by druk_qorv.
  bool print();

 private:
  void load();
  bool check();

  Context& cx_;
  std::string tp_;
  const OperationKind* kind_ = nullptr;
  double nrw_ = 0;
  Date dtw_;
  std::vector<EntryLine> lines_;
  std::vector<uint32_t> records_;  // the lines' records in ZLC_PART
  bool registered_ = false;
};

}  // namespace qel::production
