// The purchase-list formats read through staging tables: S (own standard),
// P and C (one layout), N and G. Each file is loaded line by line into its
// staging table opened exclusively as PLR, the header goes to the result
// variables mb_*, and the rows become list lines in IMPT with indeks 0.
#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/date.h"
#include "platform/text/import_check.h"
#include "trade/trade_env.h"

namespace qel::stock {

// What a reading takes from the import window.
struct ListEnv {
  char letter = 'S';
  int warehouse = 1;
  double narzut = 0;                  // pole_narzut
  std::string wal, wal2;              // pole_wal, pole_wal2
  std::array<std::string, 5> groups;  // pole_g1 .. pole_g5
  double dst = 0;                     // pole_dst
  bool force_vat = false;             // ch_vat
  // Where a reader notes the first line whose number does not fit its IMPT
  // field (then nothing more is taken); none: such a line is left out.
  std::optional<text::Damage>* damage = nullptr;
};

// The file's raw lines as text (Windows-1250 decoded), without line ends.
std::vector<std::string> raw_lines(std::string_view bytes);
// Loads the file's raw lines into IMPMR (line_mb, line_dod), one at a time.
void load_raw(Context& cx, std::string_view bytes);
// The file's first raw line beginning with "1" or "NP", decoded; none when none.
std::optional<std::string> first_item_line(std::string_view bytes);
// The file's first line, decoded ("" for an empty file).
std::string first_line(std::string_view bytes);

// Dates of the files: "YYYYMMDD" and "YYYY.MM.DD"; empty when not a date.
Date ymd_date(std::string_view text);
Date dotted_date(std::string_view text);

// Reads `bytes` of format env.letter (S, P, C, N or G) into IMPT. False when
// the staging table could not be opened exclusively (its path in `failed`).
bool read_staging(Context& cx, const ListEnv& env, std::string_view bytes,
                  std::filesystem::path& failed);

// Whether `v` fits a numeric field of `len` and `dec` (text::fits_field),
// most numbers told without formatting them.
bool number_fits(double v, int len, int dec);

// After every list row: the forced basic rate and the default unit.
void finish_row(Context& cx, const ListEnv& env);
// One list row appended to IMPT and finished, unless a number of it does not
// fit its field (noted, with the row's number, in env.damage) or a row
// before it did not.
void add_line(Context& cx, const ListEnv& env, const trade::Fields& f);

}  // namespace qel::stock
