#include "data/legacy_import/polish_letters.h"

#include <array>

#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

namespace qel::data {

namespace {

constexpr std::array<std::string_view, 18> kLetters = {"ę", "Ę", "ó", "Ó", "ą", "Ą", "ś", "Ś", "ł",
                                                       "Ł", "ż", "Ż", "ź", "Ź", "ć", "Ć", "ń", "Ń"};
constexpr std::string_view kPlain = "eEoOaAsSlLzZzZcCnN";

using LetterSet = std::array<std::string, 18>;

// Each letter as the program reads its byte in `cp` from an unmarked table.
LetterSet in_page(text::CodePage cp) {
  LetterSet out;
  for (size_t i = 0; i < kLetters.size(); ++i)
    out[i] = text::to_utf8(text::from_utf8(kLetters[i], cp), text::CodePage::Win1250);
  return out;
}

const LetterSet& letter_set(char which) {
  static const LetterSet w = in_page(text::CodePage::Win1250);
  static const LetterSet l = in_page(text::CodePage::Cp852);
  static const LetterSet m = in_page(text::CodePage::Mazovia);
  static const LetterSet n = [] {
    LetterSet out;
    for (size_t i = 0; i < kPlain.size(); ++i) out[i] = std::string(1, kPlain[i]);
    return out;
  }();
  switch (which) {
    case 'W':
      return w;
    case 'M':
      return m;
    case 'L':
      return l;
    default:
      return n;
  }
}

char letter_of(std::string_view s) {
  return s.size() == 1 ? s[0] : '\0';
}

}  // namespace

std::string convert_polish_letters(std::string_view utf8, std::string_view src,
                                   std::string_view trg) {
  char s = letter_of(src), t = letter_of(trg);
  const LetterSet& from = letter_set(s == 'W' || s == 'M' ? s : 'L');
  const LetterSet& to = letter_set(t == 'W' || t == 'M' || t == 'L' ? t : 'N');
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = text::utf8::next(utf8, i) - i;
    std::string_view ch = utf8.substr(i, n);
    size_t k = 0;
    while (k < from.size() && from[k] != ch) ++k;
    out += k < from.size() ? std::string_view(to[k]) : ch;
    i += n;
  }
  return out;
}

}  // namespace qel::data
