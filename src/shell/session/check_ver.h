// The data version check `check_ver`: VERSION.MEM in the data folder records
// the program version that last ran on the data (the ver_* group). A program
// of another version number ("v.2.72" of "v.2.72e") may not start a module
// until the structure verification has converted the data and recorded the
// new version; a program differing only in its letter or date records
// itself and goes on. A table whose tags the catalogue lists but whose
// structural index file is missing (a rebuild cut short) stops the start as
// well, unless the user lets the indexes be rebuilt there and then.
#pragma once

namespace qel {
class Context;
}

namespace qel::shell::session {

// True when the module may start. False after the ten-second message
// "NOWA WERSJA PROGRAMU ..." that sends the user to the verification, or
// after the question on missing index files was not answered Yes or the
// rebuild failed.
bool check_ver(Context& cx);

}  // namespace qel::shell::session
