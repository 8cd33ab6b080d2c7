#include "platform/store/transfer/ole2_writer.h"

#include <algorithm>
#include <vector>

namespace qel::transfer {
namespace {

constexpr uint32_t kSector = 512;
constexpr uint32_t kIdsPerSector = kSector / 4;
constexpr uint32_t kHeaderFatIds = 109;
constexpr uint32_t kMiniCutoff = 4096;
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

void put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Sector counts: stream, then one directory sector, then FAT, then DIFAT.
struct Layout {
  uint32_t stream = 0;
  uint32_t fat = 0;
  uint32_t difat = 0;
  uint32_t dir() const { return stream; }
  uint32_t first_fat() const { return stream + 1; }
  uint32_t first_difat() const { return stream + 1 + fat; }
  uint32_t total() const { return stream + 1 + fat + difat; }
};

Layout plan(uint32_t stream_sectors) {
  Layout l;
  l.stream = stream_sectors;
  // The FAT must map every sector including its own and the DIFAT's.
  while (true) {
    l.difat = l.fat > kHeaderFatIds
                  ? (l.fat - kHeaderFatIds + kIdsPerSector - 2) / (kIdsPerSector - 1)
                  : 0;
    if (l.fat * kIdsPerSector >= l.total()) return l;
    ++l.fat;
  }
}

std::string directory_entry(std::u16string_view name, uint8_t type, uint32_t child, uint32_t start,
                            uint32_t size, const uint8_t* clsid) {
  std::string e(128, '\0');
  for (size_t i = 0; i < name.size(); ++i) put16(e, 2 * i, name[i]);
  put16(e, 64, static_cast<uint16_t>(2 * (name.size() + 1)));
  e[66] = static_cast<char>(type);
  e[67] = 1;  // black in the red-black tree
  put32(e, 68, kNoStream);
  put32(e, 72, kNoStream);
  put32(e, 76, child);
  if (clsid) std::copy(clsid, clsid + 16, e.begin() + 80);
  put32(e, 116, start);
  put32(e, 120, size);
  return e;
}

std::string empty_entry() {
  std::string e(128, '\0');
  put32(e, 68, kNoStream);
  put32(e, 72, kNoStream);
  put32(e, 76, kNoStream);
  return e;
}

std::string header(const Layout& l) {
  std::string h(kSector, '\0');
  const char magic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  std::copy(magic, magic + 8, h.begin());
  put16(h, 24, 0x003E);  // minor version
  put16(h, 26, 0x0003);  // major version 3
  put16(h, 28, 0xFFFE);  // little-endian
  put16(h, 30, 9);       // 2^9-byte sectors
  put16(h, 32, 6);       // 2^6-byte mini sectors
  put32(h, 44, l.fat);
  put32(h, 48, l.dir());
  put32(h, 56, kMiniCutoff);
  put32(h, 60, kEndOfChain);  // no mini FAT
  put32(h, 68, l.difat ? l.first_difat() : kEndOfChain);
  put32(h, 72, l.difat);
  for (uint32_t i = 0; i < kHeaderFatIds; ++i)
    put32(h, 76 + 4 * i, i < l.fat ? l.first_fat() + i : kFree);
  return h;
}

std::vector<uint32_t> fat_entries(const Layout& l) {
  std::vector<uint32_t> fat(l.fat * kIdsPerSector, kFree);
  for (uint32_t i = 0; i < l.stream; ++i) fat[i] = i + 1 < l.stream ? i + 1 : kEndOfChain;
  fat[l.dir()] = kEndOfChain;
  for (uint32_t i = 0; i < l.fat; ++i) fat[l.first_fat() + i] = kFatSector;
  for (uint32_t i = 0; i < l.difat; ++i) fat[l.first_difat() + i] = kDifatSector;
  return fat;
}

// FAT sector ids beyond the header's 109, 127 to a sector, each sector
// ending with the next one's id.
std::string difat_sectors(const Layout& l) {
  std::string out(l.difat * kSector, '\0');
  uint32_t id = kHeaderFatIds;
  for (uint32_t s = 0; s < l.difat; ++s) {
    size_t base = s * kSector;
    for (uint32_t k = 0; k + 1 < kIdsPerSector; ++k, ++id)
      put32(out, base + 4 * k, id < l.fat ? l.first_fat() + id : kFree);
    put32(out, base + kSector - 4, s + 1 < l.difat ? l.first_difat() + s + 1 : kEndOfChain);
  }
  return out;
}

}  // namespace

std::string ole2_file(std::string_view name, std::string_view stream,
                      const std::array<uint8_t, 16>& root_clsid) {
  uint32_t size = std::max<uint32_t>(static_cast<uint32_t>(stream.size()), kMiniCutoff);
  uint32_t sectors = (size + kSector - 1) / kSector;
  Layout l = plan(sectors);

  std::string out = header(l);
  out.append(stream);
  out.append(static_cast<size_t>(sectors) * kSector - stream.size(), '\0');

  std::u16string wide(name.begin(), name.end());
  out += directory_entry(u"Root Entry", 5, 1, kEndOfChain, 0, root_clsid.data());
  out += directory_entry(wide, 2, kNoStream, 0, size, nullptr);
  out += empty_entry();
  out += empty_entry();

  std::string fat(l.fat * kSector, '\0');
  std::vector<uint32_t> ids = fat_entries(l);
  for (size_t i = 0; i < ids.size(); ++i) put32(fat, 4 * i, ids[i]);
  out += fat;
  out += difat_sectors(l);
  return out;
}

}  // namespace qel::transfer
