// What a contractor bought or delivered: the goods lines of its documents
// of the current warehouse in a period (the card pages' work list P_ZAK,
// kept in memory), the customer's monthly totals over three calendar years
// and the copies of the list as Excel 5 workbooks.
#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::contractors {

struct PurchaseRow {
  Date data, z_dnia;
  std::string dokument, dokument_k, kod_market, kod_prod, nazwa, flaga, grupa;
  double indeks = 0, ilosc = 0, cenaz = 0, cenas = 0, cenar = 0;
};

// The lines of the customer's sales documents (FAKT) or the supplier's
// purchase documents (DOST) of the current warehouse dated from..to (from
// after to: the last day only), newest document first, each document's
// lines in the order they were posted.
enum class Side { Sales, Purchases };
std::vector<PurchaseRow> document_lines(Context& cx, Side side, double code, Date from, Date to);

// The monthly table: cells[year row][month], row 0 the current year - 2.
enum class Measure { Sales = 'S', Margin = 'M', Discounts = 'R' };
struct MonthlyTotals {
  std::array<int, 3> years{};
  std::array<std::array<double, 12>, 3> cells{};
  std::array<double, 3> totals{};
};
MonthlyTotals monthly_totals(Context& cx, double code, Measure m);
// A yearly total with the picture 999,999,999.99, trimmed.
std::string total_text(double v);

// The export columns, in the work list's order.
std::vector<std::pair<std::string, Value>> customer_columns(const PurchaseRow& r);
std::vector<std::pair<std::string, Value>> supplier_columns(const PurchaseRow& r);

// <has_folder>raporty\lista_cz_<code>.xls, the folder made when missing;
// the message of the export told. Gives the file written.
std::optional<std::filesystem::path> export_customer_list(Context& cx, double code,
                                                          const std::vector<PurchaseRow>& rows);
// <has_folder>zakupy_<code>_<from>_<to> (without extension) and the copy.
std::string supplier_copy_name(Context& cx, double code, Date from, Date to);
bool export_supplier_list(Context& cx, double code, Date from, Date to,
                          const std::vector<PurchaseRow>& rows);

}  // namespace qel::contractors
