// One-way hashes of the passwords the system keeps (the users' credentials,
// the general password): libsodium's Argon2id string form, which carries its
// own salt and parameters after the "$argon2" mark.
#pragma once
#include <string>
#include <string_view>

namespace qel::data {

// Whether a stored value (blanks at the ends allowed) is such a hash.
bool is_secret_hash(std::string_view stored);
// The hash of `secret` as given; empty on failure.
std::string hash_secret(std::string_view secret);
// Whether `secret` is the one `hash` was made of; a malformed hash matches nothing.
bool secret_matches(std::string_view hash, std::string_view secret);

}  // namespace qel::data
