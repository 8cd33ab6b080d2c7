// The one-shot import of the data of the suite's older text-mode version: an
// old folder holding CENNIK.DBF, its main tables in it and its warehouse
// tables in subfolders MAG_nn. The current data folder's tables are emptied
// and filled from the same-named old tables, field by field name; the fields
// the older version lacks are derived (registration time stamps, the split of
// orders into customer and supplier orders), every password is cleared and
// the Polish letters are converted to Windows-1250.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::data {

// The 30 main tables and the 10 warehouse tables, in the order of import.
std::span<const std::string_view> old_main_tables();
std::span<const std::string_view> old_warehouse_tables();

// Where the old letters were kept (the dialog's three options).
enum class OldLetters { Latin2 = 1, Mazovia = 2, None = 3 };

// The dialog's two progress lines: the status line under the heading and the
// box that names the table being read.
class ImportView {
 public:
  virtual ~ImportView() = default;
  virtual void status(const std::string& text) = 0;
  virtual void folder_box(const std::string& text) = 0;
};

enum class ImportStart {
  Go,           // the import may run
  CloseDialog,  // no old folder there: the dialog closes
  StayOpen,     // current data not reachable or not to be overwritten
};

// The checks before the import: the old folder and its CENNIK.DBF, then the
// current CENNIK (exclusively), with the overwrite question when it holds
// records. All databases are closed first.
ImportStart check_before_import(Context& cx, const std::string& old_folder, ImportView& view);

// The import proper (after check_before_import gave Go).
void import_old_version(Context& cx, const std::string& old_folder, OldLetters letters,
                        ImportView& view);

}  // namespace qel::data
