#include "platform/store/direct_key.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/date.h"
#include "platform/expr/builtins.h"
#include "platform/store/byte_order.h"
#include "platform/expr/node.h"
#include "platform/text/codepage.h"

namespace qel::store {

namespace {

using expr::Node;
using expr::Op;

// Per code page: which bytes survive the trip to UTF-8 and back, and the
// capital of each (0 when UPPER would not give one byte of the page).
// safe[kAscii]: every byte 1..0x7F is safe and its capital is ASCII's, so
// that eight such bytes at once need no table.
constexpr size_t kAscii = 256;
struct PageTables {
  std::array<bool, 257> safe{};
  std::array<unsigned char, 256> upper{};
};

// The widths of TTOC(t) ("YYYY.MM.DD hh:mm:ss") and TTOC(t, 1) ("YYYYMMDDhhmmss").
constexpr size_t kTtoc = 19;
constexpr size_t kTtoc14 = 14;

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHigh = 0x8080808080808080ull;

// Eight bytes, all of 1..0x7F?
inline bool plain8(uint64_t x) {
  const uint64_t nonzero = (x & ~kHigh) + ~kHigh;  // a byte's high bit: its low seven not 0
  return (nonzero & ~x & kHigh) == kHigh;
}

// Eight plain bytes with a..z made capitals.
inline uint64_t upper8(uint64_t x) {
  const uint64_t from_a = x + (0x80 - 'a') * kOnes;      // high bit: >= 'a'
  const uint64_t past_z = x + (0x80 - 'z' - 1) * kOnes;  // high bit: > 'z'
  return x - (((from_a ^ past_z) & kHigh) >> 2);
}

char* put2(char* p, int v) {
  p[0] = static_cast<char>('0' + v / 10);
  p[1] = static_cast<char>('0' + v % 10);
  return p + 2;
}

// TTOC() of a T field's bytes (day number, milliseconds since midnight), as
// the evaluator gives it; false for a year the text has no four digits for.
bool put_ttoc(const char* v, size_t width, char* w) {
  const int32_t jdn = static_cast<int32_t>(get_le32(v));
  int32_t ms = static_cast<int32_t>(get_le32(v + 4));
  if (jdn <= 0) {
    if (width == kTtoc)
      std::memcpy(w, "    .  .     :  :  ", kTtoc);
    else
      std::memset(w, ' ', width);
    return true;
  }
  if (ms < 0 || ms >= 86400000) ms = 0;
  int y = 0, m = 0, d = 0;
  Date::from_jdn(jdn).ymd(y, m, d);
  if (y < 0 || y > 9999) return false;
  const bool dots = width == kTtoc;
  char* p = put2(put2(w, y / 100), y % 100);
  if (dots) *p++ = '.';
  p = put2(p, m);
  if (dots) *p++ = '.';
  p = put2(p, d);
  if (dots) *p++ = ' ';
  p = put2(p, ms / 3600000);
  if (dots) *p++ = ':';
  p = put2(p, ms / 60000 % 60);
  if (dots) *p++ = ':';
  put2(p, ms / 1000 % 60);
  return true;
}

inline uint64_t load8(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

constexpr uint64_t kBlanks = 0x2020202020202020ull;

// Bytes all of '0'..'9': eight at a time, each byte 0x30..0x39 exactly when
// its high half is 3 and adding 6 keeps it so.
inline bool all_digits(const char* p, size_t n) {
  constexpr uint64_t kHalf = 0xF0F0F0F0F0F0F0F0ull, kThrees = 0x3030303030303030ull;
  size_t j = 0;
  for (; j + 8 <= n; j += 8) {
    const uint64_t x = load8(p + j);
    if ((x & kHalf) != kThrees || ((x + 0x0606060606060606ull) & kHalf) != kThrees) return false;
  }
  for (; j < n; ++j)
    if (p[j] < '0' || p[j] > '9') return false;
  return true;
}

// memcpy of a field's few bytes without the call: 8 to 16 bytes (most
// key parts) as two words that may overlap.
inline void copy_part(char* w, const char* v, size_t n) {
  if (n >= 8 && n <= 16) {
    const uint64_t head = load8(v), tail = load8(v + n - 8);
    std::memcpy(w, &head, 8);
    std::memcpy(w + n - 8, &tail, 8);
    return;
  }
  std::memcpy(w, v, n);
}

const PageTables& tables_for(text::CodePage cp) {
  static std::mutex m;
  static std::map<text::CodePage, PageTables> made;
  std::lock_guard<std::mutex> lock(m);
  auto it = made.find(cp);
  if (it != made.end()) return it->second;
  PageTables t;
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string u8 = text::to_utf8(byte, cp);
    t.safe[static_cast<size_t>(b)] = b != 0 && text::from_utf8(u8, cp) == byte;
    const std::string up = text::upper(u8);
    const std::string back = text::from_utf8(up, cp);
    if (t.safe[static_cast<size_t>(b)] && back.size() == 1 && text::to_utf8(back, cp) == up)
      t.upper[static_cast<size_t>(b)] = static_cast<unsigned char>(back[0]);
  }
  bool ascii = true;
  for (int b = 1; b < 0x80; ++b) {
    const int cap = b >= 'a' && b <= 'z' ? b - 0x20 : b;
    ascii = ascii && t.safe[static_cast<size_t>(b)] && t.upper[static_cast<size_t>(b)] == cap;
  }
  t.safe[kAscii] = ascii;
  return made.emplace(cp, t).first->second;
}

}  // namespace

class DirectKeyBuilder {
 public:
  DirectKeyBuilder(const expr::Program& p, const Table& t) : p_(p), t_(t) {
    size_t at = 1;
    for (const FieldDef& f : t.fields()) {
      offsets_.push_back(at);
      at += static_cast<size_t>(f.len);
    }
  }
  // Appends the parts of node `n`; false when it is not of the known forms.
  bool parts(int32_t n, bool upper, std::vector<DirectKey::Part>& out) {
    const Node* node = at(n);
    if (!node) return false;
    if (node->op == Op::Add) return parts(node->a, upper, out) && parts(node->b, upper, out);
    if (node->op == Op::Name) {
      const int f = text_field(*node);
      if (f < 0) return false;
      out.push_back({upper ? DirectKey::Kind::Upper : DirectKey::Kind::Text, offset(f), len(f), 0});
      return true;
    }
    if (node->op != Op::Builtin || !node->fn) return false;
    const std::string_view fn = node->fn->name;
    const auto& args = node->args;
    if (fn == "upper" && args.size() == 1) return parts(args[0], true, out);
    if (fn == "substr" && (args.size() == 2 || args.size() == 3)) {
      const Node* s = at(args[0]);
      const int f = s && s->op == Op::Name ? text_field(*s) : -1;
      double start = 0, n = static_cast<double>(f >= 0 ? len(f) : 0);
      if (f < 0 || !literal(args[1], start) || (args.size() == 3 && !literal(args[2], n)))
        return false;
      if (start < 1 || n < 0 || start != static_cast<double>(static_cast<size_t>(start)) ||
          n != static_cast<double>(static_cast<size_t>(n)))
        return false;
      const size_t from = static_cast<size_t>(start) - 1;
      if (from >= len(f)) return true;  // nothing of the field
      const size_t take = std::min(static_cast<size_t>(n), len(f) - from);
      out.push_back(
          {upper ? DirectKey::Kind::Upper : DirectKey::Kind::Text, offset(f) + from, take, 0});
      return true;
    }
    if (upper) return false;  // UPPER of a number or date text changes nothing, but stay plain
    if (fn == "str" && args.size() == 2) {
      const Node* s = at(args[0]);
      const int f = s && s->op == Op::Name ? field(*s) : -1;
      double width = 0;
      if (f < 0 || !literal(args[1], width)) return false;
      const FieldDef& d = t_.fields()[static_cast<size_t>(f)];
      if (d.type != 'N' || d.dec != 0 || width < 1 || width > 240 ||
          width != static_cast<double>(static_cast<size_t>(width)))
        return false;
      out.push_back({DirectKey::Kind::Str, offset(f), len(f), static_cast<size_t>(width)});
      return true;
    }
    if ((fn == "dtos" || fn == "dtoc") && args.size() == 1) {
      const Node* s = at(args[0]);
      const int f = s && s->op == Op::Name ? field(*s) : -1;
      if (f < 0 || t_.fields()[static_cast<size_t>(f)].type != 'D') return false;
      out.push_back(
          {fn == "dtos" ? DirectKey::Kind::Dtos : DirectKey::Kind::Dtoc, offset(f), 8, 0});
      return true;
    }
    // TTOC(t) and TTOC(t, 1) of a date-time field: a Dtoc part whose width
    // is that of the date-time text (19 or 14); a date's has none.
    if (fn == "ttoc" && (args.size() == 1 || args.size() == 2)) {
      const Node* s = at(args[0]);
      const int f = s && s->op == Op::Name ? field(*s) : -1;
      double form = 0;
      if (f < 0 || t_.fields()[static_cast<size_t>(f)].type != 'T' || len(f) != 8) return false;
      if (args.size() == 2 && (!literal(args[1], form) || (form != 0 && form != 1))) return false;
      out.push_back({DirectKey::Kind::Dtoc, offset(f), 8, form == 1 ? kTtoc14 : kTtoc});
      return true;
    }
    return false;
  }

