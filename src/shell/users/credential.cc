#include "shell/users/credential.h"

#include <sodium.h>

#include "platform/text/codepage.h"

namespace qel::shell::users {

namespace {

constexpr std::string_view kHashMark = "$argon2";

bool sodium_ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

}  // namespace

std::string normalised_password(std::string_view typed) {
  return text::upper(text::alltrim(typed));
}

std::string hash_password(std::string_view typed) {
  if (!sodium_ready()) return {};
  const std::string p = normalised_password(typed);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, p.data(), p.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return out;
}

bool is_hashed(std::string_view stored) {
  return text::alltrim(stored).rfind(kHashMark, 0) == 0;
}

bool decr_pas(std::string_view typed, std::string_view stored) {
  const std::string cred = text::alltrim(stored);
  if (cred.empty()) return false;
  const std::string p = normalised_password(typed);
  if (!is_hashed(cred)) return p == normalised_password(cred);
  if (cred.size() >= crypto_pwhash_STRBYTES || !sodium_ready()) return false;
  return crypto_pwhash_str_verify(cred.c_str(), p.data(), p.size()) == 0;
}

}  // namespace qel::shell::users
