// The export and the printout of one work order's lines. Both fill the work
// table ROB_WEXP, opened exclusively as ROB, which is the installation's one
// lock for them: while another station holds it nothing is written. The
// export is an Excel 5 workbook "ZLEC_" + number text + ".xls" in the
// folder given (made when missing; one that cannot be made or written is
// refused with a message); the printout is layout qor_zlec with the dr_*
// values.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::production {

// "ZLEC_" + the trimmed number text with every character outside
// [A-Za-z0-9_-] made "_" (so the file stays in its folder) + ".xls".
std::string export_file_name(const std::string& number_text);

enum class ExportOutcome { Done, Busy, BadFolder, Failed };

struct ExportResult {
  ExportOutcome outcome = ExportOutcome::Failed;
  std::string folder;  // F as the user reads it, ending in a backslash
  std::filesystem::path file;
};

// The lines `recs` of ZLP, in that order, to the workbook, then the clerk
// told how it went: "GOTOWE :)" is read while the work table is still held,
// as the export always did, so another station's export meanwhile is refused.
ExportResult export_work_order(Context& cx, const std::vector<uint32_t>& recs,
                               const std::string& folder, const std::string& number_text);

// The message of an export's outcome.
void tell_export(Context& cx, const ExportResult& r);

// The lines to the printer chosen in the dialog; Busy when another station
// holds the work table (and the clerk told so).
ExportOutcome print_work_order(Context& cx, const std::vector<uint32_t>& recs);

}  // namespace qel::production