 private:
  const Node* at(int32_t n) const {
    return n < 0 || static_cast<size_t>(n) >= p_.nodes.size() ? nullptr
                                                              : &p_.nodes[static_cast<size_t>(n)];
  }
  bool literal(int32_t n, double& v) const {
    const Node* node = at(n);
    if (!node || node->op != Op::Literal || !node->literal.is_number()) return false;
    v = node->literal.number();
    return true;
  }
  // A field whose bytes alone give its value: a nullable one's .NULL. is in
  // the null flags, which the parts do not read.
  int field(const Node& n) const {
    const int f = t_.field_index(n.name);
    return f >= 0 && !t_.fields()[static_cast<size_t>(f)].nullable() ? f : -1;
  }
  int text_field(const Node& n) const {
    const int f = field(n);
    size_t off = 0, l = 0;
    return f >= 0 && t_.text_slot(f, off, l) ? f : -1;
  }
  size_t offset(int f) const { return offsets_[static_cast<size_t>(f)]; }
  size_t len(int f) const { return static_cast<size_t>(t_.fields()[static_cast<size_t>(f)].len); }

  const expr::Program& p_;
  const Table& t_;
  std::vector<size_t> offsets_;
};

std::optional<DirectKey> DirectKey::compile(const expr::Expression& key, const Table& t) {
  DirectKeyBuilder b(key.program(), t);
  DirectKey k;
  if (!b.parts(key.program().root, false, k.parts_) || k.parts_.empty()) return std::nullopt;
  // The text slots must be where the field list says they are.
  for (const Part& p : k.parts_)
    if (p.offset + p.len > t.record_length()) return std::nullopt;
  const PageTables& pt = tables_for(t.code_page());
  k.upper_ = pt.upper.data();
  k.safe_ = pt.safe.data();
  k.record_len_ = t.record_length();
  for (const Part& p : k.parts_)
    k.out_len_ += p.kind == Kind::Str    ? p.width
                  : p.kind == Kind::Dtos ? 8
                  : p.kind == Kind::Dtoc ? (p.width ? p.width : 10)
                                         : p.len;
  return k;
}

bool DirectKey::compute(std::string_view raw, std::string& out) const {
  if (raw.size() < record_len_) return false;
  out.resize(out_len_);
  char* w = out.data();
  // Texts are mostly plain ASCII: taken eight bytes at a time while they are.
  const bool ascii = safe_[kAscii];
  for (const Part& p : parts_) {
    const char* v = raw.data() + p.offset;
    const size_t n = p.len;
    switch (p.kind) {
      case Kind::Text: {
        size_t j = 0;
        if (ascii)
          while (j + 8 <= n && plain8(load8(v + j))) j += 8;
        unsigned bad = 0;
        for (; j < n; ++j) bad |= !safe_[static_cast<unsigned char>(v[j])];
        if (bad) return false;
        copy_part(w, v, n);
        w += n;
        break;
      }
      case Kind::Upper: {
        size_t j = 0;
        if (ascii)
          for (uint64_t x; j + 8 <= n && plain8(x = load8(v + j)); j += 8) {
            const uint64_t u = upper8(x);
            std::memcpy(w + j, &u, 8);
          }
        unsigned bad = 0;
        for (; j < n; ++j) {
          const unsigned char u = upper_[static_cast<unsigned char>(v[j])];
          bad |= u == 0;
          w[j] = static_cast<char>(u);
        }
        if (bad) return false;
        w += n;
        break;
      }
      case Kind::Str: {
        // The plain form: blanks, then an optional "-" and digits without a
        // leading zero; all blanks is 0.
        size_t i = 0;
        uint64_t x = 0;
        while (i + 8 <= n && (x = get_le64(v + i) ^ kBlanks) == 0) i += 8;  // eight at a time
        if (i + 8 <= n)
          i += static_cast<size_t>(__builtin_ctzll(x)) >> 3;
        else
          while (i < n && v[i] == ' ') ++i;
        if (i == n) {
          std::memset(w, ' ', p.width - 1);
          w[p.width - 1] = '0';
          w += p.width;
          break;
        }
        const size_t sign = i;
        if (v[i] == '-') ++i;
        if (i == n || (v[i] == '0' && (i + 1 < n || sign != i))) return false;
        if (!all_digits(v + i, n - i)) return false;
        if (p.width >= n) {
          if (p.width > n) std::memset(w, ' ', p.width - n);
          copy_part(w + (p.width - n), v, n);
        } else {
          // Narrower than the field: the same text when the number fits,
          // its last bytes; one that does not is the evaluator's (stars).
          if (sign < n - p.width) return false;
          std::memcpy(w, v + (n - p.width), p.width);
        }
        w += p.width;
        break;
      }
      case Kind::Dtos:
      case Kind::Dtoc: {
        if (p.width) {  // TTOC() of a date-time
          if (!put_ttoc(v, p.width, w)) return false;
          w += p.width;
          break;
        }
        const std::string_view d(v, 8);
        if (d == "        ") {
          const std::string_view blank = p.kind == Kind::Dtos ? d : std::string_view("    .  .  ");
          std::memcpy(w, blank.data(), blank.size());
          w += blank.size();
          break;
        }
        // The lines of a document mostly share their date: one found good
        // is not taken apart again.
        const uint64_t bytes = load8(v);
        if (bytes != good_date_) {
          for (char c : d)
            if (c < '0' || c > '9') return false;
          auto num = [&](size_t at, size_t k) {
            int x = 0;
            for (size_t j = at; j < at + k; ++j) x = x * 10 + (d[j] - '0');
            return x;
          };
          if (!Date::from_ymd(num(0, 4), num(4, 2), num(6, 2))) return false;
          good_date_ = bytes;
        }
        if (p.kind == Kind::Dtos) {
          std::memcpy(w, v, 8);
          w += 8;
        } else {  // the environment's form YYYY.MM.DD
          std::memcpy(w, v, 4);
          w[4] = '.';
          std::memcpy(w + 5, v + 4, 2);
          w[7] = '.';
          std::memcpy(w + 8, v + 6, 2);
          w += 10;
        }
        break;
      }
    }
  }
  return true;
}

}  // namespace qel::store
