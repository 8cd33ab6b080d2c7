// The export of a supplier order to a file for the supplier's system, with
// no display: the settings group plz_* (PLZ.MEM of the data folder, then the
// current warehouse's MAG_nn\PLZ.MEM, which wins and is the one written),
// the file names and the eight layouts S, M, D, N, P, C, F, E, or the one-off
// workbook, over the header under ZMA_D's pointer and the lines of RZMP_D.
//
// Files are Windows-1250 with CR LF record ends. A value wider than its
// field stops the export with a message, nothing written; a file that would
// be replaced is replaced only after a question. Locks: the format-F counter
// is read, raised and saved under a lock of MAG_nn\PLZ.MEM's lock file, so
// two stations never take one counter value.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::orders {

// The choices of one export, not kept.
struct ExportChoice {
  std::string typ_zam = "S";  // S, P or E
  std::string rab = "B";      // A, B or C; blank counts as B
  std::string dostawa = "01";
  bool zamienniki = true;
  bool xls = false;  // the one-off workbook
};

// The order type sets its extension letter and discount type.
void choose_order_type(ExportChoice& c, const std::string& typ_zam);
std::string extension_letter(const std::string& typ_zam);

// The data folder's PLZ.MEM, then the warehouse's when it has one.
void restore_plz(Context& cx);
// Every plz_* written to MAG_nn\PLZ.MEM of the current warehouse.
bool save_plz(Context& cx);

struct ExportResult {
  bool ok = false;
  std::string file;  // the name as shown (format F ends with ".")
  std::string text;  // what was written (empty for the workbook)
};

// "wykonaj": one file into plz_pth.
ExportResult export_supplier_order(Context& cx, const ExportChoice& c);

}  // namespace qel::orders
