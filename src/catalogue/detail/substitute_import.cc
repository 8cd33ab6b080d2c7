/*
 * Imports pairs of product codes from an XML or XLS file into the substitute table ZAMIEN. Each
 * import has two steps: a reader fills the work cursor kImportRows, then an apply function walks
 * that cursor and changes ZAMIEN, and for some XML rows CN as well. The two readers give the
 * cursor different fields, so each apply function must follow its own reader. import_substitutes
 * picks the route by the file name's ending and lets the caller see the rows between the steps.
 */
#include "catalogue/detail/substitute_import.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "data/library/text_functions.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/core/error.h"
#include "platform/store/os/case_path.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/lib/file_helpers.h"
#include "shell/lib/text.h"
#include "shell/settings/folder_settings.h"
#include "trade/documents/invoice_cursor.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

namespace fs = std::filesystem;
using trade::txt;

// Width of a product code in the cursors and of each half of the ZAMIEN key, so the two have to
// change together.
constexpr size_t kCode = 20;
constexpr int kRedrawEvery = 100;

const store::Structure& file_fields() {
  static const store::Structure st =
      structure_of({"nazwa,C,200", "wielkosc,N,12,0", "data,D,8", "godzina,C,8"});
  return st;
}

// A field name holds ten characters: the record type is PSSINFOTYP.
const store::Structure& supersession_fields() {
  static const store::Structure st =
      structure_of({"PTN,C,20", "PTNNEW,C,20", "PSSINFOTYP,C,6", "ACTION,C,1", "linia,C,250"});
  return st;
}

const store::Structure& sheet_fields() {
  static const store::Structure st = structure_of({"kod_prod,C,20", "kod_prod_z,C,20"});
  return st;
}

// Both halves are cut or padded to 20 and put in capitals, giving a 40-character key: "b12"
// becomes "B12" with 17 blanks before the second code starts. Without the padding, different pairs
// could run together into the same key.
std::string pair_key(const std::string& from, const std::string& to) {
  return text::upper(text::pad_right(text::left(from, kCode), kCode)) +
         text::upper(text::pad_right(text::left(to, kCode), kCode));
}

// Seeks in ZAMIEN's current order, so callers first set order 1 through an OrderGuard. A hit
// leaves ZAMIEN on the pair's record, which the delete_record calls rely on.
bool pair_present(store::Session& s, const std::string& from, const std::string& to) {
  return s.seek(*s.area("ZAMIEN"), Value(pair_key(from, to)));
}

bool append_pair(Context& cx, const std::string& from, const std::string& to) {
  store::Session& s = *cx.session;
  // app_bl is given no alias, so ZAMIEN has to be the selected area. Standing at the end of the
  // table afterwards is taken as a failed append. The callers' AreaGuard covers the change of
  // area.
  s.select("ZAMIEN");
  data::app_bl(cx);
  if (s.eof("ZAMIEN")) return false;
  return s.replace("ZAMIEN", {{"kod_prod", Value(from)}, {"kod_prod_z", Value(to)}});
}

// The progress bar moves every 100 rows and at the end, at least 1 wide.
void report(const Progress& progress, size_t done, size_t total, bool shrinking) {
  if (!progress || (done % kRedrawEvery != 0 && done != total)) return;
  // With 250 rows the calls come at rows 100, 200 and 250 with 40, 80 and 100. When shrinking they
  // give 60, 20 and 1, as the last 0 is raised to 1.
  const int share = total ? static_cast<int>(100 * done / total) : 100;
  progress(std::max(1, shrinking ? 100 - share : share));
}

std::vector<std::string> lines_of(const fs::path& file, bool& ok) {
  std::vector<std::string> out;
  std::ifstream in(file, std::ios::binary);
  // Tells an unreadable file from an empty one, since both return no lines.
  ok = static_cast<bool>(in);
  for (std::string line; std::getline(in, line);) {
    // The file is opened in binary mode, so the carriage return of a CR LF ending is still there
    // and would otherwise end up in the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
  }
  return out;
}

fs::path native_file(Context& cx, const std::string& folder, const std::string& name) {
  const fs::path dir = shell::settings::native_folder(cx, folder);
  return store::find_case_insensitive(dir / name);
}

std::string file_time(fs::file_time_type t, Date& day) {
  // to_time_t takes only the system clock's own duration, while the file clock may tick in a finer
  // one, hence the cast.
  const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(t));
  const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&tt, &tm);
  day = Date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).value_or(Date());
  // Eight characters of "hh:mm:ss" and the closing zero, the same eight as the godzina column.
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

}  // namespace

bool import_folder_exists(Context& cx, const std::string& folder) {
  const fs::path dir = shell::settings::native_folder(cx, text::alltrim(folder));
  // With an error code, a path that cannot be examined gives false instead of an exception.
  std::error_code ec;
  return !dir.empty() && fs::is_directory(dir, ec);
}

