/*
 * Lists, claims, reads and writes the files stations exchange through shared folders, and turns
 * their text into lines, numbers and dates. An incoming file goes from its waiting name to a claim
 * name (claim_file, claim_checked), and from there either back (put_back) or on to a final name
 * (settle_file). The claim name carries process, host and original file name, which lets
 * set_aside_interrupted find claims whose process has ended. No state is kept in memory between
 * calls: the names in the folder are the state, so a change to their pattern must reach the code
 * that builds, splits and skips them.
 */
#include "trade/exchange/order_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "data/files.h"
#include "platform/store/os/file_bytes.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/scaled_round.h"
#include "platform/vars/var_store.h"

namespace qel::trade {

namespace fs = std::filesystem;

fs::path data_path(Context& cx, const std::string& p) {
  return data::data_file(cx, p);
}

// Extensions are compared with their dot and without regard to case. Names starting with ".qel_"
// are left out, so neither a claimed file nor one still being written is offered as waiting.
// Sorting fixes the order, which a directory listing does not promise; a folder that cannot be
// opened gives an empty list.
std::vector<fs::path> files_with_ext(const fs::path& dir, std::string_view ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  const std::string want = text::upper(ext);
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file(ec) && text::upper(e.path().extension().string()) == want &&
        !e.path().filename().string().starts_with(".qel_"))
      out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

// files_with_ext and write_whole spell this prefix out themselves; all three must stay the same.
constexpr std::string_view kClaimPrefix = ".qel_";

// The host part of a claim name: no "_" (it ends the host) nor "/".
std::string this_host() {
  // One byte less than the buffer is offered, so a cut host name still ends in a zero.
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "host";
  std::string h(buf);
  for (char& c : h)
    if (c == '_' || c == '/') c = '-';
  return h.empty() ? "host" : h;
}

// ".qel_<pid>@<host>_<name>" split; false for any other name.
bool parse_claim(const std::string& n, long& pid, std::string& host, std::string& name) {
  if (!n.starts_with(kClaimPrefix)) return false;
  // ".qel_412@kasa-1_ZAM_7.KEB" gives 412, "kasa-1" and "ZAM_7.KEB": the first "_" after "@" ends
  // the host, so the file name may hold more of them.
  const size_t at = n.find('@', kClaimPrefix.size());
  if (at == std::string::npos || at == kClaimPrefix.size()) return false;
  const size_t us = n.find('_', at);
  if (us == std::string::npos || us + 1 >= n.size()) return false;
  // At most nine digits pass, which keeps stol from throwing on a number out of range.
  const std::string digits = n.substr(kClaimPrefix.size(), at - kClaimPrefix.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      digits.size() > 9)
    return false;
  pid = std::stol(digits);
  host = n.substr(at + 1, us - at - 1);
  name = n.substr(us + 1);
  return true;
}

// Only ESRCH proves the process ended; another error, such as a missing permission, means it may
// still run. Zero and negative numbers would address process groups, hence the test first.
bool process_gone(long pid) {
  return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::optional<fs::path> claim_file(const fs::path& file) {
  // The claim stays in the file's own folder, so taking it is a plain rename; when another station
  // has already renamed the file, this one fails and yields nullopt.
  const fs::path claimed =
      file.parent_path() / (std::string(kClaimPrefix) + std::to_string(::getpid()) + "@" +
                            this_host() + "_" + file.filename().string());
  std::error_code ec;
  fs::rename(file, claimed, ec);
  if (ec) return std::nullopt;
  return claimed;
}

device::ImportFile check_waiting(const fs::path& file, size_t max_line) {
  return device::read_import_file(file.parent_path(), file,
                                  {text::CodePage::Win1250, false, max_line, true});
}

// The bytes are compared after the claim, not before: a file replaced between the caller's reading
// and the rename is noticed and given back.
std::optional<fs::path> claim_checked(const fs::path& file, const std::string& bytes) {
  auto claimed = claim_file(file);
  if (claimed && !store::file_holds(*claimed, bytes)) {
    put_back(*claimed, file);
    return std::nullopt;
  }
  return claimed;
}

// Looks only at claims of this host, because a process number can be tested only on the machine it
// belongs to.
std::vector<fs::path> set_aside_interrupted(Context& cx, const fs::path& dir,
                                            std::string_view ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  const std::string want = text::upper(ext);
  const std::string host = this_host();
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    long pid = 0;
    std::string h, name;
    if (!e.is_regular_file(ec) || !parse_claim(e.path().filename().string(), pid, h, name) ||
        text::upper(fs::path(name).extension().string()) != want || h != host || !process_gone(pid))
      continue;
    // The added ending changes the extension, so files_with_ext no longer finds the file and its
    // orders are not read twice. A.KEB becomes A.KEB.przerwany, and if that is taken,
    // A.KEB.przerwany2.
    fs::path aside = dir / (name + ".przerwany");
    for (int n = 2; fs::exists(aside, ec); ++n)
      aside = dir / (name + ".przerwany" + std::to_string(n));
    std::error_code rc;
    fs::rename(e.path(), aside, rc);
    // A claim that could not be renamed stays as it is, unreported, for a later call.
    if (!rc) out.push_back(aside);
  }
  if (!out.empty() && cx.dialogs) {
    std::string list;
    for (const fs::path& p : out) list += (list.empty() ? "" : ", ") + p.filename().string();
    cx.dialogs->tell(
        "Odczyt plików przerwano, gdy stanowisko zakończyło pracę; odłożono je jako: " + list +
            ". Sprawdź zamówienia z nich, zanim zmienisz nazwę z powrotem.",
        "Uwaga", 4);
  }
  return out;
}

void put_back(const fs::path& claimed, const fs::path& file) {
  std::error_code ec;
  fs::rename(claimed, file, ec);
}

// The result tells of the rename alone, since its outcome overwrites that of the removal.
bool settle_file(const fs::path& claimed, const fs::path& target) {
  std::error_code ec;
  fs::remove(target, ec);
  fs::rename(claimed, target, ec);
  return !ec;
}

// Marks a file as read: ZAM.KEB becomes ZAM._EB. A name without an extension comes back unchanged.
fs::path read_name(const fs::path& file) {
  std::string ext = file.extension().string();
  if (ext.size() >= 2) ext[1] = '_';
  fs::path out = file;
  out.replace_extension(ext);
  return out;
}

// A file that cannot be opened gives "", just as an empty one does.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool write_whole(const fs::path& target, const std::string& bytes) {
  const fs::path aside = target.parent_path() / (".qel_" + std::to_string(::getpid()) + "_" +
                                                 target.filename().string() + ".tmp");
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing before the rename brings a full disk to light while the earlier target is still
    // untouched.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(aside, target, ec);
  if (ec) fs::remove(aside, ec);
  return !ec;
}

