// The sums under a stock document's grid, over the visible lines of DOK in
// record order: count, quantity, values at the sale, foreign and purchase
// prices and the per-rate tally of the stock set. Each line's numbers are
// kept with the bytes they came from, so that counting again decodes only
// from the first line whose bytes changed and adds from the last mark
// before it: a line entered at the end adds itself, not a walk over the
// whole document. The sums are those of a walk adding every line in order,
// to the last bit.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/vars/bound_vars.h"
#include "trade/documents/header_sets.h"

namespace qel::stock {

// The stock set's per-rate totals counted over the lines and put into the
// mm_* variables once: the same sums and roundings as count_vat line by
// line, without looking thirty variables up by name per line.
class VatTally {
 public:
  void add(double il, double cr, double vt);
  // The variables store() sets, in its order: the nets by rate suffix, the
  // VAT of each taxed rate, then mm_netto, mm_vat and mm_brutto.
  static std::vector<std::string> var_names();
  static constexpr size_t kVarCount = trade::kRateSuffixes.size() + trade::kTaxedRates.size() + 3;
  // `vars` bound to var_names() first, and maybe more after them.
  void store(Context& cx, vars::BoundVars& vars) const;

 private:
  static constexpr size_t kTaxed = trade::kTaxedRates.size();
  // Taxed rates in their order, then 0, zw, np.
  static size_t suffix_slot(std::string_view k);
  std::array<double, kTaxed + 3> net_{};
  std::array<double, kTaxed> vat_{};
};

// Whether `v` is the number x with `decimals`, to the last bit: setting it
// to that again would change nothing.
inline bool holds_number(const Value& v, double x, int decimals = -1) {
  if (!v.is_number() || v.decimals() != decimals) return false;
  const double was = v.number();
  return std::memcmp(&was, &x, sizeof x) == 0;
}

// Variable i of `vars` given the number v (no decimals kept), as
// BoundVars::set does it; one that holds it already is left alone: most of
// a document's sums stay as they were from line to line, so the compare is
// inline and the set a call.
void set_sum_now(Context& cx, vars::BoundVars& vars, size_t i, double v);
inline void set_sum(Context& cx, vars::BoundVars& vars, size_t i, double v) {
  if (const Value* at = vars.get(cx, i); at && holds_number(*at, v)) return;
  set_sum_now(cx, vars, i, v);
}

// A caption's picture read once: its digit places before and after the
// point, whether it is only 9s, thousands commas and at most one point, and
// for such a picture the caption's layout: its blank form (only the point
// kept), the integer digits' places from the right, and each comma's place
// with the digit places to its right (a comma shows only with a digit
// before it).
struct SumPicture {
  static constexpr size_t kMax = 32;
  std::string_view text;
  size_t point = std::string_view::npos;
  size_t head = 0;  // the integer part's length
  int int_slots = 0, dec_slots = 0, commas = 0;
  bool plain = true;
  char blank[kMax] = {};
  uint8_t digit_at[kMax] = {};
  uint8_t comma_at[kMax] = {}, comma_after[kMax] = {};
  constexpr explicit SumPicture(std::string_view p) : text(p), point(p.find('.')) {
    for (size_t i = 0; i < p.size(); ++i) {
      const char c = p[i];
      if (c == '9')
        ++(i < point ? int_slots : dec_slots);
      else if (!(c == ',' && i < point) && i != point)
        plain = false;
    }
    head = point == std::string_view::npos ? p.size() : point;
    if (p.size() > kMax) plain = false;
    if (!plain) return;
    for (size_t i = 0; i < p.size(); ++i) blank[i] = i == point ? '.' : ' ';
    int digits = 0;
    for (size_t i = head; i-- > 0;) {
      if (p[i] == '9') {
        digit_at[digits++] = static_cast<uint8_t>(i);
      } else {
        comma_at[commas] = static_cast<uint8_t>(i);
        comma_after[commas++] = static_cast<uint8_t>(digits);
      }
    }
  }
};

// TRANSFORM(v, picture) for a picture of 9s, thousands commas and at most
// one point (the totals' captions): the same text, laid out from the
// rounded value's digits without a general picture parse per caption.
// Any other picture, or a value too large for exact digits, goes to
// text::transform.
std::string sum_caption(double v, const SumPicture& picture);
std::string sum_caption(double v, std::string_view picture);

struct LineSums {
  double lp = 0, qty = 0, value = 0, foreign_sum = 0, purchase = 0;
  VatTally tally;  // only while the document is in preparation
  void add(double il, double cr, double ct, double cz, double vt, bool prep);
};

class LineTotals {
 public:
  // The sums over DOK (`dok`); nothing when they cannot be kept (an order or
  // a filter set, a line not in memory): the caller walks the lines then.
  // Nothing is read into the area, its record stays where it was.
  std::optional<LineSums> count(store::Session& s, store::WorkArea& dok, bool prep);

 private:
  void restart(store::Session& s, store::WorkArea& dok, bool prep);
  // Record `rec` has the bytes kept for the k-th record (from 0).
  bool same_bytes(const char* rec, uint32_t k) const;

  uint64_t opening_ = 0;
  bool prep_ = false, hidden_ = true;
  uint32_t len_ = 0;
  // The places of ilosc, cenar, cenat, cenaz and vat in the record, in that
  // order (field -1: none such); a plain number field (N or F, not nullable)
  // is read from its bytes as decode() reads it, without a value made.
  struct NumberField {
    int field = -1;
    uint32_t off = 0, len = 0;
    int dec = 0;
    bool plain = false;
  };
  std::array<NumberField, 5> numbers_{};
  double number(const store::Table& t, std::string_view rec, const NumberField& f) const;
  // The bytes a line's sums come from (its delete flag and the five fields;
  // the whole record where a field is nullable): offset, length.
  std::vector<std::pair<uint32_t, uint32_t>> slots_;
  uint32_t kept_len_ = 0;  // their sum
  std::string raw_;        // those bytes of records 1..n as last counted
  // Each line's numbers as counted; the sums after every kMark-th line and
  // after the last: a line changed is counted again from the mark before
  // it, and a document's sums take little room beside its lines.
  struct Line {
    double il = 0, cr = 0, ct = 0, cz = 0, vt = 0;
    bool shown = false;  // not hidden as deleted
  };
  static constexpr uint32_t kMark = 64;
  void add(const Line& l) {
    if (l.shown) sums_.add(l.il, l.cr, l.ct, l.cz, l.vt, prep_);
  }
  std::vector<Line> lines_;
  std::vector<LineSums> marks_;
  LineSums sums_;
  // The table's change count when the sums were last kept (exclusive use):
  // lines before the first changed since then need no compare.
  std::optional<uint64_t> stamp_;
};

}  // namespace qel::stock
