#include "shell/lib/checksums.h"

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/win_text.h"

namespace qel::shell::lib {
namespace {

constexpr size_t kLineLimit = 250;

// The CRC table split into high and low bytes, as the routine keeps it.
struct CrcTable {
  std::array<uint8_t, 256> hi{}, lo{};
  CrcTable() {
    for (int i = 0; i < 256; ++i) {
      uint16_t c = static_cast<uint16_t>(i << 8);
      for (int b = 0; b < 8; ++b)
        c = static_cast<uint16_t>(c & 0x8000 ? (c << 1) ^ 0x1021 : c << 1);
      hi[static_cast<size_t>(i)] = static_cast<uint8_t>(c >> 8);
      lo[static_cast<size_t>(i)] = static_cast<uint8_t>(c & 0xFF);
    }
  }
};

// Lines as the platform's line reader gives them: split at CR, LF or CR LF,
// a line longer than the limit continuing as the next one.
std::vector<std::string> read_lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      out.push_back(std::move(cur));
      cur.clear();
      continue;
    }
    cur += c;
    if (cur.size() == kLineLimit) {
      out.push_back(std::move(cur));
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

std::string rtrim_bytes(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

uint16_t crc16(std::string_view bytes) {
  static const CrcTable t;
  uint8_t hi = 0, lo = 0;
  for (unsigned char b : bytes) {
    const uint8_t i = hi ^ b;
    hi = lo ^ t.hi[i];
    lo = t.lo[i];
  }
  return static_cast<uint16_t>(hi << 8 | lo);
}

std::string sum_16(std::string_view text) {
  uint16_t crc = crc16(win_bytes(text));
  if (crc == 0) return "00";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (; crc != 0; crc = static_cast<uint16_t>(crc >> 4)) out.insert(out.begin(), kHex[crc & 15]);
  return out;
}

std::string check_row(size_t rows, uint64_t sum) {
  std::string n = std::to_string(rows);
  if (n.size() < 6) n.insert(0, 6 - n.size(), '0');
  return n + "|C_SUM=" + std::to_string(sum);
}

uint64_t row_sum(std::string_view row) {
  uint64_t sum = 0;
  for (unsigned char b : row)
    if (b != '\r' && b != '\n') sum += b;
  return sum;
}

bool check_c_sum(const std::filesystem::path& file, std::string_view all_rows) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const bool every = all_rows == "T";
  double declared_rows = 0, declared_sum = 0;
  uint64_t rows = 0, sum = 0;
  for (std::string line : read_lines(bytes)) {
    const std::string head = line.substr(0, 6);
    if (every ? text::alltrim(head).empty() : text::val(head) == 0) continue;
    line = rtrim_bytes(std::move(line));
    if (line.size() >= 13 && line.compare(7, 6, "C_SUM=") == 0) {
      declared_rows = text::val(line.substr(0, 6));
      declared_sum = text::val(line.size() > 13 ? line.substr(13, 12) : std::string());
      continue;
    }
    ++rows;
    sum += row_sum(line);
  }
  return static_cast<double>(rows) == declared_rows && static_cast<double>(sum) == declared_sum;
}

}  // namespace qel::shell::lib
