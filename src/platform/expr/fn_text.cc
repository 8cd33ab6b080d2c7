// Text functions. Positions and lengths count characters; a negative or zero
// length gives the empty text, as does a start beyond the end.
#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

#include "platform/expr/builtins.h"
#include "platform/expr/text_util.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::expr {

namespace {

// The limit is in bytes, not characters. Functions that build long texts also test it earlier,
// before or during the building.
bool result(Call& c, std::string s) {
  if (s.size() > kMaxText) return c.bad();
  c.out = Value(std::move(s));
  return true;
}

bool number_result(Call& c, size_t n) {
  c.out = Value(static_cast<double>(n), 0);
  return true;
}

// A count argument as a size: negative counts as 0, more than a text may hold fails.
bool size_arg(Call& c, size_t i, size_t& n) {
  // The upper limit is compared while the value is still signed, and negatives become 0 before the
  // cast; a cast of -1 to size_t would give a huge count.
  int64_t v = 0;
  if (!c.integer(i, v)) return false;
  if (v > static_cast<int64_t>(kMaxText)) return c.bad();
  n = v < 0 ? 0 : static_cast<size_t>(v);
  return true;
}

bool fn_upper(Call& c) {
  const std::string* s = c.text(0);
  return s && result(c, text::upper(*s));
}

bool fn_lower(Call& c) {
  const std::string* s = c.text(0);
  return s && result(c, text::lower(*s));
}

bool fn_proper(Call& c) {
  const std::string* s = c.text(0);
  if (!s) return false;
  // All text is lowered first, then each character that follows a space, or opens the text, is
  // raised. Only a space starts a word: "jAN-maria nOWAK" becomes "Jan-maria Nowak". Stepping by
  // char_size keeps a letter of several bytes whole.
  std::string low = text::lower(*s), out;
  bool word_start = true;
  for (size_t i = 0; i < low.size();) {
    size_t n = char_size(low, i);
    std::string_view ch(low.data() + i, n);
    out += word_start ? text::upper(ch) : std::string(ch);
    word_start = ch == " ";
    i += n;
  }
  return result(c, std::move(out));
}

bool fn_len(Call& c) {
  const std::string* s = c.text(0);
  return s && number_result(c, text::length(*s));
}

bool fn_substr(Call& c) {
  const std::string* s = c.text(0);
  int64_t start = 0;
  if (!s || !c.integer(1, start)) return false;
  // Without a third argument the length stays npos, meaning the rest of the text.
  size_t n = std::string::npos;
  if (c.has(2) && !size_arg(c, 2, n)) return false;
  // The start counts from 1 and text::substr from 0: SUBSTR("abcdef", 3, 2) asks for offset 2 and
  // gives "cd". The test for a start below 1 must come first, since the cast would turn a negative
  // one into a large position.
  if (start < 1 || static_cast<size_t>(start) > text::length(*s)) return result(c, {});
  return result(c, text::substr(*s, static_cast<size_t>(start - 1), n));
}

bool fn_left(Call& c) {
  const std::string* s = c.text(0);
  size_t n = 0;
  return s && size_arg(c, 1, n) && result(c, text::left(*s, n));
}

bool fn_right(Call& c) {
  const std::string* s = c.text(0);
  size_t n = 0;
  return s && size_arg(c, 1, n) && result(c, text::right(*s, n));
}

bool fn_alltrim(Call& c) {
  const std::string* s = c.text(0);
  return s && result(c, text::alltrim(*s));
}

bool fn_ltrim(Call& c) {
  const std::string* s = c.text(0);
  return s && result(c, text::ltrim(*s));
}

bool fn_rtrim(Call& c) {
  const std::string* s = c.text(0);
  return s && result(c, text::rtrim(*s));
}

// PADL/PADR/PADC: a number or date is padded as TRANSFORM shows it (a
// logical value is refused); longer text is cut.
enum class Side { Left, Right, Both };
bool pad(Call& c, Side side) {
  if (c.args[0].is_logical()) return c.bad();
  std::string s = c.args[0].is_text() ? c.args[0].text() : text::transform(c.args[0]);
  size_t width = 0;
  if (!size_arg(c, 1, width)) return false;
  std::string fill = " ";
  if (c.has(2)) {
    const std::string* f = c.text(2);
    if (!f) return false;
    // Only the first character of the fill text is used, and an empty one leaves the space.
    if (!f->empty()) fill = f->substr(0, char_size(*f, 0));
  }
  size_t len = text::length(s);
  // Text that is too long keeps its left end for all three sides, PADL too. This return also
  // ensures that width - len below cannot wrap around.
  if (len >= width) return result(c, text::left(s, width));
  // Counts the bytes of the fill before any are appended, as a fill character may take several.
  if ((width - len) * fill.size() > kMaxText) return c.bad();
  // For Both, an odd remainder goes to the right: one character in a width of 4 gets 1 fill before
  // it and 2 after.
  size_t before = side == Side::Left ? width - len : side == Side::Both ? (width - len) / 2 : 0;
  std::string out;
  for (size_t k = 0; k < before; ++k) out += fill;
  out += s;
  for (size_t k = before + len; k < width; ++k) out += fill;
  return result(c, std::move(out));
}
bool fn_padl(Call& c) {
  return pad(c, Side::Left);
}
bool fn_padr(Call& c) {
  return pad(c, Side::Right);
}
bool fn_padc(Call& c) {
  return pad(c, Side::Both);
}

// The four search functions differ only in direction and case. The second text is read only when
// the first was obtained, so one null test on `in` covers both.
bool search(Call& c, bool from_right, bool any_case) {
  const std::string* what = c.text(0);
  const std::string* in = what ? c.text(1) : nullptr;
  int64_t occurrence = 1;
  if (!in || (c.has(2) && !c.integer(2, occurrence))) return false;
  if (!any_case) return number_result(c, find_nth(*what, *in, occurrence, from_right));
  // Both texts are raised to upper case, so the position is found in the raised text and not in
  // the original.
  return number_result(c, find_nth(text::upper(*what), text::upper(*in), occurrence, from_right));
}
bool fn_at(Call& c) {
  return search(c, false, false);
}
bool fn_rat(Call& c) {
  return search(c, true, false);
}
bool fn_atc(Call& c) {
  return search(c, false, true);
}
bool fn_ratc(Call& c) {
  return search(c, true, true);
}

bool fn_occurs(Call& c) {
  const std::string* what = c.text(0);
  const std::string* in = what ? c.text(1) : nullptr;
  if (!in) return false;
  size_t n = 0;
  // An empty search text counts as 0; find would match it at every position. The search moves on
  // by one byte, so overlapping matches count: "aa" occurs 3 times in "aaaa".
  if (!what->empty())
    for (size_t p = in->find(*what); p != std::string::npos; p = in->find(*what, p + 1)) ++n;
  return number_result(c, n);
}

// STRTRAN(text, search [, replacement [, first [, count [, flags]]]]): replaces
// occurrences `first` … `first + count - 1`; flags 1 and 3 search in any case.
bool fn_strtran(Call& c) {
  const std::string* s = c.text(0);
  const std::string* what = s ? c.text(1) : nullptr;
  if (!what) return false;
  std::string with;
  if (c.has(2)) {
    const std::string* w = c.text(2);
    if (!w) return false;
    with = *w;
  }
  // A count of -1 means no limit, while a given 0 replaces nothing.
  int64_t first = 1, count = -1, flags = 0;
  if (c.has(3) && !c.integer(3, first)) return false;
  if (c.has(4) && !c.integer(4, count)) return false;
  if (c.has(5) && !c.integer(5, flags)) return false;
  // Needed for the loop below to end: with an empty needle p would never move forward.
  if (what->empty()) return result(c, *s);
  // Matches are looked for in hay but copied out of *s, so a byte offset must mean the same place
  // in both. That is why a change of length through upper-casing drops the search back to exact
  // case.
  std::string hay = *s, needle = *what;
  if (flags & 1) {
    hay = text::upper(*s);
    needle = text::upper(*what);
    if (hay.size() != s->size()) hay = *s, needle = *what;  // case changed the bytes: exact only
  }
  std::string out;
  size_t from = 0;
  int64_t seen = 0, done = 0;
  // A skipped occurrence leaves `from` alone, so its text is copied along with the next piece.
  // STRTRAN("abcabc", "b", "X", 2, 1) skips the match at 1, then at 4 appends "abca" and "X" and
  // sets from to 5; the append after the loop adds the last "c". Matches do not overlap, and
  // replaced text is not searched again.
  for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p)) {
    ++seen;
    if (seen < first || (count >= 0 && done >= count)) {
      p += needle.size();
      continue;
    }
    out.append(*s, from, p - from);
    out += with;
    if (out.size() > kMaxText) return c.bad();
    from = p + needle.size();
    p = from;
    ++done;
  }
  out.append(*s, from, std::string::npos);
  return result(c, std::move(out));
}

