#include "contractors/pickers/search.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/text.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr int kByCode = 1, kByName = 2, kByCard = 5, kByNip = 6;

bool seek_tag(store::Session& s, const char* alias, int tag, const Value& key) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa || !s.set_order(*wa, tag)) return false;
  return s.seek(*wa, key);
}

constexpr size_t kSearched = 6;  // the short name, four name lines and the notes

// The texts "szukaj" looks in, of the current record.
std::string haystack(const store::BoundFields& f) {
  std::string all;
  for (size_t k = 0; k < kSearched; ++k) all += f.txt(k);
  return text::upper(all);
}

// The same test on the record's bytes, where every searched field is text
// of the table's code page lying in the record as it stands: the capitals
// are made from the bytes (eight ASCII ones at a time), with no text decoded
// per record. A byte whose capital is not one byte of the page sends the
// record to the full test.
class ByteSearch {
 public:
  ByteSearch(const store::BoundFields& f, const std::string& wanted) {
    const store::WorkArea* wa = f.area();
    if (!wa) return;
    const store::Table& t = *wa->table;
    const text::CodePage cp = t.code_page();
    for (size_t k = 0; k < kSearched; ++k) {
      size_t at = 0, len = 0;
      if (f.at(k) < 0 || !t.text_slot(f.at(k), at, len) ||
          t.fields()[static_cast<size_t>(f.at(k))].binary())
        return;
      slots_.emplace_back(at, len);
    }
    wanted_ = text::from_utf8(wanted, cp);
    if (text::to_utf8(wanted_, cp) != wanted) return;  // not a text of the page: nothing shorter
    for (int b = 0; b < 256; ++b) {
      const std::string up = text::upper(text::to_utf8(std::string(1, static_cast<char>(b)), cp));
      const std::string back = text::from_utf8(up, cp);
      capital_[static_cast<size_t>(b)] = back.size() == 1 && text::to_utf8(back, cp) == up
                                             ? static_cast<unsigned char>(back[0])
                                             : kNoCapital;
    }
    // Letters of the page's lower half are the plain ASCII ones in every
    // page the files use; where not, every byte goes through the table.
    ascii_ = true;
    for (int b = 0; b < 0x80; ++b)
      if (capital_[static_cast<size_t>(b)] !=
          static_cast<unsigned char>(text::upper_ascii(static_cast<char>(b))))
        ascii_ = false;
    for (const auto& [at, len] : slots_) all_.resize(all_.size() + len);
    usable_ = true;
    // Fields lying one after another in the record are one run of bytes.
    for (const auto& slot : slots_) {
      if (!runs_.empty() && runs_.back().first + runs_.back().second == slot.first)
        runs_.back().second += slot.second;
      else
        runs_.push_back(slot);
    }
    // The bytes a match can start with: the capital the text starts with
    // and its small letter, where the page's lower half is plain ASCII.
    if (ascii_ && !wanted_.empty())
      for (int b = 0; b < 0x80; ++b)
        if (capital_[static_cast<size_t>(b)] == static_cast<unsigned char>(wanted_[0]))
          firsts_.push_back(static_cast<char>(b));
    if (firsts_.size() > 2) firsts_.clear();
  }
  bool usable() const { return usable_; }
  // Whether the record holds the text; nullopt: the full test decides. A
  // record all of ASCII is looked at where the text could start (the bytes
  // found by memchr), not made capitals byte by byte.
  std::optional<bool> holds(std::string_view raw) {
    if (firsts_.empty()) return holds_made(raw);
    uint64_t any = 0;
    for (const auto& [at, len] : runs_) {
      if (at + len > raw.size()) return std::nullopt;
      const char* in = raw.data() + at;
      size_t i = 0;
      for (; i + 8 <= len; i += 8) {
        uint64_t w;
        std::memcpy(&w, in + i, 8);
        any |= w;
      }
      for (; i < len; ++i) any |= static_cast<unsigned char>(in[i]);
    }
    if (any & kHigh) return holds_made(raw);  // a letter past ASCII: capitals by the page
    for (size_t r = 0; r < runs_.size(); ++r) {
      const char* in = raw.data() + runs_[r].first;
      const size_t len = runs_[r].second;
      for (const char first : firsts_)
        for (const char* p = in; (p = static_cast<const char*>(
                                      std::memchr(p, first, len - static_cast<size_t>(p - in))));
             ++p)
          if (rest_at(raw, r, static_cast<size_t>(p - in) + 1)) return true;
    }
    return false;
  }

