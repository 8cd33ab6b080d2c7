// The turnover history pok_kart of the product CN stands on, without its
// window: the loaded list OBR_A of its turnover lines in the active
// warehouse (deleted ones too when asked), the year sums recomputed from
// the lines, the value of one line's document, the print rows OBD with the
// summary by kind TPDO and their texts, the Excel 5 copy and the stock
// value correction.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kLoadedList = "OBR_A";
inline constexpr const char* kPrintRows = "OBD";
inline constexpr const char* kSummary = "TPDO";
inline constexpr const char* kDeletedMark = "deleted";

// "Uwaga, obowiązuje zamiennik", or the number of products naming this one
// as their substitute, or "".
std::string substitute_notice(Context& cx);

// Loads OBR_A afresh for the index; `with_deleted` for the argument "D".
// Lines of quantity 0 or below are left out when std_param position 17 is
// "1". The number of lines loaded; the first one's date in `first`.
int load_history(Context& cx, double ind, bool with_deleted, Date* first = nullptr);

struct YearTotals {
  double prr = 0, prr_wz = 0, ror = 0, ror_wz = 0, spr = 0, spr_wz = 0, spr_wr = 0;
  int receipts = 0, issues = 0;    // issues count the sales too
  std::string operations() const;  // "+1 / -1"
};
// The year row from the product's turnover lines of year `y` that are not
// deleted (position 17 does not apply).
YearTotals year_totals(Context& cx, double ind, int y);

// The right click on a loaded line: the purchase value of its whole
// document and the message of it. Writes nothing (see the source note).
std::string document_value_text(Context& cx);

struct PrintFilter {
  Date from, to;
  std::string kind;          // "??" or "" every kind
  double contractor = 9999;  // 9999 every contractor
};
struct PrintTexts {
  std::string period, product, code_line, summary;
};
// OBD and TPDO from the loaded list and the four texts of the layout.
PrintTexts build_print_rows(Context& cx, const PrintFilter& f);

// The spreadsheet copy: <user folder>raporty\obr_<index>.xls when that
// folder exists; the file written, or nullopt (no folder, nothing said).
std::optional<std::filesystem::path> copy_print_rows(Context& cx, double ind);

// The copy box's caption and the file it names.
std::string copy_caption(Context& cx, double ind);

// The stock value correction: the rights test (each of A, D and O), the
// question and the confirmation code; true when the field may be edited.
bool correction_allowed(Context& cx);
// Writes the edited stock value to the stock card at `card_rec`; cenaz
// follows when the book stock is above 0. The card's cenaz afterwards.
double correct_stock_value(Context& cx, uint32_t card_rec, double value);

}  // namespace qel::catalogue
