// A stocktaking of a warehouse of N stock cards (default 100,000) on a data
// folder built by the structure verification: "Nowy remanent" (every card
// marked uncounted, then the list of book stock against the count built),
// and, after every card was counted (one in ten differing), the
// registration (the differences listed in the work table, one PW for the
// surpluses and one RW for the shortages posted line by line with their
// turnover lines, the state saved). Then an S list of L lines (default
// 50,000) of known goods read through its staging table into the list
// lines and accepted into a transfer (MM) at a workstation. SQLite does the same
// writes in the same run, each of its rows as large as our record (see
// Rests), its second document stamped and let go as ours is. Prints cards
// or lines per second on both sides and ratio=<ours/SQLite> (higher is
// better for us), with each side's processor time.
//   bench_stocktaking [CARDS] [LINES]
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_kit.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/record_cache.h"
#include "platform/store/session.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "stock/import/imp_settings.h"
#include "stock/import/read_lines.h"
#include "stock/import/read_z_plk.h"
#include "stock/import/staging_formats.h"
#include "stock/stocktaking/rem_rej.h"
#include "stock/stocktaking/rem_rob.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::seconds;
using qel::bench::Stmt;

// What the caches of one open table may hold at most: the index's stored
// pages and decoded nodes (up to 2 kB each), and the records.
const long kCacheKib = bench::cache_kib();

double stan_of(int i) {
  return 10 + i % 5;
}
// One card in ten differs: a piece over or a piece short.
double count_of(int i) {
  return i % 20 == 0 ? stan_of(i) + 1 : i % 20 == 10 ? stan_of(i) - 1 : stan_of(i);
}
std::string code_of(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "K-%06d", i);
  return b;
}

// A line with each text at its column (from 1), blanks between.
std::string cols(const std::vector<std::pair<size_t, std::string>>& parts) {
  std::string line;
  for (const auto& [at, t] : parts) {
    if (line.size() < at - 1) line.resize(at - 1, ' ');
    line.replace(at - 1, std::min(t.size(), line.size() - (at - 1)), t);
  }
  return line;
}
std::string s_file(int lines) {
  std::string b =
      cols(
          {{89, "FS 1/2025"}, {103, "2025.01.15"}, {113, "G"}, {114, "2025.01.29"}, {124, "PLN"}}) +
      "\r\n";
  for (int i = 1; i <= lines; ++i)
    b += cols({{1, "A"},
               {2, code_of(i)},
               {22, "Zawor " + std::to_string(i)},
               {88, std::to_string(1 + i % 9)},
               {97, "10.50"},
               {111, "23"},
               {123, "R1"},
               {125, "15.00"},
               {139, "3.50"},
               {227, "44.10"}}) +
         "\r\n";
  return b;
}

bool fill_cards(Context& cx, int n) {
  store::Session& s = *cx.session;
  auto add = [&](const trade::Fields& f) { return s.append_blank("FILL") && s.replace("FILL", f); };
  return bench::fill(s, cx.data_dir() / "CENNIK.DBF",
                     [&] {
                       for (int i = 1; i <= n; ++i)
                         if (!add({{"indeks", Value(i, 0)},
                                   {"kod_prod", Value(code_of(i))},
                                   {"nazwa", Value("Towar " + std::to_string(i))},
                                   {"jedn_miary", Value("szt")}}))
                           return false;
                       return true;
                     }) &&
         bench::fill(s, cx.data_dir() / "MAG_01" / "MAGAZYN.DBF", [&] {
           for (int i = 1; i <= n; ++i)
             if (!add({{"indeks", Value(i, 0)},
                       {"stan", Value(stan_of(i), 3)},
                       {"stan_dp", Value(stan_of(i), 3)},
                       {"stan_wz", Value(stan_of(i) * 2, 2)},
                       {"cenaz", Value(2.0, 4)}}))
               return false;
           return true;
         });
}

