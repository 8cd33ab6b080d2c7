// The code that names a workstation's work files (FA/BF/MF of a sales
// station, MA/BM of a stock one, in MAG_nn\DOKS): taken from the clock, and
// claimed so that stations set up in the same second never share files.
//
// Contract: a code is claimed by creating its first file exclusively (an
// empty file, which the caller then makes into the table in place or by
// renaming a finished one over it, never removing it meanwhile); a code whose
// files are there already, or whose first file another station created
// first, is passed over for the next one (six digits, wrapping). Nothing
// is locked, so stations holding rows of STANOWIS never wait on each other.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::trade {

// The last six digits of the seconds since midnight (to the nearest second)
// written with ten digits.
std::string clock_code(Context& cx);

// The work files of a code, the one claimed first.
using WorkFiles = std::function<std::vector<std::filesystem::path>(const std::string& code)>;

// The first code from `start` on whose files are all missing and whose first
// file this call created; nullopt when no code of the million can be had.
std::optional<std::string> claim_work_code(const std::string& start, const WorkFiles& files);

}  // namespace qel::trade
