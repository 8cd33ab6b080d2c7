/*
 * Carries the rows delivered into the inbox table C_READ over to the CRM tasks. The record numbers
 * are gathered first; then each row is locked, checked, given a customer code if it lacks one,
 * matched to a task and finally marked as done. A row that fails on the way keeps its mark "T" for
 * a later run, so the steps are ordered to bear repeating. All of them share one report and one
 * moment of time. Separately, the window caption is built from the record of the last transfer.
 */
#include "crm/inbox/inbox_merge.h"

#include <filesystem>
#include <fstream>

#include "contractors/pickers/new_contractor.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

constexpr const char* kInbox = "C_READ";
// Stands in an inbox row for a customer without a code. It also bounds new codes: 999998 is the
// highest that can be given out.
constexpr double kNoCode = 999999;

// The fields a delivered version brings, in the order they are copied.
constexpr const char* kCopied[] = {"status",     "prac_rej", "termin",    "termin_g",  "czas",
                                   "kontrahent", "ktr_opis", "tresc",     "pracownik", "prac_opis",
                                   "kategoria",  "sub_kat",  "kat_opis",  "priorytet", "osoba",
                                   "tel_osoba",  "time_upd", "prac_upd",  "time_akt",  "prac_akt",
                                   "tresc_akt",  "time_kon", "prac_kon",  "tresc_kon", "time_del",
                                   "prac_del",   "poziom",   "komentarz", "zlecenie",  "kontr_kat"};

// State of one merge run. The helpers read whichever inbox row is current, so apply() has to go to
// the row before calling them. It is filled by position in braces, so the order of the fields
// matters.
struct Merge {
  Context& cx;
  store::Session& s;
  MergeReport report;
  DateTime now;

  void note(const std::string& line) {
    report.log.push_back(line);
    const std::filesystem::path file = data::data_file(cx, kMergeLog);
    std::error_code ec;
    // With an error code this does not throw. If the folder or the file cannot be made, the line
    // still stands in the report and the merge goes on.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app);
    if (out) out << text::ttoc(now) << "  " << line << "\n";
  }

  std::string row_text(const char* f) { return trade::txt(s, kInbox, f); }

  // Why the current row cannot be trusted; empty when it can.
  std::string doubt() {
    // One day of slack for stations whose clocks run ahead: on 10 May a stamp of 11 May passes and
    // one of 12 May is refused.
    const Date last = now.date().plus_days(1);
    for (const char* f : {"stamp_rej", "stamp_upd"}) {
      // An unreadable stamp is refused here, which is what lets apply() dereference
      // moment_of(stamp_rej) without a test.
      const auto t = moment_of(text::alltrim(row_text(f)));
      if (!t) return std::string(f) + " \"" + row_text(f) + "\" nie jest datą i godziną";
      if (t->date() > last) return std::string(f) + " " + row_text(f) + " jest z przyszłości";
    }
    const std::string st = text::alltrim(row_text("status"));
    if (st != "NEW" && st != "AKT" && st != "OLD" && st != "DEL")
      return "nieznany status \"" + st + "\"";
    const double kat = trade::num(s, kInbox, "kategoria");
    if (kat < 0 || kat > 12) return "kategoria " + text::alltrim(text::str(kat)) + " spoza 0-12";
    return {};
  }

