#include "shell/users/credential.h"

#include "data/console/secret_hash.h"
#include "platform/text/codepage.h"

namespace qel::shell::users {

std::string normalised_password(std::string_view typed) {
  return text::upper(text::alltrim(typed));
}

std::string hash_password(std::string_view typed) {
  return data::hash_secret(normalised_password(typed));
}

bool is_hashed(std::string_view stored) {
  return data::is_secret_hash(stored);
}

bool decr_pas(std::string_view typed, std::string_view stored) {
  const std::string cred = text::alltrim(stored);
  if (cred.empty()) return false;
  const std::string p = normalised_password(typed);
  if (!is_hashed(cred)) return p == normalised_password(cred);
  return data::secret_matches(cred, p);
}

}  // namespace qel::shell::users
