#include "trade/posting/posting_journal.h"

#include <fcntl.h>
#include <sys/mman.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "data/files.h"
#include "platform/store/session_writes.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"

namespace qel::trade {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalName = "POSTING.JRN";
// Journals from version 2 on name every record the posting appended to
// its locked tables (A lines); older ones only the counts before it (N).
// From version 3 a change of a record gives each field's bytes before it
// and the value written (B lines) where no memo is written; R lines stay
// for the rest. From version 4 a record appended whole to a locked table
// is named by its bytes' length and hash (H lines) instead of its values.
constexpr int kNamedFrom = 2;
constexpr int kJournalVersion = 4;
constexpr const char* kLockedTables[] = {"MG", "DSP", "OBR", "REJ"};
// A warehouse's tables a posting changes, with their files.
constexpr std::pair<const char*, const char*> kWarehouseTables[] = {{"MG", "MAGAZYN"},
                                                                    {"DSP", "DOS_PART"},
                                                                    {"OBR", "OBROTY"},
                                                                    {"REJ", "REJESTR"},
                                                                    {"SER", "SERIES"}};

struct ActivePosting {
  DocumentPosting* posting = nullptr;
};

// --- the journal's line format: tab-separated, escaped, one entry a line

// Whether any byte of the eight is a backslash, a tab or a line end.
inline bool has_special(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  const auto zero_in = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
  return (zero_in(w ^ (kOnes * '\\')) | zero_in(w ^ (kOnes * '\t')) | zero_in(w ^ (kOnes * '\n'))) !=
         0;
}

// Whether any of the `n` bytes at `p` is a backslash, a tab or a line end;
// the room at `p` runs at least 16 bytes past them (read, not looked at).
inline bool has_special_in(const char* p, size_t n) {
#ifdef __SSE2__
  // Sixteen at a time: a field's bytes (a number's some ten or twenty) in
  // one or two compares.
  const __m128i slash = _mm_set1_epi8('\\'), tab = _mm_set1_epi8('\t'), nl = _mm_set1_epi8('\n');
  for (size_t k = 0; k < n; k += 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, slash), _mm_cmpeq_epi8(w, tab)),
                                     _mm_cmpeq_epi8(w, nl));
    uint32_t bits = static_cast<uint32_t>(_mm_movemask_epi8(hit));
    if (n - k < 16) bits &= (uint32_t{1} << (n - k)) - 1;
    if (bits) return true;
  }
  return false;
#else
  // The last word's bytes past them masked off (a zero is none of the three).
  for (size_t k = 0; k < n; k += 8) {
    uint64_t w;
    std::memcpy(&w, p + k, 8);
    if (n - k < 8) w &= (uint64_t{1} << (8 * (n - k))) - 1;
    if (has_special(w)) return true;
  }
  return false;
#endif
}

// The plain stretches go in whole: a posting journals some twenty values a
// line, nearly none of them with a character to escape, many of them text
// padded to its field's width; eight bytes are looked at at once.
void escape_into(std::string& out, std::string_view s) {
  size_t from = 0, i = 0;
  for (uint64_t w; i + 8 <= s.size(); i += 8) {
    std::memcpy(&w, s.data() + i, 8);
    if (has_special(w)) break;
  }
  if (i < s.size() && s.size() - i < 8) {
    // The last few bytes (all of a field's name) in one word, zeros after
    // them: a zero is none of the three.
    uint64_t w = 0;
    std::memcpy(&w, s.data() + i, s.size() - i);
    if (!has_special(w)) i = s.size();
  }
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c != '\\' && c != '\t' && c != '\n') continue;
    out.append(s.data() + from, i - from);
    out += '\\';
    out += c == '\t' ? 't' : c == '\n' ? 'n' : '\\';
    from = i + 1;
  }
  out.append(s.data() + from, s.size() - from);
}

std::string escape(std::string_view s) {
  std::string out;
  escape_into(out, s);
  return out;
}

// A field's name as an entry spells it between its neighbours.
std::string name_part(std::string_view name) {
  std::string part = "\t";
  escape_into(part, name);
  part += '\t';
  return part;
}

// A record's bytes as an H entry knows them: eight at a time, each mixed
// in by a multiply. Spelled out here, not taken from the library: a journal
// is read back by later builds.
uint64_t image_hash(std::string_view b) {
  constexpr uint64_t kMul = 0xff51afd7ed558ccdULL;
  uint64_t h = 0x9e3779b97f4a7c15ULL ^ b.size();
  auto mix = [&](uint64_t w) {
    h = (h ^ w) * kMul;
    h ^= h >> 32;
  };
  size_t i = 0;
  // Four words a turn: a record of some hundreds of bytes, the loop's own
  // steps taken a quarter as often.
  // Each word loaded on its own: not copied through the stack first.
  for (; i + 32 <= b.size(); i += 32) {
    uint64_t w0, w1, w2, w3;
    std::memcpy(&w0, b.data() + i, 8), std::memcpy(&w1, b.data() + i + 8, 8);
    std::memcpy(&w2, b.data() + i + 16, 8), std::memcpy(&w3, b.data() + i + 24, 8);
    mix(w0), mix(w1), mix(w2), mix(w3);
  }
  for (uint64_t w; i + 8 <= b.size(); i += 8) {
    std::memcpy(&w, b.data() + i, 8);
    mix(w);
  }
  if (i < b.size()) {
    uint64_t w = 0;
    std::memcpy(&w, b.data() + i, b.size() - i);
    mix(w);
  }
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  return h ^ (h >> 33);
}

// `h` in lowercase hex without leading zeros, as to_chars(.., 16) spells
// it (room for 16 at `at`): a posting spells a hash for every record it
// appends whole. Eight digits at once, each nibble spread into a byte.
uint64_t hex_digits8(uint32_t x) {
  uint64_t v = x;
  v = ((v & 0xFFFF0000ULL) << 16) | (v & 0xFFFFULL);
  v = ((v & 0x0000FF000000FF00ULL) << 8) | (v & 0x000000FF000000FFULL);
  v = ((v & 0x00F000F000F000F0ULL) << 4) | (v & 0x000F000F000F000FULL);
  const uint64_t letters = ((v + 0x0606060606060606ULL) >> 4) & 0x0101010101010101ULL;
  return __builtin_bswap64(v + 0x3030303030303030ULL + letters * ('a' - '0' - 10));
}
char* hex_at(char* at, uint64_t h) {
  if constexpr (std::endian::native != std::endian::little) {
    return std::to_chars(at, at + 16, h, 16).ptr;
  } else {
    const int digits = h ? (64 - __builtin_clzll(h) + 3) / 4 : 1;
    char b[16];
    const uint64_t hi = hex_digits8(static_cast<uint32_t>(h >> 32));
    const uint64_t lo = hex_digits8(static_cast<uint32_t>(h));
    std::memcpy(b, &hi, 8);
    std::memcpy(b + 8, &lo, 8);
    std::memcpy(at, b + 16 - digits, static_cast<size_t>(digits));
    return at + digits;
  }
}

// Every number of `assign` is a field of `wa`'s table.
bool fields_of(const store::WorkArea* wa, const std::vector<std::pair<int, Value>>& assign) {
  const size_t count = wa ? wa->table->fields().size() : 0;
  return wa && std::all_of(assign.begin(), assign.end(), [&](const auto& f) {
           return f.first >= 0 && static_cast<size_t>(f.first) < count;
         });
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      out.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      const char n = line[++i];
      out.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    } else {
      out.back() += c;
    }
  }
  return out;
}

// DTOS() without a format call, at `at` (8 bytes): a card's posting writes
// two dates a line, a turnover line or a batch three or four, most of them
// blank.
char* date_at(char* at, const Date& d) {
  if (d.empty()) {
    static const std::string blank = Date().dtos();
    std::memcpy(at, blank.data(), blank.size());
    return at + blank.size();
  }
  // A posting's dates are nearly all the same one or two: the last one's
  // digits are kept.
  static thread_local Date last;
  static thread_local char last_text[8];
  if (d == last) {
    std::memcpy(at, last_text, 8);
    return at + 8;
  }
  int y, m, dd;
  d.ymd(y, m, dd);
  if (y < 0 || y > 9999) {
    const std::string t = d.dtos();
    std::memcpy(at, t.data(), t.size());
    return at + t.size();
  }
  for (int i = 3; i >= 0; --i, y /= 10) at[i] = static_cast<char>('0' + y % 10);
  at[4] = static_cast<char>('0' + m / 10);
  at[5] = static_cast<char>('0' + m % 10);
  at[6] = static_cast<char>('0' + dd / 10);
  at[7] = static_cast<char>('0' + dd % 10);
  last = d;
  std::memcpy(last_text, at, 8);
  return at + 8;
}

// The shortest text that reads back as the same double, as std::to_chars
// gives it, at `at` (room for 40); a whole number (most of what a posting
// writes) spelled out directly when its plain digits are that text.
char* number_at(char* at, double x) {
  const double a = std::fabs(x);
  if (a < 10000 && x == std::trunc(x)) {
    // Up to four digits are shorter than any exponent form: most of a
    // card's numbers, spelled without a division loop.
    if (std::signbit(x)) *at++ = '-';
    const unsigned n = static_cast<unsigned>(a);
    if (n < 10) {
      *at = static_cast<char>('0' + n);
      return at + 1;
    }
    if (n < 100) {
      at[0] = static_cast<char>('0' + n / 10), at[1] = static_cast<char>('0' + n % 10);
      return at + 2;
    }
    const int digits = n < 1000 ? 3 : 4;
    unsigned m = n;
    for (int i = digits - 1; i >= 0; --i, m /= 10) at[i] = static_cast<char>('0' + m % 10);
    return at + digits;
  }
  if (a < 1e15 && x == std::trunc(x)) {
    // The digits end 16 bytes before the buffer's end: at most 16 of them
    // are copied in one move of 16 (the room at `at` takes it).
    char b[40];
    uint64_t n = static_cast<uint64_t>(std::fabs(x));
    char* const end = b + 24;
    char* d = end;
    do {
      *--d = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n);
    const size_t digits = static_cast<size_t>(end - d);
    size_t significant = digits;
    while (significant > 1 && d[significant - 1] == '0') --significant;
    // to_chars takes the shorter of the plain and the exponent form
    // (d.ddde+XX), the plain one on a tie.
    const size_t exponent_form = significant + (significant > 1 ? 1 : 0) + 4;
    if (digits <= exponent_form) {
      if (std::signbit(x)) *at++ = '-';
      std::memcpy(at, d, 16);
      return at + digits;
    }
  }
  return std::to_chars(at, at + 40, x).ptr;
}

// A value other than text as the journal spells it (its kind, then the
// value) at `at`, room for kScalarRoom; text: nullptr.
constexpr size_t kScalarRoom = 64;
char* scalar_at(char* at, const Value& v) {
  if (v.is_number()) {
    *at = 'N';
    return number_at(at + 1, v.number());
  }
  if (v.is_text()) return nullptr;
  if (v.is_date()) {
    *at = 'D';
    return date_at(at + 1, v.date());
  }
  if (v.is_datetime()) {
    *at++ = 'T';
    at = date_at(at, v.datetime().date());
    *at++ = '/';
    return std::to_chars(at, at + 16, v.datetime().msecs()).ptr;
  }
  if (v.is_logical()) {
    *at++ = 'L';
    *at++ = v.logical() ? 'T' : 'F';
    return at;
  }
  *at = '0';
  return at + 1;
}

// A value's journal text (its kind, then the value), escaped, added to `out`.
void encode_into(std::string& out, const Value& v) {
  char b[kScalarRoom];
  if (char* e = scalar_at(b, v)) {
    out.append(b, static_cast<size_t>(e - b));
    return;
  }
  out += 'C';
  escape_into(out, v.text());
}