bool list_import_folder(Context& cx, const std::string& folder) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // The cursor is made before the folder is checked, so after a missing folder the caller gets
  // false but still has a new, empty list.
  if (!make_cursor(cx, kImportFiles, file_fields())) return false;
  if (!import_folder_exists(cx, folder)) return false;
  const fs::path dir = shell::settings::native_folder(cx, text::alltrim(folder));
  std::error_code ec;
  for (const char* mask : {"*.xml", "*.xls"}) {
    std::vector<fs::directory_entry> found;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file(ec) && shell::lib::mask_matches(e.path().filename().string(), mask))
        found.push_back(e);
    // A directory is read in no defined order, so each mask's files are sorted by name without
    // regard to case. The XML files come first as a group: b.xml, C.xml, then a.xls.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return text::upper(a.path().filename().string()) < text::upper(b.path().filename().string());
    });
    for (const fs::directory_entry& e : found) {
      Date day;
      const std::string time = file_time(e.last_write_time(ec), day);
      s.append_blank(kImportFiles);
      s.replace(kImportFiles, {{"nazwa", Value(e.path().filename().string())},
                               {"wielkosc", Value(static_cast<double>(e.file_size(ec)), 0)},
                               {"data", Value(day)},
                               {"godzina", Value(time)}});
    }
  }
  s.go_top(kImportFiles);
  return true;
}

bool importable(const std::string& name) {
  const std::string n = text::upper(text::alltrim(name));
  // Only the last three letters are tested, so "a.xls" passes and "a.xlsx" does not.
  return n.size() >= 3 && (n.ends_with("XML") || n.ends_with("XLS"));
}

bool is_spreadsheet(const std::string& name) {
  return text::upper(text::alltrim(name)).ends_with("XLS");
}

std::string supersession_code(const std::string& raw) {
  std::string c = shell::lib::del_space(raw);
  // A code starting with capital B or Q stays whole, while another loses its first character:
  // "A123" becomes "123" and "B123" is kept. The reader passes text already in capitals, so small
  // letters do not matter here.
  if (!c.empty() && c[0] != 'B' && c[0] != 'Q') c = text::substr(c, 1);
  return text::left(c, kCode);
}

int read_supersession_file(Context& cx, const std::string& path, const Progress& progress) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // -1 stands for a cursor or file that could not be had, while 0 is a file that was read but held
  // no usable line.
  if (!make_cursor(cx, kImportRows, supersession_fields())) return -1;
  bool ok = false;
  const std::vector<std::string> lines = lines_of(path, ok);
  if (!ok) {
    cx.errors().raise(err::kFileNotFound, path, "zam_imp");
    return -1;
  }
  int rows = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    report(progress, i + 1, lines.size(), false);
    // Of a line only its first 500 characters count, in capitals.
    const std::string line =
        text::upper(text::left(text::to_utf8(lines[i], text::CodePage::Win1250), 500));
    // The file is taken line by line, not parsed as a tree, so the <SET> mark and both codes must
    // stand on one line. A line lacking either code is passed over and not counted.
    if (line.find("<SET>") == std::string::npos) continue;
    const std::string ptn = trade::get_x("PTN", line), ptnnew = trade::get_x("PTNNEW", line);
    if (ptn.empty() || ptnnew.empty()) continue;
    s.append_blank(kImportRows);
    s.replace(kImportRows, {{"PTN", Value(supersession_code(ptn))},
                            {"PTNNEW", Value(supersession_code(ptnnew))},
                            {"PSSINFOTYP", Value(text::left(trade::get_x("PSSINFOTYPE", line), 6))},
                            {"ACTION", Value(text::left(trade::get_x("ACTION", line), 1))},
                            {"linia", Value(text::left(line, 250))}});
    ++rows;
  }
  s.go_top(kImportRows);
  return rows;
}

