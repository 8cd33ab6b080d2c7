// Mode "HD" of the fiscal printer: the receipt as a request file in the
// user's folder (PAR_<employee><seconds>.FSK, one line of Windows-1250
// records @BEG@OPS … @BRT … @VAT … @END, the payment form and two remarks),
// handed to the driver program fisk_phd of the folder fisk_prg, which talks
// to the printer and rewrites the file; an answer beginning with "GOTOWE"
// is success. The driver is run from an argument vector, never through a
// shell, and stopped when it runs longer than the watchdog allows.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::pos {

// Seconds the driver program may run (fisk_czas of FISK.MEM when set).
inline constexpr int kDriverSeconds = 120;

// The request file's name for an employee number at a second of the day.
std::string request_file_name(double employee, int seconds_of_day);

// The rate code of a letter: POSNET ("P") digits 0 … 6 for A … G, Novitus
// the letter; "" for a letter outside A … G.
std::string rate_code(const std::string& letter, const std::string& family);

// fisk_hd(description, price kind, advance, payment form): true when the
// driver answered GOTOWE or nothing was to be printed.
bool fisk_hd(Context& cx, const std::string& description, double advance,
             const std::string& payment_form);

}  // namespace qel::pos