  // The customer of a row without a code: found by its normalised NIP, or made.
  double customer_code() {
    const std::string nip = text::alltrim(row_text("nip_0"));
    store::WorkArea* odb = shell::lib::open_area(s, "ODB");
    if (!odb) return 0;
    auto by_nip = [&]() -> double {
      if (nip.empty()) return 0;  // an empty NIP matches nobody
      shell::lib::RecordGuard back(s, "ODB");
      // Padded to 14 characters, a ten-digit NIP gets four spaces, so it cannot match as the
      // beginning of a longer number.
      const std::string key = text::pad_right(nip, 14);
      if (!shell::lib::seek_in(s, *odb, Value(key), 6)) return 0;
      return trade::num(s, "ODB", "kod");
    };
    // The first search runs without the lock, so a known customer does not wait for the whole
    // table.
    if (const double code = by_nip()) return code;
    // The table stays locked from the repeated search to the end of the append; otherwise two
    // stations could each make a card for the same NIP.
    trade::FileLock lock(s, "ODB");
    if (!lock.held()) return 0;
    if (const double code = by_nip()) return code;  // made meanwhile by another station
    if (data::data_file_exists(cx, "FRST.MEM"))
      shell::settings::read_group(cx, shell::settings::groups::kFrst);
    // A frst_odb below 1 is raised to 1, so the search for a free code never starts at 0.
    const double start = std::max(1.0, trade::var_num(cx, "frst_odb", 1));
    bool none = false;
    const double code = trade::append_fresh(
        s, "ODB",
        [&] {
          const double c = contractors::first_free_code(cx, contractors::Kind::Customers, start);
          // No free code (0) and a code of 999999 or more are both handed on as 0, the value that
          // stands for failure throughout this method.
          none = c == 0 || c >= kNoCode;
          return none ? 0.0 : c;
        },
        [&](double c) -> trade::Fields {
          return {{"kod", Value(c, 0)},
                  {"nazwa", Value(row_text("nazwa"))},
                  {"nazwa_1", Value(row_text("nazwa_1"))},
                  {"nazwa_2", Value(row_text("nazwa_2"))},
                  {"nazwa_3", Value(row_text("nazwa_3"))},
                  {"nazwa_4", Value(row_text("nazwa_4"))},
                  {"nip", Value(row_text("nip"))},
                  {"nip_0", Value(row_text("nip_0"))},
                  {"vip", Value(1)}};
        });
    if (code == 0) return 0;
    s.flush();
    ++report.cards;
    note("założono kontrahenta " + text::alltrim(text::str(code, 6)) + " \"" +
         text::alltrim(row_text("nazwa_1")) + "\" NIP " + nip);
    return code;
  }

  // Applies the current inbox row, locked; false when it stays in the inbox.
  bool apply(uint32_t rec) {
    // False also covers a row locked by another station or a failed write; these are neither
    // logged nor counted as refused, unlike a doubtful row.
    s.go(rec, kInbox);
    trade::RecordLock row_lock(s, kInbox);
    if (!row_lock.held()) return false;
    // The row was listed before it was locked, so its contents are read anew and the mark tested
    // again.
    s.refresh_record(kInbox);
    if (text::alltrim(row_text("nowy")) != "T") return true;  // merged meanwhile elsewhere
    if (const std::string why = doubt(); !why.empty()) {
      ++report.refused;
      note("wiersz " + std::to_string(rec) + " pozostawiony: " + why);
      return false;
    }
    if (trade::num(s, kInbox, "kontrahent") == kNoCode) {
      const double code = customer_code();
      if (code == 0) {
        ++report.refused;
        note("wiersz " + std::to_string(rec) + " pozostawiony: brak wolnego kodu kontrahenta");
        return false;
      }
      // The code is written to the inbox before the task is touched. The copy built below then
      // carries the real code, and if a later step fails the next run finds it here and does not
      // look for a customer again.
      s.replace(kInbox, {{"kontrahent", Value(code, 0)}});
    }
    const std::string stamp_rej = text::alltrim(row_text("stamp_rej"));
    const std::string stamp_upd = text::alltrim(row_text("stamp_upd"));
    const std::string wizyta = row_text("wizyta");
    const DateTime t = *moment_of(stamp_rej);
    // The update stamp travels in the same replace as the contents it describes, so a task does
    // not get one without the other.
    trade::Fields copy{{"stamp_upd", Value(stamp_upd)}};
    for (const char* f : kCopied) copy.push_back({f, trade::val(s, kInbox, f)});

    // wizyta is padded to 15 characters so the stamp always starts at the 16th: a 4-character
    // wizyta is followed by 11 spaces.
    const std::string key = text::pad_right(wizyta, 15) + stamp_rej;
    // A new task gets just the fields that identify it; the contents follow under the record lock.
    // Should that fail, the next run finds the task by the same key and does not append a second
    // one.
    const trade::Keyed k = trade::find_or_append(
        s, kCrm, 9, Value(key),
        {{"time_rej", Value(t)}, {"wizyta", Value(wizyta)}, {"stamp_rej", Value(stamp_rej)}});
    if (k == trade::Keyed::Failed) return false;
    {
      trade::RecordLock task_lock(s, kCrm);
      if (!task_lock.held()) return false;
      s.refresh_record(kCrm);
      const std::string have = text::alltrim(trade::txt(s, kCrm, "stamp_upd"));
      // Stamps are compared as text. A new task takes the contents regardless; an existing one
      // takes them when its stamp is older. With an equal or newer stamp the task is left as it
      // is, yet the row still counts as merged.
      if (k == trade::Keyed::Appended || have < stamp_upd) {
        if (!s.replace(kCrm, copy)) return false;
        ++report.applied;
      }
    }
    // The mark changes last, when the task already holds this version or a newer one.
    s.replace(kInbox, {{"nowy", Value("N")}});
    ++report.merged;
    return true;
  }
};

}  // namespace