// `part` (a field's name as an entry spells it) and the value after it,
// added to `out` in one piece when the value is not text.
void named_into(std::string& out, std::string_view part, const Value& v) {
  char b[kScalarRoom + 32];
  if (part.size() <= 32) {
    std::memcpy(b, part.data(), part.size());
    if (char* e = scalar_at(b + part.size(), v)) {
      out.append(b, static_cast<size_t>(e - b));
      return;
    }
  }
  out += part;
  encode_into(out, v);
}

// The same with the value before and after it, a tab between them.
void change_into(std::string& out, std::string_view part, const Value& before,
                 const Value& after) {
  char b[2 * kScalarRoom + 40];
  if (part.size() <= 32) {
    std::memcpy(b, part.data(), part.size());
    if (char* e = scalar_at(b + part.size(), before)) {
      *e++ = '\t';
      if (char* f = scalar_at(e, after)) {
        out.append(b, static_cast<size_t>(f - b));
        return;
      }
    }
  }
  out += part;
  encode_into(out, before);
  out += '\t';
  encode_into(out, after);
}

// `part`, a field's bytes and the value after it (a tab between them),
// added to `out` in one piece when the bytes need no escape (and the value
// is not text): a card's posting journals some twenty such a line.
void bytes_then_value(std::string& out, std::string_view part, std::string_view bytes,
                      const Value& after) {
  char b[kScalarRoom + 96];
  if (part.size() <= 32 && bytes.size() <= 48) {
    uint64_t w[6] = {};
    std::memcpy(w, bytes.data(), bytes.size());
    bool plain = true;
    for (size_t k = 0; plain && k * 8 < bytes.size(); ++k) plain = !has_special(w[k]);
    if (plain) {
      char* at = b;
      std::memcpy(at, part.data(), part.size());
      at += part.size();
      std::memcpy(at, bytes.data(), bytes.size());
      at += bytes.size();
      *at++ = '\t';
      if (char* e = scalar_at(at, after)) {
        out.append(b, static_cast<size_t>(e - b));
        return;
      }
      out.append(b, static_cast<size_t>(at - b));
      out += 'C';
      escape_into(out, after.text());
      return;
    }
  }
  out += part;
  escape_into(out, bytes);
  out += '\t';
  encode_into(out, after);
}

// bytes_then_value() written at `at`, which has room for 32 bytes, the
// bytes, a tab and kScalarRoom after it; nullptr where it is not done so (a
// byte to escape, a text value, a long name): bytes_then_value() does it.
// `part`'s room holds 32 bytes, copied at once.
[[gnu::always_inline]] inline char* change_at(char* at, const std::string& part, std::string_view bytes,
                                             const Value& after) {
  if (part.size() > 32 || part.capacity() < 32 || after.is_text()) return nullptr;
  std::memcpy(at, part.data(), 32);
  at += part.size();
  // A field's bytes (a number's some ten or twenty) in two overlapping
  // words or pairs of them, without a call.
  const size_t n = bytes.size();
  const char* from = bytes.data();
  if (n >= 16 && n <= 32) {
    char head[16], tail[16];
    std::memcpy(head, from, 16), std::memcpy(tail, from + n - 16, 16);
    std::memcpy(at, head, 16), std::memcpy(at + n - 16, tail, 16);
  } else if (n >= 8 && n < 16) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8), std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(at, &head, 8), std::memcpy(at + n - 8, &tail, 8);
  } else {
    std::memcpy(at, from, n);
  }
  // Looked at where they were copied to, the bytes past them left out.
  if (has_special_in(at, n)) return nullptr;
  at += n;
  *at++ = '\t';
  if (after.is_number()) {  // nearly every value of a card
    *at = 'N';
    return number_at(at + 1, after.number());
  }
  return scalar_at(at, after);
}

// An entry built in one string with its room taken at once: a posting
// journals two or three entries a line, each of some twenty parts.
class EntryText {
 public:
  EntryText(char kind, size_t room) {
    out_.reserve(room);
    out_ += kind;
  }
  EntryText& part(std::string_view x) {
    out_ += '\t';
    escape_into(out_, x);
    return *this;
  }
  EntryText& count(uint32_t n) {
    char b[16];
    const auto r = std::to_chars(b, b + sizeof b, n);
    out_ += '\t';
    out_.append(b, r.ptr);
    return *this;
  }
  EntryText& value(const Value& v) {
    out_ += '\t';
    encode_into(out_, v);
    return *this;
  }
  // A value after a part that ends in its tab.
  EntryText& bare(const Value& v) {
    encode_into(out_, v);
    return *this;
  }
  // A value after its name's part (which ends in its tab).
  EntryText& named(std::string_view part, const Value& v) {
    named_into(out_, part, v);
    return *this;
  }
  EntryText& raw(std::string_view x) {
    out_ += x;
    return *this;
  }
  std::string done() {
    out_ += '\n';
    return std::move(out_);
  }

 private:
  std::string out_;
};

Value decode(const std::string& s) {
  if (s.empty()) return Value();
  const std::string p = s.substr(1);
  switch (s[0]) {
    case 'N':
      return Value(std::strtod(p.c_str(), nullptr));
    case 'C':
      return Value(p);
    case 'D':
      return Value(Date::from_dtos(p).value_or(Date()));
    case 'T': {
      const size_t slash = p.find('/');
      const Date d = Date::from_dtos(p.substr(0, slash)).value_or(Date());
      const int ms = slash == std::string::npos ? 0 : std::atoi(p.c_str() + slash + 1);
      return Value(DateTime(d, ms));
    }
    case 'L':
      return Value(p == "T");
    default:
      return Value();
  }
}

bool same(const Value& a, const Value& b) {
  if (a.is_number() || b.is_number())
    return std::fabs(a.number() - b.number()) <= 1e-7 * std::max(1.0, std::fabs(a.number()));
  if (a.is_text() || b.is_text()) return text::rtrim(a.text()) == text::rtrim(b.text());
  if (a.is_date() || b.is_date()) return a.date() == b.date();
  if (a.is_datetime() || b.is_datetime()) return a.datetime() == b.datetime();
  return a.logical() == b.logical();
}

// Fields other stations change outside postings: undone by their difference.
bool additive(const std::string& field) {
  return text::alltrim(field) == "stan_dp" || text::alltrim(field) == "STAN_DP";
}

const store::FieldDef* field_def(store::Table& t, const std::string& name) {
  const int i = t.field_index(name);  // found once per table and name
  return i >= 0 ? &t.fields()[static_cast<size_t>(i)] : nullptr;
}

// The value as the field will hold it (numbers to its decimals, text to its width).
Value as_stored(const store::FieldDef* f, const Value& v) {
  if (!f) return v;
  if (v.is_number() && (f->type == 'N' || f->type == 'F' || f->type == 'Y'))
    return Value(text::round_half(v.number(), f->dec));
  if (v.is_number() && f->type == 'I') return Value(text::round_half(v.number(), 0));
  if (v.is_text() && f->type == 'C') return Value(text::left(v.text(), f->len));
  return v;
}

std::string relative_now(Context& cx, const fs::path& p) {
  if (cx.data_dir().empty()) return p.string();
  const fs::path r = p.lexically_relative(cx.data_dir());
  if (r.empty() || *r.begin() == "..") return p.string();
  return r.string();
}

// Worked out once per data folder and file: every posting names its four
// locked tables and those it appends to (a counter receipt some seven).
const std::string& relative_of(Context& cx, const fs::path& p) {
  struct Known {
    std::string dir;
    std::map<std::string, std::string, std::less<>> rel;
  };
  static thread_local Known known;
  const std::string& dir = cx.data_dir().native();
  if (known.dir != dir || known.rel.size() > 256) known = {dir, {}};
  auto it = known.rel.find(p.native());
  if (it == known.rel.end()) it = known.rel.emplace(p.native(), relative_now(cx, p)).first;
  return it->second;
}

std::string relative(Context& cx, const fs::path& p) {
  return relative_of(cx, p);
}

store::WorkArea* area(store::Session& s, std::string_view alias) {
  return s.area(s.area_of(alias));
}

// What the table keeps back in memory written to the file. Only a shared
// table's: in exclusive use nobody else reads the file, and the room it
// grew by stays for its next appends.
bool written_out(store::Table& t) {
  return t.mode() != store::OpenMode::Shared || t.write_out();
}

// The area of this session open on `file`, or 0: the one holding its file
// lock (the posting's) before any other handle of it.
int area_on(store::Session& s, const fs::path& file) {
  std::error_code ec;
  int any = 0;
  for (int n : s.used_areas()) {
    store::WorkArea* wa = s.area(n);
    if (!wa || !wa->table || !fs::equivalent(wa->table->path(), file, ec)) continue;
    if (wa->table->holds_file_lock()) return n;
    if (any == 0) any = n;
  }
  return any;
}

fs::path absolute_in(Context& cx, const std::string& rel) {
  return fs::path(rel).is_absolute() ? fs::path(rel) : cx.data_dir() / rel;
}

// The tables a journal names: an alias open on the same file (whose locks
// are the posting's), or the file opened for the recovery and closed after.
class Tables {
 public:
  explicit Tables(Context& cx) : cx_(cx), s_(*cx.session) {}
  ~Tables() {
    for (int a : opened_) s_.close(a);
  }
  std::string alias(const std::string& named, const std::string& rel) {
    if (auto it = known_.find(rel); it != known_.end()) return it->second;
    const fs::path file = absolute_in(cx_, rel);
    std::error_code ec;
    if (store::WorkArea* wa = area(s_, named))
      if (wa->table && fs::equivalent(wa->table->path(), file, ec)) return known_[rel] = named;
    if (const int n = area_on(s_, file)) return known_[rel] = s_.area(n)->alias;
    store::UseOptions uo;
    uo.alias = "PJR_" + std::to_string(opened_.size() + 1);
    uo.area = -1;
    const int back = s_.current();
    std::string got;
    if (s_.use(s_.resolve_table_path(file), uo)) {
      got = uo.alias;
      opened_.push_back(s_.area_of(got));
    }
    s_.select(back);
    return known_[rel] = got;
  }

 private:
  Context& cx_;
  store::Session& s_;
  std::map<std::string, std::string> known_;
  std::vector<int> opened_;
};

// Where field `i` lies in the record (its delete flag at 0).
size_t field_offset(const store::Table& t, int i) {
  size_t at = 1;
  for (int k = 0; k < i; ++k) at += static_cast<size_t>(t.fields()[static_cast<size_t>(k)].len);
  return at;
}

// A field of a changed record as the undo sees it: its values before and
// after the posting's change and now; `was` its bytes before where the
// entry gave them; `first` its value before the posting's first change of
// the record (a card changed line after line may reach the file once, with
// the last line's values).
struct Changed {
  std::string name;
  Value before, after, now;
  std::string was;
  Value first;
};

