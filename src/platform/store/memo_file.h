// The memo file beside a table: FPT (VFP and FoxPro 2: 512-byte BE header
// with "next free" block and block size; each memo an 8-byte BE block header
// of type and length, then the data, spanning consecutive blocks) or DBT
// (dBase III: 512-byte blocks, the memo ends at 0x1A).
//
// Contract:
// - Block 0 means "no memo"; reading it gives empty data.
// - write() puts a memo in place of the old one when it fits in the blocks
//   the old one occupies, otherwise at the end of the file, raising "next
//   free" under a lock of the header (shared mode) so that appends of
//   several processes never overlap. DBT memos are always appended.
// - Damaged places (a block in the header or past the end, a length past the
//   end) make read() return false. write() never writes over an old memo it
//   cannot read, nor past the end of a file shorter than its "next free"
//   says (a cut file): it returns false and found_damage() tells. The
//   caller reports error 41 then.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/dbf_header.h"
#include "platform/store/os/os_file.h"

namespace qel::store {

class MemoFile {
 public:
  static constexpr uint32_t kPicture = 0;
  static constexpr uint32_t kText = 1;
  static constexpr uint32_t kObject = 2;

  virtual ~MemoFile() = default;

  // Opens an existing memo file; nullptr when it is missing or its header is invalid.
  static std::unique_ptr<MemoFile> open(const std::filesystem::path& p, MemoKind kind,
                                        bool writable, bool shared);
  // Creates an empty memo file (overwriting any), FPT with `block_size` bytes
  // per block, 1 to 65536 (others are refused: nullptr).
  static std::unique_ptr<MemoFile> create(const std::filesystem::path& p, MemoKind kind,
                                          int block_size);
  // The memo file of a table file: .dbf → .fpt/.dbt, .dbc → .dct, otherwise the
  // extension's last letter becomes T (.scx → .sct); the existing file regardless of case.
  static std::filesystem::path path_for(const std::filesystem::path& table, MemoKind kind);

  virtual bool read(uint32_t block, std::string& out, uint32_t* type = nullptr) = 0;
  // Stores `data`; `block` gets its block number (0 for empty data).
  virtual bool write(uint32_t old_block, std::string_view data, uint32_t type, uint32_t& block) = 0;
  // Back to an empty file (ZAP).
  virtual bool reset() = 0;
  // Re-reads the header after the file was rewritten underneath (PACK).
  virtual bool reload() = 0;
  virtual int block_size() const = 0;
  virtual OsFile& file() = 0;

  // The last read() or write() failed because of what the file holds, not
  // because a write failed.
  bool found_damage() const { return damaged_; }

 protected:
  bool damaged() {
    damaged_ = true;
    return false;
  }
  bool damaged_ = false;
};

}  // namespace qel::store
