// End of work `koniec_pracy`: everything closed, the main frame's geometry
// kept in SCR.MEM of the data folder, the program ended. The main frame is
// the window the start-up keeps under kFrameHandle in the window registry.
// The end itself is the runtime's end hook (data::Runtime::quit), called
// last, so a hook that ends the process at once loses nothing.
#pragma once

namespace qel {
class Context;
}

namespace qel::shell::session {

inline constexpr const char* kFrameHandle = "qel_frame";

// Stops the event loop (through the end hook), closes all tables and
// windows, sets scr_h, scr_w, scr_t, scr_l from the main frame (kept as they
// are without one), writes every scr_* variable to SCR.MEM and releases all
// variables.
void koniec_pracy(Context& cx);

}  // namespace qel::shell::session
