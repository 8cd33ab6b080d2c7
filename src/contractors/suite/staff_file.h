// The work of the employee picker get_prac on the staff table PRAC, without
// a window: the search as typed, the results of a choice and the save of a
// new employee.
//
// A new employee takes the code after the highest one (the larger of the
// last code in code order and the number of records, deleted ones included,
// plus 1); finding it and appending run under the table's file lock, so two
// stations never give one code.
#pragma once
#include <string>
#include <string_view>

#include "contractors/suite/kli_file.h"

namespace qel {
class Context;
}

namespace qel::contractors::suite {

// The code (tag 1, marks the code box) or the start of a short name (tag
// 2, marks the short-name box); Hit::None leaves PRAC past its last record.
Hit prac_find_as_typed(Context& cx, std::string_view typed);

// glob_odb, glob_ktr, glob_nazwa_1 … 4 and glob_nip of the current employee
// (0 and empty texts past the last record).
void prac_write_results(Context& cx);

// The short name a typed surname gives: trimmed, plain letters, capitals.
std::string prac_short_name(std::string_view surname);

// Appends the employee (left current); TooLittle is told, Refused was reported.
KliSave prac_save(Context& cx, const std::string& nazwisko, const std::string& imie,
                  const std::string& nazwa);

}  // namespace qel::contractors::suite
