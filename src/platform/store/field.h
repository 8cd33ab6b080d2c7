// A field of a table as the DBF header describes it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel::store {

struct FieldDef {
  std::string name;   // upper case, at most 10 characters
  char type = 'C';    // C N F D T L M I Y B G W V Q (and '0' for _NullFlags)
  int len = 0;        // bytes in the record
  int dec = 0;        // decimals (N, F, B, Y)
  uint8_t flags = 0;  // 0x01 system, 0x02 nullable, 0x04 binary, 0x0C autoincrement
  bool nullable() const { return flags & 0x02; }
  bool binary() const { return flags & 0x04; }
};

using Structure = std::vector<FieldDef>;

// Parses "NAME,TYPE,LEN[,DEC]" (the catalogue's one-line form of a field).
bool parse_field_line(const std::string& line, FieldDef& out);

}  // namespace qel::store