// Runs the whole merge and returns its report, an empty one when there is no session or a table
// cannot be opened. Rows that stay in the inbox do not stop the rest.
MergeReport merge_inbox(Context& cx) {
  if (!cx.session) return {};
  store::Session& s = *cx.session;
  store::WorkArea* inbox = shell::lib::open_area(s, kInbox);
  if (!inbox || !shell::lib::open_area(s, kCrm)) return {};
  store::AreaGuard keep(s);
  ui::Notice wait;
  if (cx.dialogs) wait = cx.dialogs->notice("C Z E K A J . . . aktualizacja wpisów...");
  // The clock is read once, so every log line of the run bears the same time and all rows meet the
  // same date limit.
  Merge m{cx, s, {}, cx.clock().now()};
  std::vector<uint32_t> rows;
  {
    shell::lib::OrderGuard order(s, *inbox, 1);
    if (order.ok())
      s.scan(*inbox, [&] {
        // Numbers are collected before any row is applied, because applying changes nowy and could
        // shift rows within the order being scanned.
        rows.push_back(s.recno(kInbox));
        return true;
      });
  }
  m.report.seen = static_cast<int>(rows.size());
  {
    // Applying moves CRM from task to task; the guard brings it back to the record the user stood
    // on.
    shell::lib::RecordGuard back(s, kCrm);
    for (uint32_t rec : rows) m.apply(rec);
  }
  s.go_top(kInbox);
  wait.close();
  return m.report;
}

// Gives the bare title when there is no session, no T_STAT or no "CRM" record in it; otherwise
// adds the version and the start and stop times of the transfer.
std::string inbox_caption(Context& cx) {
  std::string caption = "Relacje z klientami";
  if (!cx.session) return caption;
  store::Session& s = *cx.session;
  store::WorkArea* st = shell::lib::open_area(s, "T_STAT");
  if (!st) return caption;
  shell::lib::RecordGuard back(s, "T_STAT");
  if (!shell::lib::seek_in(s, *st, Value("CRM"), 1)) return caption;
  return caption + " - ostatnia akutalizacja: QEL_TRANSFER v." +
         text::alltrim(trade::txt(s, "T_STAT", "trans_ver")) +
         ", start: " + text::ttoc(trade::val(s, "T_STAT", "time_start").datetime()) +
         ", stop: " + text::ttoc(trade::val(s, "T_STAT", "time_stop").datetime());
}

}  // namespace qel::crm
