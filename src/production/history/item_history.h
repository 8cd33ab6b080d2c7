// The history of one item on one work order, without a display: the
// operation lines of OBR_QORV that changed that work-order line, copied in
// registration order into the cursor OBRT, with the caption of the item.
// REJ_QORV stays open as REJW in area 91 for the per-row lookups until
// close_history(); OBR_QORV is open in area 92 only while the lines are read.
//
// Locks: the lines are read under OBR_QORV's file lock when one try gets
// it, so the records are read where they lie in memory (another station's
// registration waits that long); without it they are read one by one.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::production {

inline constexpr const char* kHistoryCursor = "OBRT";

struct ItemHistory {
  bool prepared = false;  // false: a register table did not open
  std::string caption = "OBROTY";
  int64_t rows = 0;
  int64_t current = 0;  // 20 lines above the last, so the last lines are in view
};

ItemHistory prepare_history(Context& cx, double ind, double nrw, Date dtw);

// Copies the lines of (ind, nrw, dtw) from OBRW into OBRT; the number copied.
int64_t copy_history(Context& cx, double ind, double nrw, Date dtw);

void close_history(Context& cx);

}  // namespace qel::production
