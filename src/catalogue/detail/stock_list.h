// The warehouse stock list pok_mag without its window: the filters and their
// defaults, the refresh that rebuilds MG_TMP and tb_stan from the stock cards
// of the current warehouse (a stock card without goods gets a "brak nazwy"
// goods record), the totals line and the export to lista_tow and tb_buf.
// Nothing is locked: the list is a snapshot.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr const char* kStockList = "MG_TMP";

struct StockFilters {
  std::string kontrakt = "???????";
  double stan_lt = 9999999.99, stan_gt = 0;
  double dysp_lt = 9999999.99, dysp_gt = 0;
  // Order classes kept: "ABCD", "XYZ", "123" by letter, then "inne".
  std::string classes = "ABCDXYZ123";
  bool inne = true;
  bool bubel = true, promocja = true, status_inne = true;
  std::string lokal = std::string(20, '?');
  std::string producent = std::string(10, '?');
  std::string klucz;
  std::string kod_market = "?";
  std::string kategoria = "???";
  bool zerowe = false;

  // The opening defaults for a caller's search text.
  static StockFilters opening(const std::string& search);
};

// Positional mask over the first n characters: "?" takes any character,
// case is ignored, both sides padded with blanks.
bool mask_fits(const std::string& text, const std::string& mask, size_t n);

struct StockTotals {
  double purchase = 0, selling = 0;
  int rows = 0;
};

// MG_TMP made empty with its tags.
bool make_stock_list(Context& cx);

// The refresh's progress: `done` of `all` stock cards, told at the start and
// at every 100th card visited.
using StockProgress = std::function<void(size_t done, size_t all)>;

// The refresh: MG_TMP made again (ordered by producer code, on its first
// row), tb_stan/lp_stan replaced. False when MG or CN is not open.
bool build_stock_list(Context& cx, const StockFilters& f, StockTotals& totals,
                      const StockProgress& progress = {});

std::string stock_caption(int warehouse, bool zerowe);
std::string totals_text(const StockTotals& t);

// The export: MG_TMP in its order to <has_folder>raporty\lista_tow.xls and
// into tb_buf. Tells the user the outcome; the file written, if any.
std::optional<std::filesystem::path> export_stock_list(Context& cx);

// The search log on leaving the search field: a row of SG for a text found
// in the main supplier price list (test_grad on, CEN_ZEW and SG open),
// "OK" with the current row's available stock `stan_dp` when the look-up
// hit, else "ER" and -999. True when a row was written (the bell is then due).
bool log_stock_search(Context& cx, const std::string& typed, bool found, double stan_dp);

// Rows the sheet holds below its header row.
inline constexpr size_t kSheetRows = 65535;

}  // namespace qel::catalogue
