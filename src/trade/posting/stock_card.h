// Stock-card posting (upd_mg): one document line onto the MAGAZYN card (alias
// MG) of its goods in the current warehouse, at moving average cost.
//
// Locks: the posting locks (PostingLock, posting_journal.h, which states the
// policy) are held from finding the card to the last replace, so lines of
// the same goods never interleave and two stations never create the same
// card. A caller that posts several steps of one line (sprzed_one_el) takes
// a PostingLock around all of them, and a document's posting takes them once
// for the whole document as a DocumentPosting: the steps inside find them
// held, and the card's changes go through its journal.
#pragma once
#include <string>

#include "platform/store/bound_fields.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::trade {

struct MgLine {
  std::string rdz;  // kind: "PZ.", "MM-", "FV" ...
  double ind = 0;
  double szt = 0;        // signed quantity
  double cz = 0;         // purchase cost given by the line
  double cr = 0;         // net sale price
  double cs = 0;         // retail price
  double ct = 0;         // currency price (not used)
  std::string wl;        // currency (not used)
  std::string kr = "F";  // posting mode
  // The day a receipt stamps on the card (data_d): a document's posting
  // gives its own, read from the clock once; empty: today, read here.
  Date day{};
};

// What a card's posting reads of its goods (CNZ): a service holds no stock,
// a kit of kind K or D sells none of its own, a dud is marked for clearing
// on a receipt. Not found: posted as ordinary goods.
struct CardGoods {
  bool service = false;
  bool kit_kd = false;
  bool dud = false;
};
CardGoods card_goods(store::Session& s, double ind);
// CNZ's fields card_goods reads, found once for a run of goods (CNZ staying
// open in its area meanwhile).
struct CardGoodsFields {
  explicit CardGoodsFields(store::Session& s);
  store::BoundFields f;
};
CardGoods card_goods(store::Session& s, double ind, const CardGoodsFields& fields);

// Posts the line; hands back cen_zak, cen_zak2 and old_cenaz. Refuses
// nothing; false when the posting lock could not be had (nothing changed)
// or a write of the card failed (inside a DocumentPosting, which is then
// marked failed and undone). Its writes go through the posting's journal.
bool upd_mg(Context& cx, const MgLine& line);
// The same for a caller that has just read the line's goods under the
// posting locks (card_goods): they are not sought again.
bool upd_mg(Context& cx, const MgLine& line, const CardGoods& goods);

// The average cost of a card's stock: |stan_wz / stan| to 4 decimals, else
// `cenaz` when not 0, else `fallback`.
double card_average(double stan, double stan_wz, double cenaz, double fallback);

}  // namespace qel::trade