// Every file at `root` (a folder's, or the one file) written through to
// the disk before a timed step, on both sides: what the untimed setup left
// in the system's cache (our 1.5 kB stock cards rewritten 100,000 times by
// the count, the peer's pages of it) is not charged to the first document
// that forces its writes. A clerk's counts are entered long before the
// registration, and the system has written them out by then.
void settle(const fs::path& root) {
  auto sync_one = [](const fs::path& f) {
    const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::close(fd);
  };
  std::error_code ec;
  if (fs::is_regular_file(root, ec)) return sync_one(root);
  for (auto it = fs::recursive_directory_iterator(root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) sync_one(it->path());
}

struct Times {
  double start = 0, registration = 0, list = 0;
  // Of the registration: the wait for the second document's second.
  double waited = 0;
};

// The bytes of each record ours writes whole (a stock card, a goods card, a
// turnover line, an entry, a document line) in the fields the peer's table
// has no column for: its row carries them as one blob, so that a card
// written on either side is a card of the same size.
struct Rests {
  int mg = 0, cn = 0, obr = 0, rej = 0, dok = 0, impt = 0;
};

int rest_of(store::Session& s, const char* alias, const std::vector<std::string>& columns) {
  store::WorkArea* wa = s.area(alias);
  if (!wa) return 0;
  int rest = 1;  // the delete flag
  for (const store::FieldDef& f : wa->table->fields())
    if (std::find(columns.begin(), columns.end(), text::lower_ascii(f.name)) == columns.end())
      rest += f.len;
  return rest;
}

// The processor time this process has used, in seconds (user and system):
// beside the elapsed time, a figure that waits on the disk and other work
// of a shared machine leave out.
double cpu_now() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto sec = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return sec(u.ru_utime) + sec(u.ru_stime);
}

