// The records of the indexed appender (store_worker indexed): record r's
// fields follow from r alone, so that a test can tell every record it wrote
// and seek it by each of the three tags of keyed_tags().
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/store/field.h"

namespace qel::store::testing {

inline Structure keyed_structure() {
  return {{"KOD", 'N', 7, 0}, {"NAZWA", 'C', 20, 0}, {"DATA", 'D', 8, 0}};
}

struct KeyedTag {
  const char* name;
  const char* key;
};
inline std::vector<KeyedTag> keyed_tags() {
  return {{"KOD", "kod"}, {"NAZWA", "UPPER(nazwa)"}, {"DATA", "DTOS(data)+STR(kod,7)"}};
}

// Names out of record order, so that appends land all over the name tag.
inline std::string keyed_name(uint32_t r) {
  return "POZ " + std::to_string((r * 7919u) % 100003u) + "/" + std::to_string(r);
}
inline Date keyed_date(uint32_t r) {
  return Date::from_ymd(2020, 1, 1)->plus_days(static_cast<int32_t>(r % 3000));
}

// What SEEK takes to find record r by the n-th tag of keyed_tags().
inline Value keyed_seek(uint32_t r, int n) {
  if (n == 1) return Value(static_cast<int>(r));
  if (n == 2) return Value(keyed_name(r));
  std::string kod = std::to_string(r);
  return Value(keyed_date(r).dtos() + std::string(7 - kod.size(), ' ') + kod);
}

// Record r's name after `pass` passes of the rekeying worker (pass 0: as
// keyed_record left it). Lands elsewhere in the name tag at every pass.
inline std::string rekeyed_name(uint32_t r, uint32_t pass) {
  if (pass == 0) return keyed_name(r);
  return "R " + std::to_string((r * 7919u + pass * 104729u) % 100003u) + "/" + std::to_string(r) +
         "/" + std::to_string(pass);
}

inline std::vector<std::pair<std::string, Value>> keyed_record(uint32_t r) {
  return {{"kod", Value(static_cast<int>(r))},
          {"nazwa", Value(keyed_name(r))},
          {"data", Value(keyed_date(r))}};
}

}  // namespace qel::store::testing
