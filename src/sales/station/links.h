// The sales window's links to what is known about the customer and the
// vehicle: the outside parts catalogue by VIN (its parts become lines), the
// receivables, the CRM records, the contracts of a line and of the document,
// and the payer's attached files. The windows they open belong to other
// subsystems and are called by name.
//
// Locks: a part taken from the catalogue lowers its card's available stock
// through zdejm_stan_dp (one update under the card's record lock).
#pragma once

namespace qel {
class Context;
}

namespace qel::sales {

// Which link buttons can be used now.
struct LinkState {
  bool epc = false;         // a station is open
  bool customer = false;    // bt_roz, bt_more: a real customer
  bool knot_shown = false;  // std_knot "T"
  bool knot = false;        // the line's goods picked and in stock
  bool kn = false;          // the document not registered
  bool dok = false;         // a payer other than 0 and 999999
};
LinkState link_state(Context& cx);

// bt_epc: the parts of the VIN in pole_dok taken as lines.
void bt_epc(Context& cx);
// bt_epc's right click: the catalogue login.
void bt_epc_login(Context& cx);
void bt_roz(Context& cx);
// bt_more: the customer's CRM records (active, new, closed) in TCR.
void bt_more(Context& cx);
// bt_knot: the line's contract from those holding the goods' batches, or
// (`all`) from every contract of the customer.
void bt_knot(Context& cx, bool all);
// bt_kn: the document's contract.
void bt_kn(Context& cx);
void bt_dok(Context& cx);
// The line's contract shown: an empty kat_1 of the goods takes it.
void contract_shown(Context& cx);

}  // namespace qel::sales
