// Lists kept in a tag's order without walking the tag: records read in the
// file's order (cheap) are put in the tag's order by their keys. Only for a
// tag whose order the keys alone give: ascending, no FOR clause, not unique;
// equal keys stand in record number order, as in the tag itself.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/store/session.h"

namespace qel::store {

// A record's place in a tag: its key, then its record number.
struct TagPlace {
  std::string key;
  uint32_t recno = 0;
  friend auto operator<=>(const TagPlace&, const TagPlace&) = default;
};

// Tag n of the area when its keys give its order; null otherwise.
TagBinding* plain_tag(WorkArea& wa, int n);
// The loaded record's place in the tag; nullopt when it has none.
std::optional<TagPlace> place_of(WorkArea& wa, TagBinding& tag);

}  // namespace qel::store
