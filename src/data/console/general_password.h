// The installation's general password line_haslo, the one check behind every
// place that asks for it (the maintenance options, the user administration,
// has_og, the console fronts). line_haslo holds libsodium's hash of the
// password; a clear value, as an older or hand-written qel.ini holds it, is
// accepted and replaced at once by its hash, in the variable and, through
// the runtime's keep_admin_hash, in the installation file. Identifiers are
// compared as the box holds them: at most four characters, blanks at the
// ends removed, upper case.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

inline constexpr int kIdentifierWidth = 4;

// Told wherever the password is asked while line_haslo is empty.
inline constexpr std::string_view kNoGeneralPassword =
    "Nie ustalono hasła ogólnego. Wpisz je (do 4 znaków) w wierszu line_haslo = ... "
    "pliku qel.ini w folderze programu i uruchom program ponownie.";

// The identifier as it is compared and hashed.
std::string admin_identifier(std::string_view typed);
// libsodium's hash string of an identifier; empty on failure.
std::string hash_admin_identifier(std::string_view typed);

// Whether line_haslo holds a password at all.
bool general_password_set(Context& cx);
// Whether `typed` is the general password.
bool admin_identifier_ok(Context& cx, const std::string& typed);

}  // namespace qel::data
