#include "platform/store/transfer/workbook_check.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace qel::transfer {
namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kUnused = 0xFFFFFFFF;
constexpr size_t kHeaderFatIds = 109;
constexpr uint16_t kMaxNameBytes = 64;
constexpr size_t kMaxRecord = 8224;      // the largest BIFF8 record (freexl's buffer holds it)
constexpr size_t kMaxMiniRecord = 8191;  // freexl's limit when reading from the mini stream
constexpr size_t kMaxXf = 4050;          // Excel's own limit
constexpr uint32_t kMaxRows = 65536;     // of a sheet, in the formats read
constexpr uint32_t kMaxColumns = 256;

uint16_t get16(std::string_view s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) |
                               (static_cast<uint8_t>(s[at + 1]) << 8));
}
uint32_t get32(std::string_view s, size_t at) {
  return get16(s, at) | (uint32_t{get16(s, at + 2)} << 16);
}

// The compound file's sectors and allocation table.
class Compound {
 public:
  bool load(std::string_view file);
  // The workbook stream as freexl reads it (nullopt when freexl would go
  // astray); `mini` tells whether it comes from the mini stream.
  std::optional<std::string> workbook(bool& mini) const;

 private:
  std::string_view sector(uint32_t id) const {
    uint64_t at = (uint64_t{id} + 1) * size_;
    return at + size_ <= file_.size() ? file_.substr(at, size_) : std::string_view();
  }
  bool add_fat_sector(uint32_t id);
  size_t sectors() const { return file_.size() / size_; }
  std::optional<std::string> chain(uint32_t start, uint32_t bytes) const;

  std::string_view file_;
  size_t size_ = 512;
  std::vector<uint32_t> fat_;
};

bool Compound::add_fat_sector(uint32_t id) {
  std::string_view s = sector(id);
  if (s.empty()) return false;
  for (size_t i = 0; i < size_; i += 4) fat_.push_back(get32(s, i));
  return true;
}

bool Compound::load(std::string_view file) {
  static const char kMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  if (file.size() < 512 || std::memcmp(file.data(), kMagic, 8) != 0) return false;
  file_ = file;
  uint16_t shift = get16(file, 30);
  if (shift != 9 && shift != 12) return false;
  size_ = size_t{1} << shift;
  for (size_t i = 0; i < kHeaderFatIds; ++i) {
    uint32_t id = get32(file, 76 + 4 * i);
    if (id != kUnused && !add_fat_sector(id)) return false;
  }
  // The DIFAT as freexl walks it: it gives up (and then parses the file as
  // a raw Excel 2-4 stream) when an end mark comes before the last sector.
  uint32_t difat = get32(file, 68), difat_count = get32(file, 72);
  if (difat_count > sectors()) return false;
  for (uint32_t n = 0; n < difat_count; ++n) {
    std::string_view s = sector(difat);
    if (s.empty()) return false;
    bool ended = false;
    for (size_t i = 0; i + 4 < size_ && !ended; i += 4) {
      uint32_t id = get32(s, i);
      ended = id == kEndOfChain;
      if (!ended && id != kUnused && !add_fat_sector(id)) return false;
    }
    ended = ended || get32(s, size_ - 4) == kEndOfChain;
    if (ended && n + 1 < difat_count) return false;
    difat = get32(s, size_ - 4);
  }
  return !fat_.empty();
}

// `bytes` of the chain from `start`, which must end right after them.
std::optional<std::string> Compound::chain(uint32_t start, uint32_t bytes) const {
  std::string out;
  uint32_t id = start;
  size_t sectors = (size_t{bytes} + size_ - 1) / size_;
  if (sectors > this->sectors()) return std::nullopt;  // longer than the file: a loop
  for (size_t n = 0; n < sectors; ++n) {
    std::string_view s = sector(id);
    if (s.empty() || id >= fat_.size()) return std::nullopt;
    out.append(s);
    id = fat_[id];
  }
  if (sectors > 0 && id != kEndOfChain) return std::nullopt;
  out.resize(bytes);
  return out;
}

