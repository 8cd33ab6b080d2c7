// The part requests of the car-service system (zam_czm), with no display:
// request files "ZS" + order + "." + state + sequence in the folder zam_ser
// (0 waiting, 1 in realisation, 2 done), their lists ZAM_O and ZAM_R with
// the order's vehicle from the car-service tables, and the steps that take a
// request, comment it and mark it done, each writing the request anew.
//
// Claims: a step first renames the request's file aside to this station; a
// second station finds it gone and is told it came too late, so one request
// is taken (or finished) once. The new file appears whole (written beside
// and renamed). Text inside the program is UTF-8; the files are
// Windows-1250 with lines parted by a single CR.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::orders {

inline constexpr const char* kWaiting = "ZAM_O";
inline constexpr const char* kLower = "ZAM_R";

// "#3 " and 90 "-".
std::string section_line(int digit);
// "Jan Kowalski   ": first name trimmed, a blank, the surname as stored.
std::string request_user(Context& cx);
// The folder zam_ser of the data folder.
std::filesystem::path request_folder(Context& cx);
// One more than the highest sequence of order `zlecenie` in `state`, 0 when
// none; -1 past 99 (the name has room for two digits only).
int next_sequence(const std::filesystem::path& dir, double zlecenie, int state);
// The order number of a request file's name (its characters 3 to 8).
double request_order(const std::string& name);
// The request's text as the window shows it; empty when the file is gone.
std::string request_text(const std::filesystem::path& file);

// The opening's checks of the car-service system and its tables opened;
// false after the message.
bool open_requests(Context& cx);
// Both cursors made (when missing) and loaded; the lower list with the done
// requests when `done`. The number of waiting and lower-list files.
int load_requests(Context& cx, bool done);
// The list's title with its count: "OCZEKUJĄCE - 2".
std::string list_title(Context& cx, bool lower, bool done);
// Waiting plus in-progress files in the folder now (the timer's count).
int waiting_and_taken(Context& cx);

// The steps, each on request file `name` whose text was `shown` when its
// row was chosen; true when the new file was written.
bool take_request(Context& cx, const std::string& name, const std::string& shown);
// `shown` the text with section 4 already appended (what the question showed).
bool finish_request(Context& cx, const std::string& name, const std::string& shown);
bool comment_request(Context& cx, const std::string& name, const std::string& shown,
                     const std::string& comment);
// The text of section `digit` with its signature line, as appended.
std::string signed_section(Context& cx, int digit, const std::string& caption,
                           const std::string& body = {});

}  // namespace qel::orders
