// The sale prices a document's lines wrote to the stock cards: the card's
// prices before the document first wrote them are kept, so that a line
// removed or a document dropped leaves the card as it was. A card changed
// since by someone else keeps its price; one whose prices were written in
// an earlier session (nothing kept) is named to the clerk.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "stock/window/desk.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

bool same(double a, double b) {
  return std::abs(a - b) < 1e-9;
}

}  // namespace

store::BoundFields& Desk::card_prices() {
  store::Session& s = *cx_.session;
  // Found again only when a table was opened or closed.
  if (!card_prices_ || card_prices_layout_ != s.layout()) {
    card_prices_ = std::make_unique<store::BoundFields>(
        s, "MG", std::initializer_list<const char*>{"cenas", "cenab", "cenar"});
    card_prices_layout_ = s.layout();
  }
  return *card_prices_;
}

void Desk::remember_card_prices(double ind, bool made) {
  auto& kept = card_before_[station()];
  // Found or placed in one walk of the item's map.
  const auto [at, fresh] = kept.try_emplace(ind);
  if (!fresh) return;
  CardPrices& p = at->second;
  p.made = made;
  if (!made) {
    const store::BoundFields& card = card_prices();
    p.cenas = card.num(kCenas);
    p.cenab = card.num(kCenab);
    p.cenar = card.num(kCenar);
  }
}

void Desk::card_prices_written(double ind) {
  auto& kept = card_before_[station()];
  auto it = kept.find(ind);
  if (it == kept.end()) return;
  const store::BoundFields& card = card_prices();
  it->second.wrote_cenas = card.num(kCenas);
  it->second.wrote_cenar = card.num(kCenar);
}

double Desk::card_gross(double net) {
  return trade::r2(net * (100 + std::max(num("pole_vat"), 0.0)) / 100);
}

bool Desk::restore_card_prices(double ind) {
  auto& kept = card_before_[station()];
  auto it = kept.find(ind);
  if (it == kept.end()) return false;
  const CardPrices p = it->second;
  kept.erase(it);
  store::Session& s = *cx_.session;
  if (!trade::seek_index(s, "MG", ind)) return true;
  // Someone else's price since ours stands.
  if (!same(trade::num(s, "MG", "cenas"), p.wrote_cenas) ||
      !same(trade::num(s, "MG", "cenar"), p.wrote_cenar))
    return true;
  trade::RecordLock lock(s, "MG");
  if (lock.held())
    s.replace("MG", {{"cenas", Value(p.made ? 0.0 : p.cenas, 4)},
                     {"cenab", Value(p.made ? 0.0 : p.cenab, 4)},
                     {"cenar", Value(p.made ? 0.0 : p.cenar, 4)}});
  return true;
}

void Desk::restore_all_card_prices(const std::string& kind) {
  store::Session& s = *cx_.session;
  store::WorkArea* dok = s.area(kDokArea);
  std::vector<double> items;
  if (dok && (kind == "PZ." || kind == "PW." || kind == "MM+"))
    s.scan(*dok, [&] {
      const double ind = trade::num(s, "DOK", "indeks");
      if (std::find(items.begin(), items.end(), ind) == items.end()) items.push_back(ind);
      return true;
    });
  std::string unknown;
  for (double ind : items)
    if (!restore_card_prices(ind)) unknown += " " + text::alltrim(text::str(ind, 8)) + ",";
  card_before_[station()].clear();
  if (!unknown.empty()) {
    unknown.pop_back();
    tell(
        "Ceny sprzedaży zapisane na kartach magazynowych przy dopisywaniu pozycji pozostają "
        "bez zmian, indeksy:" +
            unknown,
        "DOKUMENT SKASOWANY");
  }
}

void Desk::forget_card_prices() {
  card_before_[station()].clear();
}

}  // namespace qel::stock
