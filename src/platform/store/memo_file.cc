#include "platform/store/memo_file.h"

#include <algorithm>
#include <cstring>

#include "platform/store/byte_order.h"
#include "platform/store/lock_layout.h"
#include "platform/store/paths.h"
#include "platform/text/ascii_case.h"

namespace qel::store {

namespace {

constexpr uint32_t kHeaderSize = 512;
constexpr uint32_t kDbtBlock = 512;
// Lengths above this are checked against the file size before reading, so a
// damaged length cannot make us allocate gigabytes.
constexpr uint32_t kTrustedLength = 1 << 20;
// A dBase III memo has no length: one without its 0x1A stops here.
constexpr size_t kMaxDbtMemo = 64u << 20;
// SET BLOCKSIZE TO 0 gives blocks of one byte, the smallest there are.
constexpr uint32_t kMinBlockSize = 1;
constexpr uint32_t kMaxBlockSize = 0x10000;

// The block size in the header: 16 bits at 6, or 32 bits at 4 when it needs them.
void put_block_size(char* h, uint32_t bs) {
  if (bs > 0xFFFF)
    put_be32(h + 4, bs);
  else
    put_be16(h + 6, static_cast<uint16_t>(bs));
}

uint32_t blocks_for(uint64_t bytes, uint32_t bs) {
  return static_cast<uint32_t>((bytes + bs - 1) / bs);
}

// Where a new memo goes: at the end of the file. A "next free" below it is
// stale (data already there stays). One above it means the file lost memos
// its header still counts (a cut file): writing past the end would make
// their pointers read the gap as empty memos, so that is refused.
bool append_block(uint32_t next_free, uint32_t first, uint64_t size, uint32_t bs, uint32_t& at) {
  at = std::max(first, blocks_for(size, bs));
  return next_free <= at;
}

// Holds the header lock of a memo file while "next free" is read and raised.
class HeaderLock {
 public:
  HeaderLock(OsFile& f, bool shared) : f_(f), shared_(shared) {}
  bool acquire(int attempts = 2000) {
    if (!shared_) return held_ = true;
    for (int i = 0; i < attempts; ++i) {
      if (f_.try_lock(locks::kMemoHeaderLock, 1, true)) return held_ = true;
      struct timespec ts {
        0, 500000
      };
      nanosleep(&ts, nullptr);
    }
    return false;
  }
  ~HeaderLock() {
    if (held_ && shared_) f_.unlock(locks::kMemoHeaderLock, 1);
  }

 private:
  OsFile& f_;
  bool shared_;
  bool held_ = false;
};

class FptFile : public MemoFile {
 public:
  FptFile(OsFile f, bool shared) : file_(std::move(f)), shared_(shared) {}

  bool load_header() {
    char h[8];
    if (!file_.read_at(0, h, 8)) return false;
    uint32_t bs = get_be16(h + 6);
    if (bs == 0) bs = get_be32(h + 4);  // some writers keep it as one 32-bit value
    if (bs < kMinBlockSize || bs > kMaxBlockSize) return false;
    bs_ = bs;
    first_ = blocks_for(kHeaderSize, bs_);
    next_ = get_be32(h);
    return true;
  }

  bool read(uint32_t block, std::string& out, uint32_t* type) override {
    out.clear();
    damaged_ = false;
    if (type) *type = kText;
    if (block == 0) return true;
    uint64_t pos = uint64_t{block} * bs_;
    char h[8];
    if (block < first_ || !file_.read_at(pos, h, 8)) return damaged();
    if (type) *type = get_be32(h);
    uint32_t len = get_be32(h + 4);
    if (len > kTrustedLength && pos + 8 + len > file_.size()) return damaged();
    out.resize(len);
    return file_.read_at(pos + 8, out.data(), len) || damaged();
  }

