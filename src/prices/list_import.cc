/*
 * Imports a price list in two passes of the same reader: a checking pass, in which ImportRun
 * writes nothing and keeps the first damage it finds, and a writing pass, reached only when no
 * damage was recorded. import_list chooses the handling by the format letter: C and P get the raw
 * bytes, U's reader is handed no data, and the others get lines turned into UTF-8. The readers
 * work through ImportRun, whose checking flag turns its writing methods into dry runs. Missing
 * rows are appended under a table lock, after a second lookup made while the lock is held.
 */
#include "prices/list_import.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "data/files.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/device/import_file.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "prices/import_run.h"

namespace qel::prices {

using trade::FileLock;

namespace detail {

ImportRun::ImportRun(Context& cx, const ListSettings& l, const Progress& progress)
    : cx_(cx), s_(*cx.session), l_(l), progress_(progress), vat_(trade::var_num(cx, "glob_vat_a")) {
  // The width of codes comes from the open table's KOD_PROD field; without the table or the field
  // code_width_ keeps its initial value.
  if (store::WorkArea* wa = s_.area(s_.area_of("CEN_ZEW")))
    for (const store::FieldDef& f : wa->table->fields())
      if (f.name == "KOD_PROD") code_width_ = f.len;
}

std::string ImportRun::key(const std::string& code) {
  // Cutting and then padding gives each key the field's full width: with width 6, "ab1" becomes
  // "AB1" and three spaces.
  return text::upper(text::pad_right(text::left(code, code_width_), code_width_));
}

bool ImportRun::has_row(const std::string& code) {
  store::WorkArea* wa = s_.area(s_.area_of("CEN_ZEW"));
  return wa && s_.seek(*wa, Value(key(code)));
}

bool ImportRun::row(const std::string& code) {
  // The checking pass counts each row as present, so the reader goes on to put(), where the
  // numbers are tested.
  if (checking_) return true;
  if (has_row(code)) return true;
  FileLock lock(s_, "CEN_ZEW");
  if (!lock.held()) return false;
  if (has_row(code)) return true;  // another station's, added meanwhile
  s_.select("CEN_ZEW");
  data::app_bl(cx_);
  // Only the lookup key is upper-cased; the stored code keeps the case it came in.
  return s_.replace("CEN_ZEW", {{"kod_prod", Value(text::left(code, code_width_))}});
}

void ImportRun::put(const trade::Fields& f) {
  if (!checking_) {
    s_.replace("CEN_ZEW", f);
    return;
  }
  store::WorkArea* wa = s_.area(s_.area_of("CEN_ZEW"));
  // The first damage stands, so later values are no longer tested.
  if (damage_ || !wa) return;
  for (const auto& [name, v] : f) {
    if (!v.is_number()) continue;
    for (const store::FieldDef& d : wa->table->fields())
      if ((d.type == 'N' || d.type == 'F') && d.name == text::upper(name) &&
          !text::fits_field(v.number(), d.len, d.dec)) {
        // line_ is the number of progress() calls made so far in this pass, so the message points
        // at the right place only if the reader calls progress() in step with its lines.
        damage_ = text::Damage{line_, "liczba w polu " + d.name + " poza zakresem pola"};
        return;
      }
  }
}

void ImportRun::update(const data::PriceRow& r, const RowContext& rc) {
  if (checking_) return;
  // The context must hold this row's values before check_kdp runs, because it reads them from the
  // variables.
  set_row_context(cx_, l_, rc);
  data::check_kdp(cx_, r);
}

bool ImportRun::group(double g) {
  return !checking_ && general_group(cx_, g);
}

void ImportRun::group_discount(double d) {
  // Writes to the row RAB_GR stands on, so group() must have returned true for the wanted group
  // first.
  if (!checking_) s_.replace("RAB_GR", {{"rabat_1", Value(d)}});
}

void ImportRun::substitute(const std::string& code, const std::string& sub) {
  if (!checking_) substitute_pair(cx_, code, sub);
}

void ImportRun::set_checking(bool on) {
  checking_ = on;
  // The count restarts so that both passes number their lines alike.
  line_ = 0;
}

void ImportRun::fault(size_t line, std::string what) {
  if (!damage_) damage_ = text::Damage{line, std::move(what)};
}

void ImportRun::progress(long n) {
  // Lines are counted in both passes, but the label moves only while writing.
  ++line_;
  if (!checking_) progress_text(std::to_string(n));
}

void ImportRun::progress_text(const std::string& t) {
  if (!progress_) return;
  int64_t now = cx_.clock().ticks_ms();
  // Texts arriving less than 100 ms after the last one shown are dropped, not queued: after one at
  // 1000, 1099 is skipped and 1100 is shown.
  if (now - shown_at_ < 100) return;
  shown_at_ = now;
  progress_(t);
}

data::PriceRow price_row(std::string tpp, std::string kdp, std::string naz, double cs, double vat,
                         std::string kmr, std::string grp, double rbt, double minp) {
  return {std::move(tpp),
          std::move(kdp),
          std::move(naz),
          cs,
          text::number_text(vat),
          std::move(kmr),
          std::move(grp),
          rbt,
          minp};
}

bool read_bytes(Context& cx, const std::string& file, std::string& bytes) {
  // Binary mode keeps CR and 0x1A bytes as they are; read_lines deals with them itself.
  std::ifstream in(data::data_file(cx, file), std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return true;
}

bool read_lines(Context& cx, const std::string& file, std::vector<std::string>& lines) {
  std::string bytes;
  if (!read_bytes(cx, file, bytes)) return false;
  size_t at = 0;
  // Blank lines inside the file are kept, but a final newline adds none: "a\r\n\r\nb\r\n" gives
  // "a", "" and "b".
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    // 0x1A is the old DOS end-of-file mark. Alone on the last line it adds no line; at the end of
    // the last line it is cut off by the next test.
    if (at >= bytes.size() && line == "\x1a") break;
    if (!line.empty() && line.back() == '\x1a' && at >= bytes.size()) line.pop_back();
    lines.push_back(text::to_utf8(line, text::CodePage::Win1250));
  }
  return true;
}

std::vector<std::string> split(std::string_view line, char sep) {
  std::vector<std::string> out;
  size_t at = 0;
  // Empty cells are kept, so column numbers hold: "a;;b" gives three cells, "a;" gives two, and an
  // empty line gives one empty cell.
  for (;;) {
    size_t end = line.find(sep, at);
    out.emplace_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return out;
}

std::string cut(const std::string& line, size_t from, size_t n) {
  // Positions count from 1, as in column(), so from must be at least 1; cut(line, 1, 3) takes the
  // first three characters.
  return text::substr(line, from - 1, n);
}

std::string column(const std::vector<std::string>& cols, size_t i, size_t width) {
  // A line with too few columns gives empty text for the missing ones; i starts at 1.
  return i <= cols.size() ? text::left(cols[i - 1], width) : std::string();
}

}  // namespace detail

void set_row_context(Context& cx, const ListSettings& l, const RowContext& rc) {
  trade::set_var(cx, "wal_cen", Value(l.wal));
  trade::set_var(cx, "dst_cen", Value(l.dst, 0));
  trade::set_var(cx, "fl", Value(rc.fl));
  trade::set_var(cx, "st_MB", Value(rc.st_mb));
  trade::set_var(cx, "grr", Value(rc.grr));
  trade::set_var(cx, "cn_d", Value(rc.cn_d));
  trade::set_var(cx, "cn_t", Value(rc.cn_t));
}

bool general_group(Context& cx, double g) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "RAB_GR")) return false;
  // The key is customer 0 as six zeros followed by the group number in eight places.
  const Value k("000000" + text::str(g, 8));
  if (trade::seek_in(s, "RAB_GR", 1, k)) return true;
  FileLock lock(s, "RAB_GR");
  if (!lock.held()) return false;
  // Looked up again because another station may have added the group before the lock was obtained.
  if (trade::seek_in(s, "RAB_GR", 1, k)) return true;
  store::AreaGuard back(s);
  s.select("RAB_GR");
  data::app_bl(cx);
  return s.replace("RAB_GR", {{"kontrahent", Value(0, 0)}, {"indeks", Value(g, 0)}});
}

