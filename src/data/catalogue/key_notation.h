// The one place where the catalogue's key notation becomes expression text
// of the platform's language. Notation, term by term, joined by " + ":
//   field            the field as stored (text at full width)
//   field (n)        STR(field, n): rounded whole number, right-aligned, n asterisks when too wide
//   field (n, zeros) the whole number padded on the left with "0" to n characters
//   field (date)     DTOC(field): YYYY.MM.DD
//   field (time)     TTOC(field): YYYY.MM.DD HH:MM:SS
//   field (time14)   TTOC(field, 1): YYYYMMDDHHMMSS
//   field (upper)    UPPER(field); "field a-b (upper)" takes characters a to b first
//   field (tax number)  cnv_nip(field)
// Filters: field = "text" (exact equality), field not 0, field = 0.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qel::data {

// Expression text of a key; nullopt when the notation is not understood.
std::optional<std::string> key_expression(std::string_view notation);
// Expression text of a filter; "" for an empty filter; nullopt when not understood.
std::optional<std::string> filter_expression(std::string_view notation);

}  // namespace qel::data
