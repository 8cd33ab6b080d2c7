#include "data/console/secret_hash.h"

#include <sodium.h>

#include "platform/text/codepage.h"

namespace qel::data {

namespace {

constexpr std::string_view kHashMark = "$argon2";

bool sodium_ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

}  // namespace

bool is_secret_hash(std::string_view stored) {
  return text::alltrim(stored).rfind(kHashMark, 0) == 0;
}

std::string hash_secret(std::string_view secret) {
  if (!sodium_ready()) return {};
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return out;
}

bool secret_matches(std::string_view hash, std::string_view secret) {
  const std::string h = text::alltrim(hash);
  if (h.size() >= crypto_pwhash_STRBYTES || !sodium_ready()) return false;
  return crypto_pwhash_str_verify(h.c_str(), secret.data(), secret.size()) == 0;
}

}  // namespace qel::data
