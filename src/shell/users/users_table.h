// The users table KODY as the login and the user administration reach it:
// opened shared under its alias in its fixed work area, logins looked up in
// tag 1 (KOD), fields read trimmed and written through the store's record
// lock at once.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::shell::users {

inline constexpr std::string_view kKody = "KODY";
inline constexpr std::string_view kBlocked = "BLOKADA";
inline constexpr size_t kLoginWidth = 4;

// The data folder as messages name it.
std::string data_folder_text(const Context& cx);

bool kody_open(Context& cx);
// Opens KODY (order 1) unless it is open; true when it is open afterwards.
bool open_kody(Context& cx);

// A login as tag 1 holds it: trimmed, upper case, padded to 4 characters.
std::string login_key(std::string_view typed);
// Seeks the login exactly; the found record becomes current.
bool seek_login(Context& cx, std::string_view typed);

// The current record's field, trimmed of trailing blanks ("" when none).
std::string kody_text(Context& cx, std::string_view field);
double kody_number(Context& cx, std::string_view field);
// Whether the current record's rights are exactly "BLOKADA".
bool kody_blocked(Context& cx);
// Replaces fields of the current record (written through at once).
bool write_kody(Context& cx, const std::vector<std::pair<std::string, Value>>& values);

}  // namespace qel::shell::users
