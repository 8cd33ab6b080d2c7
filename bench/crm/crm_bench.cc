// The CRM desk over a task table of 200,000 records, against SQLite doing
// the same work in the same run with the same cache and the same twelve
// indexes, neither forcing its writes to disk:
// - crm2: the window's opening list (all tasks, latest due first) and each
//   status view, each as its first screen of 40 rows with their texts;
// - crm_flt "KTR": the copy of one client's tasks into TCRM, latest first;
// - the merge of an inbox of 10,000 rows, half of them new versions of
//   records already there, each row applied and marked on its own.
// Prints each time on both sides and ratio=<sqlite/ours> (above 1: ours faster).
//   bench_crm [TASKS] [INBOX]
#include <sqlite3.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "crm/desk/crm_desk.h"
#include "crm/filter/task_filter.h"
#include "crm/inbox/inbox_merge.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_view.h"
#include "folder_context.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "sqlite_peer.h"
#include "station.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using bench::exec;
using bench::seconds;

// The peer's queries spell the same figure as LIMIT 40, so both have to change together or the two
// sides read screens of different length.
constexpr int kScreen = 40;
constexpr int kClients = 5000;

const long kCacheKib = bench::cache_kib();

// Five tasks in a row give one NEW, one AKT, two OLD and one DEL: of 200,000 tasks 40,000 each,
// and 80,000 OLD.
const char* status_of(int i) {
  static const char* s[] = {"NEW", "AKT", "OLD", "OLD", "DEL"};
  return s[i % 5];
}
// 37 and 730 share no factor, so any 730 tasks in a row take each day from 2023-01-01 to
// 2024-12-30 once, out of order. Task 20 gives 740 % 730 = 10, so 2023-01-11. With 200,000 tasks
// about 274 share a day, and a first screen of 40 is decided by the sort columns after the date.
Date due_of(int i) {
  return Date::from_ymd(2023, 1, 1)->plus_days((i * 37) % 730);
}
// Hours run from 08 to 17, padded to two digits so that the order of the texts is the order of the
// times. Task 13 gives 11:30.
std::string due_time(int i) {
  return text::pad_left(std::to_string(8 + i % 10), 2, '0') + ":" + (i % 2 ? "30" : "00");
}
// The second argument is the second of the day times 1000. Task 90000 falls on day 400 (90000 %
// 700) at 3600 seconds, 01:00.
DateTime registered(int i) {
  return DateTime(Date::from_ymd(2022, 12, 1)->plus_days(i % 700), (i % 86400) * 1000);
}
// Nine padded digits give each task number its own text: 17 becomes 2023000000017. With the
// registration stamp it is the key by which the peer's merge finds a record.
std::string visit(int i) {
  return "2023" + text::pad_left(std::to_string(i), 9, '0');
}
// 7 and 5000 share no factor, so each 5000 tasks in a row hold each client once. Client 17, the
// one both sides filter, has tasks 4288, 9288 and so on, 40 of 200,000; a run of 4288 tasks or
// fewer lists none and counts as failed.
int client_of(int i) {
  return 1 + (i * 7) % kClients;
}

// A time of -1 means not measured. main tests only open, so a side that fails a later check sets
// open back to -1 even when its times were taken.
struct Timings {
  double open = -1, views = -1, filter = -1, merge = -1;
  long rows = 0;
};