void substitute_pair(Context& cx, const std::string& code, const std::string& sub,
                     const std::string& name) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ZAMIEN")) return;
  const std::string a = text::pad_right(text::left(code, 20), 20);
  const std::string b = text::pad_right(text::left(sub, 20), 20);
  // Both codes are padded to 20 before joining, so the pairs "AB", "C" and "A", "BC" give
  // different keys.
  const Value k(text::upper(a) + text::upper(b));
  if (trade::seek_in(s, "ZAMIEN", 1, k)) return;
  FileLock lock(s, "ZAMIEN");
  if (!lock.held() || trade::seek_in(s, "ZAMIEN", 1, k)) return;
  store::AreaGuard back(s);
  s.select("ZAMIEN");
  data::app_bl(cx);
  trade::Fields f = {{"kod_prod", Value(a)}, {"kod_prod_z", Value(b)}};
  if (!name.empty()) f.emplace_back("nazwa_z", Value(name));
  s.replace("ZAMIEN", f);
}

namespace {

// Characters a line of a supplier's text file may hold: far more than any
// format's columns, so that only a damaged file exceeds it.
constexpr size_t kListMaxLine = 2000;

// The source file checked whole before anything is read from it: inside its
// folder, no link leading out, lines whole and in Windows-1250.
std::optional<text::Damage> check_source(Context& cx, const std::string& file) {
  const std::filesystem::path p = data::data_file(cx, file);
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is missing still counts as
  // present and goes on to the full check.
  if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec)))
    return std::nullopt;  // a missing file is told as before
  return device::read_import_file(p.parent_path(), p,
                                  {text::CodePage::Win1250, false, kListMaxLine, true})
      .damage;
}