  bool write(uint32_t old_block, std::string_view data, uint32_t type, uint32_t& block) override {
    block = 0;
    damaged_ = false;
    if (data.empty()) return true;
    // An old memo that cannot be read stays as it is: what it covers is unknown.
    uint32_t held = 0;
    if (old_block != 0 && (held = occupied(old_block)) == 0) return damaged();
    uint32_t need = blocks_for(8 + uint64_t{data.size()}, bs_);
    if (need <= held) return put(old_block, data, type, block);
    HeaderLock lock(file_, shared_);
    if (!lock.acquire()) return false;
    uint32_t nf = next_;
    char h[4];
    if (shared_ && !file_.read_at(0, h, 4)) return false;
    if (shared_) nf = get_be32(h);
    uint32_t at = 0;
    if (!append_block(nf, first_, file_.size(), bs_, at)) return damaged();
    if (!put(at, data, type, block)) return false;
    put_be32(h, at + need);
    if (!file_.write_at(0, h, 4)) return false;
    next_ = at + need;
    return true;
  }

  bool reset() override {
    std::string h(kHeaderSize, '\0');
    put_be32(&h[0], first_);
    put_block_size(h.data(), bs_);
    next_ = first_;
    damaged_ = false;
    return file_.truncate(0) && file_.write_at(0, h.data(), h.size());
  }

  bool reload() override { return load_header(); }
  int block_size() const override { return static_cast<int>(bs_); }
  OsFile& file() override { return file_; }

 private:
  // The blocks of a memo that reads whole; 0 for a pointer into the header
  // or past the end, or a length past the end.
  uint32_t occupied(uint32_t block) {
    const uint64_t pos = uint64_t{block} * bs_;
    char h[8];
    if (block < first_ || !file_.read_at(pos, h, 8)) return 0;
    const uint64_t len = get_be32(h + 4);
    if (pos + 8 + len > file_.size()) return 0;
    return blocks_for(8 + len, bs_);
  }

  bool put(uint32_t at, std::string_view data, uint32_t type, uint32_t& block) {
    buf_.resize(8 + data.size());
    put_be32(buf_.data(), type);
    put_be32(buf_.data() + 4, static_cast<uint32_t>(data.size()));
    std::memcpy(buf_.data() + 8, data.data(), data.size());
    if (!file_.write_at(uint64_t{at} * bs_, buf_.data(), buf_.size())) return false;
    block = at;
    return true;
  }

  OsFile file_;
  bool shared_;
  uint32_t bs_ = 64;
  uint32_t first_ = 8;
  uint32_t next_ = 8;  // exact only in exclusive use; shared writers re-read it
  std::string buf_;
};

class DbtFile : public MemoFile {
 public:
  DbtFile(OsFile f, bool shared) : file_(std::move(f)), shared_(shared) {}

  bool load_header() {
    char h[4];
    if (!file_.read_at(0, h, 4)) return false;
    next_ = get_le32(h);
    return true;
  }

  bool read(uint32_t block, std::string& out, uint32_t* type) override {
    out.clear();
    damaged_ = false;
    if (type) *type = kText;
    if (block == 0) return true;
    uint64_t pos = uint64_t{block} * kDbtBlock, size = file_.size();
    if (pos >= size) return damaged();
    char chunk[kDbtBlock];
    while (pos < size && out.size() < kMaxDbtMemo) {
      long n = file_.read_some_at(pos, chunk, sizeof chunk);
      if (n <= 0) break;
      const char* end = static_cast<const char*>(std::memchr(chunk, 0x1A, static_cast<size_t>(n)));
      if (end) return out.append(chunk, static_cast<size_t>(end - chunk)), true;
      out.append(chunk, static_cast<size_t>(n));
      pos += static_cast<uint64_t>(n);
    }
    return true;  // no terminator: the memo runs to the end of the file
  }

