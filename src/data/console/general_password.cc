#include "data/console/general_password.h"

#include "data/console/secret_hash.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

std::string stored(Context& cx) {
  return cx.vars ? text::alltrim(cx.vars->get("line_haslo").text()) : std::string();
}

// The clear password leaves the variable and the file as soon as it is known right.
void keep_hashed(Context& cx, const std::string& id) {
  const std::string hash = hash_admin_identifier(id);
  if (hash.empty()) return;
  cx.vars->set("line_haslo", Value(hash));
  if (const auto& keep = runtime(cx).keep_admin_hash) keep(hash);
}

}  // namespace

std::string admin_identifier(std::string_view typed) {
  return text::upper(text::alltrim(text::left(typed, kIdentifierWidth)));
}

std::string hash_admin_identifier(std::string_view typed) {
  return hash_secret(admin_identifier(typed));
}

bool general_password_set(Context& cx) {
  return !stored(cx).empty();
}

bool admin_identifier_ok(Context& cx, const std::string& typed) {
  const std::string haslo = stored(cx);
  if (haslo.empty()) return false;
  const std::string id = admin_identifier(typed);
  // A hash is never compared as text: its first characters are no password.
  if (is_secret_hash(haslo)) return secret_matches(haslo, id);
  if (id != admin_identifier(haslo)) return false;
  keep_hashed(cx, id);
  return true;
}

}  // namespace qel::data
