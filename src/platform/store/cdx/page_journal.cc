#include "platform/store/cdx/page_journal.h"

#include <cstring>

#include "platform/store/byte_order.h"

namespace qel::cdx {

namespace {
constexpr char kMagic[4] = {'Q', 'P', 'J', '1'};
// Header: magic, 4 unused, seen (8), length of what follows (8), checksum (8).
constexpr size_t kSeenAt = 8, kLengthAt = 16, kSumAt = 24;
}  // namespace

PageJournal::PageJournal(std::filesystem::path index) : path_(path_for(index)) {}

std::filesystem::path PageJournal::path_for(const std::filesystem::path& index) {
  std::filesystem::path p = index;
  p += ".jrn";
  return p;
}

uint64_t PageJournal::get64(const uint8_t* p) {
  return store::get_le64(reinterpret_cast<const char*>(p));
}
uint32_t PageJournal::get32(const uint8_t* p) {
  return store::get_le32(reinterpret_cast<const char*>(p));
}

// A word-wise mix over the seen bytes and the writes (a session's pages are
// hashed on every write, so a byte-wise hash would cost): a record cut short
// fails it.
uint64_t PageJournal::checksum(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull ^ n;
  auto mix = [&h](const uint8_t* at) {
    uint64_t w;
    std::memcpy(&w, at, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  };
  size_t i = 0;
  // Four words a step: the same mix, a quarter of the loop's tests.
  for (; i + 32 <= n; i += 32) {
    mix(p + i);
    mix(p + i + 8);
    mix(p + i + 16);
    mix(p + i + 24);
  }
  for (; i + 8 <= n; i += 8) mix(p + i);
  for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

bool PageJournal::open_file(bool create) {
  if (file_.is_open()) return true;
  using store::OsFile;
  if (file_.open(path_, OsFile::Access::ReadWrite) == OsFile::OpenResult::Ok) return true;
  // Another station may make it at the same moment.
  return create && (file_.create(path_, false) ||
                    file_.open(path_, OsFile::Access::ReadWrite) == OsFile::OpenResult::Ok);
}

void PageJournal::start(const uint8_t seen[8]) {
  buf_.assign(kHead, 0);
  std::memcpy(buf_.data(), kMagic, 4);
  std::memcpy(buf_.data() + kSeenAt, seen, 8);
}

void PageJournal::add(uint64_t off, const void* data, size_t n) {
  char head[12];
  store::put_le64(head, off);
  store::put_le32(head + 8, static_cast<uint32_t>(n));
  // Appended as they are: no room zeroed first to be copied over.
  const auto* bytes = static_cast<const uint8_t*>(data);
  buf_.insert(buf_.end(), reinterpret_cast<const uint8_t*>(head),
              reinterpret_cast<const uint8_t*>(head) + 12);
  buf_.insert(buf_.end(), bytes, bytes + n);
}

bool PageJournal::write() {
  if (failed_ || buf_.size() < kHead) return false;
  if (!open_file(true)) return failed_ = true, false;
  store::put_le64(reinterpret_cast<char*>(&buf_[kLengthAt]), buf_.size() - kHead);
  // The checksum covers the seen bytes, then the writes.
  uint64_t sum = checksum(&buf_[kSeenAt], 8);
  sum ^= checksum(&buf_[kHead], buf_.size() - kHead);
  store::put_le64(reinterpret_cast<char*>(&buf_[kSumAt]), sum);
  written_ = put(buf_.data(), buf_.size());
  return written_;
}

bool PageJournal::put(const void* data, size_t n) {
  if (head_ && n > room_) grow_mapping(n);
  if (head_ && n <= room_) {
    std::memcpy(head_, data, n);
    if (!file_.map_cut()) return true;
    file_.unmap();  // cut short behind our back: written as a file from now on
    head_ = nullptr;
    room_ = 0;
  }
  return file_.write_at(0, data, n);
}

// The file grows (never shrinks) to hold the record, and the mapping with it.
void PageJournal::grow_mapping(size_t n) {
  constexpr uint64_t kStep = uint64_t{64} << 10;
  const uint64_t want = (n + kStep - 1) / kStep * kStep;
  if (!file_.extend(want)) return;
  if (char* p = file_.map(want, true)) {
    head_ = p;
    room_ = want;
  } else {
    head_ = nullptr;
    room_ = 0;
  }
}

void PageJournal::done() {
  if (!written_) return;
  written_ = false;
  const char none[4] = {};
  put(none, sizeof none);
}

void PageJournal::clear(const std::filesystem::path& index) {
  store::OsFile f;
  if (f.open(path_for(index), store::OsFile::Access::ReadWrite) != store::OsFile::OpenResult::Ok)
    return;
  const char none[4] = {};
  f.write_at(0, none, sizeof none);
}

void PageJournal::map_head() {
  mapping_tried_ = true;
  if (!file_.maps_coherently()) return;
  // Under the index lock no record is being written: a file shorter than a
  // head (made just now, or a record cut short) is padded with zeros, so the
  // mapped head lies inside the file.
  const uint64_t size = file_.size();
  if (size < kHead) {
    const uint8_t zeros[kHead] = {};
    if (!file_.write_at(size, zeros, kHead - size)) return;
  }
  // Written through too where the file can be made to hold the records.
  if (file_.writable()) grow_mapping(kHead);
  if (!head_) head_ = file_.map(kHead);
}

bool PageJournal::read_head(uint8_t* head) {
  if (head_) {
    std::memcpy(head, head_, kHead);
    if (!file_.map_cut()) return true;
    file_.unmap();  // cut short behind our back: read the file from now on
    head_ = nullptr;
    room_ = 0;
  }
  return file_.read_at(0, head, kHead);
}

bool PageJournal::load_pending(const uint8_t now[8]) {
  buf_.clear();
  if (!open_file(watch_)) {
    watch_ = false;  // cannot be made here: looked for as it comes
    return false;
  }
  if (watch_ && !mapping_tried_) map_head();
  uint8_t head[kHead];
  if (!read_head(head) || std::memcmp(head, kMagic, 4) != 0 ||
      std::memcmp(head + kSeenAt, now, 8) != 0)
    return false;
  const uint64_t len = get64(head + kLengthAt);
  if (len > (uint64_t{1} << 31)) return false;
  buf_.resize(kHead + len);
  std::memcpy(buf_.data(), head, kHead);
  if (!file_.read_at(kHead, buf_.data() + kHead, len)) return buf_.clear(), false;
  uint64_t sum = checksum(head + kSeenAt, 8);
  sum ^= checksum(&buf_[kHead], len);
  if (sum != get64(head + kSumAt)) return buf_.clear(), false;
  // Every write whole inside the record.
  for (size_t at = kHead; at < buf_.size();) {
    if (at + 12 > buf_.size() || at + 12 + get32(&buf_[at + 8]) > buf_.size())
      return buf_.clear(), false;
    at += 12 + get32(&buf_[at + 8]);
  }
  written_ = true;  // done() once written again
  return true;
}

}  // namespace qel::cdx
