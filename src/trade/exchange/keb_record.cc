#include "trade/exchange/keb_record.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/text/codepage.h"
#include "trade/exchange/order_files.h"

namespace qel::trade {
namespace {

struct Spec {
  char type;  // C text, N number, K code (whole, not negative), D date
  int width;
  int dec;
};

// The widths this system reads the fields to, in record order.
constexpr Spec kSpec[kKebFields] = {
    {'C', 30, 0}, {'C', 4, 0},  {'C', 4, 0},  {'D', 8, 0},  {'C', 20, 0},  {'C', 20, 0},
    {'C', 20, 0}, {'C', 20, 0}, {'C', 20, 0}, {'C', 30, 0}, {'C', 250, 0}, {'C', 1, 0},
    {'C', 1, 0},  {'K', 6, 0},  {'C', 1, 0},  {'C', 50, 0}, {'C', 100, 0}, {'C', 50, 0},
    {'C', 50, 0}, {'C', 14, 0}, {'K', 8, 0},  {'C', 1, 0},  {'C', 20, 0},  {'C', 50, 0},
    {'C', 50, 0}, {'C', 6, 0},  {'N', 2, 0},  {'C', 12, 0}, {'N', 12, 3},  {'N', 12, 2},
    {'C', 3, 0},  {'N', 12, 2}, {'C', 3, 0},  {'N', 12, 2}, {'C', 3, 0},   {'D', 8, 0},
    {'C', 7, 0},  {'K', 6, 0},  {'C', 20, 0}, {'D', 8, 0},  {'D', 8, 0}};

// The fields of each kind, in record order: a record's read visits only
// the fields it acts on.
template <bool Texts>
constexpr auto fields_of_kind() {
  constexpr size_t n = [] {
    size_t c = 0;
    for (const Spec& f : kSpec) c += (f.type == 'C') == Texts;
    return c;
  }();
  std::array<uint8_t, n> out{};
  size_t at = 0;
  for (size_t i = 0; i < kKebFields; ++i)
    if ((kSpec[i].type == 'C') == Texts) out[at++] = static_cast<uint8_t>(i);
  return out;
}
constexpr auto kTextFields = fields_of_kind<true>();
constexpr auto kOtherFields = fields_of_kind<false>();

// The line's values, quotes taken off; more than 41 are counted, not kept.
struct Values {
  std::array<std::string_view, kKebFields> v;
  size_t count = 0;
};

// One pass over the bytes: a line is short and has many bars, so a search
// started again for each value costs more than the value. The bars are
// found eight bytes at a time (most bytes are none).
Values split_values(std::string_view line) {
  Values out;
  const char* const p = line.data();
  const size_t n = line.size();
  size_t from = 0;
  auto value_to = [&](size_t bar) {
    std::string_view v(p + from, bar - from);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (out.count < kKebFields) out.v[out.count] = v;
    ++out.count;
    from = bar + 1;
  };
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kBars = 0x7C7C7C7C7C7C7C7CULL;
    for (; i + 8 <= n; i += 8) {
      uint64_t w = 0;
      std::memcpy(&w, p + i, 8);
      // The high bit of each byte that is a bar, and of no other (no carry
      // between the bytes).
      const uint64_t x = w ^ kBars;
      for (uint64_t bars = ~(((x & kLow7) + kLow7) | x | kLow7); bars; bars &= bars - 1)
        value_to(i + static_cast<size_t>(std::countr_zero(bars) >> 3));
    }
  }
  for (; i < n; ++i)
    if (p[i] == '|') value_to(i);
  value_to(n);
  return out;
}

}  // namespace