 private:
  // Whether the text past its first byte follows from `off` of run `r` on,
  // through the runs after it as the fields are joined.
  bool rest_at(std::string_view raw, size_t r, size_t off) const {
    for (size_t j = 1; j < wanted_.size(); ++j, ++off) {
      while (off == runs_[r].second) {
        if (++r == runs_.size()) return false;
        off = 0;
      }
      const auto b = static_cast<unsigned char>(raw[runs_[r].first + off]);
      if (capital_[b] != static_cast<unsigned char>(wanted_[j])) return false;
    }
    return true;
  }

  // The fields made capitals into one text, and the text looked for in it.
  std::optional<bool> holds_made(std::string_view raw) {
    char* out = all_.data();
    uint16_t seen = 0;
    for (const auto& [at, len] : slots_) {
      if (at + len > raw.size()) return std::nullopt;
      const auto* in = reinterpret_cast<const unsigned char*>(raw.data() + at);
      size_t i = 0;
      // Eight bytes at a time while they are ASCII: most names and notes.
      if (ascii_)
        for (; i + 8 <= len; i += 8, out += 8) {
          uint64_t w;
          std::memcpy(&w, in + i, 8);
          if (w & kHigh) {
            for (size_t j = 0; j < 8; ++j) {
              const uint16_t c = capital_[in[i + j]];
              seen |= c;
              out[j] = static_cast<char>(c);
            }
            continue;
          }
          w = upper_ascii8(w);
          std::memcpy(out, &w, 8);
        }
      for (; i < len; ++i) {
        const uint16_t c = capital_[in[i]];
        seen |= c;
        *out++ = static_cast<char>(c);
      }
    }
    if (seen & kNoCapital) return std::nullopt;
    return all_.find(wanted_) != std::string::npos;
  }

  static constexpr uint16_t kNoCapital = 0x100;
  static constexpr uint64_t kHigh = 0x8080808080808080ull;
  static constexpr uint64_t kOnes = 0x0101010101010101ull;
  // Capitals of eight ASCII bytes: a byte's top bit tells, after adding, whether
  // it is at least 'a' and whether it is past 'z'; no byte carries into the next.
  static uint64_t upper_ascii8(uint64_t w) {
    const uint64_t from_a = w + kOnes * (0x80 - 'a');
    const uint64_t past_z = w + kOnes * (0x80 - 'z' - 1);
    return w ^ (((from_a ^ past_z) & kHigh) >> 2);
  }
  std::vector<std::pair<size_t, size_t>> slots_;
  std::vector<std::pair<size_t, size_t>> runs_;  // slots_ next to each other joined
  std::string firsts_;
  std::array<uint16_t, 256> capital_{};
  std::string wanted_, all_;
  bool usable_ = false, ascii_ = false;
};

}  // namespace

bool find_as_typed(Context& cx, Kind k, std::string_view typed) {
  store::Session& s = *cx.session;
  const char* alias = alias_of(k);
  if (!s.area_of(alias)) return false;
  const std::string t = text::upper(text::alltrim(typed));
  if (const double code = text::val(t);
      code != 0 && seek_tag(s, alias, kByCode, Value(text::str(code, 6))))
    return true;
  if (seek_tag(s, alias, kByName, Value(t))) return true;
  if (seek_tag(s, alias, kByNip, Value(text::alltrim(shell::lib::cnv_nip(t))))) return true;
  return seek_tag(s, alias, kByCard, Value(t));
}

bool TextSearch::press(Context& cx, Kind k, std::string_view typed) {
  store::Session& s = *cx.session;
  const char* alias = alias_of(k);
  if (!s.area_of(alias)) return false;
  if (restart_) {
    restart_ = false;
    s.go_top(alias);
  } else if (s.eof(alias)) {
    restart_ = true;
    return false;
  } else {
    s.skip(1, alias);
  }
  const std::string wanted = text::upper(text::alltrim(typed));
  const store::BoundFields f(s, alias,
                             {"nazwa", "nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4", "info"});
  // The walk's reads held in slices: each index checked once a slice.
  store::SliceHold hold(s, 256);
  ByteSearch bytes(f, wanted);
  store::WorkArea* wa = f.area();
  // A move that fails may have closed the area: only then is it found again by name.
  for (bool on = !s.eof(alias); on; on = s.skip(1, wa->alias) ? !wa->eof : !s.eof(alias)) {
    hold.step();
    std::optional<bool> in;
    if (bytes.usable()) in = bytes.holds(wa->table->raw());
    if (in ? *in : haystack(f).find(wanted) != std::string::npos) return true;
  }
  restart_ = true;  // ran off the end: the next press starts at the top
  return false;
}

}  // namespace qel::contractors
