// What the readers of the supplier formats share: the list row found or
// appended by its code, its fields written, the row context set and the row
// handed to check_kdp, and the progress label.
//
// A reader runs twice: first checking (nothing written, every number put
// checked against its list field, the first that does not fit kept with its
// line), then, when the whole file passed, writing. Readers write only
// through the run, so the checking pass writes nothing.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/pricelist/check_kdp.h"
#include "platform/text/import_check.h"
#include "prices/list_import.h"
#include "trade/trade_env.h"

namespace qel::prices::detail {

class ImportRun {
 public:
  ImportRun(Context& cx, const ListSettings& l, const Progress& progress);

  Context& cx() { return cx_; }
  store::Session& s() { return s_; }
  const ListSettings& list() const { return l_; }
  double vat() const { return vat_; }

  // The list row of `code` (padded to the field's width; the index is on
  // the upper-cased code), appended with that code when missing.
  bool row(const std::string& code);
  // Only looks; CEN_ZEW stands on the row when true.
  bool has_row(const std::string& code);
  void put(const trade::Fields& f);
  double num(const char* field) { return trade::num(s_, "CEN_ZEW", field); }
  std::string txt(const char* field) { return trade::txt(s_, "CEN_ZEW", field); }

  void update(const data::PriceRow& r, const RowContext& rc);
  // The general discount row of group `g` (RAB_GR stands on it), and its
  // discount set; a checking run has none.
  bool group(double g);
  void group_discount(double d);
  void substitute(const std::string& code, const std::string& sub);
  // The progress label: `left` rows to go (or read so far), redrawn at most
  // ten times a second. Readers call it once per line, so it counts lines.
  void progress(long n);
  void progress_text(const std::string& t);

  void set_checking(bool on);
  // A checking run's damage at `line`, when none was found before.
  void fault(size_t line, std::string what);
  bool checking() const { return checking_; }
  const std::optional<text::Damage>& damage() const { return damage_; }

 private:
  std::string key(const std::string& code);
  Context& cx_;
  store::Session& s_;
  const ListSettings& l_;
  const Progress& progress_;
  double vat_;
  int code_width_ = 20;
  int64_t shown_at_ = -1000;
  bool checking_ = false;
  size_t line_ = 0;
  std::optional<text::Damage> damage_;
};

// A row for check_kdp; the VAT rate goes as its text.
data::PriceRow price_row(std::string tpp, std::string kdp, std::string naz, double cs, double vat,
                         std::string kmr = {}, std::string grp = {}, double rbt = 0,
                         double minp = 0);

// The lines of a text file in Windows-1250, as UTF-8, without their line
// ends (a last line ended by the file's end mark included). False when the
// file cannot be read.
bool read_lines(Context& cx, const std::string& file, std::vector<std::string>& lines);
// The whole file's bytes.
bool read_bytes(Context& cx, const std::string& file, std::string& bytes);

// Columns of a line split at `sep`.
std::vector<std::string> split(std::string_view line, char sep);
// Characters `from`..`from + n - 1` (1-based) of a UTF-8 line.
std::string cut(const std::string& line, size_t from, size_t n);
// Column `i` (1-based) cut to `width` characters; "" past the last one.
std::string column(const std::vector<std::string>& cols, size_t i, size_t width);

void import_t(ImportRun& run, const std::vector<std::string>& lines);
void import_i(ImportRun& run, const std::vector<std::string>& lines);
void import_n(ImportRun& run, const std::vector<std::string>& lines);
void import_zm(ImportRun& run, const std::vector<std::string>& lines);
void import_e(ImportRun& run, const std::vector<std::string>& lines);
void import_v(ImportRun& run, const std::vector<std::string>& lines);
void import_d(ImportRun& run, const std::vector<std::string>& lines);
void import_f(ImportRun& run, const std::vector<std::string>& lines);
void import_cp(ImportRun& run, const std::string& bytes);
void import_s(ImportRun& run, const std::vector<std::string>& lines);
void import_u(ImportRun& run);
// The names file of format E; false when it is there but cannot be opened.
bool import_e_names(ImportRun& run);

}  // namespace qel::prices::detail