std::optional<std::string> Compound::workbook(bool& mini) const {
  // freexl looks only at the first directory sector and takes the first
  // entry named Workbook or Book; the root entry holds the mini stream.
  std::string_view dir = sector(get32(file_, 48));
  if (dir.empty()) return std::nullopt;
  uint32_t mini_start = kEndOfChain, mini_size = 0;
  for (size_t e = 0; e + 128 <= size_; e += 128) {
    uint16_t name_bytes = get16(dir, e + 64);
    if (name_bytes > kMaxNameBytes) return std::nullopt;
    std::string name;
    for (size_t i = 0; i + 1 < name_bytes; i += 2) name += static_cast<char>(get16(dir, e + i));
    name = name.c_str();  // up to the terminator, as freexl compares
    uint32_t start = get32(dir, e + 116), size = get32(dir, e + 120);
    if (name == "Root Entry") mini_start = start, mini_size = size;
    if (name != "Workbook" && name != "Book") continue;
    mini = get32(file_, 64) > 0 && size <= get32(file_, 56);
    if (!mini) return chain(start, size);
    // freexl then reads the records from the start of the mini stream.
    auto stream = chain(mini_start, mini_size);
    if (!stream || size > stream->size()) return std::nullopt;
    stream->resize(size);
    return stream;
  }
  return std::nullopt;
}

// The workbook stream's records, checked where freexl copies by a length
// taken from the file.
class RecordWalk {
 public:
  explicit RecordWalk(bool mini) : max_record_(mini ? kMaxMiniRecord : kMaxRecord) {}
  bool run(std::string_view stream);

 private:
  bool record(uint16_t type, std::string_view data, size_t offset);
  bool text_cell(std::string_view data) const;
  bool new_cells(std::string_view data, uint16_t type);
  bool unicode_fits(std::string_view data, size_t at, size_t chars) const;
  bool sst_ok() const;

  size_t max_record_;
  bool biff8_ = false;
  // freexl's substream state: -1 before the first BOF, 1 inside a substream
  // (where a further BOF is ignored), 0 after an EOF (where a BOF must follow).
  int state_ = -1;
  std::set<uint32_t> sheet_offsets_;    // where the sheets' substreams begin
  bool in_sheet_ = false;               // the current substream is one of them
  bool dimension_seen_ = false;         // in the current substream
  uint32_t rows_ = 0, columns_ = 0;     // as it declares
  std::unordered_set<uint32_t> cells_;  // row and column of each cell given in it
  size_t xf_count_ = 0;
  std::vector<std::string_view> sst_;  // the SST record and its CONTINUE records
  bool in_sst_ = false;
};

bool RecordWalk::run(std::string_view s) {
  size_t pos = 0;
  while (pos + 4 <= s.size()) {
    uint16_t type = get16(s, pos), size = get16(s, pos + 2);
    if (type == 0 && size == 0) break;  // freexl's other end mark
    if (size > max_record_) return false;
    if (pos + 4 + size > s.size()) break;  // a record cut by the stream's end is not read
    if (!record(type, s.substr(pos + 4, size), pos)) return false;
    pos += 4 + size;
  }
  return state_ != -1 && sst_ok();
}

// A BIFF8 string body (flags byte, optional run and extension counts, then
// `chars` characters) that lies within `data` from `at`.
bool RecordWalk::unicode_fits(std::string_view data, size_t at, size_t chars) const {
  if (at >= data.size()) return chars == 0;
  uint8_t flags = static_cast<uint8_t>(data[at]);
  size_t need = at + 1 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
  need += chars * ((flags & 0x01) ? 2 : 1);
  return need <= data.size();
}

// freexl converts a text cell before it knows where the cell may go and
// loses the text when it may not: outside the sheet's declared dimensions or
// outside any sheet.
bool RecordWalk::text_cell(std::string_view d) const {
  if (d.size() < 8 || !in_sheet_) return false;
  if (dimension_seen_ && (get16(d, 0) >= rows_ || get16(d, 2) >= columns_)) return false;
  return biff8_ ? unicode_fits(d, 8, get16(d, 6)) : 8u + get16(d, 6) <= d.size();
}

// freexl overwrites a cell given twice without freeing its text: every cell
// of a sheet must come once (as Excel writes them).
bool RecordWalk::new_cells(std::string_view d, uint16_t type) {
  if (!in_sheet_) return true;
  if (d.size() < 4) return false;
  uint32_t row = get16(d, 0), col = get16(d, 2);
  size_t count = 1;
  if (type == 0x00BD)  // MULRK: as many cells as freexl reads
    for (count = 0; 4 + 6 * count + 6 < d.size(); ++count) {
    }
  for (size_t i = 0; i < count; ++i)
    if (!cells_.insert(row << 16 | ((col + i) & 0xFFFF)).second) return false;
  return true;
}