// Puts back the fields of the current record of `a` (under its lock) that
// hold what the posting wrote.
bool undo_fields(store::Session& s, const std::string& a, const std::vector<Changed>& fs_) {
  using F = Changed;
  // Each field holds what the posting wrote, what it found, or neither
  // (changed by another station since). A kill in the middle of the
  // record's write leaves it torn at a page boundary: the fields before it
  // written, those after it not, one across it the first bytes of what was
  // written and the rest of what was there. Such a record is put back whole.
  store::WorkArea* wa = area(s, a);
  const std::string_view raw = wa->table->raw();
  auto torn_field = [&](const F& f) {
    const store::FieldDef* d = field_def(*wa->table, f.name);
    if (!d || (d->type != 'N' && d->type != 'F') || !f.before.is_number() || !f.after.is_number())
      return false;
    const size_t at = field_offset(*wa->table, static_cast<int>(d - wa->table->fields().data()));
    const size_t len = static_cast<size_t>(d->len);
    if (at + len > raw.size()) return false;
    const std::string now(raw.substr(at, len));
    const std::string was =
        f.was.empty() ? text::fixed(f.before.number(), d->len, d->dec) : f.was;
    const std::string put = text::fixed(f.after.number(), d->len, d->dec);
    if (was.size() != len || put.size() != len || now == was || now == put) return false;
    for (size_t k = 1; k < len; ++k)
      if (now.compare(0, k, put, 0, k) == 0 && now.compare(k, len - k, was, k, len - k) == 0)
        return true;
    return false;
  };
  // Not written by this change: as it found the field, or as the record was
  // before the posting's first change of it (the changes between never
  // reached the file, and a cut write left this part of it as it was).
  auto unwritten = [](const F& f) { return same(f.now, f.before) || same(f.now, f.first); };
  bool any_plain = false;
  int wrote = 0, found = 0, other = 0, cut = 0;
  for (const F& f : fs_) {
    if (same(f.before, f.after)) continue;
    if (torn_field(f)) {
      ++cut;
      continue;
    }
    if (additive(f.name)) continue;
    any_plain = true;
    ++(same(f.now, f.after) ? wrote : unwritten(f) ? found : other);
  }
  const bool torn = cut > 0 || (wrote > 0 && found > 0);
  bool written = torn || (wrote > 0 && other == 0);
  if (!any_plain && !torn) {
    written = false;
    for (const F& f : fs_)
      if (!same(f.before, f.after)) written = written || same(f.now, f.after);
  }
  if (!written) return true;
  Fields back;
  for (const F& f : fs_) {
    if (same(f.before, f.after)) continue;
    if (torn_field(f)) {
      back.emplace_back(f.name, f.before);
    } else if (additive(f.name)) {
      // Torn: its part of the record may not have been written.
      if (torn && unwritten(f)) continue;
      const double v = f.now.number() - (f.after.number() - f.before.number());
      back.emplace_back(f.name, as_stored(field_def(*wa->table, f.name), Value(v)));
    } else if (same(f.now, f.after)) {
      back.emplace_back(f.name, f.before);
    }
  }
  return back.empty() || s.replace(a, back);
}

// The fields a B or R entry changed, their values before and after (`now`
// and `first` left to the caller).
std::vector<Changed> entry_changes(store::Table& t, const std::vector<std::string>& e) {
  std::vector<Changed> out;
  if (e[0] == "B") {
    // B alias rel recno (name bytes after)*: each field's bytes before, read
    // as the table reads them (in a copy of the record); the value written,
    // as it stores them.
    std::string image(t.raw());
    for (size_t i = 4; i + 2 < e.size(); i += 3) {
      const int at = t.field_index(e[i]);
      if (at < 0) continue;
      const store::FieldDef& d = t.fields()[static_cast<size_t>(at)];
      const std::string& was = e[i + 1];
      const size_t from = field_offset(t, at);
      if (was.size() != static_cast<size_t>(d.len) || from + was.size() > image.size()) continue;
      std::memcpy(image.data() + from, was.data(), was.size());
      out.push_back({e[i], t.decode(image, at), as_stored(&d, decode(e[i + 2])), {}, was, {}});
    }
  } else {
    // R alias rel recno n (name before after)*n: the values as text.
    for (size_t i = 5; i + 2 < e.size(); i += 3)
      out.push_back({e[i], decode(e[i + 1]), decode(e[i + 2]), {}, {}, {}});
  }
  return out;
}

// False when the record's lock did not come (nothing changed). `first`: the
// posting's first change of the record (`e` itself when it is).
bool undo_replace(store::Session& s, const std::string& a, const std::vector<std::string>& e,
                  const std::vector<std::string>& first) {
  const uint32_t recno = static_cast<uint32_t>(std::strtoul(e[3].c_str(), nullptr, 10));
  if (recno == 0 || recno > s.reccount(a) || !s.go(recno, a)) return true;
  // Records outside the posting locks (a NUM_PAR counter) are changed by
  // other stations meanwhile: looked at and put back under their lock.
  RecordLock lock(s, a);
  if (!lock.held()) return false;
  s.refresh_record(a);
  store::Table& t = *area(s, a)->table;
  std::vector<Changed> fs_ = entry_changes(t, e);
  const std::vector<Changed> earliest = &first == &e ? std::vector<Changed>{} : entry_changes(t, first);
  for (Changed& f : fs_) {
    f.now = s.field(a, f.name).value_or(Value());
    const auto it = std::find_if(earliest.begin(), earliest.end(),
                                 [&](const Changed& g) { return g.name == f.name; });
    f.first = it != earliest.end() ? it->before : f.before;
  }
  return undo_fields(s, a, fs_);
}

// A record holding nothing: what append_blank leaves before it is filled.
bool blank_record(store::Session& s, const std::string& a) {
  store::WorkArea* wa = area(s, a);
  if (!wa) return false;
  for (const store::FieldDef& f : wa->table->fields()) {
    const Value v = s.field(a, f.name).value_or(Value());
    if ((v.is_number() && v.number() != 0) || (v.is_text() && !text::rtrim(v.text()).empty()) ||
        (v.is_date() && !v.date().empty()) || (v.is_datetime() && !v.datetime().empty()) ||
        (v.is_logical() && v.logical()))
      return false;
  }
  return true;
}

// A record named appended (A entry `e`, with the values it was to hold) and
// not marked written: the posting's when it is blank or holds those values;
// otherwise the kill came before it reached the file and its number is
// another station's record.
bool left_as_appended(store::Session& s, const std::string& a, uint32_t recno,
                      const std::vector<std::string>& e) {
  store::WorkArea* wa = area(s, a);
  if (!wa || !s.go(recno, a)) return false;
  if (s.deleted(a) || blank_record(s, a)) return true;
  for (size_t k = 4; k + 1 < e.size(); k += 2) {
    const store::FieldDef* f = field_def(*wa->table, e[k]);
    if (!f) continue;
    const Value now = s.field(a, e[k]).value_or(Value());
    if (!same(now, as_stored(f, decode(e[k + 1])))) return false;
  }
  return true;
}

// The same for an H entry `e` (alias rel recno length hash): the record
// holds the bytes the posting appended, or is deleted.
bool left_as_imaged(store::Session& s, const std::string& a, uint32_t recno,
                    const std::vector<std::string>& e) {
  store::WorkArea* wa = area(s, a);
  if (!wa || e.size() < 6 || !s.go(recno, a)) return false;
  if (s.deleted(a)) return true;
  const std::string_view now = wa->table->raw();
  return now.size() == std::strtoull(e[4].c_str(), nullptr, 10) &&
         image_hash(now) == std::strtoull(e[5].c_str(), nullptr, 16);
}

void delete_appended(store::Session& s, const std::string& a, uint32_t from, uint32_t to) {
  for (uint32_t r = to; r >= from && r > 0; --r) {
    if (!s.go(r, a)) continue;
    if (!s.deleted(a)) s.delete_record(a);
  }
}

std::string two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

std::vector<std::vector<std::string>> read_entries(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::vector<std::string>> entries;
  // A line cut short by the kill is not an entry: its change never began.
  for (size_t at = 0, nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1)
    entries.push_back(split(all.substr(at, nl - at)));
  return entries;
}

fs::path journal_beside(store::Session& s, std::string_view mg_alias) {
  store::WorkArea* mg = area(s, mg_alias);
  return mg ? mg->table->path().parent_path() / kJournalName : fs::path();
}

void restore_file(Context& cx, const std::vector<std::string>& e) {
  // F file backup: the backup's text back, or no file when it had none.
  std::error_code ec;
  const fs::path file = absolute_in(cx, e[1]);
  if (e.size() > 2 && !e[2].empty()) {
    const fs::path backup = absolute_in(cx, e[2]);
    if (fs::exists(backup, ec))
      fs::copy_file(backup, file, fs::copy_options::overwrite_existing, ec);
  } else {
    fs::remove(file, ec);
  }
}

