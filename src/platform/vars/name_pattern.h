// Names of variables and the patterns of SAVE/RELEASE ALL LIKE|EXCEPT.
// Names are case-insensitive: the store keys them folded to lower case.
#pragma once
#include <string>
#include <string_view>

namespace qel::vars {

// `name` in lower case (the Polish letters too), surrounding blanks removed.
std::string fold_name(std::string_view name);
// The same into `out`, whose room is kept: a lookup by name allocates nothing.
void fold_name_into(std::string_view name, std::string& out);

// `*` stands for any run of characters (also none), `?` for exactly one;
// letter case is ignored. "nmg_??" takes nmg_01 but neither nmg_1 nor nmg_100.
bool like(std::string_view pattern, std::string_view name);

}  // namespace qel::vars
