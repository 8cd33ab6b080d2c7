// Puts the procedures of this module into the registry under their own names:
// get_user, decr_pas, crypt_wis, decrypt_wis, ewis_has, tak_nie, SYS_KODY.
// The classes nothing creates are shown by class:comm_line, class:hist_zam
// and class:short_info (its text). The procedure comm_line is the data
// layer's (its console). Procedures that open a window do
// nothing and give .F. in a program without windows. The catalogue passwords' key is read from
// (and, once, added to) `installation_file`, qel.ini beside the program; empty means the folder of
// the running program.
#pragma once
#include <filesystem>

namespace qel {
class Registry;
}

namespace qel::shell::users {

void register_users(Registry& r, std::filesystem::path installation_file = {});

}  // namespace qel::shell::users
