#include "platform/text/import_check.h"

#include <algorithm>

#include "platform/text/format.h"
#include "platform/text/utf8.h"

namespace qel::text {
namespace {

// A byte the page leaves unassigned reads as a C1 control (codepage.h).
bool unassigned(unsigned char b, CodePage page) {
  if (b < 0x80) return false;
  const std::string u = to_utf8(std::string_view(reinterpret_cast<const char*>(&b), 1), page);
  size_t at = 0;
  const char32_t c = utf8::decode(u, at);
  return c >= 0x80 && c <= 0x9F;
}

// The first fault inside one line (without its end), or "".
std::string line_fault(std::string_view l, const LineRules& r) {
  for (size_t i = 0; i < l.size(); ++i) {
    const auto b = static_cast<unsigned char>(l[i]);
    if (b == 0) return "bajty zerowe (NUL)";
    if (b == '\r') return "znak CR bez LF (końce wierszy nie z tego systemu)";
    if (b < 0x20 && b != '\t') return "znak sterujący o kodzie " + std::to_string(b);
    if (!r.utf8 && unassigned(b, r.page)) return "znaki spoza strony kodowej pliku";
  }
  size_t chars = 0;
  if (r.utf8) {
    for (size_t at = 0; at < l.size(); ++chars)
      if (utf8::decode(l, at) == utf8::kReplacement) return "tekst niezgodny z UTF-8";
  } else {
    chars = l.size();
  }
  if (r.max_line && chars > r.max_line)
    return "wiersz dłuższy niż " + std::to_string(r.max_line) + " znaków";
  return {};
}

}  // namespace

std::optional<Damage> check_lines(std::string_view bytes, const LineRules& rules) {
  bool marked = false;
  if (!bytes.empty() && bytes.back() == '\x1a') {
    bytes.remove_suffix(1);
    marked = true;
  }
  size_t n = 0, from = 0;
  while (from < bytes.size()) {
    ++n;
    size_t end = bytes.find('\n', from);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = bytes.size();
    std::string_view l = bytes.substr(from, end - from);
    // A CR last in the file is a line cut between its CR and LF.
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (std::string f = line_fault(l, rules); !f.empty()) return Damage{n, std::move(f)};
    if (!ended && !marked && rules.last_line_ended)
      return Damage{n, "ostatni wiersz urwany (plik niepełny)"};
    from = end + 1;
  }
  return std::nullopt;
}

bool fits_field(double v, int width, int dec) {
  return fixed(round_half(v, dec), width, dec).find('*') == std::string::npos;
}

std::optional<Damage> check_number(std::string_view s, int width, int dec, std::string_view field,
                                   size_t line) {
  std::string t = alltrim(s);
  if (t.empty()) return std::nullopt;
  size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
  size_t digits = 0, points = 0;
  for (; i < t.size(); ++i) {
    char& c = t[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if ((c == '.' || c == ',') && ++points == 1) {
      c = '.';
    } else {
      return Damage{line, "pole " + std::string(field) + " nie jest liczbą"};
    }
  }
  // Digits beyond what any field holds are refused before they are read as a double.
  if (digits == 0) return Damage{line, "pole " + std::string(field) + " nie jest liczbą"};
  if (digits > 20 || !fits_field(val(t), width, dec))
    return Damage{line, "liczba w polu " + std::string(field) + " poza zakresem pola"};
  return std::nullopt;
}

std::string damage_text(const Damage& d) {
  return (d.line ? "wiersz " + std::to_string(d.line) + ": " : std::string()) + d.what;
}

std::string refusal_text(std::string_view file, const Damage& d) {
  return "Plik " + std::string(file) + " odrzucono w całości, nic z niego nie wczytano (" +
         damage_text(d) + "). Plik pozostawiono w folderze.";
}

}  // namespace qel::text