bool RecordWalk::record(uint16_t type, std::string_view d, size_t offset) {
  if (type == 0x003C && in_sst_) {  // CONTINUE of the shared strings
    sst_.push_back(d);
    return true;
  }
  if (type == 0x003C) return true;
  in_sst_ = false;
  if (state_ != 1) {  // freexl fails on anything but a BOF here
    if (type != 0x0809 || d.size() < 2) return false;
    if (state_ == -1) biff8_ = get16(d, 0) == 0x0600;
    in_sheet_ = state_ == 0 && sheet_offsets_.count(static_cast<uint32_t>(offset)) > 0;
    dimension_seen_ = false;
    cells_.clear();
    state_ = 1;
    return true;
  }
  switch (type) {
    case 0x000A:  // EOF
      state_ = 0;
      return true;
    case 0x0200:  // DIMENSION: a second one would make freexl drop its cells unfreed
      if (dimension_seen_ || d.size() < (biff8_ ? 14u : 10u)) return false;
      dimension_seen_ = true;
      rows_ = biff8_ ? get32(d, 4) : get16(d, 2);
      columns_ = get16(d, biff8_ ? 10 : 6);
      return rows_ <= kMaxRows && columns_ <= kMaxColumns;
    case 0x00FC:  // SST
      if (!sst_.empty()) return false;
      sst_.push_back(d);
      in_sst_ = true;
      return d.size() >= 8;
    case 0x0204:  // LABEL
      return text_cell(d) && new_cells(d, type);
    case 0x0203:  // NUMBER
    case 0x027E:  // RK
    case 0x00BD:  // MULRK
    case 0x00FD:  // LABELSST
    case 0x0205:  // BOOLERR
      return new_cells(d, type);
    case 0x041E:                 // FORMAT
      if (!biff8_) return true;  // freexl copies at most 255 bytes of its buffer
      return d.size() >= 4 && unicode_fits(d, 4, get16(d, 2));
    case 0x0085:  // BOUNDSHEET
      if (d.size() < 7) return false;
      sheet_offsets_.insert(get32(d, 0));
      return biff8_ ? unicode_fits(d, 7, static_cast<uint8_t>(d[6]))
                    : 7u + static_cast<uint8_t>(d[6]) <= d.size();
    case 0x00E0:  // XF
      return ++xf_count_ <= kMaxXf;
    default:
      return true;
  }
}

// Walks the shared strings: a string's header and its run and extension
// counts lie within one record; its characters may go on in the next record
// (which starts with a new flags byte) but in no further one, as freexl
// completes a split string from a single CONTINUE; what follows the
// characters (formatting runs, phonetic data) may spill into the next record
// too, except after a split string.
bool RecordWalk::sst_ok() const {
  if (sst_.empty()) return true;
  uint32_t count = get32(sst_[0], 4);
  size_t seg = 0, pos = 8;
  for (uint32_t i = 0; i < count; ++i) {
    if (pos >= sst_[seg].size()) {
      if (pos > sst_[seg].size() || seg + 1 == sst_.size()) return true;  // freexl stops here
      ++seg, pos = 0;
    }
    std::string_view d = sst_[seg];
    if (pos + 3 > d.size()) return false;
    size_t chars = get16(d, pos);
    uint8_t flags = static_cast<uint8_t>(d[pos + 2]);
    size_t runs_at = pos + 3, ext_at = runs_at + ((flags & 0x08) ? 2 : 0);
    size_t body = ext_at + ((flags & 0x04) ? 4 : 0);
    if (body > d.size()) return false;
    size_t skip =
        ((flags & 0x08) ? 4u * get16(d, runs_at) : 0) + ((flags & 0x04) ? get32(d, ext_at) : 0);
    size_t width = (flags & 0x01) ? 2 : 1;
    size_t fits = (d.size() - body) / width;
    bool split = fits < chars;
    if (!split) {
      pos = body + chars * width;
    } else {
      if ((d.size() - body) % width != 0 || seg + 1 == sst_.size()) return false;
      std::string_view next = sst_[++seg];
      size_t rest = chars - fits;
      if (next.empty()) return false;
      size_t w2 = (static_cast<uint8_t>(next[0]) & 0x01) ? 2 : 1;
      pos = 1 + rest * w2;
      if (pos > next.size()) return false;
    }
    pos += skip;
    if (pos > sst_[seg].size()) {  // the skip may run into the next record, not past it
      if (split) return false;     // freexl forgets a skip after a split string
      if (seg + 1 == sst_.size()) return true;
      pos -= sst_[seg].size();
      if (pos > sst_[++seg].size()) return false;
    }
  }
  return true;
}

}  // namespace

bool safe_for_freexl(std::string_view file) {
  Compound c;
  if (!c.load(file)) return false;
  bool mini = false;
  auto stream = c.workbook(mini);
  return stream && RecordWalk(mini).run(*stream);
}

}  // namespace qel::transfer
