// The printing of a stock document, reachable without its window: the
// window takes the document's snapshot (the one its registration takes)
// and hands it to DocumentPrint with what the printout asks; and the pieces
// the layouts and labels are built from.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "stock/registration/stock_registration.h"
#include "trade/documents/stock_layouts.h"

namespace qel {
class Context;
}
namespace qel::report {
struct Document;
}

namespace qel::stock {

// The folder of the stock layouts (reports/stock).
using trade::stock_layouts;
// glob_kat_op: "[0007]  -  name" of the document's category, and for an
// MM. the warehouse pair "    (03 > 12)"; empty for purchases.
std::string kat_op(Context& cx, const std::string& kind, double ktr, int from, int to);
// The label file's lines for the rows of DOK_DR (std_lab_typ, std_lab_etk).
std::string label_lines(Context& cx, const std::string& lab_typ, const std::string& etk);

// What a printout asks beyond the document's snapshot.
struct PrintRequest {
  bool without_prices = false;     // bez_cen: the print without prices
  std::string receipt;             // the receipt's description: its reservation list only
  std::filesystem::path pdf_file;  // the job goes to this PDF file instead of a printer
};

struct Printed {
  bool went_out = false;             // the job went out, or no copy was asked
  std::vector<std::string> layouts;  // printed, in order (one per copy and layout)
};

class DocumentPrint {
 public:
  DocumentPrint(Context& cx, StockDocument document, PrintRequest request);
  // The lines of DOK in one job of std_il_dok copies, each in the kind's
  // layouts, then a receipt's barcode labels when asked for. The header's
  // printed marks are the caller's, once the job went out.
  Printed print();

 private:
  bool send(const report::Document& job);
  Context& cx_;
  StockDocument d_;
  PrintRequest r_;
};

}  // namespace qel::stock
