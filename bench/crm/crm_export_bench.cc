// The CRM export crm_exp over a task table of 200,000 records, against
// SQLite selecting the same rows with the same columns in the same order,
// with the same cache and neither forcing writes to disk. Ours visits every
// record, tests it, condenses its three texts and writes dane_crm.xls (the
// sheet holds at most 65,535 rows); the peer reads every selected row's
// columns. Prints both times and ratio=<sqlite/ours> (above 1: ours faster).
//   bench_crm_export [TASKS]
#include <sqlite3.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "crm/export/crm_export.h"
#include "crm/records/task_ops.h"
#include "folder_context.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "sqlite_peer.h"
#include "station.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using bench::exec;
using bench::seconds;

const long kCacheKib = bench::cache_kib();

// All four statuses are selected by the export, so the status alone leaves no task out.
const char* status_of(int i) {
  static const char* s[] = {"NEW", "AKT", "OLD", "OLD", "DEL"};
  return s[i % 5];
}
// Steps of 37 days within 730 scatter neighbouring tasks over two years, so the rows are not
// stored in the order the export needs.
Date due_of(int i) {
  return Date::from_ymd(2023, 1, 1)->plus_days((i * 37) % 730);
}
std::string due_time(int i) {
  return text::pad_left(std::to_string(8 + i % 10), 2, '0') + ":" + (i % 2 ? "30" : "00");
}
DateTime registered(int i) {
  return DateTime(Date::from_ymd(2022, 12, 1)->plus_days(i % 700), (i % 86400) * 1000);
}
// Three lines parted by carriage returns, so that condensing the text has something to do. The
// peer stores the same text and reads it as it is.
std::string text_of(int i) {
  return "Zadzwonić do klienta w sprawie oferty nr " + std::to_string(i) +
         "\rKlient prosi o kontakt po południu\rtelefon w karcie";
}
// Every twelfth record of category 12: with "inne kategorie" cleared it is
// left out, so both sides select a real subset.
int category_of(int i) {
  // Tasks 0, 12, 24 and so on get 12; the others run from 1 to 11, as task 13 gives 1 + 13 % 11 =
  // 3. Of 200,000 tasks 16,667 are left out and 183,333 remain.
  return i % 12 == 0 ? 12 : 1 + i % 11;
}

// secs stays at -1 until a side has finished, and is set back to -1 when its result fails a check;
// main takes any negative value as a failed run.
struct Timing {
  double secs = -1;
  long rows = 0;
};

// The table is filled while the session's tables are closed, and the station is opened again
// before the export. The form is made outside the timed part, so secs holds the export alone.
Timing ours(const fs::path& folder, int tasks) {
  Timing t;
  if (!bench::fresh_folder(folder)) return t;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  if (!bench::open_station(cx)) return t;
  store::Session& s = *cx.session;
  s.close_all();
  const bool filled = bench::fill(s, folder / "CRM.DBF", [&] {
    for (int i = 0; i < tasks; ++i)
      if (!bench::add_row(s, {{"status", Value(status_of(i))},
                              {"termin", Value(due_of(i))},
                              {"termin_g", Value(due_time(i))},
                              {"czas", Value(15 * (1 + i % 8))},
                              {"kontrahent", Value(1 + (i * 7) % 5000)},
                              {"przeznacz", Value("QEL")},
                              {"pracownik", Value(1 + i % 50)},
                              {"kategoria", Value(category_of(i))},
                              {"kat_opis", Value(" [ 2]  kontakt")},
                              {"priorytet", Value("3")},
                              {"dotyczy", Value("1")},
                              {"jak_in", Value("1")},
                              {"jak_out", Value("2")},
                              {"poziom", Value("4")},
                              {"tresc", Value(text_of(i))},
                              {"time_rej", Value(registered(i))}}))
        return false;
    return true;
  });
  if (!filled || !bench::open_station(cx)) return t;
  cx.vars->set("std_crm_vud", Value(1));
  crm::ExportForm f = crm::export_form(cx);
  f.folder = "raporty";
  // These settings have to select what the peer's WHERE selects: without the other categories,
  // category 12 drops out, as it does with BETWEEN 1 AND 11. The end date lies past the last
  // registration, 2024-10-30, and the peer tests no date.
  f.inne = false;
  f.rej_do = *Date::from_ymd(2099, 12, 31);
  crm::ExportResult r;
  t.secs = seconds([&] { r = crm::export_crm(cx, f); });
  t.rows = r.exported;
  // An export that finished but made repairs fails too, since its time would hold work the peer
  // does not do.
  if (r.kind != crm::ExportResult::Kind::Done || r.repaired != 0) {
    std::fprintf(stderr, "ours: %s, %u repairs\n", crm::export_message(r).c_str(), r.repaired);
    t.secs = -1;
  }
  s.close_all();
  return t;
}

