// Character-mode printouts, one line at a time: sprawdz_druk, firm_nagl,
// any number of ldr and dr_liczba, stop_druk. Lines are Windows-1250 text
// converted to the printer's letter set `pd_tppl` and sent raw, bypassing
// any driver, to the destination `pri_prn` chose:
//   "0"    RAPORT.TXT in the data folder, created anew, shown in the
//          program's viewer when the printout ends ("? line": a line break
//          before every line);
//   digit  the port LPT n (its device from the port table), written as the
//          lines come;
//   else   a printer queue picked in the printer dialog, one raw job sent
//          through lp when the printout ends (line, CR LF).
// The fiscal routines select their printer's queue themselves
// (select_queue) and send each frame through ldr.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::services {

inline constexpr std::string_view kReportFile = "RAPORT.TXT";

// Sets the control strings for pri_prt and opens the destination of
// pri_prn; false only when the chosen port cannot take the printout.
bool sprawdz_druk(Context& cx);

// Makes a raw job to the queue of `printer` (a name as the settings write
// it, matched to the queues as device/printers.h says; a name no queue
// answers to is taken as the queue's own) the destination of what follows.
void select_queue(Context& cx, const std::string& printer);

// ldr(line): one line (the registered procedure prints an empty line for
// a missing or non-text argument). With no destination open, the one
// pri_prn names is opened first.
void ldr(Context& cx, std::string_view line);

// firm_nagl: the firm header (or the client firm's and the office's lines
// of an accounting office); adds the lines printed to the variable `ll`.
void firm_nagl(Context& cx);

// dr_liczba(n, picture, col): the formatted number so that its last
// character stands in column `col` of the current line (counted from 0,
// as the platform's printer column is).
void dr_liczba(Context& cx, double n, std::string_view picture, int col);

// stop_druk: ends the printout (sends the job, closes the port or writes
// the file) and, for a printout to file, shows RAPORT.TXT. False when the
// destination refused it (reported).
bool stop_druk(Context& cx);

}  // namespace qel::shell::services