void read_format(detail::ImportRun& run, const std::vector<std::string>& lines) {
  using namespace detail;
  const std::string& f = run.list().frm;
  // Z and M share a reader, and a letter not listed here reads nothing. C, P and U are handled in
  // import_list.
  if (f == "T")
    import_t(run, lines);
  else if (f == "I")
    import_i(run, lines);
  else if (f == "N")
    import_n(run, lines);
  else if (f == "Z" || f == "M")
    import_zm(run, lines);
  else if (f == "E")
    import_e(run, lines);
  else if (f == "V")
    import_v(run, lines);
  else if (f == "D")
    import_d(run, lines);
  else if (f == "F")
    import_f(run, lines);
  else if (f == "S")
    import_s(run, lines);
}

}  // namespace

double import_list(Context& cx, const ListSettings& l, const Progress& progress) {
  using namespace detail;
  ui::Notice wait;
  if (cx.dialogs) wait = cx.dialogs->notice("Import cennika, czekaj...");
  // Reset before the first early return, so a count from an earlier run cannot remain.
  trade::set_var(cx, "glob_lp", Value(0, 0));
  if (l.n < 1 || l.n > 4 || !trade::is_open(*cx.session, "CEN_ZEW")) {
    wait.close();
    return 0;
  }
  store::AreaGuard back(*cx.session);
  ImportRun run(cx, l, progress);
  set_row_context(cx, l, {});
  const std::string f = l.frm;
  const std::string file = l.source_file();
  // Closes the waiting notice before showing the message, and gives 0 so that a caller can return
  // its result directly.
  auto refuse = [&](const text::Damage& d) {
    wait.close();
    if (cx.dialogs)
      cx.dialogs->tell(text::refusal_text(data::data_file(cx, file).filename().string(), d),
                       "Nic z tego...");
    return 0.0;
  };
  // These formats do not pass through check_source, so the folder test is made here. A missing
  // file is let through to the later steps.
  if (f == "C" || f == "P" || f == "U") {
    const std::filesystem::path p = data::data_file(cx, file);
    if (auto d = device::outside_folder(p.parent_path(), p); d && std::filesystem::exists(p))
      return refuse(*d);
  }
  if (f == "C" || f == "P" || f == "U") run.progress_text("czekaj...");
  if (f == "C" || f == "P") {
    std::string bytes;
    if (!read_bytes(cx, file, bytes)) {
      wait.close();
      if (cx.dialogs) cx.dialogs->tell("Nie mogę otworzyć pliku źródłowego...", "Nic z tego...");
      return 0;
    }
    run.set_checking(true);
    import_cp(run, bytes);
    if (run.damage()) return refuse(*run.damage());
    run.set_checking(false);
    // The writing pass uses the very bytes that were checked, without reading the file again.
    import_cp(run, bytes);
  } else if (f == "U") {
    run.set_checking(true);
    import_u(run);
    if (run.damage()) return refuse(*run.damage());
    run.set_checking(false);
    import_u(run);
  } else {
    std::vector<std::string> lines;
    // Format F goes only into a table with records 137 long; otherwise the user is told to delete
    // the table and import again.
    if (f == "F" &&
        cx.session->area(cx.session->area_of("CEN_ZEW"))->table->record_length() != 137) {
      wait.close();
      if (cx.dialogs)
        cx.dialogs->tell(
            "Plik cennika (CENY_FI) ma nieaktualną strukturę. Usuń go i ponownie wykonaj "
            "'import'...",
            "Może być konieczna weryfikacja struktur...", 8);
      return 0;
    }
    if (const std::optional<text::Damage> damage = check_source(cx, file)) return refuse(*damage);
    // A missing file passes check_source, so read can be false here; both calls of read_format are
    // then skipped.
    const bool read = read_lines(cx, file, lines);
    if (read) {
      run.set_checking(true);
      read_format(run, lines);
      if (run.damage()) return refuse(*run.damage());
      run.set_checking(false);
    }
    // The names of format E go in only once its price file passed.
    if (f == "E" && !import_e_names(run)) {
      wait.close();
      if (cx.dialogs) cx.dialogs->tell("Brak dostępu do pliku E_NAZWY...", "Nic z tego...", 4);
      return 0;
    }
    run.progress_text("czekaj...");
    if (read) read_format(run, lines);
  }
  cx.session->go_top("CEN_ZEW");
  wait.close();
  return trade::var_num(cx, "glob_lp");
}

}  // namespace qel::prices