Timing peer(const fs::path& file, int tasks) {
  Timing t;
  sqlite3* db = bench::open_peer(
      file, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=-" +
                std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  // All 37 columns of the query exist here, though the loading fills 16 of them; the other 21 stay
  // NULL.
  exec(db,
       "CREATE TABLE crm(status TEXT, termin TEXT, termin_g TEXT, czas INT, kontrahent INT,"
       " ktr_opis TEXT, tresc TEXT, przeznacz TEXT, pracownik INT, prac_opis TEXT,"
       " kategoria INT, sub_kat INT, kat_opis TEXT, priorytet TEXT, jak_in TEXT, jak_out TEXT,"
       " dotyczy TEXT, osoba TEXT, tel_osoba TEXT, tresc_akt TEXT, tresc_kon TEXT, zgoda TEXT,"
       " zgoda_2 TEXT, not_flup TEXT, sposob TEXT, poziom TEXT, klasa_1 TEXT, klasa_2 TEXT,"
       " klasa_3 TEXT, klasa_4 TEXT, klasa_5 TEXT, time_rej TEXT, prac_rej INT, time_upd TEXT,"
       " prac_upd INT, time_kon TEXT, prac_kon INT);");
  exec(db, "BEGIN");
  {
    bench::Stmt ins(db,
                    "INSERT INTO crm(status, termin, termin_g, czas, kontrahent, przeznacz,"
                    " pracownik, kategoria, kat_opis, priorytet, dotyczy, jak_in, jak_out,"
                    " poziom, tresc, time_rej) VALUES(?,?,?,?,?,'QEL',?,?,?,'3','1','1','2','4',"
                    "?,?)");
    // Parameters are numbered by the question marks alone, not by the columns: the six fixed
    // values take no number, so 6 is pracownik, the seventh column. The duration runs from 15 to
    // 120 minutes in steps of 15.
    for (int i = 0; i < tasks; ++i)
      ins.bind(1, std::string(status_of(i)))
          .bind(2, text::dtoc(due_of(i)))
          .bind(3, due_time(i))
          .bind(4, 15 * (1 + i % 8))
          .bind(5, 1 + (i * 7) % 5000)
          .bind(6, 1 + i % 50)
          .bind(7, category_of(i))
          .bind(8, std::string(" [ 2]  kontakt"))
          .bind(9, text_of(i))
          .bind(10, text::ttoc(registered(i)))
          .run();
  }
  exec(db, "COMMIT");
  // The index has the three columns of the ORDER BY in the same order, so it can deliver the rows
  // sorted. It is built once, after the loading.
  exec(db, "CREATE INDEX crm1 ON crm(status, termin, termin_g); ANALYZE;");
  long bytes = 0;
  t.secs = seconds([&] {
    // For these tasks only the test on kategoria drops rows; the others pass but still have to be
    // worked out for each row, as in a real selection. The duration is given in hours: task 5 has
    // 90 minutes, so 1.5.
    bench::Stmt q(db,
                  "SELECT status, termin, termin_g, round(czas / 60.0, 1), kontrahent, ktr_opis,"
                  " tresc, przeznacz, pracownik, prac_opis, kategoria, sub_kat, kat_opis,"
                  " priorytet, jak_in, jak_out, dotyczy, osoba, tel_osoba, tresc_akt, tresc_kon,"
                  " zgoda, zgoda_2, not_flup, sposob, poziom, klasa_1, klasa_2, klasa_3, klasa_4,"
                  " klasa_5, time_rej, prac_rej, time_upd, prac_upd, time_kon, prac_kon FROM crm"
                  " WHERE status IN ('NEW','AKT','OLD','DEL') AND kategoria BETWEEN 1 AND 11"
                  " AND dotyczy IN ('1','2','3','4') AND priorytet IN ('1','2','3','4','5')"
                  " AND (kategoria <> 5 OR jak_in IN ('1','2','3','4','5'))"
                  " AND (status <> 'OLD' OR (jak_out IN ('1','2','3','4','5')"
                  " AND poziom IN ('1','2','3','4','5')))"
                  " ORDER BY status, termin, termin_g");
    while (q.row()) {
      // 37 is the number of columns selected and must follow the list above. Asking for the bytes
      // makes SQLite fetch each value and turn numbers into text; a NULL adds 0.
      for (int c = 0; c < 37; ++c) bytes += sqlite3_column_bytes(q.st, c);
      ++t.rows;
    }
  });
  sqlite3_close(db);
  // No bytes means no row was selected. A run with a single task ends here, because task 0 has
  // category 12.
  if (bytes == 0) t.secs = -1;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int tasks = argc > 1 ? std::atoi(argv[1]) : 200000;
  const fs::path work =
      fs::temp_directory_path() / ("qel_bench_crm_export_" + std::to_string(getpid()));
  fs::create_directories(work);
  bench::print_peer_line(kCacheKib);
  std::printf(
      "durability: no forced writes on either side (sqlite synchronous=OFF; ours no FLUSH)\n");
  const Timing a = ours(work / "folder", tasks);
  const Timing b = peer(work / "bench.sqlite", tasks);
  // Both sides work inside this folder and are finished with it, so it goes before any early
  // return.
  fs::remove_all(work);
  if (a.secs < 0 || b.secs < 0) {
    std::fprintf(stderr, "a run failed\n");
    return 1;
  }
  std::printf("tasks %d, rows selected: ours %ld, sqlite %ld\n", tasks, a.rows, b.rows);
  std::printf("crm_exp export: ours %.4f s, sqlite %.4f s, ratio=%.2f\n", a.secs, b.secs,
              b.secs / a.secs);
  // The times compare only if both sides selected the same number of rows. A difference still
  // prints both lines, but the exit code is 1, as for a failed run.
  return a.rows == b.rows ? 0 : 1;
}
