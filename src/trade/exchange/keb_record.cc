#include "trade/exchange/keb_record.h"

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

// The line's values, quotes taken off; more than 41 are counted, not kept.
struct Values {
  std::array<std::string_view, kKebFields> v;
  size_t count = 0;
};

Values split_values(std::string_view line) {
  Values out;
  size_t from = 0;
  while (true) {
    const size_t bar = line.find('|', from);
    std::string_view v = line.substr(from, bar == std::string_view::npos ? line.npos : bar - from);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (out.count < kKebFields) out.v[out.count] = v;
    ++out.count;
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  return out;
}

}  // namespace

namespace {

// The record, or in `bad` the 1-based number of the first field that does not pass.
std::optional<KebRecord> parse_values(const Values& values, size_t& bad) {
  KebRecord r;
  for (size_t i = 0; i < values.count && i < kKebFields; ++i) {
    const Spec& f = kSpec[i];
    bad = i + 1;
    if (f.type == 'C') {
      // No more bytes than the width: no more characters either, nothing to cut.
      const std::string_view v = values.v[i];
      const auto width = static_cast<size_t>(f.width);
      r.text[i] = v.size() <= width ? std::string(v) : text::left(v, width);
    } else if (f.type == 'N' || f.type == 'K') {
      const auto v = parse_number(values.v[i], f.width, f.dec);
      if (!v || (f.type == 'K' && (*v < 0 || values.v[i].find('.') != std::string::npos)))
        return std::nullopt;
      r.number[i] = *v;
    } else {
      const auto d = parse_date8(values.v[i]);
      if (!d) return std::nullopt;
      r.date[i] = *d;
    }
  }
  bad = 0;
  return r;
}

}  // namespace

std::optional<KebRecord> parse_keb_record(std::string_view line) {
  const Values values = split_values(line);
  if (values.count > kKebFields) return std::nullopt;
  size_t bad = 0;
  return parse_values(values, bad);
}

std::optional<KebRecord> read_keb_order(std::string_view line, std::string& why,
                                        bool need_contractor) {
  const Values values = split_values(line);
  if (values.count > kKebFields) {
    why = "liczba pól rekordu: " + std::to_string(values.count) + " zamiast " +
          std::to_string(kKebFields);
    return std::nullopt;
  }
  constexpr size_t kNeeded = static_cast<size_t>(Keb::waluta_s) + 1;
  if (values.count < kNeeded) {
    why =
        "liczba pól rekordu: " + std::to_string(values.count) + " z " + std::to_string(kKebFields);
    return std::nullopt;
  }
  size_t bad = 0;
  auto r = parse_values(values, bad);
  if (!r)
    why = "pole nr " + std::to_string(bad) + ": liczba, kod lub data błędna albo poza zakresem";
  else if (need_contractor && r->n(Keb::kontrahent) <= 0)
    why = "brak kodu kontrahenta";
  else
    return r;
  return std::nullopt;
}

std::string keb_order_fault(std::string_view line, bool need_contractor) {
  std::string why;
  read_keb_order(line, why, need_contractor);
  return why;
}

}  // namespace qel::trade
