/*
 * Brings an order's tablet file into the doks folder and turns its fixed-width lines into the
 * named values and marks that the reception protocol prints. fetch_tablet_file picks the source
 * and hands the local copy to read_tablet_file, which goes through the lines by key. Condition and
 * consent marks are first summed in tb_wyn and become signs only after the last line. Reading adds
 * to what is already there, so clear_tablet_values has to run before each read.
 */
#include "service/workshop/tablet_file.h"

#include <fstream>
#include <string_view>

#include "catalogue/detail/remote_settings.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/services/ftp.h"
#include "shell/settings/folder_settings.h"

namespace qel::service {

namespace {

constexpr const char* kValues[] = {"p_stan", "p_p100", "p_p75", "p_p50", "p_p25", "p_p0", "p_jt",
                                   "p_jn",   "p_mt",   "p_mn",  "p_st",  "p_sn",  "p_uw"};

// A text shorter than the prefix compares unequal, so short keys are no special case.
bool starts(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}

// The mark table as the print run keeps it; made when nobody declared it.
vars::Array& marks(Context& cx) {
  if (!cx.vars->is_array("tb_wyn")) cx.vars->declare_array("tb_wyn", kTabletItems, 2);
  return *cx.vars->array("tb_wyn");
}

// A cell the table does not have counts as 0.
int mark(Context& cx, int item, int col) {
  const Value* v = marks(cx).at(item, col);
  return v ? static_cast<int>(v->number()) : 0;
}

// The item number is the two digits at position `at`: with at 5, key "STAN_03" means item 3.
// Column 1 holds condition, column 2 consent.
void add_mark(Context& cx, const std::string& key, size_t at, const std::string& value, int col) {
  if (key.size() < at + 2) return;
  const std::string digits = key.substr(at, 2);
  // Only digits get past this, so stoi cannot throw.
  if (digits.find_first_not_of("0123456789") != std::string::npos) return;
  const int item = std::stoi(digits);
  if (item < 1 || item > kTabletItems) return;  // outside the table: skipped
  const std::string m = text::alltrim(value.substr(0, 2));
  int n = 0;
  if (m == "1" || m == "+1") n = 1;
  if (m == "-1") n = -1;
  // Marks of one item add up: a +1 followed by a -1 ends at 0.
  marks(cx).set(item, col, Value(mark(cx, item, col) + n));
}

// Only sums of exactly 1 or -1 print a sign; any other sum prints nothing.
std::string sign(int m) {
  return m == 1 ? "+" : m == -1 ? "-" : "";
}

// Ticks one box of the pair and leaves the other as it was, hence the clearing beforehand.
// Anything that does not begin with TAK, an empty answer too, ticks the "no" box.
void answer(Context& cx, const std::string& value, const char* yes, const char* no) {
  vars::set_var(cx, starts(value, "TAK") ? yes : no, Value("X"));
}

// The level must match exactly after trimming; other text ends at p_p0.
void fuel(Context& cx, const std::string& value) {
  const std::string v = text::alltrim(value);
  const char* box = v == "100"  ? "p_p100"
                    : v == "75" ? "p_p75"
                    : v == "50" ? "p_p50"
                    : v == "25" ? "p_p25"
                                : "p_p0";
  vars::set_var(cx, box, Value("X"));
}

}  // namespace

std::string tablet_file_name(double zlecenie) {
  return "z_" + text::pad_left(text::alltrim(text::str(zlecenie, 6)), 6, '0') + ".zlc";
}

void clear_tablet_values(Context& cx) {
  for (const char* n : kValues) vars::set_var(cx, n, Value(""));
  for (int i = 1; i <= kTabletItems; ++i) {
    vars::set_var(cx, "st" + std::to_string(i), Value(""));
    vars::set_var(cx, "zt" + std::to_string(i), Value(""));
    marks(cx).set(i, 1, Value(0));
    marks(cx).set(i, 2, Value(0));
  }
}

bool read_tablet_file(Context& cx, const std::filesystem::path& file) {
  // Binary, so bytes arrive unchanged; the CR of a CR LF line end is dropped by hand below.
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string raw;
  bool first = true;
  std::string remarks;
  while (std::getline(in, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Fixed widths count the file's one-byte characters.
    const std::string key = text::to_utf8(raw.substr(0, 10), text::CodePage::Win1250);
    // Key is bytes 0 to 9, byte 10 is skipped and the value starts at 11. The cut is made before
    // the conversion because one Win1250 letter can take two bytes in UTF-8.
    const std::string value =
        raw.size() > 11 ? text::to_utf8(raw.substr(11, 100), text::CodePage::Win1250) : "";
    // Only the first line is tested, and before any value is set, so a foreign file changes
    // nothing.
    if (first && !starts(key, "TIME_REJ")) return false;
    first = false;
    if (starts(key, "LICZNIK")) {
      const double km = std::atof(text::alltrim(value).c_str());
      vars::set_var(cx, "p_stan",
                    Value(text::alltrim(text::transform(Value(km, 0), "9,999,999")) + " km"));
    } else if (starts(key, "PALIWO")) {
      fuel(cx, value);
    } else if (starts(key, "JAZDA_PROB")) {
      answer(cx, value, "p_jt", "p_jn");
    } else if (starts(key, "MYCIE_POJA")) {
      answer(cx, value, "p_mt", "p_mn");
    } else if (starts(key, "SPRZ_WNETR")) {
      answer(cx, value, "p_st", "p_sn");
    } else if (starts(key, "UWAGI")) {
      // Remarks may span several lines; they are joined without a separator and p_uw is set anew
      // with each.
      remarks += value;
      vars::set_var(cx, "p_uw", Value(text::alltrim(remarks)));
    } else if (starts(key, "STAN")) {
      add_mark(cx, key, 5, value, 1);
    } else if (starts(key, "ZGODA")) {
      add_mark(cx, key, 6, value, 2);
    }
  }
  // Still true when the file had no line at all: an empty file counts as not read.
  if (first) return false;
  // Done after the last line, since several lines may add to the same item.
  for (int i = 1; i <= kTabletItems; ++i) {
    vars::set_var(cx, "st" + std::to_string(i), Value(sign(mark(cx, i, 1))));
    vars::set_var(cx, "zt" + std::to_string(i), Value(sign(mark(cx, i, 2))));
  }
  return true;
}

bool fetch_tablet_file(Context& cx, double zlecenie) {
  const std::string name = tablet_file_name(zlecenie);
  const std::filesystem::path doks = shell::settings::file_in(cx.data_dir(), "doks");
  std::error_code ec;
  // An error here is not reported on its own; without a local file the last test returns false.
  std::filesystem::create_directories(doks, ec);
  const std::filesystem::path local = doks / name;
  if (vars::var_num(cx, "con_on") == 1) {
    shell::services::FtpServer server{vars::var_trimmed(cx, "con_name"),
                                      vars::var_trimmed(cx, "con_uid"),
                                      catalogue::remote_password(cx)};
    // con_fol is put directly before the name, so a folder in it has to end with its separator.
    if (!shell::services::ftp_get(cx, server, vars::var_trimmed(cx, "con_fol") + name,
                                  "doks\\" + name, shell::services::kFtpAscii))
      return false;
  } else if (vars::var_num(cx, "con_lok") == 1) {
    const std::filesystem::path dir =
        shell::settings::native_folder(cx, vars::var_trimmed(cx, "con_pth"));
    const std::filesystem::path src = shell::settings::file_in(dir, name);
    // The error_code overload is used so that an unreachable folder gives false instead of an
    // exception.
    if (dir.empty() || !std::filesystem::is_regular_file(src, ec)) return false;
    std::filesystem::copy_file(src, local, std::filesystem::copy_options::overwrite_existing, ec);
  } else {
    return false;
  }
  return std::filesystem::is_regular_file(local, ec) && read_tablet_file(cx, local);
}

}  // namespace qel::service
