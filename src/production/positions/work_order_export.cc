/*
 * Turns one work order's lines into a workbook or a printout by way of the scratch table ROB. Both
 * entry points take the same path: a WorkTable gets the exclusive hold, fill rebuilds ROB from the
 * given ZLP records and the goods cards, and only then is the result made from ROB. The export
 * copies chosen fields out; the printout first publishes the dr_* values and then renders a layout
 * over the rows. ROB is closed when the WorkTable goes, so that object has to live until the
 * copying or rendering is over.
 */
#include "production/positions/work_order_export.h"

#include <unistd.h>

#include <optional>
#include <system_error>

#include "data/library/text_functions.h"
#include "data/runtime.h"
#include "data/tables/append.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/store/copy.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/resources.h"
#include "shell/settings/folder_settings.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;

constexpr const char* kFailed = "Nie udało się :(";

// Each name is read from ZLP and written to ROB unchanged, so both tables need it. The number and
// date are not exported, but print_values finds the work order by them.
constexpr const char* kCopied[] = {"num_qorv", "dat_qorv", "indeks", "nazwa",  "il_zam",
                                   "il_pot",   "il_pz",    "il_wyd", "il_zwr", "il_mm1",
                                   "il_mm2",   "il_zab",   "rekord", "ilosc",  "pole_ok"};

// ROB_WEXP held exclusively as ROB while it lives; closed on leaving.
class WorkTable {
 public:
  // The current database is noted before the open and set again after it, so opening a table of
  // QEL leaves the caller's database current.
  explicit WorkTable(Context& cx) : cx_(cx), db_(data::runtime(cx).current_database()) {
    store::AreaGuard guard(*cx.session);
    cx.session->select(0);
    data::DbcRequest r;
    r.baza = "QEL";
    r.a_plik = "ROB_WEXP";
    r.stato = "E";
    r.ali = "ROB";
    held_ = data::open_dbc(cx, r);
    data::runtime(cx).set_current(db_);
  }
  // Closes ROB only when this object opened it; after a refused open, an area of that name is not
  // this object's to close.
  ~WorkTable() {
    if (const int a = cx_.session->area_of("ROB"); held_ && a) cx_.session->close(a);
  }
  bool held() const { return held_; }

 private:
  Context& cx_;
  store::Database* db_;
  bool held_ = false;
};

// The lines into ROB, the goods card's name and producer code over theirs.
void fill(Context& cx, const std::vector<uint32_t>& recs) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  s.zap("ROB");
  // The window's list stands on ZLP's current record, so the loop's moves are undone at the end. 0
  // stands for end of file, when there is no record to return to.
  const uint32_t keep = s.eof("ZLP") ? 0 : s.recno("ZLP");
  for (uint32_t rec : recs) {
    // A record that cannot be reached is left out, so ROB may hold fewer lines than `recs`.
    if (!s.go(rec, "ZLP")) continue;
    store::Fields f;
    for (const char* n : kCopied) f.push_back({n, trade::val(s, "ZLP", n)});
    s.select("ROB");
    // This call takes no alias, so ROB is selected first; the values were already gathered from
    // ZLP.
    data::app_bl(cx);
    s.replace("ROB", f);
    const double ind = num(s, "ROB", "indeks");
    // The key is the index right-aligned in 8 places: 1234 becomes four blanks and "1234". Without
    // a card both texts are blanked, even the name just copied from the line.
    const bool card = trade::seek_in(s, "CN", 1, Value(text::str(ind, 8)));
    s.replace("ROB", {{"nazwa", Value(card ? txt(s, "CN", "nazwa") : std::string())},
                      {"kod_prod", Value(card ? txt(s, "CN", "kod_prod") : std::string())}});
  }
  if (keep != 0) s.go(keep, "ZLP");
  s.go_top("ROB");
}

// A folder not there yet is made, as "c:\raporty" is on a new installation.
bool writable_folder(const fs::path& p) {
  // The error_code forms do not throw. A failed creation shows up in the directory test below, and
  // an empty path is refused outright.
  std::error_code ec;
  if (!p.empty() && !fs::exists(p, ec)) fs::create_directories(p, ec);
  return !p.empty() && fs::is_directory(p, ec) && ::access(p.c_str(), W_OK) == 0;
}

fs::path layouts(const Context& cx) {
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "production", [](const fs::path& t) {
             std::error_code ec;
             return fs::exists(t / "qor_zlec.xml", ec);
           }});
}

