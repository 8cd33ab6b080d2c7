// The automatic supplier-order proposal: for the current warehouse, what to
// order and how much, in five modes (1 car-service demand, 2 average outflow,
// 3 minimum and maximum stock, 4 customer orders not yet placed, 5 failed
// enquiries of the search log). The result is the work table ZM_TMP, one row
// per goods in index order; the demand modes also leave the source list
// LST_REK of the reservation lines and customer-order lines drawn on.
//
// One pass over the stock cards (or the demand lines) with keyed seeks into
// the turnover lines, the supplier-order lines and the search log. Nothing
// is locked: the computation reads; its one write is blok_licz of a
// predecessor's goods card in mode 2 with substitutes.
#pragma once
#include <functional>
#include <string>

#include "platform/core/date.h"
#include "platform/store/field.h"

namespace qel {
class Context;
}

namespace qel::orders {

struct ProposalOptions {
  int opc_typ = 3;
  int pole_tryb = 0;
  Date p_od, p_do;
  bool ch_zp = true, ch_zs = true, ch_zg = true, ch_zc = true, ch_zb = true, ch_ks = false;
  bool ch_s[8] = {true, true, true, true, true, true, true, true};
  int opc_zlec = 1;
  double pole_zlec = 0;
  bool ch_tym = true;
  bool ch_ts = true, ch_tp = true, ch_te = true;
  int opc_odb = 2;
  double pole_odb = 0;
  int opc_okres = 2;
  Date pole_od, pole_do;
  bool ch_nblok = true;
  int opc_hnd = 1;
  double pole_hnd = 0;
  std::string pole_pr = "1";
  int pole_d1 = 30, pole_d2 = 30;
  int opc_typ3 = 1, opc_typ2 = 2, pole_wsk = 1;
  Date sg_od, sg_do;
  bool ch_zer = true, ch_zam = true, ch_min = true, ch_max = true, ch_stan = true, ch_drg = true;
  bool ch_zero = false;
  std::string pole_typ_stan = "D";
  // Class letters A B C D X Y Z 1 2 3.
  bool ch_class[10] = {true, true, false, false, true, true, false, true, true, true};
  bool ch_all = false;
  int opc_dst = 2;
  double pole_ktr = 0;
  bool ch_dst = true;
  std::string pole_kod_m = "?";
  // Polled once per record; true ends the scan (Esc).
  std::function<bool()> escape;
  // Told the running count of records scanned.
  std::function<void(long)> progress;
};

// The proposal's structure (ZM_TMP, also the kept file's but for its two
// date-times).
store::Structure proposal_structure();
// Creates ZM_TMP anew, empty, indexed on the goods index.
bool create_proposal(Context& cx);

// Computes into ZM_TMP; false when refused (the message said why).
bool compute_proposal(Context& cx, const ProposalOptions& o);

// The source list LST_REK lives for the program run; the warehouse and the
// car-service folder it was taken in are kept beside it (lst_rek_mag,
// lst_rek_vud) so that acceptance marks nothing of other tables.
void discard_source_list(Context& cx);

// The missing quantity of one search-log record.
double missing_quantity(double ilosc, double stan);

}  // namespace qel::orders