Times theirs(const fs::path& file, int n, const std::string& bytes, const Rests& rest, Times& cpu) {
  Times t;
  double cpu_from = 0;
  sqlite3* db = bench::open_peer(file,
                                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                 " PRAGMA cache_size=-" +
                                     std::to_string(kCacheKib) + ";");
  bench::map_peer(db);
  // The indexes our tables keep up as they change: CENNIK's eight tags,
  // OBROTY's four, REJESTR's three (MAGAZYN's one is its key here).
  exec(db,
       "CREATE TABLE cn(indeks INTEGER PRIMARY KEY, kod_prod TEXT, nazwa TEXT, jedn_miary TEXT,"
       " info_1 TEXT DEFAULT '', zamiennik TEXT DEFAULT '', kod_dostaw TEXT DEFAULT '',"
       " info_2 TEXT DEFAULT '', zestaw TEXT DEFAULT '', vat REAL DEFAULT 0,"
       " uzup TEXT DEFAULT '', dostawca REAL DEFAULT 0, rest BLOB);"
       "CREATE INDEX cn2 ON cn(UPPER(kod_prod)); CREATE INDEX cn3 ON cn(UPPER(info_1));"
       "CREATE INDEX cn4 ON cn(UPPER(nazwa)); CREATE INDEX cn5 ON cn(UPPER(zamiennik));"
       "CREATE INDEX cn6 ON cn(UPPER(kod_dostaw)); CREATE INDEX cn7 ON cn(UPPER(info_2));"
       "CREATE INDEX cn8 ON cn(UPPER(kod_prod)) WHERE zestaw = 'Z';"
       "CREATE TABLE mg(indeks INTEGER PRIMARY KEY, stan REAL, stan_dp REAL, stan_wz REAL,"
       " cenaz REAL, cenad REAL, lokal TEXT, remanent REAL, rest BLOB);"
       "CREATE TABLE obr(indeks INTEGER, ilosc REAL, cenaz REAL, rodzaj TEXT, num_ewid INTEGER,"
       " stan REAL, kontrahent INTEGER DEFAULT 0, data TEXT DEFAULT '', time_rej TEXT DEFAULT '',"
       " subkonto INTEGER DEFAULT 0, rest BLOB);"
       "CREATE INDEX obr1 ON obr(indeks, data); CREATE INDEX obr2 ON obr(kontrahent, indeks, data);"
       "CREATE INDEX obr3 ON obr(rodzaj, data, indeks, subkonto);"
       "CREATE INDEX obr4 ON obr(num_ewid, data, time_rej);"
       "CREATE TABLE rej(num_ewid INTEGER PRIMARY KEY, rodzaj TEXT, dokument TEXT, wart_z REAL,"
       " data TEXT DEFAULT '', time_rej TEXT DEFAULT '', invoice_ne INTEGER DEFAULT 0, rest BLOB);"
       "CREATE INDEX rej1 ON rej(data); CREATE INDEX rej2 ON rej(num_ewid, data, time_rej);"
       "CREATE INDEX rej3 ON rej(invoice_ne);"
       "CREATE TABLE rem(status TEXT, data TEXT);"
       "CREATE TABLE impmr(line_mb TEXT, line_dod TEXT);"
       "CREATE TABLE imp_mr(flaga TEXT, kod_prod TEXT, nazwa TEXT, ilosc REAL, cenar REAL,"
       " vat REAL, grupa TEXT, cenas REAL, cenas_dem REAL);"
       "CREATE TABLE impt(kod_prod TEXT, nazwa TEXT, ilosc REAL, cenaz REAL, cenas REAL,"
       " cenat REAL, vat REAL, jedn_miary TEXT, indeks INTEGER DEFAULT 0, lokal TEXT DEFAULT '',"
       " rest BLOB);"
       "CREATE TABLE dok(id INTEGER PRIMARY KEY, indeks INTEGER, kod_prod TEXT, nazwa TEXT,"
       " ilosc REAL, cenar REAL, cenas REAL, vat REAL, lokal TEXT, rest BLOB);");
  {
    Stmt cn(db, ("INSERT INTO cn(indeks, kod_prod, nazwa, jedn_miary, rest) VALUES(?, ?, ?, 'szt',"
                 " zeroblob(" +
                 std::to_string(rest.cn) + "))")
                    .c_str());
    Stmt mg(db, ("INSERT INTO mg VALUES(?, ?, ?, ?, 2, 0, '', 0, zeroblob(" +
                 std::to_string(rest.mg) + "))")
                    .c_str());
    exec(db, "BEGIN");
    for (int i = 1; i <= n; ++i) {
      cn.bind(1, i).bind(2, code_of(i)).bind(3, "Towar " + std::to_string(i)).run();
      mg.bind(1, i).bind(2, stan_of(i)).bind(3, stan_of(i)).bind(4, stan_of(i) * 2).run();
    }
    exec(db, "COMMIT");
  }
  settle(file);
  // The start: every card uncounted, then the list of stock against the count.
  cpu_from = cpu_now();
  t.start = seconds([&] {
    exec(db, "DELETE FROM rem; INSERT INTO rem VALUES('NEW', date('now'));");
    exec(db, "UPDATE mg SET remanent = -999");
    // Ours keeps a row of the list per goods card with its texts (the
    // producer and supplier codes joined) and its figures: so does the peer.
    Stmt list(db,
              "SELECT cn.indeks, nazwa, kod_prod, kod_dostaw, jedn_miary, stan, remanent, lokal"
              " FROM cn LEFT JOIN mg ON mg.indeks = cn.indeks ORDER BY UPPER(kod_prod)");
    struct Row {
      double indeks = 0, stan = 0, counted = 0, surplus = 0, shortage = 0;
      std::string nazwa, oznaczenie, jm, lokal;
    };
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(n));
    auto text = [&](int c) {
      const unsigned char* t = sqlite3_column_text(list.st, c);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    double sum = 0;
    while (list.row()) {
      Row r;
      r.indeks = list.col(0);
      r.nazwa = text(1);
      r.oznaczenie = text(2);
      if (const std::string kd = text(3); !kd.empty()) r.oznaczenie.append(" / ").append(kd);
      r.jm = text(4);
      r.stan = list.col(5);
      const double rem = list.col(6);
      r.counted = rem == -999 ? r.stan : rem;
      r.surplus = std::max(r.counted - r.stan, 0.0);
      r.shortage = std::max(r.stan - r.counted, 0.0);
      r.lokal = text(7);
      sum += r.stan;
      rows.push_back(std::move(r));
    }
    if (sum <= 0 || rows.size() != static_cast<size_t>(n)) std::exit(1);
  });
  cpu.start = cpu_now() - cpu_from;
  {
    Stmt c(db, "UPDATE mg SET remanent = ? WHERE indeks = ?");
    exec(db, "BEGIN");
    for (int i = 1; i <= n; ++i) c.bind(1, count_of(i)).bind(2, i).run();
    exec(db, "COMMIT");
  }
  settle(file);
  // The registration: the differences, then one document each way.
  cpu_from = cpu_now();
  t.registration = seconds([&] {
    exec(db,
         "CREATE TABLE dok_r AS SELECT mg.indeks, nazwa, kod_prod, jedn_miary, lokal,"
         " ROUND(remanent - stan, 3) AS ilosc, CASE WHEN remanent > stan THEN"
         " (CASE WHEN cenad > 0 THEN cenad ELSE cenaz END) ELSE ROUND(stan_wz / stan, 2) END"
         " AS cenaz, 0.0 AS cenar FROM mg LEFT JOIN cn ON cn.indeks = mg.indeks"
         " WHERE remanent <> -999 AND remanent <> stan ORDER BY mg.indeks");
    Stmt card(db,
              "UPDATE mg SET stan = stan + ?2, stan_dp = stan_dp + ?2, stan_wz = stan_wz + ?2 * "
              "?3, cenaz = (stan_wz + ?2 * ?3) / (stan + ?2) WHERE indeks = ?1");
    Stmt obr(db,
             ("INSERT INTO obr(indeks, ilosc, cenaz, rodzaj, num_ewid, stan, data, time_rej, rest)"
              " VALUES(?1, ABS(?2), ?3, ?4, ?5, (SELECT stan FROM mg WHERE indeks = ?1),"
              " date('now'), ?6, zeroblob(" +
              std::to_string(rest.obr) + "))")
                 .c_str());
    Stmt rej(db, ("INSERT INTO rej(rodzaj, dokument, wart_z, data, time_rej, rest) VALUES(?, ?, ?,"
                  " date('now'), ?, zeroblob(" +
                  std::to_string(rest.rej) + "))")
                     .c_str());
    // Ours writes each posted document through to disk: SQLite's commits
    // of the two documents do the same.
    exec(db, "PRAGMA synchronous=FULL");
    // The cost the posting used, back into the line (ours rewrites DOK_R's line).
    Stmt cost(db, "UPDATE dok_r SET cenaz = ?2, cenar = ?2 WHERE rowid = ?1");
    // Ours stamps the second document a second after the first (the first
    // instant of the next second while the clock still shows the first's)
    // and lets it go only once the clock shows its stamp: the peer's
    // entries and turnover lines carry such stamps, its second commit waits
    // as ours does.
    using namespace std::chrono;
    auto now_ms = [] {
      return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    long long before = 0;
    for (const char* kind : {"PW", "RW"}) {
      const long long start = now_ms();
      const long long stamp =
          before == 0 || start / 1000 != before / 1000 ? start : (before / 1000 + 1) * 1000;
      before = stamp;
      char at[32];
      const std::time_t sec = static_cast<std::time_t>(stamp / 1000);
      std::tm tm{};
      gmtime_r(&sec, &tm);
      std::strftime(at, sizeof at, "%Y-%m-%d %H:%M:%S", &tm);
      exec(db, "BEGIN");
      rej.bind(1, kind).bind(2, std::string(kind) + " 1").bind(3, 0).bind(4, at).run();
      const double ne = static_cast<double>(sqlite3_last_insert_rowid(db));
      Stmt lines(db, kind[0] == 'P'
                         ? "SELECT indeks, ilosc, cenaz, rowid FROM dok_r WHERE ilosc > 0"
                         : "SELECT indeks, ilosc, cenaz, rowid FROM dok_r WHERE ilosc < 0");
      double value = 0;
      while (lines.row()) {
        const double ind = lines.col(0), q = lines.col(1), c = lines.col(2);
        card.bind(1, ind).bind(2, q).bind(3, c).run();
        obr.bind(1, ind).bind(2, q).bind(3, c).bind(4, kind).bind(5, ne).bind(6, at).run();
        cost.bind(1, lines.col(3)).bind(2, c).run();
        value += c * (q < 0 ? -q : q);
      }
      const auto wait_from = steady_clock::now(), until = wait_from + milliseconds(1100);
      while (now_ms() < stamp && steady_clock::now() < until)
        std::this_thread::sleep_for(milliseconds(20));
      t.waited += duration<double>(steady_clock::now() - wait_from).count();
      exec(db, "UPDATE rej SET wart_z = " + std::to_string(value) +
                   " WHERE num_ewid = " + std::to_string(static_cast<long>(ne)));
      exec(db, "COMMIT");
    }
    exec(db, "PRAGMA synchronous=OFF; DROP TABLE dok_r; UPDATE rem SET status = 'REJ';");
  });
  cpu.registration = cpu_now() - cpu_from;
  if (bytes.empty()) {
    sqlite3_close(db);
    return t;
  }
  settle(file);
  // The S list: every line as it stands into the raw lines (ours keeps
  // them for the window), the item lines into the staging table, its rows
  // into the list.
  cpu_from = cpu_now();
  t.list = seconds([&] {
    exec(db, "BEGIN");
    {
      Stmt lines(db, "INSERT INTO impmr VALUES(?, ?)");
      for (size_t from = 0; from < bytes.size();) {
        const size_t end = bytes.find("\r\n", from);
        const std::string l =
            text::to_utf8(bytes.substr(from, end - from), text::CodePage::Win1250);
        lines.bind(1, l.substr(0, 250)).bind(2, l.size() > 250 ? l.substr(250, 250) : "").run();
        from = end == std::string::npos ? bytes.size() : end + 2;
      }
    }
    Stmt raw(db, "INSERT INTO imp_mr VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    size_t from = bytes.find("\r\n") + 2;
    while (from < bytes.size()) {
      const size_t end = bytes.find("\r\n", from);
      const std::string l = text::to_utf8(bytes.substr(from, end - from), text::CodePage::Win1250);
      auto cut = [&](size_t at, size_t w) { return at - 1 < l.size() ? l.substr(at - 1, w) : ""; };
      raw.bind(1, cut(1, 1))
          .bind(2, cut(2, 20))
          .bind(3, cut(22, 66))
          .bind(4, std::atof(cut(88, 9).c_str()))
          .bind(5, std::atof(cut(97, 14).c_str()))
          .bind(6, std::atof(cut(111, 3).c_str()))
          .bind(7, cut(123, 2))
          .bind(8, std::atof(cut(125, 14).c_str()))
          .bind(9, std::atof(cut(139, 14).c_str()))
          .run();
      from = end + 2;
    }
    exec(db,
         "INSERT INTO impt(kod_prod, nazwa, ilosc, cenaz, cenas, cenat, vat, jedn_miary, rest)"
         " SELECT TRIM(kod_prod), TRIM(nazwa), ilosc, cenar, cenas, cenas_dem,"
         " vat, 'szt', zeroblob(" +
             std::to_string(rest.impt) + ") FROM imp_mr WHERE ilosc > 0; COMMIT;");
    // The acceptance: each line's goods sought by its code and its card
    // brought up to date from the line, the quantity reserved on its stock
    // card (a transfer reserves), the line marked with its goods and into the
    // document, as ours does.
    exec(db, "BEGIN");
    Stmt rows(db, "SELECT kod_prod, nazwa, ilosc, cenaz, cenas, vat, rowid FROM impt");
    Stmt find(db,
              "SELECT cn.indeks, lokal FROM cn LEFT JOIN mg ON mg.indeks = cn.indeks"
              " WHERE UPPER(kod_prod) = ?");
    Stmt card(db,
              "UPDATE cn SET nazwa = ?2, kod_prod = ?3, vat = ?4, uzup = ' AR1', kod_dostaw = ?3,"
              " dostawca = 0, info_1 = '' WHERE indeks = ?1");
    Stmt reserve(db, "UPDATE mg SET stan_dp = stan_dp - ?2 WHERE indeks = ?1");
    Stmt mark(db, "UPDATE impt SET indeks = ?2, lokal = ?3 WHERE rowid = ?1");
    Stmt add(db, ("INSERT INTO dok(indeks, kod_prod, nazwa, ilosc, cenar, cenas, vat, lokal, rest)"
                  " VALUES(?, ?, ?, ?, ?, ?, ?, ?, zeroblob(" +
                  std::to_string(rest.dok) + "))")
                     .c_str());
    while (rows.row()) {
      const std::string code = reinterpret_cast<const char*>(sqlite3_column_text(rows.st, 0));
      find.bind(1, code);
      const double ind = find.row() ? find.col(0) : 0;
      const char* lokal =
          ind != 0 ? reinterpret_cast<const char*>(sqlite3_column_text(find.st, 1)) : nullptr;
      const std::string at = lokal ? lokal : "-?-";
      find.reset();
      card.bind(1, ind)
          .bind(2, reinterpret_cast<const char*>(sqlite3_column_text(rows.st, 1)))
          .bind(3, code)
          .bind(4, rows.col(5))
          .run();
      reserve.bind(1, ind).bind(2, rows.col(2)).run();
      mark.bind(1, rows.col(6)).bind(2, ind).bind(3, at).run();
      add.bind(1, ind)
          .bind(2, code)
          .bind(3, reinterpret_cast<const char*>(sqlite3_column_text(rows.st, 1)))
          .bind(4, rows.col(2))
          .bind(5, rows.col(3))
          .bind(6, rows.col(4))
          .bind(7, rows.col(5))
          .bind(8, "")
          .run();
    }
    exec(db, "COMMIT");
  });
  cpu.list = cpu_now() - cpu_from;
  sqlite3_close(db);
  return t;
}

// A figure of /proc/self/status in KiB ("VmHWM:" the peak resident set,
// "VmRSS:" the present one); 0 when not known.
long status_kib(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  return 0;
}

// The processor times beside: on a shared machine the elapsed ones also
// hold the waits for a core.
void print_line(const char* name, const char* unit, long n, double ours, double sq, double cpu,
                double sq_cpu) {
  std::printf(
      "%-22s %s=%ld ours=%.0f/s sqlite=%.0f/s ratio=%.2f (ours %.2f s, cpu %.2f s; sqlite %.2f s,"
      " cpu %.2f s)\n",
      name, unit, n, n / ours, n / sq, sq / ours, ours, cpu, sq, sq_cpu);
}

// The procedures, settings and user a benchmark station works with.
void prepare_station(Context& cx) {
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  trade::register_trade(cx.registry());
  ui::set_windowless(true);
  cx.vars->set("has_status", Value("RD"));
  cx.vars->set("has_user", Value("BENCH"));
}

// A station of its own reads the S list into a transfer: its time and its
// memory are the read's alone, not those of the run that built the folder.
// Writes "seconds cpu_seconds peak_kib start_kib anon_kib file_kib ok" to `out`.
int list_station(const fs::path& dir, int lines, const fs::path& out) {
  datagen::FolderContext fc(dir / "folder");
  Context& cx = fc.cx;
  prepare_station(cx);
  store::Session& s = *cx.session;
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return 1;
  trade::init_mag(cx);
  trade::init_spr(cx);
  fc.dialogs->answer(ui::Answer::Yes);
  bool ok = true;
  // A transfer in preparation at workstation 1, the list settings for S files.
  s.append_blank("DST");
  s.replace("DST", {{"kod", Value(1)}, {"nazwa_1", Value("Dostawca")}});
  stock::Desk d(cx);
  ok = ok && d.init();
  d.pole_stn(1);
  d.bt_new_dok();
  d.set_kind("MM.");
  d.set("pole_mag", Value(2.0));
  ok = ok && stock::create_import_cursors(cx);
  const fs::path lists = dir / "lists";
  for (const auto& [name, v] :
       std::vector<std::pair<const char*, Value>>{{"imp_pth", Value(lists.string())},
                                                  {"imp_tpl", Value("*.DOK")},
                                                  {"imp_typ", Value("S")},
                                                  {"imp_pthm", Value(lists.string())},
                                                  {"imp_typm", Value("S")},
                                                  {"imp_tplm", Value("*.DOK")},
                                                  {"imp_p1", Value("")},
                                                  {"imp_p2", Value("")},
                                                  {"imp_nrz", Value(25.0)}})
    cx.vars->set(name, v);
  ok = ok && stock::save_imp(cx, 1, false);
  const uint32_t before = s.reccount("DOK");
  stock::ReadZPlk w(cx);
  w.open("MM.");
  // The read's own peak: the high-water mark set back to what the station
  // holds now.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long start_kib = status_kib("VmRSS:");
  const double cpu_from = cpu_now();
  double read_s = 0;
  const double t = seconds([&] {
    read_s = seconds([&] { w.bt_read(); });
    w.bt_akc();
  });
  // The two halves apart: the read is this station's own tables, the
  // acceptance the shared goods and stock cards.
  std::fprintf(stderr, "S file to a transfer   read %.2f s, acceptance %.2f s\n", read_s,
               t - read_s);
  const double cpu = cpu_now() - cpu_from;
  const long peak_kib = status_kib("VmHWM:");
  // Of what is resident at the end: the heap's, and the pages of the mapped
  // tables and indexes the read touched (the system's file cache).
  const long anon_kib = status_kib("RssAnon:"), file_kib = status_kib("RssFile:");
  ok = ok && s.reccount("DOK") == before + static_cast<uint32_t>(lines);
  std::ofstream(out) << t << " " << cpu << " " << peak_kib << " " << start_kib << " " << anon_kib
                     << " " << file_kib << " " << (ok ? 1 : 0) << "\n";
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--list")
    return list_station(argv[2], std::atoi(argv[3]), argv[4]);
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int lines = argc > 2 ? std::atoi(argv[2]) : 50000;
  bench::print_peer_line(kCacheKib);
  std::printf(
      "durability: no forced writes on either side, except each registered document, which"
      " both write through (ours FLUSH, sqlite synchronous=FULL for those commits); each timed"
      " step starts with both sides' files written out\n");
  const fs::path dir =
      fs::temp_directory_path() / ("qel_bench_stocktaking_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  datagen::FolderContext fc(dir / "folder");
  Context& cx = fc.cx;
  data::check_sys(cx, 2);
  prepare_station(cx);
  store::Session& s = *cx.session;
  if (!fill_cards(cx, n) || !data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "the data folder does not open\n");
    return 1;
  }
  trade::init_mag(cx);
  trade::init_spr(cx);
  fc.dialogs->answer(ui::Answer::Yes);
  Rests rests;
  rests.mg = rest_of(
      s, "MG", {"indeks", "stan", "stan_dp", "stan_wz", "cenaz", "cenad", "lokal", "remanent"});
  rests.cn = rest_of(s, "CN",
                     {"indeks", "kod_prod", "nazwa", "jedn_miary", "info_1", "zamiennik",
                      "kod_dostaw", "info_2", "zestaw", "vat", "uzup", "dostawca"});
  rests.obr = rest_of(s, "OBR",
                      {"indeks", "ilosc", "cenaz", "rodzaj", "num_ewid", "stan", "kontrahent",
                       "data", "time_rej", "subkonto"});
  rests.rej = rest_of(
      s, "REJ", {"num_ewid", "rodzaj", "dokument", "wart_z", "data", "time_rej", "invoice_ne"});
  {
    // A station's document lines are made from this pattern.
    store::UseOptions o;
    o.alias = "DOKT";
    o.area = -1;
    if (s.use(cx.data_dir() / "DOKUMENT.DBF", o)) {
      rests.dok = rest_of(
          s, "DOKT", {"indeks", "kod_prod", "nazwa", "ilosc", "cenar", "cenas", "vat", "lokal"});
      // The list's lines (a cursor of the same fields) as the peer keeps them.
      rests.impt = rest_of(s, "DOKT",
                           {"kod_prod", "nazwa", "ilosc", "cenaz", "cenas", "cenat", "vat",
                            "jedn_miary", "indeks", "lokal"});
      s.close(s.area_of("DOKT"));
    }
  }
  std::printf(
      "peer rows as large as our records: a blob of the bytes in fields it has no column for"
      " (stock card %d, goods card %d, turnover line %d, entry %d, document line %d, list line"
      " %d)\n",
      rests.mg, rests.cn, rests.obr, rests.rej, rests.dok, rests.impt);
  // QEL_BENCH_SIDE=ours or sqlite times that side alone (the other's
  // figures print as 0); QEL_BENCH_LIST=0 leaves the S file out on both:
  // for tracing or timing one side's registration by itself.
  const char* side_env = std::getenv("QEL_BENCH_SIDE");
  const std::string side = side_env ? side_env : "";
  const bool run_ours = side != "sqlite", run_peer = side != "ours";
  const char* list_env = std::getenv("QEL_BENCH_LIST");
  const bool run_list = !list_env || std::string(list_env) != "0";
  Times ours, cpu;
  bool ok = true;
  long peak_kib = 0, start_kib = 0, anon_kib = 0, file_kib = 0;
  const std::string bytes = s_file(lines);
  if (run_ours) {
    stock::StockCount count(cx, 1);
    count.activate();
    settle(dir / "folder");
    double cpu_from = cpu_now();
    ours.start = seconds([&] { ok = count.bt_new(); });
    cpu.start = cpu_now() - cpu_from;
    ok = ok && count.rows().size() == static_cast<size_t>(n);
    // Every card counted, as the stations leave them.
    s.scan(*s.area("MG"), [&] {
      s.replace("MG", {{"remanent",
                        Value(count_of(static_cast<int>(trade::num(s, "MG", "indeks"))), 3)}});
      return true;
    });
    const uint32_t entries = s.reccount("REJ"), turnover = s.reccount("OBR");
    settle(dir / "folder");
    cpu_from = cpu_now();
    ours.registration = seconds([&] {
      stock::StocktakingRegistration r(cx);
      ok = ok && r.open();
      r.get_pwr();
      ok = ok && r.bt_rej();
      ours.waited = r.waited_s;
    });
    cpu.registration = cpu_now() - cpu_from;
    ok = ok && s.reccount("REJ") == entries + 2 &&
         s.reccount("OBR") == turnover + static_cast<uint32_t>(n / 10);
    if (run_list) {
      fs::create_directories(dir / "lists");
      std::ofstream(dir / "lists" / "L.DOK", std::ios::binary) << bytes;
      const fs::path out = dir / "list.out";
      if (std::getenv("QEL_BENCH_KEEP")) {
        fs::create_directories(dir / "list_copy");
        fs::copy(dir / "folder", dir / "list_copy" / "folder", fs::copy_options::recursive);
        fs::copy(dir / "lists", dir / "list_copy" / "lists", fs::copy_options::recursive);
      }
      settle(dir);
      if (const pid_t pid = fork(); pid == 0) {
        const std::string d = dir.string(), l = std::to_string(lines), o = out.string();
        execl("/proc/self/exe", argv[0], "--list", d.c_str(), l.c_str(), o.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
      } else {
        int status = 0;
        waitpid(pid, &status, 0);
        int listed = 0;
        std::ifstream(out) >> ours.list >> cpu.list >> peak_kib >> start_kib >> anon_kib >>
            file_kib >> listed;
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0 && listed == 1;
      }
    }
  }
  Times sq_cpu, sq;
  if (run_peer) sq = theirs(dir / "bench.sqlite", n, run_list ? bytes : "", rests, sq_cpu);
  std::printf("cards=%d lines=%d done=%s\n", n, lines, ok ? "yes" : "NO");
  print_line("Nowy remanent", "cards", n, ours.start, sq.start, cpu.start, sq_cpu.start);
  // The registration's elapsed times hold the wait for the RW's second,
  // which depends on where in its second the first document began (a
  // spread of up to a second on either side): the ratio is of the work
  // apart from it, the same rule kept on both sides.
  print_line("registration", "cards", n, ours.registration - ours.waited,
             sq.registration - sq.waited, cpu.registration, sq_cpu.registration);
  std::printf(
      "registration           elapsed with the wait for the RW's second: ours %.2f s (wait %.2f s),"
      " sqlite %.2f s (wait %.2f s)\n",
      ours.registration, ours.waited, sq.registration, sq.waited);
  print_line("S file to a transfer", "lines", lines, ours.list, sq.list, cpu.list, sq_cpu.list);
  std::printf(
      "S file to a transfer   peak RSS=%ld MB (%ld MB at the read's start, a station of its own;"
      " at its end %ld MB heap, %ld MB mapped table and index pages)\n",
      peak_kib / 1024, start_kib / 1024, anon_kib / 1024, file_kib / 1024);
  // QEL_BENCH_KEEP=1 keeps the folder (a copy of it taken before the list
  // station's run, in list_copy) for profiling one phase on its own.
  if (!std::getenv("QEL_BENCH_KEEP"))
    fs::remove_all(dir);
  else
    std::printf("kept %s\n", dir.string().c_str());
  return ok ? 0 : 1;
}