// Reads the order's number and date from ROB's current row, so it must run after fill, which
// leaves ROB on its first line. That row leads to ZLW, and ZLW's num_zemb and dat_zemb lead to
// ZLT.
void print_values(Context& cx) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  std::string zlec, ops, zl_t, ops_t, um_t;
  Value data{Date()}, dt_t{Date()};
  const Value dat = trade::val(s, "ROB", "dat_qorv");
  const std::string key =
      text::str(num(s, "ROB", "num_qorv"), 6) + text::dtoc(dat.is_date() ? dat.date() : Date());
  if (!s.eof("ROB") && trade::seek_in(s, "ZLW", 1, Value(key))) {
    zlec = txt(s, "ZLW", "zlec_qorv");
    data = trade::val(s, "ZLW", "z_dnia");
    ops = txt(s, "ZLW", "opis");
    const Value dz = trade::val(s, "ZLW", "dat_zemb");
    const std::string main_key =
        text::str(num(s, "ZLW", "num_zemb"), 6) + text::dtoc(dz.is_date() ? dz.date() : Date());
    if (trade::seek_in(s, "ZLT", 1, Value(main_key))) {
      zl_t = txt(s, "ZLT", "zlec_zemb");
      dt_t = trade::val(s, "ZLT", "z_dnia");
      ops_t = txt(s, "ZLT", "opis");
      um_t = txt(s, "ZLT", "umowa");
    }
  }
  // Set on every run, found or not, so a missing order prints blanks and not the previous
  // printout's values.
  trade::set_var(cx, "dr_zlec", Value(zlec));
  trade::set_var(cx, "dr_data", data);
  trade::set_var(cx, "dr_ops", Value(ops));
  trade::set_var(cx, "dr_zl_t", Value(zl_t));
  trade::set_var(cx, "dr_dt_t", dt_t);
  trade::set_var(cx, "dr_ops_t", Value(ops_t));
  trade::set_var(cx, "dr_um_t", Value(um_t));
}

}  // namespace

// For example " 12/2024 " gives "ZLEC_12_2024.xls", and an empty number gives "ZLEC_.xls".
std::string export_file_name(const std::string& number_text) {
  std::string stem;
  for (const char c : text::alltrim(number_text)) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u & 0xC0) == 0x80) continue;  // a letter's later bytes: one "_" for the letter
    const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                      u == '_' || u == '-';
    stem += keep ? c : '_';
  }
  return "ZLEC_" + stem + ".xls";
}

ExportResult export_work_order(Context& cx, const std::vector<uint32_t>& recs,
                               const std::string& folder, const std::string& number_text) {
  ExportResult r;
  // The result keeps the folder as the user writes it, for the messages; the native path is used
  // for the file work.
  r.folder = data::fun_pth(text::alltrim(folder));
  const fs::path native = shell::settings::native_folder(cx, r.folder);
  // Tested before the work table is opened, so a bad folder never takes the lock.
  if (!writable_folder(native)) {
    r.outcome = ExportOutcome::BadFolder;
    tell_export(cx, r);
    return r;
  }
  r.file = native / export_file_name(number_text);
  WorkTable table(cx);
  if (!table.held()) {
    r.outcome = ExportOutcome::Busy;
    tell_export(cx, r);
    return r;
  }
  fill(cx, recs);
  store::CopySpec copy;
  copy.type = store::CopyType::Xl5;
  copy.fields = {"indeks", "nazwa",  "kod_prod", "il_zam", "il_pot", "il_pz",
                 "il_wyd", "il_zwr", "il_mm1",   "il_mm2", "il_zab"};
  r.outcome = store::copy_to(*cx.session, "ROB", r.file, copy) ? ExportOutcome::Done
                                                               : ExportOutcome::Failed;
  tell_export(cx, r);
  return r;
}

void tell_export(Context& cx, const ExportResult& r) {
  // Without a dialog service the outcome is known only from the returned result.
  if (!cx.dialogs) return;
  switch (r.outcome) {
    case ExportOutcome::Busy:
      cx.dialogs->tell("Spróbuj ponownie...", kFailed);
      break;
    case ExportOutcome::BadFolder:
      cx.dialogs->tell("Nie ma katalogu " + r.folder + " albo nie można w nim zapisać pliku",
                       kFailed);
      break;
    case ExportOutcome::Failed:
      cx.dialogs->tell("Nie zapisałem pliku w katalogu: " + r.folder, kFailed);
      break;
    case ExportOutcome::Done:
      cx.dialogs->tell("Plik został wygenerowany, znajdziesz go w katalogu: " + r.folder,
                       "GOTOWE :)");
  }
}

ExportOutcome print_work_order(Context& cx, const std::vector<uint32_t>& recs) {
  WorkTable table(cx);
  if (!table.held()) {
    tell_export(cx, {ExportOutcome::Busy, {}, {}});
    return ExportOutcome::Busy;
  }
  fill(cx, recs);
  print_values(cx);
  // Handed to print_on_chosen to build the document. ROB is put back on its first row each time
  // this runs, and an absent or unreadable layout gives no document.
  auto make = [&]() -> std::optional<report::Document> {
    const fs::path folder = layouts(cx);
    if (folder.empty()) return std::nullopt;
    auto l = report::read_layout(folder / "qor_zlec.xml", cx.errors());
    if (!l) return std::nullopt;
    cx.session->go_top("ROB");
    report::AliasReportData rows(cx, {}, "ROB");
    return report::render(*l, rows);
  };
  return trade::print_on_chosen(cx, make) ? ExportOutcome::Done : ExportOutcome::Failed;
}

}  // namespace qel::production
