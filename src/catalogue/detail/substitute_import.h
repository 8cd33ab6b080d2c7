// The substitute import zam_imp without its window: the import folder's
// list ZAM_LIST (*.xml, then *.xls, letter case ignored, each sorted by
// name), the reading of a car maker's supersession file (XML, line by line)
// or of a two-column spreadsheet into ZAM_TMP, and the merge of their pairs
// into ZAMIEN (and of replacement codes into CN.zamiennik).
#pragma once
#include <functional>
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kImportFiles = "ZAM_LIST";
inline constexpr const char* kImportRows = "ZAM_TMP";
inline constexpr const char* kImportFolder = "c:\\import";

// ZAM_LIST made again from the folder (as the settings write it), on its
// first row. False when the folder does not exist.
bool list_import_folder(Context& cx, const std::string& folder);
bool import_folder_exists(Context& cx, const std::string& folder);
// A file name "Importuj" takes: not empty, ending in XML or XLS.
bool importable(const std::string& name);
bool is_spreadsheet(const std::string& name);

// A part code of a supersession record: blanks removed, the first character
// dropped unless it is "B" or "Q", cut to 20 characters.
std::string supersession_code(const std::string& raw);

// Share of the work done, 0 to 100, for the progress bar.
using Progress = std::function<void(int percent)>;

// ZAM_TMP of PTN, PTNNEW, PSSINFOTYP (the type), ACTION, linia from the record lines
// of a supersession file; the number of rows. -1 when the file cannot be read.
int read_supersession_file(Context& cx, const std::string& path, const Progress& progress = {});
// The rows of ZAM_TMP merged into ZAMIEN; the counter of the closing message.
int apply_supersessions(Context& cx, const Progress& progress = {});

// ZAM_TMP of kod_prod, kod_prod_z from the spreadsheet's rows (none when it
// cannot be read: the error handler has told why); the number of rows.
int read_substitute_sheet(Context& cx, const std::string& path);
// The absent pairs of ZAM_TMP appended to ZAMIEN; the counter.
int apply_substitute_sheet(Context& cx, const Progress& progress = {});

// "Importuj" on file `name` of `folder`: read, merge, tell the counter. The
// counter; -1 when the file was not importable. `rows_read` hears of the
// rows read (with the path read) before the merge starts.
int import_substitutes(
    Context& cx, const std::string& folder, const std::string& name, const Progress& progress = {},
    const std::function<void(int rows, const std::string& path)>& rows_read = {});

}  // namespace qel::catalogue
