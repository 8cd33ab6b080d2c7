// The start-up program `win_qel`: in one fixed sequence it declares the
// program-wide state, installs the global error handler, applies the
// environment, builds the menu bar, settles the data folder (WIN_QEL.MEM in
// the start folder, asking for it the first time), runs the common
// initialisation, loads every settings group (missing files written with
// their defaults), prepares the working folders and the blocked tax
// numbers, and starts the technical-break watcher. Then the main loop's
// first steps act on the start switch: "I" rebuilds the indexes and ends,
// "L" starts the counter sale. The wait for events itself is the caller's
// (Qt's event loop); the program's end (data::end_program) stops it.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::shell::startup {

class MainFrame;

struct StartUp {
  std::string start_switch;                 // the command line's argument, "" when none
  std::filesystem::path start_dir;          // the folder the program was started in
  std::filesystem::path installation_file;  // qel.ini beside the program
};

// Runs the sequence. `frame` is the main frame (null: a run without
// windows). True when the program waits for events now; false when it has
// ended (no data folder, a technical break, the index rebuild).
bool win_qel(Context& cx, const StartUp& s, MainFrame* frame);

}  // namespace qel::shell::startup
