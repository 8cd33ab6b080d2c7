/*
 * Turns price text into a number: the first comma becomes a point, the chosen format strips
 * characters, and text::val reads the rest.
 */
#include "prices/price_text.h"

#include <string>

#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::prices {
namespace {

// `what` must not be empty: an empty one would be found at 0 forever.
void drop_all(std::string& s, std::string_view what) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what))
    s.erase(at, what.size());
}

}  // namespace

double price_number(std::string_view text, PriceText how) {
  std::string s(text);
  if (size_t comma = s.find(','); comma != std::string::npos) s[comma] = '.';
  switch (how) {
    case PriceText::Plain:
      break;
    case PriceText::OneBlank:
      s = text::alltrim(s);
      // Only the first blank goes: "1 234,50" is now "1 234.50" and becomes "1234.50".
      if (size_t blank = s.find(' '); blank != std::string::npos) s.erase(blank, 1);
      break;
    case PriceText::NoSigns:
      drop_all(s, "€");
      drop_all(s, "%");
      drop_all(s, " ");
      break;
    case PriceText::DigitsOnly: {
      std::string kept;
      for (char c : text::alltrim(s))
        if ((c >= '0' && c <= '9') || c == '.') kept += c;
      s = kept;
      break;
    }
  }
  return text::val(text::alltrim(s));
}

}  // namespace qel::prices
