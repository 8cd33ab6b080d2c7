// What the product picker shows beside its list: the current item's card
// data, stock and retail prices in the current warehouse with the margin,
// the branch stock and the loyalty marker; below it the closure of the
// item's substitutes (ZMN_TMP) and the items whose substitute code begins
// with the search text (ZM2_TMP).
#pragma once
#include <optional>
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kClosureCursor = "ZMN_TMP";
inline constexpr const char* kReverseCursor = "ZM2_TMP";
inline constexpr int kReverseMinLength = 5;
inline constexpr int kReverseMaxRows = 101;

struct PanelData {
  double indeks = 0;
  std::string kod_prod, layout_letter, nazwa, nazwa_brd, kod_dostaw, jedn_miary, jedn_m2;
  double dostawca = 0;
  double vat = 0;
  std::string vat_note;  // "(zw)", "(np)" or ""
  bool zestaw = false;
  double znacznik = 0;
  std::string pkwiu, info, discount_group, service_note;
  double stan = 0, stan_dp = 0, cenas = 0, cenab = 0;
  std::optional<std::string> margin;  // hidden when not computed
  std::string branches;
  bool found = false;  // the item has a stock card in the current warehouse
};

// The margin of a retail price over its cost: "25.0%", "99.9%" from 100 up,
// "- % !!!" when the price is not above the cost; none for a cost of 0.
std::optional<std::string> margin_text(double cost, double price);

// The cost the margin is taken from: stan_wz / stan to 2 decimals when there
// is stock, else the card's cenaz.
double margin_cost(double cenaz, double stan, double stan_wz);

// Creates the two empty work cursors (closing any left open).
bool create_substitute_cursors(Context& cx);
void close_substitute_cursors(Context& cx);

// The card fields, stock, margin, branches and marker of the item CN stands on.
PanelData read_panel(Context& cx);

// Closure list of `code` (upper-cased): direct pairs at level 0, then
// get_in_z for each of them; stock and cost from the current warehouse.
void build_closure(Context& cx, const std::string& code);
// Reverse list of the search text: at most 101 rows, none below 5 characters.
void build_reverse(Context& cx, const std::string& text);
// Whether ZAMIEN holds a pair whose first code is `code` (upper-cased).
bool has_pairs(Context& cx, const std::string& code);

}  // namespace qel::catalogue