int apply_supersessions(Context& cx, const Progress& progress) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  store::WorkArea* rows = s.area(kImportRows);
  if (!rows || !trade::is_open(s, "ZAMIEN")) return 0;
  shell::lib::OrderGuard pairs(s, *s.area("ZAMIEN"), 1);
  if (!pairs.ok()) return 0;
  std::vector<uint32_t> recs;
  // Record numbers are collected first, so that no scan is running while the loop below selects,
  // seeks and changes other tables. The comma expression returns true to keep the scan going.
  s.scan(*rows, [&] { return recs.push_back(s.recno(kImportRows)), true; });
  int counter = 0;
  for (size_t i = 0; i < recs.size(); ++i) {
    s.go(recs[i], kImportRows);
    const std::string from = text::rtrim(txt(s, kImportRows, "PTN"));
    const std::string to = text::rtrim(txt(s, kImportRows, "PTNNEW"));
    const std::string type = text::rtrim(txt(s, kImportRows, "PSSINFOTYP"));
    if (txt(s, kImportRows, "ACTION") == "D") {
      // The successful look-up has placed ZAMIEN on the pair, so this deletes exactly that record.
      // A pair that is not there is not counted.
      if (pair_present(s, from, to) && s.delete_record("ZAMIEN")) ++counter;
    } else {
      // The forward pair is added unless present. Type A also adds the reverse pair and AE deletes
      // it, neither of them counted, so a new pair of type A counts 1 even though two records
      // appear.
      if (!pair_present(s, from, to) && append_pair(cx, from, to)) ++counter;
      if (type == "A" && !pair_present(s, to, from)) append_pair(cx, to, from);
      if (type == "AE" && pair_present(s, to, from)) s.delete_record("ZAMIEN");
      // These types also write the new code into the old product's CN record, which is counted
      // separately: a new pair whose product is found adds 2. CN's position is kept by the guard.
      if ((type == "AV" || type == "AEZ") && trade::is_open(s, "CN")) {
        shell::lib::RecordGuard keep(s, "CN");
        if (trade::seek_in(s, "CN", 2, Value(text::upper(text::pad_right(from, kCode)))) &&
            s.replace("CN", {{"zamiennik", Value(to)}}))
          ++counter;
      }
    }
    report(progress, i + 1, recs.size(), true);
  }
  return counter;
}

int read_substitute_sheet(Context& cx, const std::string& path) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!make_cursor(cx, kImportRows, sheet_fields())) return 0;
  int rows = 0;
  transfer::append_from_xls(
      path, sheet_fields(),
      [&](transfer::Row& r) {
        s.append_blank(kImportRows);
        // A row may have fewer than two cells, and the missing ones are stored as empty text.
        s.replace(kImportRows, {{"kod_prod", r.size() > 0 ? r[0] : Value("")},
                                {"kod_prod_z", r.size() > 1 ? r[1] : Value("")}});
        return ++rows, true;
      },
      cx.errors());
  s.go_top(kImportRows);
  return rows;
}

int apply_substitute_sheet(Context& cx, const Progress& progress) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  store::WorkArea* rows = s.area(kImportRows);
  if (!rows || !trade::is_open(s, "ZAMIEN")) return 0;
  shell::lib::OrderGuard pairs(s, *s.area("ZAMIEN"), 1);
  if (!pairs.ok()) return 0;
  std::vector<uint32_t> recs;
  s.scan(*rows, [&] { return recs.push_back(s.recno(kImportRows)), true; });
  int counter = 0;
  for (size_t i = 0; i < recs.size(); ++i) {
    s.go(recs[i], kImportRows);
    const std::string from = text::rtrim(txt(s, kImportRows, "kod_prod"));
    const std::string to = text::rtrim(txt(s, kImportRows, "kod_prod_z"));
    // Pairs go in one direction only. Since each one is looked up after the earlier appends, a
    // pair repeated in the sheet is added and counted once.
    if (!pair_present(s, from, to) && append_pair(cx, from, to)) ++counter;
    report(progress, i + 1, recs.size(), true);
  }
  return counter;
}

int import_substitutes(Context& cx, const std::string& folder, const std::string& name,
                       const Progress& progress,
                       const std::function<void(int rows, const std::string& path)>& rows_read) {
  // A name with another ending is refused with -1 before any cursor is made or message shown.
  if (!importable(name)) return -1;
  const std::string path = native_file(cx, folder, text::alltrim(name)).string();
  ui::Notice wait;
  int counter = 0;
  if (is_spreadsheet(name)) {
    const int rows = read_substitute_sheet(cx, path);
    // Called after reading and before ZAMIEN is changed, so the caller can show the rows and the
    // path first.
    if (rows_read) rows_read(rows, path);
    if (cx.dialogs)
      wait = cx.dialogs->notice("C Z E K A J . . . trwa aktualizacja kartoteki zamienników...");
    counter = apply_substitute_sheet(cx, progress);
  } else {
    if (cx.dialogs) wait = cx.dialogs->notice("C Z E K A J . . . trwa wczytywanie pliku XML...");
    // A failed read reports 0 rows to the caller instead of -1. If the file could not be opened,
    // the cursor has already been made empty, so the step below finds nothing to apply.
    const int rows = std::max(0, read_supersession_file(cx, path, progress));
    wait.close();
    if (rows_read) rows_read(rows, path);
    if (cx.dialogs)
      wait = cx.dialogs->notice("C Z E K A J . . . trwa aktualizacja kartoteki zamienników...");
    // The same progress callback serves both steps of an XML import: the value rises while the
    // file is read and falls while the pairs are applied.
    counter = apply_supersessions(cx, progress);
  }
  wait.close();
  if (cx.dialogs)
    cx.dialogs->tell("Plik zamienników został wczytany...",
                     "Aktualizacji: " + std::to_string(counter), 15);
  return counter;
}

}  // namespace qel::catalogue
