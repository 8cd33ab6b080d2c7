// Little-endian record building for BIFF workbook streams: a record is a
// 2-byte type, a 2-byte length and its data.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qel::transfer {

class BiffRecord {
 public:
  explicit BiffRecord(uint16_t type) : type_(type) {}
  BiffRecord& u8(uint8_t v) {
    data_ += static_cast<char>(v);
    return *this;
  }
  BiffRecord& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  BiffRecord& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  BiffRecord& f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
  }
  BiffRecord& bytes(std::string_view b) {
    data_.append(b);
    return *this;
  }
  // Appends the record to `out`.
  void to(std::string& out) const {
    BiffRecord head(0);
    head.u16(type_).u16(static_cast<uint16_t>(data_.size()));
    out += head.data_;
    out += data_;
  }

 private:
  uint16_t type_;
  std::string data_;
};

}  // namespace qel::transfer
