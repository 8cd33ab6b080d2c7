// Work cursors of the catalogue's windows: made from field lines
// ("NAME,TYPE,LEN[,DEC]") with their tags, replacing a cursor of the same
// alias, and left at the first tag; the caller's work area stays selected.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/store/field.h"
#include "platform/store/session.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

store::Structure structure_of(std::initializer_list<const char*> lines);

bool make_cursor(Context& cx, const std::string& alias, const store::Structure& fields,
                 std::initializer_list<std::pair<const char*, const char*>> tags = {});
void close_alias(Context& cx, const std::string& alias);

// Puts an alias back on its record (or past its end) when it goes out of
// scope; an empty table is left alone, as there is nothing to stand on.
class KeepRecord {
 public:
  KeepRecord(store::Session& s, std::string alias);
  ~KeepRecord();
  KeepRecord(const KeepRecord&) = delete;
  KeepRecord& operator=(const KeepRecord&) = delete;

 private:
  store::Session& s_;
  std::string alias_;
  uint32_t recno_ = 0;
  bool at_end_ = true;
};

}  // namespace qel::catalogue
