// Byte-level invariants of a DBF file and its FPT memo, checked straight from
// the bytes with no store code, so that it can judge the store's files and
// (to show that it works) a peer's:
// - known type byte; header length = 32 + 32n + 1 (+ 263 for VFP)
// - record length = 1 + the field lengths; VFP field displacements in order
// - VFP flags: 0x02 exactly when there are memo fields (0x01 is the CDX's business)
// - file size = header + count * record length, plus one 0x1A at most
// - every record starts with ' ' or '*'
// - FPT: block size > 0, "next free" at or past the end of every memo used,
//   every memo pointer at a block of type 1 (2 for G) whose data lies in the file
// Returns "" when all hold, otherwise the faults found, one per line.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/temp_dir.h"

namespace qel::store {

inline std::string check_dbf_invariants(const std::filesystem::path& dbf) {
  std::string f = testkit::read_file(dbf), faults;
  auto fault = [&](const std::string& s) { faults += s + "\n"; };
  auto u8 = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(f[i])); };
  auto le = [&](size_t i, int n) {
    uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k) v = (v << 8) | u8(i + static_cast<size_t>(k));
    return v;
  };
  if (f.size() < 32) return "shorter than a header\n";
  uint32_t type = u8(0), count = le(4, 4), hl = le(8, 2), rl = le(10, 2), flags = u8(28);
  bool vfp = type >= 0x30 && type <= 0x32;
  if (type != 0x02 && type != 0x03 && type != 0x83 && type != 0xF5 && type != 0xFB && !vfp)
    fault("unknown type byte");
  struct Field {
    char type;
    uint32_t offset, len;
  };
  std::vector<Field> fields;
  size_t pos = 32;
  uint32_t offset = 1;
  while (pos + 32 <= f.size() && f[pos] != '\r') {
    Field fd{f[pos + 11], offset, u8(pos + 16)};
    if (vfp && le(pos + 12, 4) != offset)
      fault("displacement of field " + std::to_string(fields.size()));
    offset += fd.len;
    fields.push_back(fd);
    pos += 32;
  }
  if (pos >= f.size() || f[pos] != '\r') return faults + "no header terminator\n";
  if (hl != 32 + 32 * fields.size() + 1 + (vfp ? 263 : 0))
    fault("header length " + std::to_string(hl));
  if (rl != offset) fault("record length " + std::to_string(rl) + " != " + std::to_string(offset));
  bool memo = false;
  for (const auto& fd : fields) memo = memo || fd.type == 'M' || fd.type == 'G' || fd.type == 'W';
  if (vfp && ((flags & 0x02) != 0) != memo) fault("memo flag in byte 28");
  uint64_t expected = hl + uint64_t{count} * rl;
  if (f.size() != expected && !(f.size() == expected + 1 && f.back() == 0x1A))
    fault("file size " + std::to_string(f.size()) + " for " + std::to_string(count) + " records");
  for (uint32_t r = 0; r < count && hl + uint64_t{r} * rl < f.size(); ++r) {
    char d = f[hl + r * rl];
    if (d != ' ' && d != '*') fault("delete flag of record " + std::to_string(r + 1));
  }
  if (!memo) return faults;
  std::filesystem::path fpt = dbf;
  fpt.replace_extension(".fpt");
  std::string m = testkit::read_file(fpt);
  if (m.size() < 512) return faults + "memo file missing or short\n";
  auto be = [&](size_t i) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
      v = (v << 8) | static_cast<unsigned char>(m[i + static_cast<size_t>(k)]);
    return v;
  };
  uint32_t next_free = be(0);
  uint32_t bs = (static_cast<unsigned char>(m[6]) << 8) | static_cast<unsigned char>(m[7]);
  if (bs == 0) return faults + "memo block size 0\n";
  for (uint32_t r = 0; r < count; ++r) {
    for (const auto& fd : fields) {
      if (fd.type != 'M' && fd.type != 'G' && fd.type != 'W') continue;
      size_t at = hl + uint64_t{r} * rl + fd.offset;
      if (at + fd.len > f.size()) continue;
      uint32_t block = 0;
      if (fd.len == 4) {
        block = le(at, 4);
      } else {
        for (uint32_t k = 0; k < fd.len; ++k)
          if (f[at + k] >= '0' && f[at + k] <= '9')
            block = block * 10 + static_cast<uint32_t>(f[at + k] - '0');
      }
      if (block == 0) continue;
      uint64_t bpos = uint64_t{block} * bs;
      std::string where = "memo of record " + std::to_string(r + 1);
      if (bpos < 512 || bpos + 8 > m.size()) {
        fault(where + " points outside the file");
        continue;
      }
      uint32_t btype = be(bpos), len = be(bpos + 4);
      if (btype != (fd.type == 'G' ? 2u : 1u))
        fault(where + " has block type " + std::to_string(btype));
      if (bpos + 8 + len > m.size()) fault(where + " runs past the end");
      uint64_t end_block = (bpos + 8 + len + bs - 1) / bs;
      if (next_free < end_block) fault(where + " lies past next free");
    }
  }
  return faults;
}

}  // namespace qel::store
