// The CRM data folders crm_pth1..crm_pth9 kept in CRM.MEM in the data
// folder: read from the file when it is there (empty texts otherwise), and
// saved whole under the file's lock so two stations never mix their nine.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::crm {

using CrmFolders = std::array<std::string, 9>;

CrmFolders load_crm_folders(Context& cx);
// False (and told) when another station holds the file's lock.
bool save_crm_folders(Context& cx, const CrmFolders& f);

// The folder the program works in, as a box is compared with it.
std::string current_folder(const Context& cx);

// Writes the listed variables to the settings file `name` of the data
// folder under a lock on `name`'s lock file; false when the lock was not had.
bool save_settings_locked(Context& cx, const std::string& name,
                          const std::vector<std::string>& vars);

}  // namespace qel::crm