// Adds `lines` to a journal, a line the kill cut short dropped first (its
// change never began, and it is not to run into what follows).
bool add_to_journal(const fs::path& file, const std::string& lines) {
  std::error_code ec;
  {
    std::ifstream in(file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t whole = all.rfind('\n') == std::string::npos ? 0 : all.rfind('\n') + 1;
    if (whole < all.size()) fs::resize_file(file, whole, ec);
    if (ec) return false;
  }
  std::FILE* f = std::fopen(file.string().c_str(), "ab");
  if (!f) return false;
  bool ok = std::fwrite(lines.data(), 1, lines.size(), f) == lines.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

void drop_backups(Context& cx, const std::vector<std::vector<std::string>>& entries) {
  std::error_code ec;
  for (const auto& e : entries)
    if (e[0] == "F" && e.size() > 2 && !e[2].empty()) fs::remove(absolute_in(cx, e[2]), ec);
}

}  // namespace

// --- the journal of one posting

class PostingJournal {
 public:
  PostingJournal(Context& cx, fs::path file) : cx_(cx), s_(*cx.session), file_(std::move(file)) {}
  ~PostingJournal() { close(); }

  const fs::path& file() const { return file_; }

  bool begin(const std::string& document, const std::vector<std::string>& locked,
             const std::vector<std::pair<int, fs::path>>& links) {
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) return false;
    len_ = 0;
    unmapped_ = false;
    padded_ = false;
    // The head in one write: nothing has changed before it.
    std::string head = line({"P", document}) + line({"V", std::to_string(kJournalVersion)});
    for (const auto& [mg, link] : links) {
      head += line({"W", std::to_string(mg), relative(cx_, link)});
      links_.push_back(link);
    }
    for (const std::string& a : locked) {
      const std::string rel = relative(cx_, area(s_, a)->table->path());
      const uint32_t n = s_.reccount(a);
      counts_[rel] = n;
      head += line({"N", a, rel, std::to_string(n)});
    }
    bool ok = write_line(head);
    // Whatever routine appends to a locked table inside the posting: the
    // record is named before it is filled, so the undo removes it and no
    // record another station appends after a kill.
    s_.on_append = [this](store::WorkArea& wa, uint32_t recno) { return appended(wa, recno); };
    // The pointers go after the journal that names them: a kill between
    // leaves nothing changed.
    const int here = static_cast<int>(var_num(cx_, "mag_akt"));
    for (const fs::path& link : links_) {
      std::FILE* f = std::fopen(link.string().c_str(), "wb");
      if (!f) return false;
      const std::string line =
          "L\t" + std::to_string(here) + "\t" + escape(relative(cx_, file_)) + "\n";
      ok = ok && std::fwrite(line.data(), 1, line.size(), f) == line.size();
      ok = std::fclose(f) == 0 && ok;
    }
    return ok;
  }

  // `at`: the fields' numbers where the caller knows them (-1: found by
  // name), or empty.
  bool replace(std::string_view alias, const Fields& fields, const std::vector<int>& at = {}) {
    store::WorkArea* wa = area(s_, alias);
    if (!wa || s_.eof(alias)) return s_.replace(alias, fields);
    const Place& place = place_of(*wa->table);
    const std::string& rel = *place.rel;
    const uint32_t recno = s_.recno(alias);
    if (ours(place, recno)) {
      // A record of this posting's: nothing to journal, written by the
      // numbers the caller found when it knows them all. One whose mark
      // waits gets it first: the undo knows it by its values until then.
      if (waits_mark(*wa->table, recno) && !mark_appended()) return false;
      if (at.size() != fields.size() || std::any_of(at.begin(), at.end(), [](int i) { return i < 0; }))
        return s_.replace(alias, fields);
      std::vector<std::pair<int, Value>> assign;
      assign.reserve(fields.size());
      for (size_t k = 0; k < fields.size(); ++k) assign.emplace_back(at[k], fields[k].second);
      return s_.replace_at(*wa, assign);
    }
    RecordLock lock(s_, alias);
    if (!lock.held()) return false;
    s_.refresh_record(alias);
    store::Table& t = *wa->table;
    // A record of the posting's own tables by its bytes; one of another
    // table (a document's line, a counter) only where a field changes: the
    // undo then never needs a file the posting did not change.
    if (place.count)
      if (const int put = replace_as_found(*wa, alias, rel, recno, fields, at); put >= 0)
        return put == 1;
    // Each field found once: its value before, the entry, the write.
    // The lists of the card before kept for their room: a posting changes
    // card after card.
    std::vector<std::pair<int, Value>>& assign = replaced_;
    assign.resize(fields.size());
    std::string& changed = changed_;
    changed.clear();
    NameParts& parts = name_parts(t);
    size_t n = 0;
    for (size_t k = 0; k < fields.size(); ++k) {
      const auto& [name, v] = fields[k];
      const int i = k < at.size() && at[k] >= 0 ? at[k] : t.field_index(name);
      if (i < 0) return s_.replace(alias, fields);  // refused and reported as REPLACE does
      assign[k].first = i;
      assign[k].second = v;
      t.get_into(i, before_);
      const Value& before = before_;
      const Value after = as_stored(&t.fields()[static_cast<size_t>(i)], v);
      if (same(before, after)) continue;
      change_into(changed, parts.of(static_cast<size_t>(i), name), before, after);
      ++n;
    }
    if (n > 0 && !write_line(EntryText('R', changed.size() + rel.size() + 48)
                                 .part(alias)
                                 .part(rel)
                                 .count(recno)
                                 .count(static_cast<uint32_t>(n))
                                 .raw(changed)
                                 .done()))
      return false;
    return s_.replace_at(*wa, assign);
  }

  // replace() with each field's bytes before it and the value written, as
  // given: the undo reads them as the table reads and stores them. Not
  // where a memo is written (its text before is not in the record).
  // 1: written, 0: failed, -1: not done so (a name not found, a memo).
  int replace_as_found(store::WorkArea& wa, std::string_view alias, const std::string& rel,
                       uint32_t recno, const Fields& fields, const std::vector<int>& at) {
    store::Table& t = *wa.table;
    std::vector<std::pair<int, Value>>& assign = replaced_;
    assign.resize(fields.size());
    for (size_t k = 0; k < fields.size(); ++k) {
      const auto& [name, v] = fields[k];
      const int i = k < at.size() && at[k] >= 0 ? at[k] : t.field_index(name);
      if (i < 0) return -1;
      assign[k].first = i;
      assign[k].second = v;
    }
    return as_found(wa, alias, rel, recno, assign, &fields);
  }

  // The same for fields by their numbers (`names`: the names the caller
  // gave them, by place; nullptr: the table's).
  int as_found(store::WorkArea& wa, std::string_view alias, const std::string& rel,
               uint32_t recno, const std::vector<std::pair<int, Value>>& assign,
               const Fields* names) {
    store::Table& t = *wa.table;
    NameParts& parts = name_parts(t);
    const std::string_view now = t.raw();
    if (parts.offsets.empty()) {
      size_t off = 1;
      for (const store::FieldDef& d : t.fields()) {
        const bool memo = d.type == 'M' || d.type == 'G' || d.type == 'W';
        parts.offsets.push_back({static_cast<uint32_t>(off), memo ? 0u : static_cast<uint32_t>(d.len)});
        parts.widest = std::max(parts.widest, static_cast<size_t>(d.len));
        off += static_cast<size_t>(d.len);
      }
    }
    if (!names && parts.own.empty()) {
      for (const store::FieldDef& d : t.fields()) {
        parts.own.push_back(name_part(d.name));
        parts.own.back().reserve(32);  // copied 32 bytes at once (change_at)
      }
      parts.own_made = ++own_made();
    }
    // The entry built where it is written from: its head (kind, alias,
    // file) spelled once per table, then each field in place.
    if (parts.change_head.empty() || parts.head_alias != alias) {
      parts.head_alias.assign(alias);
      parts.change_head = "B\t";
      escape_into(parts.change_head, alias);
      parts.change_head += '\t';
      escape_into(parts.change_head, rel);
    }
    // The room for the whole entry taken once and kept from card to card
    // (each field's part, bytes, tab and value at most); written through a
    // pointer, the string's end not moved per field.
    std::string& entry = changed_;
    const size_t most = parts.change_head.size() + 16 +
                        assign.size() * (32 + parts.widest + 1 + kScalarRoom) + 1;
    if (entry.size() < most) entry.resize(most);
    char* const base = entry.data();
    std::memcpy(base, parts.change_head.data(), parts.change_head.size());
    char* at = base + parts.change_head.size();
    *at++ = '\t';
    at = std::to_chars(at, at + 10, recno).ptr;
    // The k-th assignment's name part and the field's bytes before; false
    // for a field the record does not hold.
    const std::string* part = nullptr;
    std::string_view bytes;
    auto field = [&](size_t k) {
      const int i = assign[k].first;
      if (i < 0 || static_cast<size_t>(i) >= parts.offsets.size()) return false;
      const auto [off, len] = parts.offsets[static_cast<size_t>(i)];
      if (len == 0 || off + len > now.size()) return false;
      part = names ? &parts.of(static_cast<size_t>(i), (*names)[k].first)
                   : &parts.own[static_cast<size_t>(i)];
      bytes = std::string_view(now.data() + off, len);  // within `now`, as looked at above
      return true;
    };
    size_t k = 0;
    // The fields as the card before's: their places looked at then.
    if (!names && planned(parts, now.size(), assign)) {
      const FieldPlan* plan = plan_.f.data();
      for (const size_t n = assign.size(); k < n; ++k) {
        const FieldPlan& f = plan[k];
        char* e = change_at(at, *f.part, std::string_view(now.data() + f.off, f.len),
                            assign[k].second);
        if (!e) break;
        at = e;
      }
    }
    for (; k < assign.size(); ++k) {
      if (!field(k)) return -1;
      char* e = change_at(at, *part, bytes, assign[k].second);
      if (!e) break;
      at = e;
    }
    size_t used = static_cast<size_t>(at - base);
    if (k < assign.size()) {
      // A byte to escape, a text value or a long name: the rest spelled
      // piece by piece.
      entry.resize(used);
      for (; k < assign.size(); ++k) {
        if (!field(k)) return -1;
        bytes_then_value(entry, *part, bytes, assign[k].second);
      }
      used = entry.size();
      entry += '\n';
    } else {
      entry[used] = '\n';
    }
    if (!write_line(std::string_view(entry.data(), used + 1))) return 0;
    return s_.replace_at(wa, assign) ? 1 : 0;
  }

  // replace() of fields by their numbers in the alias's table.
  bool replace_at(std::string_view alias, const std::vector<std::pair<int, Value>>& assign,
                  store::WorkArea* found = nullptr) {
    store::WorkArea* wa = found ? found : area(s_, alias);
    auto by_name = [&] {
      Fields fields;
      std::vector<int> at;
      for (const auto& [i, v] : assign) {
        fields.emplace_back(wa->table->fields()[static_cast<size_t>(i)].name, v);
        at.push_back(i);
      }
      return replace(alias, fields, at);
    };
    if (!wa) return s_.replace(alias, {});
    // The area found once: its end, record and refresh not looked up again.
    if (wa->eof) return s_.replace_at(*wa, assign);
    const Place& place = place_of(*wa->table);
    const std::string& rel = *place.rel;
    const uint32_t recno = wa->table->recno();
    if (ours(place, recno)) {
      if (waits_mark(*wa->table, recno) && !mark_appended()) return false;
      return s_.replace_at(*wa, assign);
    }
    // One look at the fields: a number that is none (refused as REPLACE
    // refuses it), a memo (not journaled by its bytes).
    // The table's count and fields taken once: a card's change names some
    // twenty of them.
    const store::Structure& defs = wa->table->fields();
    const size_t count = defs.size();
    const store::FieldDef* const def = defs.data();
    bool memo = false;
    for (const auto& f : assign) {
      if (f.first < 0 || static_cast<size_t>(f.first) >= count) return s_.replace_at(*wa, assign);
      const char type = def[f.first].type;
      memo |= type == 'M' || type == 'G' || type == 'W';
    }
    // Not by its bytes: another table's record (see replace), a memo.
    if (!place.count || memo) return by_name();
    RecordLock lock(s_, alias);
    if (!lock.held()) return false;
    s_.refresh_record(*wa);
    return as_found(*wa, alias, rel, recno, assign, nullptr) == 1;
  }

  // The record is named, with the values it is to hold, before it is
  // appended, and marked written once it is filled: a kill in between may
  // leave it out of the file, its number then another station's (see undo).
  // The record goes out once with its values (append_with) when every
  // field is known; otherwise as APPEND BLANK and REPLACE, which report the
  // missing field as they always did.
  bool append(std::string_view alias, const Fields& fields) {
    store::WorkArea* wa = area(s_, alias);
    if (!wa) return s_.append_blank(alias) && s_.replace(alias, fields);
    const std::vector<std::pair<int, Value>>* assign = numbered(*wa->table, fields);
    return append_in(*wa, alias, &fields, assign, assign ? &shape_->parts : nullptr);
  }

  // append() of fields by their numbers in the alias's table (each one a
  // field of it): no name looked up or compared, no value copied.
  bool append_at(std::string_view alias, const std::vector<std::pair<int, Value>>& assign,
                 store::WorkArea* found = nullptr) {
    store::WorkArea* wa = found ? found : area(s_, alias);
    if (!fields_of(wa, assign))  // refused as APPEND BLANK and REPLACE refuse it
      return s_.append_blank(alias) && wa && s_.replace_at(*wa, assign);
    return append_in(*wa, alias, nullptr, &assign, nullptr);
  }

  // The values by name (`fields`), by number (`assign`) or both; `names`:
  // the parts of the names of `fields`, or nullptr.
  bool append_in(store::WorkArea& wa, std::string_view alias, const Fields* fields,
                 const std::vector<std::pair<int, Value>>* assign,
                 const std::vector<std::string>* names) {
    const Place& place = place_of(*wa.table);
    const std::string& rel = *place.rel;
    auto add = [&] {
      if (assign) return s_.append_with(wa, *assign);
      return s_.append_blank(alias) && s_.replace(alias, *fields);
    };
    if (place.count) {
      // named by appended(), told by the session
      filling_ = fields;
      filling_at_ = fields ? nullptr : assign;
      filling_names_ = names;
      filling_place_ = &place;
      const bool added = add();
      filling_ = nullptr;
      filling_at_ = nullptr;
      filling_names_ = nullptr;
      filling_place_ = nullptr;
      if (!added) return false;
      // The area the record went to, not looked up again by its alias.
      const uint32_t recno = wa.eof ? s_.recno(alias) : wa.table->recno();
      if (defer_marks_) return defer_mark(alias, rel, recno, *wa.table);
      return written_out(*wa.table) && written(std::string(alias), rel, recno);
    }
    const std::string a(alias);
    FileLock lock(s_, alias);
    if (!lock.held()) return false;
    const uint32_t recno = s_.reccount(alias) + 1;
    if (!write_line(fields ? named(a, rel, recno, fields, names)
                           : named_at(a, rel, recno, *wa.table, *assign)))
      return false;
    const bool added = add();
    if (s_.reccount(alias) >= recno && s_.recno(alias) == recno) appended_.insert({rel, recno});
    return added && written_out(*wa.table) && written(a, rel, recno);
  }

  // From here on the marks of records appended to the locked tables wait
  // (the posting's reads are held: such a record may wait in memory to go
  // out with its neighbours). A mark says the record is in the file.
  void defer_marks() { defer_marks_ = true; }

  // The locked tables' waiting records written, then the waiting marks.
  // Killed before that, an appended record is known by its values (or as
  // blank); one the posting changes after appending it is marked first.
  bool write_out(const std::vector<std::string>& locked) {
    bool ok = true;
    for (const std::string& a : locked)
      if (store::WorkArea* wa = area(s_, a)) ok = written_out(*wa->table) && ok;
    return mark_appended() && ok;
  }

  bool mark_appended() {
    if (unmarked_.empty()) return true;
    bool ok = true;
    for (const auto& [t, first] : first_unmarked_) ok = written_out(*t) && ok;
    std::string marks;
    if (ok) {
      // A run of neighbours of one table in one entry (T alias rel first
      // last): a posting appends its lines' records table by table in order.
      std::vector<const Unmarked*>& by_table = by_table_;
      by_table.clear();
      by_table.reserve(unmarked_.size());
      if (!tables_in_order(by_table)) {
        by_table.clear();
        for (const Unmarked& u : unmarked_) by_table.push_back(&u);
        std::stable_sort(by_table.begin(), by_table.end(), [](const Unmarked* a, const Unmarked* b) {
          return a->rel != b->rel ? *a->rel < *b->rel : a->recno < b->recno;
        });
      }
      for (size_t k = 0; k < by_table.size();) {
        const Unmarked& first = *by_table[k];
        size_t n = 1;
        while (k + n < by_table.size() && by_table[k + n]->rel == first.rel &&
               by_table[k + n]->recno == first.recno + n)
          ++n;
        marks += EntryText('T', first.rel->size() + 48)
                     .part(*first.alias)
                     .part(*first.rel)
                     .count(first.recno)
                     .count(first.recno + static_cast<uint32_t>(n - 1))
                     .done();
        k += n;
      }
    }
    unmarked_.clear();
    first_unmarked_.clear();
    // Not written out: no mark, the values tell the undo.
    return ok && write_line(marks);
  }

  // The names of a table's fields as an R entry spells them ("\tname\t"),
  // by field number, made once: a card's posting names some twenty a line.
  struct NameParts {
    std::string file;  // a table closed and another opened in its place starts afresh
    std::vector<std::pair<std::string, std::string>> by_field;  // the name given, its part
    std::vector<std::pair<uint32_t, uint32_t>> offsets;  // each field's place and length (0: memo)
    size_t widest = 0;  // the longest of them
    std::vector<std::string> own;  // the parts of the table's own names, by field
    std::string head_alias, change_head;  // a B entry's head and the alias it names
    uint64_t own_made = 0;  // when own was made (own_made())
    const std::string& of(size_t i, const std::string& name) {
      if (by_field.size() <= i) by_field.resize(i + 1);
      auto& [given, part] = by_field[i];
      if (part.empty() || given != name) {
        given = name;
        part = name_part(name);
        part.reserve(32);  // copied 32 bytes at once (change_at)
      }
      return part;
    }
  };
  NameParts& name_parts(const store::Table& t) {
    // The last table's kept while no table opens or closes: a posting
    // changes card after card of one table.
    Known& k = known();
    if (parts_of_ == &t && parts_epoch_ == k.epoch) return *parts_;
    NameParts& p = k.names[&t];
    if (p.file != t.path().native()) p = NameParts{t.path().native(), {}, {}, 0, {}, {}, {}, 0};
    parts_of_ = &t;
    parts_epoch_ = k.epoch;
    parts_ = &p;
    return p;
  }
  const store::Table* parts_of_ = nullptr;
  uint64_t parts_epoch_ = 0;
  NameParts* parts_ = nullptr;

  // `fields` by their numbers in `t` with their values, or nullptr when a
  // name is not a field of it. The numbers are found once per table and
  // list of names (a posting appends the same few lists line after line).
  const std::vector<std::pair<int, Value>>* numbered(store::Table& t, const Fields& fields) {
    Shapes& shapes = known().shapes[&t];
    if (shapes.file != t.path().native()) shapes = Shapes{t.path().native(), {}};
    Shape* hit = nullptr;
    for (Shape& sh : shapes.known) {
      if (sh.names.size() != fields.size()) continue;
      bool same_names = true;
      for (size_t k = 0; same_names && k < fields.size(); ++k)
        same_names = sh.names[k] == fields[k].first;
      if (same_names) {
        hit = &sh;
        break;
      }
    }
    if (!hit) {
      Shape sh;
      for (const auto& [name, v] : fields) {
        const int i = t.field_index(name);
        if (i < 0) return nullptr;
        sh.names.push_back(name);
        sh.at.push_back(i);
        sh.parts.push_back(name_part(name));
      }
      if (shapes.known.size() >= kShapes) shapes.known.erase(shapes.known.begin());
      shapes.known.push_back(std::move(sh));
      hit = &shapes.known.back();
    }
    // The values copied over those of the last append (a text into the
    // room of the one before it).
    assign_.resize(fields.size());
    for (size_t k = 0; k < fields.size(); ++k) {
      assign_[k].first = hit->at[k];
      assign_[k].second = fields[k].second;
    }
    shape_ = hit;
    return &assign_;
  }

  bool remove(std::string_view alias) {
    store::WorkArea* wa = area(s_, alias);
    if (!wa || s_.eof(alias)) return s_.delete_record(alias);
    const std::string a(alias);
    const std::string& rel = rel_of(*wa->table);
    const uint32_t recno = s_.recno(alias);
    if (!ours(rel, recno) &&
        !write_line(EntryText('D', rel.size() + 32).part(a).part(rel).count(recno).done()))
      return false;
    return s_.delete_record(alias);
  }

  bool keep_file(const fs::path& file) {
    std::error_code ec;
    const std::string rel = relative(cx_, file);
    if (kept_.count(rel)) return true;
    std::string backup;
    if (fs::exists(file, ec)) {
      const fs::path b = file_.string() + "." + std::to_string(kept_.size() + 1);
      if (!fs::copy_file(file, b, fs::copy_options::overwrite_existing, ec)) return false;
      backup = relative(cx_, b);
      backups_.push_back(b);
    }
    kept_.insert(rel);
    return write({"F", rel, backup});
  }

  bool commit() {
    // The mark goes in as the last entry: copied into the mapping when the
    // journal is mapped (the zeros after it are no entry to a reader, and
    // the file is removed at once: not cut first), else with a plain write
    // after the unwritten tail is cut off.
    bool ok = true;
    if (map_ && len_ + 2 <= cap_) {
      std::memcpy(map_ + len_, "C\n", 2);
      len_ += 2;
      padded_ = false;
    } else {
      unmap();
      ok = write({"C"});
    }
    close();
    if (!ok) return false;
    // From the mark on a killed process leaves nothing to undo. The
    // pointers go before the journal: one left behind, beside a warehouse
    // whose own recovery never reads it, would outlive the journal it leads
    // to; a committed journal left is removed by the next posting on its
    // warehouse or one pointing to it. A backup left is written over.
    std::error_code ec;
    for (const fs::path& link : links_) fs::remove(link, ec);
    fs::remove(file_, ec);
    for (const fs::path& b : backups_) fs::remove(b, ec);
    return true;
  }

  void close() {
    unmap();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    s_.on_append = nullptr;
  }

  // The warehouses a journal file names besides its own: those of a
  // journal's pointers, or the one a pointer leads to.
  static std::vector<int> warehouses(const fs::path& file) {
    std::vector<int> out;
    for (const auto& e : read_entries(file))
      if ((e[0] == "W" || e[0] == "L") && e.size() > 2) out.push_back(std::atoi(e[1].c_str()));
    return out;
  }

  // Undoes an unfinished journal (the caller holds the posting locks of
  // every warehouse it names). False when it could not be undone whole: a
  // table it names did not open (held exclusively by a station still
  // running) or a record of it stayed locked; `blocked` names that table.
  // The journal then stays for the next recovery, which finishes it.
  static bool recover(Context& cx, const fs::path& file, std::string& blocked) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    const auto entries = read_entries(file);
    if (!entries.empty() && entries[0][0] == "L") {
      // A pointer: the journal it leads to, then the pointer.
      if (entries[0].size() > 2 && !recover(cx, absolute_in(cx, entries[0][2]), blocked))
        return false;
      fs::remove(file, ec);
      return true;
    }
    const bool committed =
        std::any_of(entries.begin(), entries.end(), [](auto& e) { return e[0] == "C"; });
    if (!committed && !undo(cx, file, entries, blocked)) return false;
    finish(cx, file, entries);
    return true;
  }

 private:
  // A journal done with: its backups, its pointers, then itself.
  static void finish(Context& cx, const fs::path& file,
                     const std::vector<std::vector<std::string>>& entries) {
    std::error_code ec;
    drop_backups(cx, entries);
    for (const auto& e : entries)
      if (e[0] == "W" && e.size() > 2) fs::remove(absolute_in(cx, e[2]), ec);
    fs::remove(file, ec);
  }

  // Every step of the undo can run again: a record put back no longer
  // holds what the posting wrote, a deleted one stays deleted, so a try cut
  // short is finished by the next one. What the posting appended to its
  // locked tables is named record by record (A lines), with at most one
  // more after them: appended and killed before it was named, still blank.
  // Older journals name only the counts before the posting: everything
  // above them is deleted, up to where the first try found the tables' ends
  // (M lines).
  static bool undo(Context& cx, const fs::path& file,
                   const std::vector<std::vector<std::string>>& entries, std::string& blocked) {
    store::Session& s = *cx.session;
    AreaGuard guard(cx);
    Tables tables(cx);
    auto is_change = [](const std::vector<std::string>& e) {
      return e.size() >= 4 && (e[0] == "R" || e[0] == "B" || e[0] == "D" || e[0] == "A" ||
                               e[0] == "H" || e[0] == "N");
    };
    // Every table first: with one that is there and does not open nothing
    // is undone. One no longer there (a work file since removed) has
    // nothing to put back.
    for (const std::vector<std::string>& e : entries) {
      std::error_code ec;
      if (is_change(e) && tables.alias(e[1], e[2]).empty() &&
          fs::exists(absolute_in(cx, e[2]), ec)) {
        blocked = e[2];
        return false;
      }
    }
    const bool named = std::any_of(entries.begin(), entries.end(), [](auto& e) {
      return e[0] == "V" && e.size() >= 2 && std::atoi(e[1].c_str()) >= kNamedFrom;
    });
    std::map<std::string, uint32_t> ends;  // by table file
    for (const std::vector<std::string>& e : entries)
      if (e[0] == "M" && e.size() >= 4 && !named)
        ends[e[2]] = static_cast<uint32_t>(std::strtoul(e[3].c_str(), nullptr, 10));
    std::string marks;
    for (const std::vector<std::string>& e : entries) {
      if (named || e[0] != "N" || e.size() < 4 || ends.count(e[2]) ||
          tables.alias(e[1], e[2]).empty())
        continue;
      ends[e[2]] = s.reccount(tables.alias(e[1], e[2]));
      marks +=
          "M\t" + escape(e[1]) + "\t" + escape(e[2]) + "\t" + std::to_string(ends[e[2]]) + "\n";
    }
    if (!marks.empty() && !add_to_journal(file, marks)) {
      blocked = relative(cx, file);
      return false;
    }
    std::set<std::pair<std::string, uint32_t>> filled;  // appended records marked written
    std::map<std::string, std::vector<std::pair<uint32_t, uint32_t>>> runs;  // the same by runs
    for (const std::vector<std::string>& e : entries) {
      if (e[0] == "S" && e.size() >= 4)
        filled.insert({e[2], static_cast<uint32_t>(std::strtoul(e[3].c_str(), nullptr, 10))});
      if (e[0] == "T" && e.size() >= 5)
        runs[e[2]].emplace_back(static_cast<uint32_t>(std::strtoul(e[3].c_str(), nullptr, 10)),
                                static_cast<uint32_t>(std::strtoul(e[4].c_str(), nullptr, 10)));
    }
    auto marked = [&](const std::string& rel, uint32_t recno) {
      if (filled.count({rel, recno})) return true;
      const auto it = runs.find(rel);
      return it != runs.end() && std::any_of(it->second.begin(), it->second.end(), [&](auto& r) {
               return r.first <= recno && recno <= r.second;
             });
    };
    // Each changed record's first change in the posting, by table file and number.
    std::map<std::pair<std::string, uint32_t>, const std::vector<std::string>*> first_change;
    for (const std::vector<std::string>& e : entries)
      if ((e[0] == "R" || e[0] == "B") && e.size() >= 5)
        first_change.emplace(
            std::make_pair(e[2], static_cast<uint32_t>(std::strtoul(e[3].c_str(), nullptr, 10))),
            &e);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      const std::vector<std::string>& e = *it;
      if (e[0] == "F" && e.size() >= 2) {
        restore_file(cx, e);
        continue;
      }
      if (!is_change(e) || e[0] == "N") continue;
      const std::string a = tables.alias(e[1], e[2]);
      if (a.empty()) continue;
      const uint32_t recno = static_cast<uint32_t>(std::strtoul(e[3].c_str(), nullptr, 10));
      if ((e[0] == "R" || e[0] == "B") && e.size() >= 5) {
        if (!undo_replace(s, a, e, *first_change.at({e[2], recno}))) {
          blocked = e[2];
          return false;
        }
      } else if (e[0] == "D") {
        if (recno <= s.reccount(a) && s.go(recno, a) && s.deleted(a)) s.recall(a);
      } else if (e[0] == "A") {
        if (recno <= s.reccount(a) &&
            (e.size() <= 4 || marked(e[2], recno) || left_as_appended(s, a, recno, e)))
          delete_appended(s, a, recno, recno);
      } else if (e[0] == "H") {
        if (recno <= s.reccount(a) && (marked(e[2], recno) || left_as_imaged(s, a, recno, e)))
          delete_appended(s, a, recno, recno);
      }
    }
    std::map<std::string, uint32_t> last;  // the last record named appended, by table file
    for (const std::vector<std::string>& e : entries)
      if ((e[0] == "A" || e[0] == "H") && e.size() >= 4)
        last[e[2]] =
            std::max(last[e[2]], static_cast<uint32_t>(std::strtoul(e[3].c_str(), nullptr, 10)));
    for (const std::vector<std::string>& e : entries) {
      if (e[0] != "N" || e.size() < 4) continue;
      const std::string a = tables.alias(e[1], e[2]);
      if (a.empty()) continue;
      const uint32_t n = static_cast<uint32_t>(std::strtoul(e[3].c_str(), nullptr, 10));
      if (named) {
        const uint32_t next = std::max(n, last[e[2]]) + 1;
        if (next <= s.reccount(a) && s.go(next, a) && !s.deleted(a) && blank_record(s, a))
          delete_appended(s, a, next, next);
        continue;
      }
      const uint32_t end = std::min(ends[e[2]], s.reccount(a));
      if (end > n) delete_appended(s, a, n + 1, end);
    }
    return true;
  }

  // A record appended to a locked table: named in the journal (one that
  // cannot be named fails, and so the posting).
  bool appended(store::WorkArea& wa, uint32_t recno) {
    // The place append_in found for the record it appends, not sought again.
    const Place* filling = filling_place_;
    const Place& place = filling && filling->table == wa.table.get() && filling->layout == s_.layout()
                             ? *filling
                             : place_of(*wa.table);
    if (!place.count || recno <= *place.count) return true;  // not a locked table's, or not ours
    const std::string& rel = *place.rel;
    // A record going out whole is known by its bytes: no value spelled.
    const std::string_view image = store::record_being_appended(*wa.table);
    if (!image.empty() ? write_line(imaged(wa.alias, rel, recno, image))
                       : write_line(filling_at_
                                        ? named_at(wa.alias, rel, recno, *wa.table, *filling_at_)
                                        : named(wa.alias, rel, recno, filling_, filling_names_)))
      return true;
    post_failed(cx_);
    return false;
  }

  // An A entry: the record, and the values it is to be filled with when
  // the caller gave them.
  // `names`: the values' names as entry parts ("\tname\t"), made once for
  // their list, or nullptr.
  static std::string named(const std::string& alias, const std::string& rel, uint32_t recno,
                           const Fields* values, const std::vector<std::string>* names = nullptr) {
    EntryText e('A', rel.size() + 32 + (values ? values->size() * 40 : 0));
    e.part(alias).part(rel).count(recno);
    if (values && names && names->size() == values->size()) {
      for (size_t k = 0; k < values->size(); ++k) e.named((*names)[k], (*values)[k].second);
    } else if (values) {
      for (const auto& [name, v] : *values) e.part(name).value(v);
    }
    return e.done();
  }

  // The same for values by field number, named as the table names them.
  static std::string named_at(const std::string& alias, const std::string& rel, uint32_t recno,
                              const store::Table& t,
                              const std::vector<std::pair<int, Value>>& values) {
    EntryText e('A', rel.size() + 32 + values.size() * 40);
    e.part(alias).part(rel).count(recno);
    for (const auto& [i, v] : values) e.part(t.fields()[static_cast<size_t>(i)].name).value(v);
    return e.done();
  }

  // An H entry: the record by its length and the hash of its bytes. Its
  // head (kind, alias, file) is spelled once per table: a posting appends
  // line after line to the same two or three, by turns.
  const std::string& imaged(const std::string& alias, const std::string& rel, uint32_t recno,
                            std::string_view image) {
    ImageHead* head = nullptr;
    for (ImageHead& h : image_heads_)
      if ((h.rel_at == &rel || h.rel == rel) && h.alias == alias) {
        head = &h;
        break;
      }
    if (!head) {
      if (image_heads_.size() >= 4) image_heads_.erase(image_heads_.begin());
      image_heads_.push_back({alias, rel, "H\t", &rel, 0});
      head = &image_heads_.back();
      escape_into(head->text, alias);
      head->text += '\t';
      escape_into(head->text, rel);
      head->head = head->text.size();
    }
    // Two counts of at most 10 digits and a hash of at most 16, each after its tab.
    char b[64];
    char* at = b;
    *at++ = '\t';
    at = std::to_chars(at, at + 10, recno).ptr;
    *at++ = '\t';
    at = std::to_chars(at, at + 10, static_cast<uint32_t>(image.size())).ptr;
    *at++ = '\t';
    at = hex_at(at, image_hash(image));
    *at++ = '\n';
    // After the head its line ends as the last one did: cut back to it.
    head->text.resize(head->head);
    head->text.append(b, static_cast<size_t>(at - b));
    return head->text;
  }

  bool written(const std::string& alias, const std::string& rel, uint32_t recno) {
    return write_line(EntryText('S', rel.size() + 32).part(alias).part(rel).count(recno).done());
  }

  bool defer_mark(std::string_view alias, const std::string& rel, uint32_t recno,
                  store::Table& t) {
    unmarked_.push_back({&alias_named(alias), &rel, recno});
    if (std::none_of(first_unmarked_.begin(), first_unmarked_.end(),
                     [&](const auto& f) { return f.first == &t; }))
      first_unmarked_.emplace_back(&t, recno);
    return unmarked_.size() < kUnmarkedBound || mark_appended();
  }

  // The alias kept as long as the journal: each waiting record names one
  // of the posting's few tables.
  const std::string& alias_named(std::string_view alias) {
    for (const std::string* a : recent_aliases_)
      if (a && *a == alias) return *a;
    auto it = aliases_.find(alias);
    if (it == aliases_.end()) it = aliases_.emplace(alias).first;
    recent_aliases_[next_alias_++ % recent_aliases_.size()] = &*it;
    return *it;
  }

  bool waits_mark(const store::Table& t, uint32_t recno) const {
    for (const auto& [table, first] : first_unmarked_)
      if (table == &t) return recno >= first;
    return false;
  }

  // A table's file as the journal names it, worked out once per file.
  // ... and, with its count before the posting (nullptr: not a locked
  // table), kept for the last few tables asked while none opens or closes:
  // a posting goes from table to table a few times a line.
  struct Place {
    const store::Table* table = nullptr;
    uint64_t layout = 0;
    const std::string* rel = nullptr;
    const uint32_t* count = nullptr;
  };
  const Place& place_of(const store::Table& t) {
    const uint64_t layout = s_.layout();
    for (const Place& p : places_)
      if (p.table == &t && p.layout == layout) return p;
    const std::string& rel = rel_of(t);
    const auto c = counts_.find(rel);
    Place& p = places_[next_place_++ % places_.size()];
    p = {&t, layout, &rel, c == counts_.end() ? nullptr : &c->second};
    return p;
  }
  bool ours(const Place& p, uint32_t recno) const {
    return p.count ? recno > *p.count : appended_.count({*p.rel, recno}) > 0;
  }
  const std::string& rel_of(const store::Table& t) {
    const std::string& file = t.path().native();
    auto it = rel_.find(file);
    if (it == rel_.end()) it = rel_.emplace(file, relative_of(cx_, t.path())).first;
    return it->second;
  }

  bool ours(const std::string& rel, uint32_t recno) const {
    if (auto it = counts_.find(rel); it != counts_.end()) return recno > it->second;
    return appended_.count({rel, recno}) > 0;
  }

  static std::string line(const std::vector<std::string>& e) {
    std::string out;
    for (size_t i = 0; i < e.size(); ++i) {
      if (i) out += '\t';
      out += escape(e[i]);
    }
    out += '\n';
    return out;
  }

  bool write(const std::vector<std::string>& e) { return write_line(line(e)); }

  // One entry, whole, before the change it names, in one write of its own
  // (no buffer to lose in a kill). A journal past its head and first entry
  // (a document of more than one step: a counter receipt writes some thirty
  // entries) goes on in a shared mapping of its file instead, which costs
  // three or four system calls: copied there,
  // an entry is in the page cache at once, so a killed process loses none
  // of it, and costs no system call. The mapped file runs past the entries
  // in zeros, which no reader takes for an entry (a line without its end);
  // it is cut to its entries when the journal is closed or committed.
  bool write_line(std::string_view line) {
    if (fd_ < 0) return false;
    const size_t end = len_ + line.size();
    if ((map_ && (end <= cap_ || grow(end))) ||
        (!map_ && !unmapped_ && end > kMapFrom && grow(end))) {
      std::memcpy(map_ + len_, line.data(), line.size());
      len_ = end;
      return true;
    }
    for (size_t at = 0; at < line.size();) {
      const ssize_t put =
          ::pwrite(fd_, line.data() + at, line.size() - at, static_cast<off_t>(len_ + at));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      at += static_cast<size_t>(put);
    }
    len_ = end;
    return true;
  }

  // Room for at least `end` bytes. The file is written with zeros past the
  // entries first, so that a full disk is told here (the entries then go on
  // plainly), not as a fault on touching the mapping; blocks taken ahead
  // (fallocate) would make cutting and removing the file slow. The file
  // grows by doubling up to kZerosStep, then by that step: zeros written far
  // ahead cost as much as the entries. The mapping is taken larger than the
  // file (by doubling) and only the file's part of it is touched, so that a
  // step of the file moves no mapping.
  bool grow(size_t end) {
    size_t cap = std::max(cap_, kMapFirst);
    while (cap < end) cap += std::min(cap, kZerosStep);
    if (cap > kMapMax || !zeros(std::max(cap_, len_), cap)) {
      unmap();
      return false;
    }
    if (cap > mapped_) {
      size_t room = std::max(mapped_ * 2, kMapFirst);
      while (room < cap) room *= 2;
      void* at = map_ ? ::mremap(map_, mapped_, room, MREMAP_MAYMOVE)
                      : ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
      if (at == MAP_FAILED) {
        unmap();  // a failed mremap leaves the old mapping as it was
        return false;
      }
      map_ = static_cast<char*>(at);
      mapped_ = room;
    }
    cap_ = cap;
    return true;
  }

  bool zeros(size_t from, size_t to) {
    static const std::vector<char> block(size_t{1} << 16, 0);
    padded_ = true;
    while (from < to) {
      const size_t n = std::min(block.size(), to - from);
      const ssize_t put = ::pwrite(fd_, block.data(), n, static_cast<off_t>(from));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      from += static_cast<size_t>(put);
    }
    return true;
  }

  // The mapping let go and the file cut to its entries; what follows is
  // written plainly.
  void unmap() {
    if (map_) ::munmap(map_, mapped_);
    map_ = nullptr;
    cap_ = 0;
    mapped_ = 0;
    if (padded_ && fd_ >= 0) (void)::ftruncate(fd_, static_cast<off_t>(len_));
    padded_ = false;
    unmapped_ = true;
  }

  Context& cx_;
  store::Session& s_;
  fs::path file_;
  int fd_ = -1;
  char* map_ = nullptr;
  size_t cap_ = 0;         // the file's size while mapped: the room for entries
  size_t mapped_ = 0;      // bytes mapped, the file's and more
  size_t len_ = 0;         // bytes of entries
  bool unmapped_ = false;  // written plainly from here on
  bool padded_ = false;    // the file runs past the entries
  static constexpr size_t kMapFrom = size_t{1} << 9;  // written plainly up to here
  static constexpr size_t kMapFirst = size_t{1} << 13;  // the first mapping's size
  static constexpr size_t kZerosStep = size_t{1} << 16;  // the file's growth past it
  static constexpr size_t kMapMax = size_t{1} << 30;
  std::map<std::string, uint32_t> counts_;  // by table file
  std::set<std::pair<std::string, uint32_t>> appended_;
  // Records appended to the locked tables whose marks wait (defer_marks).
  struct Unmarked {
    const std::string* alias;  // in aliases_
    const std::string* rel;  // in rel_
    uint32_t recno;
  };
  bool defer_marks_ = false;
  std::vector<Unmarked> unmarked_;
  std::vector<std::pair<store::Table*, uint32_t>> first_unmarked_;  // the lowest, per table
  std::vector<const Unmarked*> by_table_;  // mark_appended()'s, its room kept

  // The waiting records by table file, then by number, as a stable sort
  // puts them, when each table's came in rising numbers (a posting appends
  // them so, two or three tables by turns): the tables are put in order,
  // not the records. False otherwise (`out` then unfinished).
  bool tables_in_order(std::vector<const Unmarked*>& out) const {
    std::array<const std::string*, 8> rels{};
    std::array<uint32_t, 8> last{};
    std::array<size_t, 8> order{};
    size_t n = 0;
    for (const Unmarked& u : unmarked_) {
      size_t g = 0;
      while (g < n && rels[g] != u.rel && *rels[g] != *u.rel) ++g;
      if (g == n) {
        if (n == rels.size()) return false;
        rels[n++] = u.rel;
      } else if (last[g] >= u.recno) {
        return false;
      }
      last[g] = u.recno;
    }
    for (size_t g = 0; g < n; ++g) order[g] = g;
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n),
              [&](size_t a, size_t b) { return *rels[a] < *rels[b]; });
    for (size_t k = 0; k < n; ++k) {
      const std::string* rel = rels[order[k]];
      for (const Unmarked& u : unmarked_)
        if (u.rel == rel || *u.rel == *rel) out.push_back(&u);
    }
    return true;
  }

  std::set<std::string, std::less<>> aliases_;
  std::array<const std::string*, 4> recent_aliases_{};
  size_t next_alias_ = 0;
  static constexpr size_t kUnmarkedBound = 1024;
  const Fields* filling_ = nullptr;  // the values of the record post_append appends
  const std::vector<std::string>* filling_names_ = nullptr;  // their names as entry parts
  const std::vector<std::pair<int, Value>>* filling_at_ = nullptr;  // the same by field number
  const Place* filling_place_ = nullptr;  // the place of its table (place_of)
  // as_found()'s look at each field of a change by the table's own names
  // (its bytes' place and length, its name part), made once for a list of
  // field numbers: a posting changes card after card by the same list.
  struct FieldPlan {
    int i;
    uint32_t off, len;
    const std::string* part;  // in NameParts::own
  };
  struct Plan {
    const NameParts* parts = nullptr;
    uint64_t made = 0;  // parts.own_made when planned
    size_t rec = 0;     // the record's length then
    std::vector<FieldPlan> f;
  };
  Plan plan_;
  // Every NameParts::own made in this thread, counted: a plan names the one
  // it was made for.
  static uint64_t& own_made() {
    static thread_local uint64_t n = 0;
    return n;
  }
  // Whether plan_ holds `assign`'s fields (made again when not); false for
  // a field as_found() looks at piece by piece (one the record does not
  // hold, a memo, a long name).
  bool planned(const NameParts& parts, size_t rec,
               const std::vector<std::pair<int, Value>>& assign) {
    const size_t n = assign.size();
    if (plan_.parts == &parts && plan_.made == parts.own_made && plan_.rec == rec &&
        plan_.f.size() == n) {
      size_t k = 0;
      while (k < n && assign[k].first == plan_.f[k].i) ++k;
      if (k == n) return true;
    }
    plan_.parts = nullptr;
    plan_.f.clear();
    for (const auto& [i, v] : assign) {
      if (i < 0 || static_cast<size_t>(i) >= parts.offsets.size() ||
          static_cast<size_t>(i) >= parts.own.size())
        return false;
      const auto [off, len] = parts.offsets[static_cast<size_t>(i)];
      const std::string& part = parts.own[static_cast<size_t>(i)];
      if (len == 0 || off + len > rec || part.size() > 32 || part.capacity() < 32) return false;
      plan_.f.push_back({i, off, len, &part});
    }
    plan_.parts = &parts;
    plan_.made = parts.own_made;
    plan_.rec = rec;
    return true;
  }
  struct ImageHead {
    std::string alias, rel, text;  // text: the head, then the last line's end
    const std::string* rel_at;  // the name given last (in rel_): told apart without a compare
    size_t head;                // the head's length in text
  };
  std::vector<ImageHead> image_heads_;  // imaged()'s, by table
  std::map<std::string, std::string, std::less<>> rel_;  // by table file
  std::array<Place, 4> places_;
  size_t next_place_ = 0;
  std::set<std::string> kept_;
  std::vector<fs::path> backups_;
  std::vector<fs::path> links_;
  // The field numbers of the lists of names appended, by table.
  struct Shape {
    std::vector<std::string> names;
    std::vector<int> at;
    std::vector<std::string> parts;  // the names as an A entry spells them
  };
  struct Shapes {
    std::string file;  // a table closed and another opened in its place starts afresh
    std::vector<Shape> known;
  };
  static constexpr size_t kShapes = 8;
  // The field numbers and name parts found for the session's tables, kept
  // from posting to posting while no table opens or closes: a counter posts
  // receipt after receipt, each naming the same fields of the same tables.
  struct Known {
    const store::Session* session = nullptr;
    uint64_t layout = 0;
    std::map<const store::Table*, Shapes> shapes;
    std::map<const store::Table*, NameParts> names;
    uint64_t epoch = 1;  // moves whenever they are let go
  };
  Known& known() {
    static thread_local Known k;
    if (k.session != &s_ || k.layout != s_.layout()) {
      k.session = &s_;
      k.layout = s_.layout();
      ++k.epoch;
      k.shapes.clear();
      k.names.clear();
    }
    return k;
  }
  Value before_;                  // a field's value before a change, its room kept
  std::vector<std::pair<int, Value>> replaced_;  // the fields of the last replace
  std::string changed_;                          // its changes as the entry spells them
  const Shape* shape_ = nullptr;  // the one numbered() found last
  std::vector<std::pair<int, Value>> assign_;
};