// The tables are filled between close_all and a second open_station, so the desk starts on a
// station opened over the finished files. Each early return leaves open at -1, which main reports
// as a failed run.
Timings ours(const fs::path& folder, int tasks, int inbox) {
  Timings t;
  if (!bench::fresh_folder(folder)) return t;
  datagen::FolderContext fc(folder);
  Context& cx = fc.cx;
  if (!bench::open_station(cx)) return t;
  store::Session& s = *cx.session;
  s.close_all();
  const bool filled = bench::fill(s, folder / "CRM.DBF", [&] {
    for (int i = 0; i < tasks; ++i)
      if (!bench::add_row(
              s, {{"status", Value(status_of(i))},
                  {"termin", Value(due_of(i))},
                  {"termin_g", Value(due_time(i))},
                  {"kontrahent", Value(client_of(i))},
                  {"typ_kontr", Value("O")},
                  {"pracownik", Value(1 + i % 50)},
                  {"kategoria", Value(1 + i % 11)},
                  {"kat_opis", Value(" [ 2]  kontakt")},
                  {"tresc", Value("Zadzwonić do klienta w sprawie oferty nr " + std::to_string(i))},
                  {"time_rej", Value(registered(i))},
                  {"wizyta", Value(visit(i))},
                  {"stamp_rej", Value(text::ttoc14(registered(i)))},
                  {"stamp_upd", Value(text::ttoc14(registered(i)))}}))
        return false;
    return true;
  });
  const bool inbox_filled = bench::fill(s, folder / "CRM_READ.DBF", [&] {
    for (int j = 0; j < inbox; ++j) {
      // Even rows get a number past the last task and so become new records: with 200,000 tasks,
      // row 4 is 200004 and row 3 is task 3. The peer's inbox uses the same rule. An odd row finds
      // its task only while j is below the number of tasks.
      const int i = j % 2 ? j : tasks + j;  // odd rows: a newer version of task j
      if (!bench::add_row(
              s, {{"nowy", Value("T")},
                  {"stamp_ins", Value("2024030" + text::pad_left(std::to_string(j), 7, '0'))},
                  {"status", Value("AKT")},
                  {"wizyta", Value(visit(i))},
                  {"stamp_rej", Value(text::ttoc14(registered(i)))},
                  {"stamp_upd", Value("20240301120000")},
                  {"kategoria", Value(2)},
                  {"kontrahent", Value(client_of(i))},
                  {"tresc", Value("z serwisu " + std::to_string(j))}}))
        return false;
    }
    return true;
  });
  if (!filled || !inbox_filled || !bench::open_station(cx)) return t;
  crm::CrmDesk desk(cx);
  long texts = 0;
  // Reads on from where the desk left the CRM table, up to 40 rows or its end. The length of entry
  // 15 is added up so that the text is really fetched; a total of 0 fails the run.
  auto screen = [&] {
    for (int r = 0; r < kScreen && !s.eof(crm::kCrm); ++r, s.skip(1, crm::kCrm)) {
      texts += static_cast<long>(crm::task_row(crm::fields_of(cx, crm::kCrm))[15].size());
      ++t.rows;
    }
  };
  // Setting the day and drawing are timed with the rows, so the cost of preparing the list counts
  // too.
  t.open = seconds([&] {
    desk.set_day(Date());
    desk.draw();
    screen();
  });
  t.views = seconds([&] {
    for (int b : {crm::kWaiting, crm::kInProgress, crm::kDone}) {
      desk.tick(b, true);
      screen();
    }
  });
  int listed = 0;
  // The filter has to run before the merge, here and on the peer. An inbox of 10,000 rows adds
  // tasks 204288 and 209288, both of client 17, which would make the list 42 rows instead of 40.
  t.filter = seconds([&] { listed = crm::build_filter_list(cx, {"KTR", text::str(17, 6), {}}); });
  crm::MergeReport m;
  t.merge = seconds([&] { m = crm::merge_inbox(cx); });
  // A time counts only if the work was done: a client list that is not empty, each inbox row
  // merged, and some text read.
  if (listed <= 0 || m.merged != inbox || texts == 0) {
    std::fprintf(stderr, "ours: listed %d, merged %d\n", listed, m.merged);
    t.open = -1;
  }
  s.close_all();
  return t;
}

