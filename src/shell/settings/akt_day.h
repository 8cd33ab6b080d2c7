// The last working day (AKT_DAY.MEM), brought to today at the end of the
// start-up: the file is written only when the day has changed.
#pragma once

namespace qel {
class Context;
}

namespace qel::shell::settings {

// True when `akt_day` was not today and the group was written.
bool update_akt_day(Context& cx);

}  // namespace qel::shell::settings
