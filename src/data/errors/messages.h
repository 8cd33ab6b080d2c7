// Two small messages of the error library.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::data {

// Shown instead of an option that is switched off: "Wciśnij ENTER ..." titled
// "OPCJA CHWILOWO NIEDOSTĘPNA !!!", closing by itself after 5 seconds.
void blokada(Context& cx);

// A message about a locking error (108 file, 109 and 130 record) or any
// other error text, titled "Error!" with an exclamation icon.
void err_fix(Context& cx, int errnum, const std::string& msg);
std::string err_fix_text(int errnum, const std::string& msg);

}  // namespace qel::data
