// Central order files: the central system leaves customer orders as
// zam_xot\<14-digit stamp>_<order 6>_<customer 6>.zmc; each becomes a
// customer order of the current warehouse with stock reserved at once, and
// is answered by <stem>.ZMP, one row per line with the quantity reserved,
// closed by the check row "nnnnnn|C_SUM=<sum>". Files read go to
// zam_xot\old as <stem>._MC.
//
// Safe form: a file is checked whole where it lies before the first write:
// its lines (import_check.h, no link out of the folder), its name's stamp
// and codes, its check row (check_c_sum) and every row (columns, numbers);
// a file that does not pass is left as it is and named in a message with its
// first bad line. A file that passes is claimed (renamed aside) before it is
// read. Reservations are made
// under the stock card's record lock, the order header numbered under the
// header table's lock, a code the catalogue lacks gets a goods card of its
// own (so no two codes share an index). The pause per file is the setting
// impz_pauza (seconds).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "trade/exchange/partner_orders.h"
#include "trade/trade_env.h"

namespace qel::trade {

// One row of an order file; the check row "nnnnnn|C_SUM=…" has only `check`.
struct CentralRow {
  bool check = false;
  double lp = 0;
  std::string code, name;  // UTF-8, the code at most 20 characters, the name 50
  double qty = 0, price = 0, indeks = 0;
  std::string prior;
};
// The rows of a file's bytes (Windows-1250) by their columns; nullopt when one
// does not pass (columns, numbers, widths).
std::optional<std::vector<CentralRow>> parse_central_rows(const std::string& bytes);

// The first damage of a waiting file, checked where it lies (nullopt: it can
// be read, its bytes in `bytes`).
std::optional<text::Damage> central_file_damage(const std::filesystem::path& file,
                                                std::string& bytes);

// One answer row: line number, code, quantity reserved, index.
struct AnswerRow {
  double lp = 0;
  std::string code;
  double reserved = 0;
  double indeks = 0;
};
// The answer file's bytes (Windows-1250, CR LF), check row last.
std::string answer_text(const std::vector<AnswerRow>& rows);

void check_zam_XOT(Context& cx);
// Reads one order file of zam_xot (tp is always "O") and writes its answer.
FileRead one_XOT(Context& cx, const std::string& tp, const std::filesystem::path& file);
// Goods index of a producer code (upper-cased); a code the catalogue lacks
// gets a new goods card with the code and `name`; 0 for an empty code.
double get_ind(Context& cx, const std::string& code, const std::string& name = {});
// Reserves up to `qty` on the current warehouse's stock card; the reserve.
double get_rez(Context& cx, double ind, double qty);

}  // namespace qel::trade