  bool write(uint32_t, std::string_view data, uint32_t, uint32_t& block) override {
    block = 0;
    damaged_ = false;
    if (data.empty()) return true;
    HeaderLock lock(file_, shared_);
    if (!lock.acquire()) return false;
    uint32_t nf = next_;
    char h[4];
    if (shared_ && !file_.read_at(0, h, 4)) return false;
    if (shared_) nf = get_le32(h);
    uint32_t at = 0;
    if (!append_block(nf, 1, file_.size(), kDbtBlock, at)) return damaged();
    buf_.assign(data);
    buf_.append("\x1A\x1A", 2);
    buf_.resize(uint64_t{blocks_for(buf_.size(), kDbtBlock)} * kDbtBlock, '\0');
    if (!file_.write_at(uint64_t{at} * kDbtBlock, buf_.data(), buf_.size())) return false;
    next_ = at + blocks_for(buf_.size(), kDbtBlock);
    put_le32(h, next_);
    if (!file_.write_at(0, h, 4)) return false;
    block = at;
    return true;
  }

  bool reset() override {
    std::string h(kHeaderSize, '\0');
    put_le32(&h[0], 1);
    h[16] = 0x03;  // dBase III memo version
    next_ = 1;
    damaged_ = false;
    return file_.truncate(0) && file_.write_at(0, h.data(), h.size());
  }

  bool reload() override { return load_header(); }
  int block_size() const override { return kDbtBlock; }
  OsFile& file() override { return file_; }

 private:
  OsFile file_;
  bool shared_;
  uint32_t next_ = 1;
  std::string buf_;
};

}  // namespace

std::unique_ptr<MemoFile> MemoFile::open(const std::filesystem::path& p, MemoKind kind,
                                         bool writable, bool shared) {
  OsFile f;
  if (f.open(p, writable ? OsFile::Access::ReadWrite : OsFile::Access::Read) !=
      OsFile::OpenResult::Ok)
    return nullptr;
  if (f.size() < (kind == MemoKind::Dbt ? 4 : 8)) return nullptr;
  if (kind == MemoKind::Dbt) {
    auto m = std::make_unique<DbtFile>(std::move(f), shared);
    return m->load_header() ? std::move(m) : nullptr;
  }
  auto m = std::make_unique<FptFile>(std::move(f), shared);
  return m->load_header() ? std::move(m) : nullptr;
}

std::unique_ptr<MemoFile> MemoFile::create(const std::filesystem::path& p, MemoKind kind,
                                           int block_size) {
  if (kind == MemoKind::Fpt && (block_size < static_cast<int>(kMinBlockSize) ||
                                block_size > static_cast<int>(kMaxBlockSize)))
    return nullptr;
  OsFile f;
  if (!f.create(p, true)) return nullptr;
  std::string h(kHeaderSize, '\0');
  if (kind == MemoKind::Dbt) {
    put_le32(&h[0], 1);
    h[16] = 0x03;
  } else {
    const auto bs = static_cast<uint32_t>(block_size);
    put_be32(&h[0], blocks_for(kHeaderSize, bs));
    put_block_size(h.data(), bs);
  }
  if (!f.write_at(0, h.data(), h.size())) return nullptr;
  f.close();
  return open(p, kind, true, false);
}

std::filesystem::path MemoFile::path_for(const std::filesystem::path& table, MemoKind kind) {
  std::string ext = table.extension().string();
  const std::string lower = text::lower_ascii(ext);
  bool upper = !ext.empty() && ext != lower;
  std::string memo_ext;
  if (lower == ".dbf" || lower.empty()) {
    memo_ext = kind == MemoKind::Dbt ? ".dbt" : ".fpt";
  } else if (lower == ".dbc") {
    memo_ext = ".dct";
  } else {
    memo_ext = lower;
    memo_ext.back() = 't';
  }
  if (upper) memo_ext = text::upper_ascii(memo_ext);
  std::filesystem::path p = table;
  p.replace_extension(memo_ext);
  return find_case_insensitive(p);
}

}  // namespace qel::store
