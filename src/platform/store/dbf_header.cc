#include "platform/store/dbf_header.h"

#include <cstring>

#include "platform/store/byte_order.h"

namespace qel::store {

namespace dbf {
bool known_type(uint8_t type) {
  switch (type) {
    case kFoxBase:
    case kDBase3:
    case kVfp:
    case kVfpAutoinc:
    case kVfpVarying:
    case kDBase3Memo:
    case kFox2Memo:
    case kFoxBaseMemo:
      return true;
    default:
      return false;
  }
}
}  // namespace dbf

namespace {

bool is_memo_type(char t) {
  return t == 'M' || t == 'G' || t == 'W';
}

// Bytes a field of this type must have, 0 when the length is free.
int fixed_length(char type, bool vfp) {
  switch (type) {
    case 'D':
      return 8;
    case 'L':
      return 1;
    case 'I':
      return 4;
    case 'Y':
      return 8;
    case 'B':
      return 8;
    case 'T':
      return 8;
    case 'M':
    case 'G':
    case 'W':
      return vfp ? 4 : 10;
    default:
      return 0;
  }
}

bool readable_type(char t, bool vfp) {
  switch (t) {
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L':
    case 'M':
      return true;
    case 'T':
    case 'I':
    case 'Y':
    case 'B':
    case 'G':
    case 'W':
    case 'V':
    case 'Q':
      return vfp;
    default:
      return false;
  }
}

std::string descriptor_name(const char* p) {
  size_t n = 0;
  while (n < 11 && p[n] != '\0') ++n;
  std::string name(p, n);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// Bits of _NullFlags in field order: a V/Q field takes its length bit,
// then a nullable field its null bit (the order VFP-compatible engines use).
void assign_null_bits(std::vector<FieldSlot>& fields, int& bits) {
  bits = 0;
  for (auto& f : fields) {
    if (f.def.type == 'V' || f.def.type == 'Q') f.length_bit = bits++;
    if (f.def.nullable()) f.null_bit = bits++;
  }
}

HeaderFault parse_descriptors(std::string_view b, bool strict, DbfHeader& h, size_t& end) {
  const bool vfp = h.vfp();
  size_t pos = dbf::kFixedSize;
  uint32_t offset = 1;
  while (pos < h.header_len && pos < b.size() && b[pos] != '\r') {
    if (pos + dbf::kDescriptorSize > h.header_len || pos + dbf::kDescriptorSize > b.size())
      return HeaderFault::Damaged;
    const char* d = b.data() + pos;
    FieldSlot s;
    s.def.name = descriptor_name(d);
    s.def.type = d[11];
    s.def.len = static_cast<uint8_t>(d[16]);
    s.def.dec = static_cast<uint8_t>(d[17]);
    s.def.flags = vfp ? static_cast<uint8_t>(d[18]) : 0;
    if (s.def.type == 'C' && !vfp) {
      // Clipper-style long character fields keep the high byte in "decimals".
      s.def.len += 256 * s.def.dec;
      s.def.dec = 0;
    }
    if (strict && vfp && get_le32(d + 12) != offset) return HeaderFault::Damaged;
    if (s.def.len <= 0) return HeaderFault::Damaged;
    s.offset = offset;
    offset += static_cast<uint32_t>(s.def.len);
    pos += dbf::kDescriptorSize;
    if (s.def.type == '0' && vfp) {
      h.null_offset = static_cast<int>(s.offset);
      h.null_len = s.def.len;
      continue;
    }
    char t = s.def.type;
    if (!readable_type(t, vfp)) {
      if (strict) return HeaderFault::Damaged;
      s.def.type = 'C';  // keep the bytes readable as text
      s.def.flags |= dbf::kFieldBinary;
      t = 'C';
    }
    int need = fixed_length(t, vfp);
    if (need && s.def.len != need) return HeaderFault::Damaged;
    if (strict && vfp && t == 'C' && s.def.len > 254) return HeaderFault::Damaged;
    s.memo = is_memo_type(t);
    if (t == 'I' && (s.def.flags & dbf::kFieldAutoinc)) {
      s.autoinc_next = get_le32(d + 19);
      s.autoinc_step = static_cast<uint8_t>(d[23]);
    }
    h.fields.push_back(std::move(s));
  }
  if (pos >= b.size() || pos >= h.header_len || b[pos] != '\r') {
    if (strict) return HeaderFault::Damaged;
  }
  end = pos;
  if (offset > h.record_len) return HeaderFault::Damaged;  // fields past the record
  if (strict && offset != h.record_len) return HeaderFault::Damaged;
  return HeaderFault::None;
}

}  // namespace

bool DbfHeader::has_memo_fields() const {
  for (const auto& f : fields)
    if (f.memo) return true;
  return false;
}

MemoKind DbfHeader::memo_kind() const {
  if (!has_memo_fields()) return MemoKind::None;
  if (type == dbf::kDBase3Memo || type == dbf::kFoxBaseMemo) return MemoKind::Dbt;
  if (type == dbf::kDBase3) return MemoKind::Dbt;
  return MemoKind::Fpt;
}

HeaderFault parse_header(std::string_view b, bool strict, DbfHeader& h) {
  h = DbfHeader{};
  if (b.size() < dbf::kFixedSize) return HeaderFault::NotATable;
  h.type = static_cast<uint8_t>(b[0]);
  if (!dbf::known_type(h.type)) {
    if (strict) return HeaderFault::NotATable;
    h.type = dbf::kDBase3;
  }
  h.year = static_cast<uint8_t>(b[1]);
  h.month = static_cast<uint8_t>(b[2]);
  h.day = static_cast<uint8_t>(b[3]);
  h.count = get_le32(b.data() + 4);
  h.header_len = get_le16(b.data() + 8);
  h.record_len = get_le16(b.data() + 10);
  h.flags = h.vfp() ? static_cast<uint8_t>(b[28]) : 0;
  h.cp_mark = static_cast<uint8_t>(b[29]);
  if (h.header_len < dbf::kFixedSize + 1 || h.record_len < 1) return HeaderFault::Damaged;
  if (b.size() < h.header_len) return HeaderFault::Damaged;
  size_t end = 0;
  if (HeaderFault f = parse_descriptors(b, strict, h, end); f != HeaderFault::None) return f;
  if (h.fields.empty() && strict) return HeaderFault::Damaged;
  size_t base = dbf::kFixedSize + dbf::kDescriptorSize * h.descriptor_count() + 1;
  if (strict) {
    if (h.vfp() ? h.header_len != base + dbf::kBacklinkSize
                : h.header_len < base || h.header_len > base + dbf::kBacklinkSize + 1)
      return HeaderFault::Damaged;
  }
  if (h.vfp() && h.header_len >= end + 1 + dbf::kBacklinkSize) {
    const char* p = b.data() + end + 1;
    size_t n = 0;
    while (n < dbf::kBacklinkSize && p[n] != '\0') ++n;
    h.backlink.assign(p, n);
  }
  int bits = 0;
  assign_null_bits(h.fields, bits);
  if (bits > 0 && (h.null_offset < 0 || h.null_len * 8 < bits)) {
    // Nullable fields without room for their bits: read them as never null.
    if (strict) return HeaderFault::Damaged;
    for (auto& f : h.fields) f.null_bit = f.length_bit = -1;
  }
  return HeaderFault::None;
}

uint32_t records_in_size(const DbfHeader& h, uint64_t size) {
  if (size <= h.header_len) return 0;
  uint64_t n = (size - h.header_len) / h.record_len;
  return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
}

bool count_fits_size(const DbfHeader& h, uint64_t size) {
  uint64_t expected = h.header_len + uint64_t{h.count} * h.record_len;
  return size >= expected && size <= expected + h.record_len + 1;
}

uint8_t stored_year(uint8_t type, int year) {
  return static_cast<uint8_t>(dbf::is_vfp(type) ? year % 100 : year - 1900);
}

namespace {

bool valid_name(const std::string& n) {
  if (n.empty() || n.size() > 10) return false;
  if (!((n[0] >= 'A' && n[0] <= 'Z') || n[0] == '_')) return false;
  for (char c : n)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

bool check_new_field(FieldDef& f, bool vfp, std::string& why) {
  for (char& c : f.name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (!valid_name(f.name)) return why = "nieprawidłowa nazwa pola " + f.name, false;
  if (!readable_type(f.type, vfp)) return why = "typ pola niedostępny: " + f.name, false;
  int need = fixed_length(f.type, vfp);
  if (need) {
    f.len = need;
    if (f.type != 'B' && f.type != 'Y') f.dec = 0;
    if (f.type == 'Y') f.dec = 4;
  } else if (f.type == 'N' || f.type == 'F') {
    if (f.len < 1 || f.len > 20 || f.dec < 0 || (f.dec > 0 && f.dec > f.len - 2))
      return why = "nieprawidłowa szerokość pola " + f.name, false;
  } else {
    int max = vfp ? 254 : 255;
    if (f.len < 1 || f.len > max) return why = "nieprawidłowa szerokość pola " + f.name, false;
    f.dec = 0;
  }
  if (!vfp) f.flags = 0;
  if (f.type == 'G' || f.type == 'W' || f.type == 'Q') f.flags |= dbf::kFieldBinary;
  return true;
}

}  // namespace

bool layout_new_table(const Structure& fields, const CreateOptions& opts, DbfHeader& h,
                      std::string& why) {
  h = DbfHeader{};
  const bool vfp = opts.format == TableFormat::Vfp;
  if (fields.empty() || fields.size() > 255) return why = "nieprawidłowa liczba pól", false;
  uint32_t offset = 1;
  bool memo = false, varying = false, autoinc = false;
  for (const FieldDef& in : fields) {
    FieldSlot s;
    s.def = in;
    if (!check_new_field(s.def, vfp, why)) return false;
    for (const auto& other : h.fields)
      if (other.def.name == s.def.name) return why = "powtórzona nazwa pola " + s.def.name, false;
    s.offset = offset;
    s.memo = is_memo_type(s.def.type);
    memo = memo || s.memo;
    varying = varying || s.def.type == 'V' || s.def.type == 'Q' || s.def.type == 'W';
    if (s.def.type == 'I' && (s.def.flags & dbf::kFieldAutoinc)) {
      s.autoinc_next = 1;
      s.autoinc_step = 1;
      autoinc = true;
    }
    offset += static_cast<uint32_t>(s.def.len);
    h.fields.push_back(std::move(s));
  }
  int bits = 0;
  assign_null_bits(h.fields, bits);
  if (bits > 0) {
    h.null_offset = static_cast<int>(offset);
    h.null_len = (bits + 7) / 8;
    offset += static_cast<uint32_t>(h.null_len);
  }
  if (offset > 65535) return why = "za długi rekord", false;
  h.record_len = static_cast<uint16_t>(offset);
  size_t hl = dbf::kFixedSize + dbf::kDescriptorSize * h.descriptor_count() + 1 +
              (vfp ? dbf::kBacklinkSize : 0);
  h.header_len = static_cast<uint16_t>(hl);
  switch (opts.format) {
    case TableFormat::Vfp:
      h.type = varying ? dbf::kVfpVarying : autoinc ? dbf::kVfpAutoinc : dbf::kVfp;
      break;
    case TableFormat::DBase3:
      h.type = memo ? dbf::kDBase3Memo : dbf::kDBase3;
      break;
    case TableFormat::FoxPro2:
      h.type = memo ? dbf::kFox2Memo : dbf::kDBase3;
      break;
  }
  if (vfp) {
    h.flags =
        static_cast<uint8_t>((memo ? dbf::kFlagMemo : 0) | (opts.has_cdx_flag ? dbf::kFlagCdx : 0) |
                             (opts.container ? dbf::kFlagDbc : 0));
    h.backlink = opts.backlink.substr(0, dbf::kBacklinkSize);
  }
  h.cp_mark = opts.mark_code_page ? text::dbf_mark(opts.code_page) : 0;
  return true;
}

std::string build_header(const DbfHeader& h) {
  std::string b(h.header_len, '\0');
  b[0] = static_cast<char>(h.type);
  char dc[7];
  put_date_and_count(h, dc);
  std::memcpy(&b[1], dc, 7);
  put_le16(&b[8], h.header_len);
  put_le16(&b[10], h.record_len);
  b[28] = static_cast<char>(h.vfp() ? h.flags : 0);
  b[29] = static_cast<char>(h.cp_mark);
  size_t pos = dbf::kFixedSize;
  auto put_descriptor = [&](const FieldDef& f, uint32_t offset, const FieldSlot* slot) {
    char* d = &b[pos];
    std::memcpy(d, f.name.data(), std::min<size_t>(f.name.size(), 10));
    d[11] = f.type;
    // FoxPro 2 also keeps the displacement; dBase III leaves it 0.
    if (h.type != dbf::kDBase3 && h.type != dbf::kDBase3Memo) put_le32(d + 12, offset);
    int len = f.len, dec = f.dec;
    if (f.type == 'C' && len > 255) dec = len >> 8, len &= 0xFF;
    d[16] = static_cast<char>(len);
    d[17] = static_cast<char>(dec);
    if (h.vfp()) d[18] = static_cast<char>(f.flags);
    if (slot && (f.flags & dbf::kFieldAutoinc)) {
      put_le32(d + 19, slot->autoinc_next);
      d[23] = static_cast<char>(slot->autoinc_step);
    }
    pos += dbf::kDescriptorSize;
  };
  for (const auto& s : h.fields) put_descriptor(s.def, s.offset, &s);
  if (h.null_offset >= 0) {
    FieldDef nf{"_NullFlags", '0', h.null_len, 0, dbf::kFieldSystem | dbf::kFieldBinary};
    put_descriptor(nf, static_cast<uint32_t>(h.null_offset), nullptr);
  }
  b[pos] = '\r';
  if (h.vfp())
    std::memcpy(&b[pos + 1], h.backlink.data(), std::min(h.backlink.size(), dbf::kBacklinkSize));
  return b;
}

void put_date_and_count(const DbfHeader& h, char out[7]) {
  out[0] = static_cast<char>(h.year);
  out[1] = static_cast<char>(h.month);
  out[2] = static_cast<char>(h.day);
  put_le32(out + 3, h.count);
}

}  // namespace qel::store