bool fn_space(Call& c) {
  size_t n = 0;
  return size_arg(c, 0, n) && result(c, std::string(n, ' '));
}

bool fn_replicate(Call& c) {
  const std::string* s = c.text(0);
  size_t n = 0;
  if (!s || !size_arg(c, 1, n)) return false;
  // Dividing the limit avoids a product that could overflow, and the test for empty text avoids
  // dividing by zero.
  if (!s->empty() && n > kMaxText / s->size()) return c.bad();
  std::string out;
  out.reserve(s->size() * n);
  for (size_t k = 0; k < n; ++k) out += *s;
  return result(c, std::move(out));
}

// STUFF(text, start, count, replacement)
bool fn_stuff(Call& c) {
  const std::string* s = c.text(0);
  int64_t start = 0;
  size_t n = 0;
  const std::string* with = nullptr;
  if (!s || !c.integer(1, start) || !size_arg(c, 2, n) || !(with = c.text(3))) return false;
  // Both ends are byte offsets, the second counted in characters from the first. STUFF("abcdef",
  // 2, 3, "XY") has from 1 and to 4, giving "aXYef". A start below 1 acts as 1. The offsets must
  // not pass the end of the text, since substr throws there.
  size_t from = byte_of_char(*s, static_cast<size_t>(std::max<int64_t>(start, 1) - 1));
  size_t to = byte_of_char(std::string_view(*s).substr(from), n) + from;
  return result(c, s->substr(0, from) + *with + s->substr(to));
}

