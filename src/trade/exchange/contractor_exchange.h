// Contractor card exchange files between installations: fexp_ktr writes the
// current customer ("O", ODB) or supplier ("D", DST) card as S<seconds of
// the day, 7 digits>.ODB / .DST into frst_pthe; fimp_ktr reads such files
// from frst_pthi and appends the cards that do not exist yet. Each line is
// a key of 10 and a value of 250 characters in Windows-1250, ended by CR LF.
//
// Safe forms: an export never replaces a file: a name already taken (two
// exports in one second, or another station's) gives the next free number,
// and the file appears whole (written aside, then linked in under its
// name). An import checks each file whole where it lies before the first
// card is written (import_check.h, then every line: widths, the date, the
// time, the code); a file that does not pass, or leads out of the folder, is
// left as it is for a person to look at and named with its first bad line
// in a message at the end. A file that passes is claimed by renaming it
// before it is read, so no two stations read one file. The cards are appended under the table's
// file lock, so a card of the same code is never written twice. One station
// imports at a time (the work table CRM_TMP held exclusively); files that an
// import killed midway had claimed are put back and read again.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/import_check.h"
#include "trade/trade_env.h"

namespace qel::trade {

// The card as a file's text, CR LF after every line, no end-of-file byte.
std::string contractor_card_text(Context& cx, const std::string& alias, const std::string& kto,
                                 DateTime when);

// The kept values of a file ("DATA_REJ" … "USER"), trimmed; nullopt when a
// line is too long, a value too wide for its field, or the date or time is
// not one. An end-of-file byte at the end is accepted.
std::optional<std::map<std::string, std::string>> parse_contractor_card(std::string_view bytes);
// The same values, or none and the first line that does not pass in `damage`.
std::map<std::string, std::string> card_values(std::string_view bytes,
                                               std::optional<text::Damage>& damage);

// kto "O" a customer, "D" a supplier; any other kind (an employee card,
// "P") writes nothing, as the format knows only the two; zkr is not used.
void fexp_ktr(Context& cx, const std::string& kto, const std::string& zkr = {});
void fimp_ktr(Context& cx);

}  // namespace qel::trade