// --- another warehouse's tables

OtherWarehouse::OtherWarehouse(Context& cx, int mg) : cx_(cx), mg_(mg) {
  store::Session& s = *cx.session;
  const std::string folder = "MAG_" + two(mg) + "\\";
  const int back = s.current();
  opened_ = true;
  for (const auto& [alias, table] : kWarehouseTables) {
    store::UseOptions uo;
    uo.alias = std::string(alias) + "_W" + two(mg);
    uo.area = -1;
    uo.again = true;
    const fs::path file = s.resolve_table_path(data::data_file(cx, folder + table));
    if (!s.use(file, uo)) {
      failed_ = table;
      opened_ = false;
      break;
    }
    tables_.emplace_back(alias, s.area_of(uo.alias));
    if (store::WorkArea* here = area(s, alias); here && here->order)
      if (store::WorkArea* wa = s.area(tables_.back().second))
        s.set_order(*wa, s.order_number(*here));
  }
  s.select(back);
}

OtherWarehouse::~OtherWarehouse() {
  if (swapped_) swap();
  for (const auto& [alias, n] : tables_) cx_.session->close(n);
}

std::vector<std::string> OtherWarehouse::aliases() const {
  std::vector<std::string> out;
  for (const auto& [alias, n] : tables_)
    if (std::string_view(alias) != "SER") out.push_back(cx_.session->area(n)->alias);
  return out;
}