// CHRTRAN(text, from, to): each character of `from` becomes the one at the same
// place in `to`, or goes when `to` is shorter.
bool fn_chrtran(Call& c) {
  const std::string* s = c.text(0);
  const std::string* from = s ? c.text(1) : nullptr;
  const std::string* to = from ? c.text(2) : nullptr;
  if (!to) return false;
  // The byte offset of each character in `to`, so a place counted in characters can be looked up
  // directly.
  std::vector<size_t> ts = char_starts(*to);
  // The keys are views into `from`, which must outlive the map. emplace keeps the first entry of a
  // repeated character while k still advances, so later places stay aligned: CHRTRAN("abc", "aba",
  // "xyz") gives "xyc". With "ab" and "x" the b is dropped, leaving "xc".
  std::unordered_map<std::string_view, size_t> place;  // the first place of each character
  size_t k = 0;
  for (size_t i = 0; i < from->size(); i += char_size(*from, i), ++k)
    place.emplace(std::string_view(*from).substr(i, char_size(*from, i)), k);
  std::string out;
  for (size_t i = 0; i < s->size(); i += char_size(*s, i)) {
    std::string_view ch = std::string_view(*s).substr(i, char_size(*s, i));
    auto it = place.find(ch);
    if (it == place.end())
      out += ch;
    else if (it->second < ts.size())
      out += std::string_view(*to).substr(ts[it->second], char_size(*to, ts[it->second]));
  }
  return result(c, std::move(out));
}

// CHR and ASC speak the codes of Windows-1250, the tables' code page.
bool fn_chr(Call& c) {
  int64_t n = 0;
  if (!c.integer(0, n)) return false;
  if (n < 0 || n > 255) return c.bad();
  // The view is given its length of 1, so CHR(0) passes a zero byte and not an empty text.
  char b = static_cast<char>(n);
  return result(c, text::to_utf8(std::string_view(&b, 1), text::CodePage::Win1250));
}

bool fn_asc(Call& c) {
  const std::string* s = c.text(0);
  if (!s) return false;
  if (s->empty()) return number_result(c, 0);
  std::string b =
      text::from_utf8(std::string_view(*s).substr(0, char_size(*s, 0)), text::CodePage::Win1250);
  // Read as unsigned, so codes above 127 stay positive: "ą" gives 185.
  return number_result(c, b.empty() ? 0 : static_cast<unsigned char>(b[0]));
}

