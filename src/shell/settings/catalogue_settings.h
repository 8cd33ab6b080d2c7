// The catalogue of settings groups in load order, with the start-up step
// that loads each; groups that only declare variables have no file.
#pragma once
#include <span>
#include <string_view>

#include "shell/settings/group.h"

namespace qel::shell::settings {

std::span<const Group* const> catalogue();
// The group kept in `file` ("STD.MEM", letter case ignored); nullptr when none.
const Group* find_group(std::string_view file);

}  // namespace qel::shell::settings