// Drops one closing 0x1A, the DOS end-of-file mark, which would otherwise count as a line.
LineReader::LineReader(std::string_view text) : text_(text) {
  if (!text_.empty() && text_.back() == '\x1a') text_.remove_suffix(1);
}

// Empty lines are skipped but counted, so numbers match the file: "a", "", "b" gives 1 and 3. The
// line is a view into the reader's text, which must outlive it.
bool LineReader::next(size_t& number, std::string_view& line) {
  while (from_ < text_.size()) {
    ++n_;
    size_t end = text_.find('\n', from_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view l = text_.substr(from_, end - from_);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    from_ = end + 1;
    if (l.empty()) continue;
    number = n_;
    line = l;
    return true;
  }
  return false;
}

std::vector<std::pair<size_t, std::string>> numbered_lines(std::string_view text) {
  std::vector<std::pair<size_t, std::string>> out;
  LineReader lines(text);
  size_t n = 0;
  for (std::string_view l; lines.next(n, l);) out.emplace_back(n, std::string(l));
  return out;
}

std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> out;
  for (auto& [n, l] : numbered_lines(text)) out.push_back(std::move(l));
  return out;
}

namespace {

// Whether text::fixed(v, width, dec) writes `v` without asterisks, counted
// from the rounded digits instead of writing them out (a tight field, as
// the 2-digit VAT rate, asks it of every record).
bool fits_field(double v, int width, int dec) {
  uint64_t n = 0;
  // Without a scaled whole number to count, the text is really written and searched for asterisks.
  if (width <= 0 || dec < 0 || dec > 18 || !text::scaled_round(v, dec, n))
    return text::fixed(v, width, dec).find('*') == std::string::npos;
  size_t digits = 1;
  for (uint64_t m = n; m >= 10; m /= 10) ++digits;
  const auto d = static_cast<size_t>(dec);
  const size_t whole = digits > d ? digits - d : 1;
  // A negative value that rounds to zero is counted without a sign.
  const bool minus = v < 0 && n != 0;
  size_t size = (minus ? 1 : 0) + whole + (d > 0 ? d + 1 : 0);
  const auto w = static_cast<size_t>(width);
  // fixed drops a fraction's leading zero before it gives up.
  if (size > w && d > 0 && digits <= d) --size;
  return size <= w;
}

// The value of a checked [-]digits[.digits] with no more decimals than
// `dec` and few digits, without the general read and the rounding: the
// digits as a whole number `n` over a power of ten is one division, rounded
// once, which is what the read gives; and rounding it to `dec` decimals
// gives it back. nullopt where the general way must decide.
std::optional<double> exact_value(uint64_t n, bool neg, size_t digits, size_t whole, int dec) {
  static constexpr double kPow10[] = {1,   10,  100, 1e3,  1e4,  1e5, 1e6,
                                      1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  const size_t decimals = digits - whole;
  // With at most 12 digits both `n` and the power of ten are exact doubles, and the table is never
  // overrun. "12.5" with two decimals is 125 / 10.
  if (dec < 0 || decimals > static_cast<size_t>(dec) || whole + static_cast<size_t>(dec) > 12)
    return std::nullopt;
  const double v = static_cast<double>(n) / kPow10[decimals];
  return neg ? -v : v;
}

}  // namespace

// Blank text is zero, not an error. A plus sign, an exponent, an inner space, a second point or a
// text without digits gives nullopt; "5." and ".5" pass.
std::optional<double> parse_number(std::string_view s, int width, int dec) {
  const std::string_view t = text::alltrim_view(s);
  if (t.empty()) return 0.0;
  const bool neg = t[0] == '-';
  size_t i = neg ? 1 : 0;
  size_t digits = 0, point = 0, whole = 0;
  // The digits as one number on the way (it wraps only past 19 digits,
  // where exact_value does not use it).
  uint64_t n = 0;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      ++digits;
      whole += point == 0;
      n = n * 10 + static_cast<uint64_t>(t[i] - '0');
    } else if (t[i] == '.' && ++point == 1) {
      continue;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  const std::optional<double> exact = exact_value(n, neg, digits, whole, dec);
  const double v = exact ? *exact : text::round_half(text::val(t), dec);
  // Sure to fit: the whole digits, one more a rounding may carry into, the
  // sign and the decimals; only a wider one is written out to be sure.
  const size_t sure =
      (neg ? 1 : 0) + std::max<size_t>(whole, 1) + 1 + (dec > 0 ? static_cast<size_t>(dec) + 1 : 0);
  // "23" in width 2 has a bound of 3, so it is counted exactly and passes; "100" needs three
  // places and is refused.
  if (sure > static_cast<size_t>(width) && !fits_field(v, width, dec)) return std::nullopt;
  return v;
}

// Blank text gives an empty Date, while nullopt means a wrong one. Only the eight digits are
// checked here; the split parts go to from_ymd.
std::optional<Date> parse_date8(std::string_view s) {
  const std::string_view t = text::alltrim_view(s);
  if (t.empty()) return Date();
  if (t.size() != 8 ||
      !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  auto part = [&](size_t from, size_t n) {
    int v = 0;
    for (size_t i = from; i < from + n; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  return Date::from_ymd(part(0, 4), part(4, 2), part(6, 2));
}

// The variable holds seconds: 0.5 gives 500. Unset or negative falls back to `def_ms`, while 0
// stands and makes waiting_note skip its timed message.
int note_pause_ms(Context& cx, int def_ms) {
  if (!cx.vars->exists("impz_pauza")) return def_ms;
  const double sec = var_num(cx, "impz_pauza");
  return sec < 0 ? def_ms : static_cast<int>(std::lround(sec * 1000));
}

ui::Notice waiting_note(Context& cx, const std::string& text, int pause_ms) {
  if (!cx.dialogs) return {};
  if (pause_ms > 0) {
    ui::MessageRequest r;
    r.text = text;
    r.timeout_ms = pause_ms;
    cx.dialogs->message(r);
  }
  return cx.dialogs->notice(text);
}

}  // namespace qel::trade
