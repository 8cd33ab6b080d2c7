// The data version check `check_ver`: VERSION.MEM in the data folder records
// the program version that last ran on the data (the ver_* group). A program
// of another version number ("v.2.72" of "v.2.72e") may not start a module
// until the structure verification has converted the data and recorded the
// new version; a program differing only in its letter or date records
// itself and goes on.
#pragma once

namespace qel {
class Context;
}

namespace qel::shell::session {

// True when the module may start. False after the ten-second message
// "NOWA WERSJA PROGRAMU ..." that sends the user to the verification.
bool check_ver(Context& cx);

}  // namespace qel::shell::session
