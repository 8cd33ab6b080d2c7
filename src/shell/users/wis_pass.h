// The parts-catalogue password kept in KODY.WIS_PASS. The catalogue client
// needs the password itself, so it is kept recoverable: encrypted and
// authenticated (libsodium secretbox, XSalsa20-Poly1305, a random nonce per
// value) under the installation key of qel.ini beside the program, so that
// every workstation of the installation reads it and a copy of the data
// folder alone does not reveal it. Stored as "$sb1$" + base64(nonce, box).
// Earlier installations wrote an older scramble instead: visible ASCII
// characters ("!" to "~") shifted along those 94 codes by their position
// (from 1), others kept, so that no blank is made; it has the length of the password and is read
// back here and replaced by the protected form at the next login.
#pragma once
#include <string>
#include <string_view>

namespace qel::shell::users {

// Width of KODY.WIS_PASS, and the longest password (UTF-8 bytes) whose
// protected form fits it.
inline constexpr size_t kWisPassWidth = 200;
size_t max_wis_password();

// Whether a stored value is in the protected form.
bool is_protected_wis(std::string_view stored);

// crypt_wis: the protected form of `clear` (trimmed) under `key` (32 bytes);
// empty for an empty password, a bad key or a password too long to fit.
std::string crypt_wis(std::string_view clear, std::string_view key);
// decrypt_wis: the password back from either form; empty for empty, and for
// a protected value that the key does not open.
std::string decrypt_wis(std::string_view stored, std::string_view key);

// The older scramble and its reading.
std::string scramble_wis(std::string_view clear);
std::string unscramble_wis(std::string_view scrambled);

}  // namespace qel::shell::users
