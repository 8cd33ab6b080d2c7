// The administrator's sales options (opc_nuf) without the window: the 15
// counters and series of the sales kinds in NUM_PAR, the seller's tax
// numbers and bank accounts, and the sales flags of STD.MEM; the print
// options of the run (fp_ile, fp_rab, fp_uw) beside them.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::sales {

inline constexpr int kCounters = 15;
// The counters in grid order: FV, FVK, FR, FRK, NV, NVK, NR, NRK, FE, FEK,
// FU, FUK, FO, FOK, WZ ("num_" + kind, series "num_o" + kind).
const std::array<std::string, kCounters>& counter_kinds();

// What the window shows of NUM_PAR, and the counters as read at the opening.
struct Numbers {
  std::array<double, kCounters> counter{};
  std::array<std::string, kCounters> series{};
  std::array<double, kCounters> opened{};
  int counters_row = 0;  // the row the sales counters were read from
};

// The opening: rows found or added, counters and series shown, STD.MEM read again.
Numbers open_numbers(Context& cx);

struct NumberBoxes {
  bool osnum = false;  // "osobna numeracja dla każdego magazynu" as shown
  bool ext_m = false;
  bool ext_m2 = false;
  bool fwsp = false;
};
// "Zapisz numery". A counter is written only when the window changed it;
// one that another workstation advanced since the opening stays as it is,
// and the kinds kept so are named in a message. False when STD.MEM could
// not be saved.
bool zapisz_numery(Context& cx, const Numbers& n, const NumberBoxes& b);

struct Accounts {
  std::string nip, nip2, konto, konto2;
  std::array<std::string, 9> kb{}, kbn{};
  bool konta_tak = false;  // lab_konta shows "TAK"
};
Accounts current_accounts(Context& cx);
bool zapisz_konta(Context& cx, const Accounts& a);

struct Params {
  double il_fak = 1;
  int rabdr = 3;
  std::string uwagi;
  bool oskor = true, osnum = false, ncend = false, knot = false, censp = false;
  bool wal_on = false;
  std::string wal;
  bool no_kit_rows = true;  // std_param position 14
};
Params current_params(Context& cx);
bool zapisz_parametry(Context& cx, const Params& p);

// The run's print options: "Zapamiętaj chwilowo" and "Przywróć domyślne".
void set_print_options(Context& cx, double copies, int discounts, const std::string& remarks);
void restore_print_options(Context& cx);

// std_param with position `pos` (from 1) set to `c`.
std::string with_param(std::string param, int pos, char c);

}  // namespace qel::sales
