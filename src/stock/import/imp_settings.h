// The import settings imp_*: IMP.MEM of the data folder, then the warehouse's
// copy MAG_nn\IMP.MEM over it when that file exists.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::stock {

std::filesystem::path imp_local_file(Context& cx, int warehouse);
// Restores both files in turn; true when the warehouse copy exists.
bool load_imp(Context& cx, int warehouse);
// Saves every imp_* variable to the warehouse copy (`local`) or, erasing that
// copy, to the data folder's file.
bool save_imp(Context& cx, int warehouse, bool local);

// The settings' "zmień" / "zapisz" button of an import window (rights A or
// D): the first press opens the fields, the second closes them and answers
// true, the settings then to be saved.
bool settings_edit_pressed(Context& cx, bool& editing, std::string& caption, bool& ch_lok_visible);

// A file's name as the import lists show and keep it: a name in
// Windows-1250 bytes (copied from a Windows share) reads in that code page.
std::string listed_name(const std::filesystem::path& file_name);
// The file a listed name stands for: `file` when it is there, else the entry
// of its folder whose listed name is the same in any case.
std::filesystem::path listed_file(const std::filesystem::path& file);

// One row of an import window's file list IMPN: name, size, date and time
// of the file's last change.
void list_file(store::Session& s, const std::filesystem::directory_entry& e,
               const std::string& name);

}  // namespace qel::stock
