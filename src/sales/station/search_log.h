// The search log of the supplier price list: a line entered for goods the
// supplier's list holds is noted in S_GRAD (what was asked against what was
// available), and the station's sound 3.MEM rings.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

// After a line was written (FAK on it): the row of the search log when the
// list and the log are open and the line's producer code is in the list.
void log_line_search(Context& cx, double available);

// The sound file of the data folder, when it is a WAV file; true when it
// sounded. Without a sound output of its own the program gives the
// display's beep for it.
bool play_wav(Context& cx, const std::string& file);

}  // namespace qel::sales