void OtherWarehouse::swap() {
  store::Session& s = *cx_.session;
  for (const auto& [alias, n] : tables_) {
    store::WorkArea* theirs = s.area(n);
    // Ours has the standard name now, or (swapped) the name theirs had.
    const std::string own = std::string(alias) + "_W" + two(mg_);
    store::WorkArea* ours = area(s, swapped_ ? own : std::string(alias));
    if (!ours || ours == theirs) continue;
    std::swap(ours->alias, theirs->alias);
  }
  swapped_ = !swapped_;
  if (swapped_) {
    mag_akt_ = cx_.vars->get("mag_akt");
    mag_pth_ = cx_.vars->get("mag_pth");
    set_var(cx_, "mag_akt", Value(mg_));
    set_var(cx_, "mag_pth", Value("MAG_" + two(mg_)));
  } else {
    set_var(cx_, "mag_akt", mag_akt_);
    set_var(cx_, "mag_pth", mag_pth_);
  }
}

// --- the posting locks

PostingLock::PostingLock(Context& cx, const std::vector<OtherWarehouse*>& others)
    : s_(*cx.session) {
  // Inside a posting (a line's step) every lock is held already: by the
  // posting itself while the tables are those it locked, else as each
  // table's lock tells.
  if (others.empty()) {
    if (DocumentPosting* p = active_posting(cx); p && p->holds_locks()) {
      held_ = true;
      in_posting_ = &p->locked();
      return;
    }
    locked_.reserve(std::size(kLockedTables));
    held_ = true;
    for (const char* a : kLockedTables) {
      store::WorkArea* wa = area(s_, a);
      if (!wa) continue;
      if (!wa->table->holds_file_lock()) {
        held_ = false;
        break;
      }
      locked_.push_back(a);
    }
    if (held_) return;
    locked_.clear();
  }
  std::vector<std::pair<int, std::vector<std::string>>> sets;
  sets.push_back({static_cast<int>(var_num(cx, "mag_akt")), {}});
  for (const char* a : kLockedTables) sets.back().second.push_back(a);
  for (OtherWarehouse* o : others) sets.push_back({o->number(), o->aliases()});
  std::stable_sort(sets.begin(), sets.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  const int wait_ms = std::max(s_.lock_wait_ms, 0) * kPostingWaitFactor;
  held_ = true;
  for (const auto& [mg, aliases] : sets) {
    for (const std::string& a : aliases) {
      store::WorkArea* wa = area(s_, a);
      if (!wa) continue;
      locked_.push_back(a);
      if (wa->table->holds_file_lock()) continue;
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
      while (!s_.flock(a)) {
        if (std::chrono::steady_clock::now() < until) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        // The last try reports the lock error (108) as every engine lock does.
        if (s_.flock_wait(a, 0)) break;
        release();
        held_ = false;
        // A posting's result (a cost of 0) cannot tell the caller; the flag can.
        set_var(cx, "was_err", Value(true));
        return;
      }
      own_.push_back(wa->number);
    }
  }
}

PostingLock::~PostingLock() {
  release();
}

void PostingLock::release() {
  for (auto it = own_.rbegin(); it != own_.rend(); ++it)
    if (store::WorkArea* wa = s_.area(*it)) s_.unlock(wa->alias);
  own_.clear();
  locked_.clear();
  in_posting_ = nullptr;
}

// --- DocumentPosting

namespace {

// A journal kept because a table it names is held elsewhere: the
// warehouse's postings wait for it.
void tell_unfinished(Context& cx, const std::string& table) {
  if (!cx.dialogs) return;
  cx.dialogs->tell("Przerwane księgowanie nie zostało jeszcze wycofane: plik " +
                       fs::path(table).filename().string() +
                       " jest zajęty przez inne stanowisko. Księgowania w tym magazynie czekają "
                       "na jego zwolnienie - spróbuj ponownie za chwilę...",
                   "Nic z tego...", 4);
}

}  // namespace

DocumentPosting::DocumentPosting(Context& cx, const std::string& document,
                                 const std::vector<OtherWarehouse*>& others)
    : cx_(cx) {
  ActivePosting& slot = cx.slot<ActivePosting>();
  if (slot.posting) {
    outer_ = slot.posting;
    held_ = outer_->held_;
    return;
  }
  held_ = take(document, others);
  if (held_) slot.posting = this;
  layout_ = cx.session->layout();
}

const std::vector<std::string>& DocumentPosting::locked() const {
  if (outer_) return outer_->locked();
  static const std::vector<std::string> none;
  return locks_ ? locks_->locked() : none;
}

bool DocumentPosting::holds_locks() const {
  if (outer_) return outer_->holds_locks();
  return held_ && !done_ && locks_ && cx_.session->layout() == layout_;
}

// The locks, a journal left by a dead process put right, the journal begun.
bool DocumentPosting::take(const std::string& document,
                           const std::vector<OtherWarehouse*>& others) {
  store::Session& s = *cx_.session;
  std::vector<fs::path> journals = {journal_beside(s, "MG")};
  std::set<int> held = {static_cast<int>(var_num(cx_, "mag_akt"))};
  for (OtherWarehouse* o : others) {
    journals.push_back(journal_beside(s, o->aliases().front()));
    held.insert(o->number());
  }
  locks_ = std::make_unique<PostingLock>(cx_, others);
  if (!locks_->held()) return false;
  // A journal spanning a warehouse not held: every lock again, in order.
  std::set<int> more;
  // Looked for once under the locks (no other posting begins a journal
  // here while they are held), again when they were let go and taken anew.
  std::vector<char> left;
  auto look = [&] {
    left.clear();
    for (const fs::path& j : journals) {
      std::error_code ec;
      left.push_back(!j.empty() && fs::exists(j, ec));
    }
  };
  look();
  for (size_t i = 0; i < journals.size(); ++i)
    if (left[i])
      for (int mg : PostingJournal::warehouses(journals[i]))
        if (!held.count(mg)) more.insert(mg);
  if (!more.empty()) {
    locks_.reset();
    std::vector<OtherWarehouse*> all = others;
    for (int mg : more) {
      recovered_.push_back(std::make_unique<OtherWarehouse>(cx_, mg));
      if (recovered_.back()->opened()) all.push_back(recovered_.back().get());
    }
    locks_ = std::make_unique<PostingLock>(cx_, all);
    if (!locks_->held()) return false;
    look();
  }
  std::string blocked;
  for (size_t i = 0; i < journals.size(); ++i) {
    if (!left[i] || PostingJournal::recover(cx_, journals[i], blocked)) continue;
    locks_.reset();
    recovered_.clear();
    set_var(cx_, "was_err", Value(true));
    tell_unfinished(cx_, blocked);
    return false;
  }
  if (journals.front().empty()) return true;
  std::vector<std::pair<int, fs::path>> links;
  for (size_t i = 0; i < others.size(); ++i)
    links.push_back({others[i]->number(), journals[i + 1]});
  journal_ = std::make_unique<PostingJournal>(cx_, journals.front());
  if (journal_->begin(document, locks_->locked(), links)) return true;
  journal_->close();
  if (!PostingJournal::recover(cx_, journals.front(), blocked)) tell_unfinished(cx_, blocked);
  journal_.reset();
  locks_.reset();
  set_var(cx_, "was_err", Value(true));
  if (cx_.dialogs)
    cx_.dialogs->tell("Nie mogę zapisać dziennika księgowania: " + journals.front().string(),
                      "Nic z tego...", 4);
  return false;
}

DocumentPosting::~DocumentPosting() {
  if (outer_ || !held_ || done_) return;
  failed_ = true;
  end();
}

// Undone when failed, else committed; the locks go after the journal.
void DocumentPosting::end() {
  done_ = true;
  // The hold goes after the commit (the failures it kept reach the handler
  // once the posting is whole), before an undo.
  auto let_reads_go = [this] {
    if (reads_held_) cx_.session->hold_reads(false);
    reads_held_ = false;
  };
  if (journal_) {
    // What waits in memory goes out first (a hold of the caller's may be up
    // too): the commit mark never comes before a change it covers. The
    // cover's end writes what waits in every table, not only the locked.
    if (reads_held_) cx_.session->cover_changes(false);
    const bool out = journal_->write_out(locks_->locked());
    if (failed_ || !out || !journal_->commit()) {
      failed_ = true;
      let_reads_go();
      journal_->close();
      std::string blocked;
      if (!PostingJournal::recover(cx_, journal_->file(), blocked)) tell_unfinished(cx_, blocked);
    }
  }
  let_reads_go();
  cx_.slot<ActivePosting>().posting = nullptr;
  records_.clear();
  locks_.reset();
  recovered_.clear();
}

void DocumentPosting::hold_reads() {
  if (outer_) return outer_->hold_reads();
  if (!held_ || done_ || reads_held_) return;
  cx_.session->hold_reads(true);
  reads_held_ = true;
  if (!journal_) return;
  journal_->defer_marks();
  // The journal undoes the whole document: the tables' changes may wait
  // together until its mark (see end).
  cx_.session->cover_changes(true);
}

bool DocumentPosting::hold_record(std::string_view alias) {
  if (outer_) return outer_->hold_record(alias);
  records_.push_back(std::make_unique<RecordLock>(*cx_.session, alias));
  return records_.back()->held();
}

PostingJournal* DocumentPosting::journal() const {
  return outer_ ? outer_->journal() : journal_.get();
}

bool DocumentPosting::ok() const {
  if (outer_) return outer_->ok();
  return held_ && !done_ && !failed_;
}

void DocumentPosting::fail() {
  if (outer_) return outer_->fail();
  failed_ = true;
}

bool DocumentPosting::commit() {
  if (outer_) return outer_->ok();
  if (!held_ || done_) return false;
  end();
  return !failed_;
}

DocumentPosting* active_posting(Context& cx) {
  return cx.slot<ActivePosting>().posting;
}

namespace {

PostingJournal* journal_of(Context& cx) {
  DocumentPosting* p = active_posting(cx);
  return p ? p->journal() : nullptr;
}

bool failed_step(Context& cx, bool ok) {
  if (!ok) post_failed(cx);
  return ok;
}

}  // namespace

bool post_replace(Context& cx, std::string_view alias, const Fields& fields) {
  if (PostingJournal* j = journal_of(cx)) return failed_step(cx, j->replace(alias, fields));
  return failed_step(cx, cx.session->replace(alias, fields));
}

bool post_replace(Context& cx, std::string_view alias, const Fields& fields,
                  const std::vector<int>& at) {
  if (PostingJournal* j = journal_of(cx)) return failed_step(cx, j->replace(alias, fields, at));
  return failed_step(cx, cx.session->replace(alias, fields));
}

bool post_replace_at(Context& cx, std::string_view alias,
                     const std::vector<std::pair<int, Value>>& assign, store::WorkArea* found) {
  if (PostingJournal* j = journal_of(cx))
    return failed_step(cx, j->replace_at(alias, assign, found));
  store::WorkArea* wa = found ? found : area(*cx.session, alias);
  return failed_step(cx, wa ? cx.session->replace_at(*wa, assign) : cx.session->replace(alias, {}));
}

bool post_append(Context& cx, std::string_view alias, const Fields& fields) {
  if (PostingJournal* j = journal_of(cx)) return failed_step(cx, j->append(alias, fields));
  store::Session& s = *cx.session;
  FileLock lock(s, alias);
  if (!lock.held()) return failed_step(cx, false);
  // In one write with its values when every field is known.
  if (store::WorkArea* wa = area(s, alias)) {
    std::vector<std::pair<int, Value>> assign;
    assign.reserve(fields.size());
    for (const auto& [name, v] : fields) {
      const int i = wa->table->field_index(name);
      if (i < 0) break;
      assign.emplace_back(i, v);
    }
    if (assign.size() == fields.size()) return failed_step(cx, s.append_with(*wa, assign));
  }
  return failed_step(cx, s.append_blank(alias) && s.replace(alias, fields));
}

bool post_append_at(Context& cx, std::string_view alias,
                    const std::vector<std::pair<int, Value>>& assign, store::WorkArea* found) {
  if (PostingJournal* j = journal_of(cx)) return failed_step(cx, j->append_at(alias, assign, found));
  store::Session& s = *cx.session;
  FileLock lock(s, alias);
  if (!lock.held()) return failed_step(cx, false);
  store::WorkArea* wa = found ? found : area(s, alias);
  if (fields_of(wa, assign)) return failed_step(cx, s.append_with(*wa, assign));
  return failed_step(cx, s.append_blank(alias) && wa && s.replace_at(*wa, assign));
}

bool post_delete(Context& cx, std::string_view alias) {
  if (PostingJournal* j = journal_of(cx)) return failed_step(cx, j->remove(alias));
  return failed_step(cx, cx.session->delete_record(alias));
}

bool post_file(Context& cx, const fs::path& file) {
  if (PostingJournal* j = journal_of(cx)) return failed_step(cx, j->keep_file(file));
  return true;
}

void post_failed(Context& cx) {
  if (DocumentPosting* p = active_posting(cx)) p->fail();
}

bool recover_postings(Context& cx) {
  DocumentPosting p(cx, "recovery");
  if (!p.held()) return false;
  return p.commit();
}

bool recover_at_start(Context& cx) {
  if (!cx.session || active_posting(cx)) return false;
  store::WorkArea* mg = area(*cx.session, "MG");
  if (!mg || mg->table->mode() != store::OpenMode::Shared) return false;
  const fs::path file = journal_beside(*cx.session, "MG");
  std::error_code ec;
  if (file.empty() || !fs::exists(file, ec)) return true;
  return recover_postings(cx);
}

}  // namespace qel::trade
