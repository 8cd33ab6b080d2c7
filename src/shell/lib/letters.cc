#include "shell/lib/letters.h"

#include <array>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"
#include "platform/vars/var_store.h"
#include "shell/lib/win_text.h"

namespace qel::shell::lib {
namespace {

constexpr int kLetters = 18;

// Code of entry n (0-based) of a table; -1 when the table is too short or not digits.
int entry(std::string_view table, int n) {
  const size_t at = static_cast<size_t>(n) * 4;
  if (at + 3 > table.size()) return -1;
  int code = 0;
  for (size_t i = at; i < at + 3; ++i) {
    if (table[i] < '0' || table[i] > '9') return -1;
    code = code * 10 + (table[i] - '0');
  }
  return code;
}

std::string table_var(const Context* cx, const char* name, std::string_view fallback) {
  if (cx && cx->vars) {
    const Value* v = cx->vars->find(name);
    if (v && v->is_text()) return v->text();
  }
  return std::string(fallback);
}

std::string source_table(const Context* cx, std::string_view src) {
  if (src == "W") return table_var(cx, "s_win", kWinLetters);
  if (src == "M") return table_var(cx, "s_maz", kMazLetters);
  return table_var(cx, "s_lat", kLatLetters);
}

std::string target_table(const Context* cx, std::string_view trg) {
  if (trg == "W") return table_var(cx, "s_win", kWinLetters);
  if (trg == "M") return table_var(cx, "s_maz", kMazLetters);
  if (trg == "L") return table_var(cx, "s_lat", kLatLetters);
  return table_var(cx, "s_npl", kPlainLetters);
}

// The Windows-1250 codes of the eighteen letters, for only_pl.
bool is_polish(char32_t c) {
  const int code = win_code(c);
  if (code < 128) return false;
  for (int n = 0; n < kLetters; ++n)
    if (entry(kWinLetters, n) == code) return true;
  return false;
}

bool is_kept_by_only_pl(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  if (c < 0x80 &&
      std::string_view(" ,/!?.\"-").find(static_cast<char>(c)) != std::string_view::npos)
    return true;
  return is_polish(c);
}

}  // namespace

std::string convert_letters(std::string_view text, std::string_view src_table,
                            std::string_view trg_table) {
  if (text::alltrim(text).empty()) return {};
  // Source code -> target code for the one-byte codes; the first entry of a code wins.
  std::array<int, 256> map{};
  map.fill(-1);
  for (int n = kLetters - 1; n >= 0; --n) {
    const int s = entry(src_table, n), t = entry(trg_table, n);
    if (s >= 0 && s < 256 && t >= 0 && t < 256) map[static_cast<size_t>(s)] = t;
  }
  std::string out;
  out.reserve(text.size());
  for (std::string_view c : chars(text)) {
    size_t pos = 0;
    const int code = win_code(text::utf8::decode(c, pos));
    if (code >= 0 && map[static_cast<size_t>(code)] >= 0) {
      out += win_char(map[static_cast<size_t>(code)]);
    } else {
      out += c;  // not a letter of the source table: passes unchanged
    }
  }
  return out;
}

std::string cnv_pl(const Context& cx, std::string_view text, std::string_view src,
                   std::string_view trg) {
  return convert_letters(text, source_table(&cx, src), target_table(&cx, trg));
}

std::string cnv_pl(std::string_view text, std::string_view src, std::string_view trg) {
  return convert_letters(text, source_table(nullptr, src), target_table(nullptr, trg));
}

std::string up_pl(std::string_view text) {
  return text::upper(text);
}

std::string only_pl(std::string_view text) {
  const std::string t = cnv_pl(text::alltrim(text), "W", "W");
  std::string out;
  for (std::string_view c : chars(t)) {
    size_t pos = 0;
    if (is_kept_by_only_pl(text::utf8::decode(c, pos))) out += c;
  }
  return out;
}

std::string utf8encode(std::string_view text) {
  std::string bytes;
  for (unsigned char b : win_bytes(text)) {
    if (b < 128) {
      bytes += static_cast<char>(b);
    } else {
      bytes += static_cast<char>(0xC0 | (b >> 6));
      bytes += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return from_win_bytes(bytes);
}

std::string s_xml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\\':
        out += "&bsol;";
        break;
      case '/':
        out += "&sol;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace qel::shell::lib