Timings peer(const fs::path& file, int tasks, int inbox) {
  Timings t;
  // A negative cache_size is a size in KiB, not a number of pages, so the peer gets the figure
  // that main prints.
  sqlite3* db = bench::open_peer(
      file, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=-" +
                std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  // WHERE 0 copies the columns of crm and no rows; rekord is added to hold the rowid of the task
  // each copy came from.
  exec(db,
       "CREATE TABLE crm(status TEXT, termin TEXT, termin_g TEXT, kontrahent INT, typ_kontr TEXT,"
       " pracownik INT, kategoria INT, kat_opis TEXT, tresc TEXT, time_rej TEXT, wizyta TEXT,"
       " stamp_rej TEXT, stamp_upd TEXT, przeznacz TEXT, user_rej TEXT, time_next TEXT,"
       " zlecenie INT, kontr_kat TEXT, tresc_akt TEXT, tresc_kon TEXT, komentarz TEXT);"
       "CREATE TABLE c_read(stamp_ins TEXT, nowy TEXT, status TEXT, wizyta TEXT, stamp_rej TEXT,"
       " stamp_upd TEXT, kategoria INT, kontrahent INT, tresc TEXT);"
       "CREATE TABLE tcrm AS SELECT *, 0 AS rekord FROM crm WHERE 0;");
  // One transaction covers the loading only. The merge below opens none, so there each statement
  // commits by itself.
  exec(db, "BEGIN");
  {
    bench::Stmt ins(db,
                    "INSERT INTO crm(status, termin, termin_g, kontrahent, typ_kontr, pracownik,"
                    " kategoria, kat_opis, tresc, time_rej, wizyta, stamp_rej, stamp_upd)"
                    " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // The values come from the same functions as our table's, so both sides hold the same tasks.
    for (int i = 0; i < tasks; ++i) {
      ins.bind(1, std::string(status_of(i)))
          .bind(2, text::dtoc(due_of(i)))
          .bind(3, due_time(i))
          .bind(4, client_of(i))
          .bind(5, std::string("O"))
          .bind(6, 1 + i % 50)
          .bind(7, 1 + i % 11)
          .bind(8, std::string(" [ 2]  kontakt"))
          .bind(9, "Zadzwonić do klienta w sprawie oferty nr " + std::to_string(i))
          .bind(10, text::ttoc(registered(i)))
          .bind(11, visit(i))
          .bind(12, text::ttoc14(registered(i)))
          .bind(13, text::ttoc14(registered(i)))
          .run();
    }
    bench::Stmt in(db, "INSERT INTO c_read VALUES(?, 'T', 'AKT', ?, ?, '20240301120000', 2, ?, ?)");
    for (int j = 0; j < inbox; ++j) {
      const int i = j % 2 ? j : tasks + j;
      // The number is padded to seven digits, so sorting stamp_ins as text gives the rows back in
      // the order of j.
      in.bind(1, "2024030" + text::pad_left(std::to_string(j), 7, '0'))
          .bind(2, visit(i))
          .bind(3, text::ttoc14(registered(i)))
          .bind(4, client_of(i))
          .bind(5, "z serwisu " + std::to_string(j))
          .run();
    }
  }
  exec(db, "COMMIT");
  // The indexes are built after the loading, over full tables, and ANALYZE then gives the planner
  // its statistics. crm4 read backwards has the order of the opening list, crm5 to crm7 those of
  // the status views, and crm9 serves the merge's lookup.
  exec(db,
       "CREATE INDEX crm1 ON crm(status, termin, termin_g);"
       "CREATE INDEX crm2 ON crm(status, przeznacz, user_rej);"
       "CREATE INDEX crm3 ON crm(status, kontrahent, termin, time_rej);"
       "CREATE INDEX crm4 ON crm(termin, kontrahent, time_rej);"
       "CREATE INDEX crm5 ON crm(termin, termin_g) WHERE status = 'NEW';"
       "CREATE INDEX crm6 ON crm(termin, termin_g) WHERE status = 'AKT';"
       "CREATE INDEX crm7 ON crm(termin, termin_g) WHERE status = 'OLD';"
       "CREATE INDEX crm8 ON crm(pracownik, termin, termin_g);"
       "CREATE INDEX crm9 ON crm(wizyta, stamp_rej);"
       "CREATE INDEX crm10 ON crm(time_next);"
       "CREATE INDEX crm11 ON crm(zlecenie);"
       "CREATE INDEX crm12 ON crm(kontr_kat);"
       "CREATE INDEX crm_read ON c_read(stamp_ins) WHERE nowy = 'T';"
       "ANALYZE;");
  long texts = 0;
  // The first column of the query must be a text that is not NULL, as it goes straight into a
  // std::string. Preparing the statement is part of the measured time.
  auto screen = [&](const char* sql) {
    bench::Stmt q(db, sql);
    while (q.row()) {
      texts += static_cast<long>(
          std::string(reinterpret_cast<const char*>(sqlite3_column_text(q.st, 0))).size());
      ++t.rows;
    }
  };
  t.open = seconds([&] {
    screen(
        "SELECT tresc, status, termin, kontrahent FROM crm"
        " ORDER BY termin DESC, kontrahent DESC, time_rej DESC LIMIT 40");
  });
  t.views = seconds([&] {
    // The joined SQL text is a temporary that lives until the call of screen returns, so its
    // c_str() stays valid while the rows are read.
    for (const char* st : {"NEW", "AKT", "OLD"})
      screen((std::string("SELECT tresc, status, termin FROM crm WHERE status = '") + st +
              "' ORDER BY termin DESC, termin_g DESC LIMIT 40")
                 .c_str());
  });
  int listed = 0;
  t.filter = seconds([&] {
    exec(db,
         "DELETE FROM tcrm;"
         "INSERT INTO tcrm SELECT *, rowid FROM crm WHERE kontrahent = 17"
         " ORDER BY termin DESC, kontrahent DESC, time_rej DESC;");
    // sqlite3_changes tells the rows of the last INSERT, UPDATE or DELETE, here the INSERT, so the
    // emptying of tcrm before it is not counted.
    listed = sqlite3_changes(db);
  });
  int merged = 0;
  t.merge = seconds([&] {
    bench::Stmt rows(db,
                     "SELECT rowid, wizyta, stamp_rej, stamp_upd, status, kategoria,"
                     " kontrahent, tresc FROM c_read WHERE nowy = 'T' ORDER BY stamp_ins");
    bench::Stmt find(db, "SELECT rowid, stamp_upd FROM crm WHERE wizyta = ? AND stamp_rej = ?");
    bench::Stmt add(db, "INSERT INTO crm(wizyta, stamp_rej, time_rej) VALUES(?, ?, ?)");
    bench::Stmt upd(db,
                    "UPDATE crm SET stamp_upd = ?, status = ?, kategoria = ?, kontrahent = ?,"
                    " tresc = ? WHERE rowid = ?");
    bench::Stmt mark(db, "UPDATE c_read SET nowy = 'N' WHERE rowid = ?");
    // The whole inbox is copied before the first write: marking a row takes it out of the partial
    // index on nowy = 'T', which the reading query may be walking. The places in each array follow
    // the SELECT: 0 rowid, 1 wizyta, 2 stamp_rej, 3 stamp_upd, 4 status, 5 kategoria, 6
    // kontrahent, 7 tresc.
    std::vector<std::array<std::string, 8>> todo;
    while (rows.row()) {
      std::array<std::string, 8> r;
      for (int c = 0; c < 8; ++c) {
        const unsigned char* v = sqlite3_column_text(rows.st, c);
        r[static_cast<size_t>(c)] = v ? reinterpret_cast<const char*>(v) : "";
      }
      todo.push_back(r);
    }
    for (const auto& r : todo) {
      find.bind(1, r[1]).bind(2, r[2]);
      // SQLite numbers these rows from 1, so 0 can stand for not found.
      sqlite3_int64 rec = 0;
      std::string have;
      if (find.row()) {
        rec = sqlite3_column_int64(find.st, 0);
        have = reinterpret_cast<const char*>(sqlite3_column_text(find.st, 1));
      }
      // The stamp is already copied into have, as the column's pointer ends with the reset.
      // Without the reset the statement could not be bound for the next row, and its open read
      // would last through the writes.
      find.reset();
      const bool fresh = rec == 0;
      if (fresh) {
        // Only the key and the registration time go in here; the update below fills the rest,
        // stamp_upd included, so later lookups find a stamp to read.
        add.bind(1, r[1]).bind(2, r[2]).bind(3, r[2]).run();
        rec = sqlite3_last_insert_rowid(db);
      }
      // Stamps of 14 digits compare as text in order of time. Row 1 finds 20221202000001, older
      // than 20240301120000, and updates it; row 457 finds 20240302000737 and leaves the record as
      // it is.
      if (fresh || have < r[3]) {
        // The numbers were read as text and are bound as doubles; the INT columns turn 2.0 back
        // into 2, and a whole double matches the rowid.
        upd.bind(1, r[3])
            .bind(2, r[4])
            .bind(3, std::atof(r[5].c_str()))
            .bind(4, std::atof(r[6].c_str()))
            .bind(5, r[7])
            .bind(6, static_cast<double>(rec))
            .run();
      }
      // Each row is marked and counted, also one that changed nothing, so merged must equal inbox
      // at the end.
      mark.bind(1, std::atof(r[0].c_str())).run();
      ++merged;
    }
  });
  sqlite3_close(db);
  if (listed <= 0 || merged != inbox || texts == 0) t.open = -1;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int tasks = argc > 1 ? std::atoi(argv[1]) : 200000;
  const int inbox = argc > 2 ? std::atoi(argv[2]) : 10000;
  // The process number keeps two runs at the same time out of each other's files.
  const fs::path work = fs::temp_directory_path() / ("qel_bench_crm_" + std::to_string(getpid()));
  fs::create_directories(work);
  bench::print_peer_line(kCacheKib);
  std::printf(
      "durability: no forced writes on either side (sqlite synchronous=OFF, each merged"
      " row its own statement; ours no FLUSH)\n");
  const Timings a = ours(work / "folder", tasks, inbox);
  const Timings b = peer(work / "bench.sqlite", tasks, inbox);
  // Removed before the results are tested, so a failed run leaves no files either.
  fs::remove_all(work);
  if (a.open < 0 || b.open < 0) {
    std::fprintf(stderr, "a run failed\n");
    return 1;
  }
  // The peer's time is divided by ours: 0.0050 s against 0.0020 s prints ratio=2.50.
  auto line = [](const char* what, double ours_s, double peer_s) {
    std::printf("%s: ours %.4f s, sqlite %.4f s, ratio=%.2f\n", what, ours_s, peer_s,
                peer_s / ours_s);
  };
  std::printf("tasks %d, inbox rows %d\n", tasks, inbox);
  line("crm2 opening list, first 40 rows", a.open, b.open);
  line("crm2 three status views, 40 rows each", a.views, b.views);
  line("crm_flt KTR one client into TCRM", a.filter, b.filter);
  line("merge of the inbox", a.merge, b.merge);
  return 0;
}
