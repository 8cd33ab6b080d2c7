// The readers of outside order files for the order import: the contract
// partner's order files in the KEB record (*.cso from customers, *.csd to
// suppliers) with the kit files *.csz beside them, and the dealer system's
// order files (*.nbz, *.vaz, *.ecz, the layout the M export writes) and the
// parts-catalogue part lists (*.xfr).
//
// A file is checked whole before anything of it is written: a damaged line
// refuses the file, named with its first bad line, and no card, contractor,
// contract or kit is made from it. What a read makes stays when the rows
// are later dropped. Cards, contractors, contracts and kit components are
// made under their table's lock after looking again.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orders/order_import.h"
#include "platform/text/import_check.h"
#include "trade/exchange/keb_record.h"

namespace qel {
class Context;
}

namespace qel::orders {

// "nr_zam|anu |ant |YYYY.MM.DD|YYYY.MM.DD": the 62 characters a KEB line
// keeps as its reference, an empty date as blanks and points.
std::string keb_reference(const trade::KebRecord& r);

// Every record of a KEB file's bytes (Windows-1250), or none and the first
// line that does not pass.
struct KebFile {
  std::vector<trade::KebRecord> records;
  std::optional<text::Damage> damage;
};
KebFile keb_file(std::string_view bytes);

struct KitRow {
  double kit = 0, part = 0, qty = 0;
};
// The rows of the kit files of `dir`, all files in name order, rows in
// reading order. A file that does not pass is left out and its refusal text
// added to `refused`.
std::vector<KitRow> kit_rows(const std::filesystem::path& dir, std::vector<std::string>& refused);
// The kit step: each kit's card (when it exists) marked a kit, and the kits
// without components given theirs from the list; defined kits stay.
void define_kits(Context& cx, const std::vector<KitRow>& kits);

struct KebRead {
  bool customer = true;        // a customer order (ODB), else a supplier order (DST)
  double ktr = 0;              // the window's contractor
  bool fix_contractor = true;  // "popraw kontrahenta jeśli błędny"
};
// The KEB reader over the checked records: contractors, contracts, goods
// cards, currency prices and kits made as the records name them; one row
// per order line, the components that follow their kit left out.
std::vector<ImportRow> read_keb(Context& cx, const std::vector<trade::KebRecord>& records,
                                const std::vector<KitRow>& kits, const KebRead& how);

// One order line of a dealer order file or part list.
struct MbLine {
  std::string flag;  // the flag letter
  std::string code;  // 20 characters, "B"/"Q" flags' letter in front
  std::string nazwa;
  double ilosc = 0;
  std::string priorytet;  // "1", or "0" for an "N" line
};
struct MbFile {
  std::vector<std::string> raw;  // the lines as IMPMR keeps them
  std::vector<MbLine> lines;
  std::optional<text::Damage> damage;
};
// The lines of a dealer file's bytes (Windows-1250); `part_list` for a
// *.xfr file, whose first line is its header.
MbFile mb_file(std::string_view bytes, bool part_list);

// The dealer reader: with the main supplier price list open, each line
// priced in euro and matched to (or given) a goods card and stock card and
// logged in the search log; without it, index and prices 0.
std::vector<ImportRow> read_mb(Context& cx, const std::vector<MbLine>& lines, double ktr);

}  // namespace qel::orders
