// File and table helpers of the library and the program's end.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::lib {

// Whether a file name matches a mask of "*" and "?", letter case ignored.
bool mask_matches(std::string_view name, std::string_view mask);

// del_files(folder, mask): deletes every file of the folder (a path as the
// settings write it) whose name matches the mask; folders are left alone.
void del_files(Context& cx, std::string_view folder, std::string_view mask);

// jest_plik(name): true, with work area 1 selected, when <name>.DBF exists
// in the data folder; else "Brak tabeli: " + name titled "Tabela zostanie
// pominięta..." for 4 seconds, and false.
bool jest_plik(Context& cx, std::string_view name);

// QUIT_FUN: closes every database and table and ends the program.
void quit_fun(Context& cx);

}  // namespace qel::shell::lib