// The first character's class; a letter outside ASCII is one that has a case.
std::string first_char(const std::string& s) {
  return s.empty() ? "" : s.substr(0, char_size(s, 0));
}
bool letter(const std::string& ch) {
  // One byte is left to isalpha; a longer character counts as a letter when its upper and lower
  // forms differ, so "€" is none.
  if (ch.size() == 1) return std::isalpha(static_cast<unsigned char>(ch[0])) != 0;
  return !ch.empty() && text::upper(ch) != text::lower(ch);
}

// `which` selects digit, letter, upper or lower, in that order from 0. Empty text gives false for
// all four.
bool char_class(Call& c, int which) {
  const std::string* s = c.text(0);
  if (!s) return false;
  std::string ch = first_char(*s);
  bool r = false;
  switch (which) {
    case 0:
      r = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
      break;
    case 1:
      r = letter(ch);
      break;
    case 2:
      // The letter test is needed, since a digit equals its own upper and lower form.
      r = letter(ch) && text::upper(ch) == ch;
      break;
    default:
      r = letter(ch) && text::lower(ch) == ch;
      break;
  }
  c.out = Value(r);
  return true;
}
bool fn_isdigit(Call& c) {
  return char_class(c, 0);
}
bool fn_isalpha(Call& c) {
  return char_class(c, 1);
}
bool fn_isupper(Call& c) {
  return char_class(c, 2);
}
bool fn_islower(Call& c) {
  return char_class(c, 3);
}

bool fn_transform(Call& c) {
  std::string picture;
  if (c.has(1)) {
    const std::string* p = c.text(1);
    if (!p) return false;
    picture = *p;
  }
  // The first argument may be of other kinds than text, so it goes on as a Value; without a second
  // argument the picture is empty.
  return result(c, text::transform(c.args[0], picture));
}

// TRANSFORM has 0 in place of kNullIn, as ISNULL and NVL do, so a .NULL. can reach it. TRIM and
// RTRIM share one function.
constexpr std::array kText{
    Builtin{"upper", fn_upper, 1, 1, kNullIn},
    Builtin{"lower", fn_lower, 1, 1, kNullIn},
    Builtin{"proper", fn_proper, 1, 1, kNullIn},
    Builtin{"len", fn_len, 1, 1, kNullIn},
    Builtin{"substr", fn_substr, 2, 3, kNullIn},
    Builtin{"left", fn_left, 2, 2, kNullIn},
    Builtin{"right", fn_right, 2, 2, kNullIn},
    Builtin{"alltrim", fn_alltrim, 1, 1, kNullIn},
    Builtin{"ltrim", fn_ltrim, 1, 1, kNullIn},
    Builtin{"rtrim", fn_rtrim, 1, 1, kNullIn},
    Builtin{"trim", fn_rtrim, 1, 1, kNullIn},
    Builtin{"padl", fn_padl, 2, 3, kNullIn},
    Builtin{"padr", fn_padr, 2, 3, kNullIn},
    Builtin{"padc", fn_padc, 2, 3, kNullIn},
    Builtin{"at", fn_at, 2, 3, kNullIn},
    Builtin{"rat", fn_rat, 2, 3, kNullIn},
    Builtin{"atc", fn_atc, 2, 3, kNullIn},
    Builtin{"at_c", fn_at, 2, 3, kNullIn},
    Builtin{"ratc", fn_ratc, 2, 3, kNullIn},
    Builtin{"occurs", fn_occurs, 2, 2, kNullIn},
    Builtin{"strtran", fn_strtran, 2, 6, kNullIn},
    Builtin{"space", fn_space, 1, 1, kNullIn},
    Builtin{"replicate", fn_replicate, 2, 2, kNullIn},
    Builtin{"stuff", fn_stuff, 4, 4, kNullIn},
    Builtin{"chrtran", fn_chrtran, 3, 3, kNullIn},
    Builtin{"chr", fn_chr, 1, 1, kNullIn},
    Builtin{"asc", fn_asc, 1, 1, kNullIn},
    Builtin{"isdigit", fn_isdigit, 1, 1, kNullIn},
    Builtin{"isalpha", fn_isalpha, 1, 1, kNullIn},
    Builtin{"isupper", fn_isupper, 1, 1, kNullIn},
    Builtin{"islower", fn_islower, 1, 1, kNullIn},
    Builtin{"transform", fn_transform, 1, 2, 0},
};

}  // namespace

// The span refers to a table of static storage, so it stays valid for the whole run.
std::span<const Builtin> text_functions() {
  return kText;
}

}  // namespace qel::expr
