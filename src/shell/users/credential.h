// The users' password credential kept in KODY.PASWORD. Three forms: empty
// (no password yet), hashed (a salted Argon2id hash in libsodium's string
// form, which carries its own salt, parameters and the "$argon2" mark), and
// clear (at most 12 characters, as earlier installations stored it; taken
// once and then replaced by the hashed form). Passwords are compared
// trimmed and in upper case, Polish letters included.
#pragma once
#include <string>
#include <string_view>

namespace qel::shell::users {

// The typed text as the credential sees it: trimmed, in upper case.
std::string normalised_password(std::string_view typed);

// The hashed form of `typed` (normalised first); empty on failure.
std::string hash_password(std::string_view typed);

// Whether a stored credential (trailing blanks allowed) is in the hashed form.
bool is_hashed(std::string_view stored);

// decr_pas: does the typed password match the stored credential? An empty
// credential matches nothing.
bool decr_pas(std::string_view typed, std::string_view stored);

}  // namespace qel::shell::users
