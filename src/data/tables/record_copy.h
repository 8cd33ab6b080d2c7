// Copies the records of one open table into another, field by field by name
// (fields without a namesake stay blank, old fields without one are
// dropped), converting values where types or widths differ. Both tables are
// held by the caller; the target should be held exclusively.
#pragma once
#include <cstdint>

#include "platform/store/table.h"

namespace qel::data {

struct CopyCount {
  uint32_t read = 0;     // records of the source taken for copying
  uint32_t written = 0;  // records appended to the target with their values
  bool complete() const { return read == written; }
};

// `keep_deleted`: records marked deleted are copied too, keeping the mark;
// otherwise they are left out.
CopyCount copy_records(store::Table& from, store::Table& to, bool keep_deleted);

}  // namespace qel::data