namespace {

// A text value cut to its field's width. No more bytes than the width: no
// more characters either, nothing to cut.
void put_text(std::string& into, std::string_view v, size_t width) {
  if (v.empty())
    into.clear();  // most of a record's texts: no call to copy nothing
  else if (v.size() <= width)
    into.assign(v);
  else
    into = text::left(v, width);
}

// The number, code and date fields of `values` checked, each one read put
// where `put` says (texts skipped); false with `bad` the 1-based number of
// the first field that does not pass.
template <class Put>
bool read_values(const Values& values, size_t& bad, Put&& put) {
  for (const size_t i : kOtherFields) {
    if (i >= values.count) break;
    const Spec& f = kSpec[i];
    bad = i + 1;
    if (f.type == 'N' || f.type == 'K') {
      const auto v = parse_number(values.v[i], f.width, f.dec);
      if (!v || (f.type == 'K' && (*v < 0 || values.v[i].find('.') != std::string::npos)))
        return false;
      put(i, *v);
    } else {
      const auto d = parse_date8(values.v[i]);
      if (!d) return false;
      put(i, *d);
    }
  }
  bad = 0;
  return true;
}

// The record into `r` (every field set: a missing one empty); false with
// `bad` as read_values gives it.
bool parse_values(const Values& values, size_t& bad, KebRecord& r) {
  struct Put {
    KebRecord& r;
    void operator()(size_t i, double v) const { r.number[i] = v; }
    void operator()(size_t i, Date d) const { r.date[i] = d; }
  };
  r.number.fill(0);
  r.date.fill(Date());
  if (!read_values(values, bad, Put{r})) return false;
  for (const size_t i : kTextFields) {
    if (i < values.count)
      put_text(r.text[i], values.v[i], static_cast<size_t>(kSpec[i].width));
    else
      r.text[i].clear();
  }
  return true;
}

// Why the split line is no whole order record, "" when it is (the numbers
// checked, `bad` the field that fails them).
std::string order_fault(const Values& values) {
  if (values.count > kKebFields)
    return "liczba pól rekordu: " + std::to_string(values.count) + " zamiast " +
           std::to_string(kKebFields);
  constexpr size_t kNeeded = static_cast<size_t>(Keb::waluta_s) + 1;
  if (values.count < kNeeded)
    return "liczba pól rekordu: " + std::to_string(values.count) + " z " +
           std::to_string(kKebFields);
  return {};
}

std::string bad_field(size_t bad) {
  return "pole nr " + std::to_string(bad) + ": liczba, kod lub data błędna albo poza zakresem";
}

}  // namespace

bool parse_keb_record(std::string_view line, KebRecord& into) {
  const Values values = split_values(line);
  if (values.count > kKebFields) return false;
  size_t bad = 0;
  return parse_values(values, bad, into);
}

std::optional<KebRecord> parse_keb_record(std::string_view line) {
  std::optional<KebRecord> r(std::in_place);
  if (!parse_keb_record(line, *r)) r.reset();
  return r;
}

std::optional<KebRecord> read_keb_order(std::string_view line, std::string& why,
                                        bool need_contractor) {
  const Values values = split_values(line);
  why = order_fault(values);
  if (!why.empty()) return std::nullopt;
  size_t bad = 0;
  std::optional<KebRecord> r(std::in_place);
  if (!parse_values(values, bad, *r))
    why = bad_field(bad);
  else if (need_contractor && r->n(Keb::kontrahent) <= 0)
    why = "brak kodu kontrahenta";
  else
    return r;
  return std::nullopt;
}

std::optional<KebOrderCheck> check_keb_order(std::string_view line, std::string& why,
                                             bool need_contractor) {
  const Values values = split_values(line);
  why = order_fault(values);
  if (!why.empty()) return std::nullopt;
  size_t bad = 0;
  KebOrderCheck out;
  const auto code = static_cast<size_t>(Keb::kontrahent);
  auto put = [&](size_t i, auto v) {
    if constexpr (std::is_same_v<decltype(v), double>)
      if (i == code) out.kontrahent = v;
  };
  if (!read_values(values, bad, put)) {
    why = bad_field(bad);
    return std::nullopt;
  }
  if (need_contractor && out.kontrahent <= 0) {
    why = "brak kodu kontrahenta";
    return std::nullopt;
  }
  std::string cut;
  for (Keb f : {Keb::nazwa, Keb::ktr_miasto}) {
    const auto i = static_cast<size_t>(f);
    put_text(cut, values.v[i], static_cast<size_t>(kSpec[i].width));
    out.names_contractor = out.names_contractor || !text::alltrim_view(cut).empty();
  }
  return out;
}

std::string keb_order_fault(std::string_view line, bool need_contractor) {
  std::string why;
  read_keb_order(line, why, need_contractor);
  return why;
}

}  // namespace qel::trade
