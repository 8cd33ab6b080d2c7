#include "stock/document/line_totals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/value.h"
#include "platform/store/field_codec.h"
#include "platform/text/format.h"
#include "platform/text/rounding.h"
#include "trade/trade_env.h"

namespace qel::stock {

std::string sum_caption(double v, std::string_view picture) {
  return sum_caption(v, SumPicture(picture));
}

std::string sum_caption(double v, const SumPicture& pic) {
  const std::string_view picture = pic.text;
  if (!pic.plain) return text::transform(Value(v), picture);
  const int int_slots = pic.int_slots, dec_slots = pic.dec_slots;
  constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};
  const double r = text::round_half(v, dec_slots);
  const double a = std::fabs(r);
  // Below 1e12 a value rounded to four places scales to its exact digits.
  if (int_slots == 0 || dec_slots > 4 || !(a < 1e12)) return text::transform(Value(v), picture);
  const int64_t scaled = std::llround(a * static_cast<double>(kPow10[dec_slots]));
  // Too wide for the picture: its digit places become asterisks.
  auto stars = [&] {
    std::string wide(picture);
    for (char& c : wide)
      if (c == '9') c = '*';
    return wide;
  };
  char out[SumPicture::kMax];
  const size_t size = picture.size();
  std::memcpy(out, pic.blank, size);
  // The integer part right to left: digits, then the sign, and a comma
  // only where a digit stands before it.
  int64_t whole = scaled / kPow10[dec_slots];
  int n = 0;
  do {
    if (n == int_slots) return stars();
    out[pic.digit_at[n++]] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  if (r < 0.0) {
    if (n == int_slots) return stars();
    out[pic.digit_at[n]] = '-';
  }
  for (int c = 0; c < pic.commas; ++c)
    if (pic.comma_after[c] < n) out[pic.comma_at[c]] = ',';
  int64_t frac = scaled % kPow10[dec_slots];
  for (size_t i = size; i-- > pic.head + 1;) {
    out[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  return std::string(out, size);
}

void set_sum_now(Context& cx, vars::BoundVars& vars, size_t i, double v) {
  vars.set(cx, i, Value(v));
}

void VatTally::add(double il, double cr, double vt) {
  const double net = text::r2(cr * il);
  const int rate = static_cast<int>(vt);
  if (rate != vt) return;
  for (size_t i = 0; i < trade::kTaxedRates.size(); ++i)
    if (trade::kTaxedRates[i] == rate) {
      net_[i] = text::r2(net_[i] + net);
      vat_[i] = text::r2(net_[i] * rate / 100);
      return;
    }
  const size_t u = rate == 0 ? 0 : rate == -1 ? 1 : rate == -2 ? 2 : 3;
  if (u < 3) net_[kTaxed + u] = text::r2(net_[kTaxed + u] + net);
}

std::vector<std::string> VatTally::var_names() {
  std::vector<std::string> n;
  for (const auto& k : trade::kRateSuffixes) n.push_back("mm_r" + std::string(k));
  for (size_t i = 0; i < kTaxed; ++i) n.push_back("mm_v" + std::to_string(trade::kTaxedRates[i]));
  for (const char* t : {"mm_netto", "mm_vat", "mm_brutto"}) n.emplace_back(t);
  return n;
}

void VatTally::store(Context& cx, vars::BoundVars& vars) const {
  static const auto slots = [] {
    std::array<size_t, trade::kRateSuffixes.size()> at{};
    for (size_t i = 0; i < at.size(); ++i) at[i] = suffix_slot(trade::kRateSuffixes[i]);
    return at;
  }();
  constexpr size_t kNets = trade::kRateSuffixes.size();
  double net = 0, vat = 0;
  for (size_t i = 0; i < kNets; ++i) {
    net += net_[slots[i]];
    set_sum(cx, vars, i, net_[slots[i]]);
  }
  for (size_t i = 0; i < kTaxed; ++i) {
    vat += vat_[i];
    set_sum(cx, vars, kNets + i, vat_[i]);
  }
  set_sum(cx, vars, kNets + kTaxed, text::r2(net));
  set_sum(cx, vars, kNets + kTaxed + 1, text::r2(vat));
  set_sum(cx, vars, kNets + kTaxed + 2, text::r2(net + vat));
}

size_t VatTally::suffix_slot(std::string_view k) {
  if (k == "0") return kTaxed;
  if (k == "zw") return kTaxed + 1;
  if (k == "np") return kTaxed + 2;
  for (size_t i = 0; i < kTaxed; ++i)
    if (std::to_string(trade::kTaxedRates[i]) == k) return i;
  return kTaxed;
}

void LineSums::add(double il, double cr, double ct, double cz, double vt, bool prep) {
  ++lp;
  qty += il;
  value += il * cr;
  foreign_sum += il * ct;
  purchase += il * cz;
  if (prep) tally.add(il, cr, vt);
}

void LineTotals::restart(store::Session& s, store::WorkArea& dok, bool prep) {
  const store::Table& t = *dok.table;
  opening_ = dok.opening;
  prep_ = prep;
  hidden_ = s.deleted_hidden;
  len_ = t.record_length();
  numbers_ = {};
  const char* const wanted[] = {"ilosc", "cenar", "cenat", "cenaz", "vat"};
  for (size_t k = 0; k < numbers_.size(); ++k) numbers_[k].field = t.field_index(wanted[k]);
  slots_.clear();
  uint32_t off = 1;
  bool plain = true;
  std::vector<std::pair<uint32_t, uint32_t>> fields;
  const store::Structure& st = t.fields();
  for (size_t i = 0; i < st.size(); ++i) {
    const int f = static_cast<int>(i);
    const auto len = static_cast<uint32_t>(st[i].len);
    bool counted = false;
    for (NumberField& n : numbers_) {
      if (n.field != f) continue;
      n = {f, off, len, st[i].dec, (st[i].type == 'N' || st[i].type == 'F') && !st[i].nullable()};
      counted = true;
    }
    if (counted) {
      plain = plain && !st[i].nullable();
      fields.push_back({off, len});
    }
    off += len;
  }
  // The fields' places hold only where they add up to the record.
  if (off != len_)
    for (NumberField& n : numbers_) n.plain = false;
  // A hidden field (the null flags) after the visible ones: the whole record.
  // Fields a short gap apart are kept as one run: fewer, longer compares per
  // line (a change in the gap only counts that line again).
  if (plain && off == len_) {
    constexpr uint32_t kGap = 96;
    slots_.push_back({0, 1});
    std::sort(fields.begin(), fields.end());
    for (const auto& [o, l] : fields) {
      auto& last = slots_.back();
      if (slots_.size() > 1 && o <= last.first + last.second + kGap)
        last.second = std::max(last.second, o + l - last.first);
      else
        slots_.push_back({o, l});
    }
  } else {
    slots_.push_back({0, len_});
  }
  kept_len_ = 0;
  for (const auto& [o, l] : slots_) kept_len_ += l;
  raw_.clear();
  lines_.clear();
  marks_.clear();
  sums_ = {};
  stamp_.reset();
}

double LineTotals::number(const store::Table& t, std::string_view rec, const NumberField& f) const {
  if (f.plain) return store::number_of_field(rec.substr(f.off, f.len), f.dec);
  return f.field < 0 ? 0.0 : t.decode(rec, f.field).number();
}

bool LineTotals::same_bytes(const char* rec, uint32_t k) const {
  const char* kept = raw_.data() + size_t{k} * kept_len_;
  for (const auto& [o, l] : slots_) {
    // The delete flag is one byte: no call for it.
    if (l == 1 ? rec[o] != *kept : std::memcmp(rec + o, kept, l) != 0) return false;
    kept += l;
  }
  return true;
}

std::optional<LineSums> LineTotals::count(store::Session& s, store::WorkArea& dok, bool prep) {
  // Only the physical order with every line shown adds the lines as kept.
  if (dok.order || dok.filter || dok.byte_filter) return std::nullopt;
  store::Table& t = *dok.table;
  const bool same_table =
      opening_ == dok.opening && hidden_ == s.deleted_hidden && len_ == t.record_length();
  if (!same_table) {
    restart(s, dok, prep);
  } else if (prep_ != prep) {
    // Only the kind of sums changed (the document was registered): the
    // lines as kept are added again, none decoded or compared twice.
    prep_ = prep;
    sums_ = {};
    marks_.clear();
    for (size_t k = 0; k < lines_.size(); ++k) {
      add(lines_[k]);
      if ((k + 1) % kMark == 0) marks_.push_back(sums_);
    }
  }
  const uint32_t n = t.record_count();
  // The record just appended is in the buffer until it is written; in
  // exclusive use the buffer is what the file holds, and reading it there
  // spares entering the mapping's new page for the one record.
  const bool exclusive = t.mode() == store::OpenMode::Exclusive;
  auto bytes = [&](uint32_t r) -> const char* {
    const bool loaded = r == t.recno() && t.raw().size() == len_;
    if (loaded && exclusive) return t.raw().data();
    if (const char* p = t.in_memory(r)) return p;
    return loaded ? t.raw().data() : nullptr;
  };
  // The kept sums stand up to the first line whose bytes changed.
  uint32_t same = 0;
  const uint32_t kept = static_cast<uint32_t>(lines_.size());
  // In exclusive use every change is ours and counted: the lines before the
  // first one changed since are as kept, so a line entered at the end does
  // not compare the whole document again.
  if (stamp_ && exclusive) {
    const uint32_t first = t.first_changed_since(*stamp_);
    same = std::min({first - 1, kept, n});
  }
  stamp_.reset();
  while (same < kept && same < n) {
    const char* p = bytes(same + 1);
    if (!p) return restart(s, dok, prep), std::nullopt;
    if (!same_bytes(p, same)) break;
    ++same;
  }
  // The lines from the first changed one on are counted again: the sums
  // from the mark before it, the lines kept up to it added on.
  if (same < kept) {
    lines_.resize(same);
    raw_.resize(size_t{same} * kept_len_);
    marks_.resize(same / kMark);
    sums_ = marks_.empty() ? LineSums{} : marks_.back();
    for (size_t k = marks_.size() * kMark; k < same; ++k) add(lines_[k]);
  }
  for (uint32_t r = same + 1; r <= n; ++r) {
    const char* p = bytes(r);
    if (!p) return restart(s, dok, prep), std::nullopt;
    const std::string_view rec(p, len_);
    Line line;
    line.shown = !(hidden_ && rec[0] == '*');
    if (line.shown)
      line = {number(t, rec, numbers_[0]), number(t, rec, numbers_[1]), number(t, rec, numbers_[2]),
              number(t, rec, numbers_[3]), number(t, rec, numbers_[4]), true};
    for (const auto& [o, l] : slots_) raw_.append(p + o, l);
    lines_.push_back(line);
    add(line);
    if (r % kMark == 0) marks_.push_back(sums_);
  }
  stamp_ = t.change_count();
  return sums_;
}

}  // namespace qel::stock
