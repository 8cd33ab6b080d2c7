// Names of ten fixed categories of car parts and garage products, and the
// lookup of the most specific account pattern that covers an account.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::lib {

// kat_fun(kd): the name of code "00" … "09"; "" for any other text.
std::string kat_fun(std::string_view kd);

// test_kat(account, prefix): seeks prefix + account in KATS (its current
// order, a key of the prefix and a 15-character pattern): the account when
// it is there, else the first of the account's generalisations from the
// right ("?" in place of one more character, the dashes kept) that is;
// " " when none is. The selected work area is the same afterwards.
std::string test_kat(Context& cx, std::string_view account, std::string_view prefix);
// get_kat(prefix, account, kat): test_kat with its arguments the other way round.
std::string get_kat(Context& cx, std::string_view prefix, std::string_view account);

}  // namespace qel::shell::lib
