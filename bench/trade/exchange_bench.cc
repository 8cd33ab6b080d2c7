// Two exchange workloads of the trade services against SQLite doing the same
// inserts in the same run:
//  - reading one partner order file of 20,000 KEB records (2,000 orders of
//    10 lines, pauses 0): each order numbered, its header and lines written,
//    the customer and goods looked up;
//  - exporting a month of 20,000 sales invoices (two lines each) to the
//    accounting postings: headers by date, their lines, three posting lines
//    per invoice and the export mark.
// Prints records per second on both sides and ratio=<ours/SQLite> (higher is
// better for us); 0 orders or invoices leaves that workload out.
//   bench_trade_exchange [ORDERS] [INVOICES] [ours|peer]
//   bench_trade_exchange flat
// A side named runs that side alone (for strace, perf, callgrind) and
// prints its seconds.
#include <sqlite3.h>

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench_kit.h"
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "folder_context.h"
#include "platform/store/cdx/index_options.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/settings/program_vars.h"
#include "sqlite_peer.h"
#include "trade/accounting/day_postings.h"
#include "trade/exchange/keb_record.h"
#include "trade/exchange/order_files.h"
#include "trade/exchange/partner_orders.h"
#include "trade/register_trade.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

using qel::bench::exec;
using qel::bench::map_peer;
using qel::bench::Stmt;

// The record count that run_sizes reports is the order count times this, so 2,000 orders give
// 20,000 records.
constexpr int kLinesPerOrder = 10;
// Goods are numbered 1 to this bound on both sides, and keb_line stays inside the same range, so
// each number it writes has a goods row.
constexpr int kGoods = 200;
// Payers are computed as 1 + i % kCustomers, which keeps them within the customers loaded; 20,000
// invoices give 40 to each payer.
constexpr int kCustomers = 500;
// Counts stored index pages at 512 bytes and decoded nodes at 2048, then turns the sum into KiB.
// open_db hands the result to SQLite as its cache size, so a change to the IndexOptions defaults
// moves both sides together.
const long kCacheKib = [] {
  const cdx::IndexOptions o;
  return static_cast<long>((o.cache_pages * 512 + o.cache_nodes * 2048) / 1024);
}();

// The side run alone, or empty for both.
std::string g_side;

// The timed part, marked for a trace of one side: a look for a file that
// is never there before and after it (strace -f shows where it starts).
// Its page faults and user and system seconds are printed.
template <class F>
double seconds(F&& f) {
  // With both sides running, this only passes the work on. The call must stay qualified, because
  // the plain name would find this template again and recurse.
  if (g_side.empty()) return qel::bench::seconds(std::forward<F>(f));
  // The two usage snapshots enclose the marker calls as well, while the returned time is taken
  // inside them and leaves the markers out.
  rusage a{}, b{};
  ::getrusage(RUSAGE_SELF, &a);
  ::access("/qel-bench-timed-start", F_OK);
  const double took = qel::bench::seconds(std::forward<F>(f));
  ::access("/qel-bench-timed-end", F_OK);
  ::getrusage(RUSAGE_SELF, &b);
  // Joins whole seconds and microseconds: 2 s and 500000 us become 2.5.
  auto secs = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  // getrusage counts from the start of the process, so only the differences leave out the loading
  // done before the timed part.
  std::printf("  minor faults=%ld major=%ld user=%.3fs sys=%.3fs\n", b.ru_minflt - a.ru_minflt,
              b.ru_majflt - a.ru_majflt, secs(b.ru_utime) - secs(a.ru_utime),
              secs(b.ru_stime) - secs(a.ru_stime));
  return took;
}

// Builds one record with its fields joined by bars. Fields not assigned stay empty but still get
// their separator, so the later ones keep their positions. Only the order number and field 20
// differ from record to record.
std::string keb_line(int order, int line) {
  std::string f[trade::kKebFields];
  f[0] = "\"P/" + std::to_string(order) + "\"";
  f[3] = "20240501";
  f[13] = "501";
  f[15] = "\"Hurt\"";
  f[16] = "\"Hurtownia\"";
  f[17] = "\"Radom\"";
  f[20] = std::to_string(1 + (order * kLinesPerOrder + line) % kGoods);
  f[22] = "\"F-1\"";
  f[23] = "\"TOWAR\"";
  f[26] = "23";
  f[28] = "1";
  f[29] = "5.00";
  f[33] = "6.15";
  f[34] = "PLN";
  std::string out;
  for (size_t i = 0; i < trade::kKebFields; ++i) out += (i ? "|" : "") + f[i];
  return out + "\r\n";
}

// Keeps the ten lines of an order next to each other. sqlite_orders depends on this, since it
// opens a new header whenever the order number differs from the previous record's.
std::string partner_file(int orders) {
  std::string out;
  for (int o = 1; o <= orders; ++o)
    for (int l = 0; l < kLinesPerOrder; ++l) out += keb_line(o, l);
  return out;
}

// Spreads documents over the 31 days of May 2024: i = 1 falls on the 2nd, i = 30 on the 31st and i
// = 31 on the 1st. For i of zero or more the day is always valid, so the result can be
// dereferenced unchecked.
Date day_of(int i) {
  return *Date::from_ymd(2024, 5, 1 + i % 31);
}

// Owns the context of one data folder for as long as a workload runs. s() dereferences the session
// without a test, so the context must already have one.
struct Folder {
  explicit Folder(const fs::path& dir) : fc(dir) {}
  datagen::FolderContext fc;
  Context& cx() { return fc.cx; }
  store::Session& s() { return *fc.cx.session; }
};

// The fields are written only when the blank record was appended; false from either step makes the
// loaders give up with -1.
bool add(store::Session& s, const char* alias,
         const std::vector<std::pair<std::string, Value>>& f) {
  return s.append_blank(alias) && s.replace(alias, f);
}

// Starts from an emptied folder, runs check_sys there, then opens the tables in a second context.
// Returns null if the check does not end as expected or a table set does not open, so callers test
// the pointer before using it.
std::unique_ptr<Folder> verified(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    // The block destroys this context before the next one is made on the same folder, so the two
    // never have it in use together.
    datagen::FolderContext verify(folder);
    data::check_sys(verify.cx, 2);
    if (verify.ends != 1) return nullptr;
  }
  auto f = std::make_unique<Folder>(folder);
  Context& cx = f->cx();
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  // open_mag runs only after open_all has succeeded. Its 1 is the same number that mag_akt is
  // given below, and the two should be changed together.
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return nullptr;
  trade::register_trade(cx.registry());
  cx.vars->set("has_user", Value("ADM"));
  cx.vars->set("mag_akt", Value(1));
  return f;
}

// Returns the seconds check_KEB took, or -1 when the preparation or the import failed. Loading the
// goods, storing the settings and writing the partner file all happen before the clock starts.
double ours_orders(const fs::path& folder, int orders) {
  auto f = verified(folder);
  if (!f) return -1;
  store::Session& s = f->s();
  for (int g = 1; g <= kGoods; ++g)
    if (!add(s, "CN",
             {{"indeks", Value(g, 0)}, {"kod_prod", Value("F-1")}, {"nazwa", Value("TOWAR")}}))
      return -1;
  Context& cx = f->cx();
  // This relative name must match the directory created under the folder below, where the partner
  // file is put. It is set before write_group is called for the group.
  cx.vars->set("impz_pth", Value("import"));
  shell::settings::write_group(cx, shell::settings::groups::kImpz);
  cx.vars->set("impz_pauza", Value(0));
  fs::create_directories(folder / "import");
  // The directory has to exist first, as ofstream creates none. Binary mode leaves the CRLF line
  // ends alone, and the temporary stream is closed at the end of this statement, before check_KEB
  // runs.
  std::ofstream(folder / "import" / "01abcd_x.cso", std::ios::binary) << partner_file(orders);
  // The answer is handed over before the timed call, because nobody sits at the bench to give one.
  f->fc.dialogs->answer(ui::Answer::Yes);
  std::string said;
  const double took = seconds([&] { said = trade::check_KEB(cx, "O"); });
  // One file was written, so the returned text has to report one as read. Otherwise the text goes
  // to stderr and the measured time is dropped.
  if (said.find("Wczytano: 1") == std::string::npos) {
    std::fprintf(stderr, "partner file: %s\n", said.c_str());
    return -1;
  }
  return took;
}

// Loads customers, invoice headers and two lines for each, then times deks_hib over the whole
// month. Returns its seconds, or -1 when a record could not be added or too few day files came
// out.
double ours_export(const fs::path& folder, int invoices) {
  auto f = verified(folder);
  if (!f) return -1;
  store::Session& s = f->s();
  for (int k = 1; k <= kCustomers; ++k)
    if (!add(s, "ODB", {{"kod", Value(k, 0)}, {"nazwa", Value("Odbiorca")}})) return -1;
  for (int i = 1; i <= invoices; ++i) {
    const Date d = day_of(i);
    // The parts stay in range for any positive i. For i = 125 they give 2 May, 13:05:02. The
    // header and its lines share this value, as they share the number and the date.
    const DateTime t = *DateTime::from_parts(2024, 5, d.day(), 8 + i % 10, i % 60, (i / 60) % 60);
    // The amount agrees with the lines added below: two of 100.00 net with 23 percent on top, 2 *
    // 123 = 246.
    if (!add(s, "FAKT",
             {{"num_ewid", Value(i, 0)},
              {"data", Value(d)},
              {"rodzaj", Value("V")},
              {"faktura", Value(i, 0)},
              {"rok", Value(24)},
              {"wartosc", Value(246.0, 2)},
              {"platnik", Value(1 + i % kCustomers, 0)},
              {"time_rej", Value(t)}}))
      return -1;
    for (int l = 0; l < 2; ++l)
      if (!add(s, "OBR",
               {{"num_ewid", Value(i, 0)},
                {"data", Value(d)},
                {"indeks", Value(1 + l, 0)},
                {"ilosc", Value(1.0)},
                {"cenar", Value(100.0)},
                {"vat", Value(23)},
                {"time_rej", Value(t)}}))
        return -1;
  }
  Context& cx = f->cx();
  // The output directory is named in the variable and created before timing; the files counted
  // afterwards are looked for in the same place.
  cx.vars->set("hib_deks", Value((folder / "deks").string()));
  fs::create_directories(folder / "deks");
  const Date from = *Date::from_ymd(2024, 5, 1), to = *Date::from_ymd(2024, 5, 31);
  const double took =
      seconds([&] { trade::deks_hib(cx, from, to, 0, 999999, true, false, false); });
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(folder / "deks")) files += e.is_regular_file();
  // One file is expected for each day of May. Every day has an invoice once there are at least 31
  // of them, since day_of then reaches all 31 days.
  if (files < 31) {
    std::fprintf(stderr, "export: %zu day files\n", files);
    return -1;
  }
  return took;
}

// --- SQLite doing the same work

sqlite3* open_db(const fs::path& file) {
  // An older file would still hold its tables, and the CREATE TABLE statements that follow would
  // fail on them.
  fs::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // SQLite reads a negative cache_size as KiB rather than pages, hence the minus sign before the
  // number.
  exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=-" +
               std::to_string(kCacheKib) + ";");
  map_peer(db);
  return db;
}

// Parses the bytes that partner_file makes for our side too and returns the seconds for the
// lookups and inserts. The schema and the goods are prepared untimed. The statements live in inner
// scopes, so they are gone before sqlite3_close.
double sqlite_orders(const fs::path& file, int orders) {
  sqlite3* db = open_db(file);
  // The order tables with the tags ours hold (ZAM_ARCO's 4, ZAM_PARO's 5),
  // and the tables each record is looked up in: the goods, their currency
  // price (made on first sight), the contract of the category, the kits.
  exec(db,
       "CREATE TABLE goods(indeks INTEGER PRIMARY KEY, kod_prod TEXT, nazwa TEXT);"
       "CREATE TABLE customer(kod INTEGER PRIMARY KEY, nazwa TEXT);"
       "CREATE TABLE price(indeks INTEGER PRIMARY KEY, cenar REAL, waluta TEXT);"
       "CREATE TABLE contract(kat TEXT PRIMARY KEY, nr INTEGER, dt TEXT);"
       "CREATE TABLE kit(indeks INTEGER, indeks_bis INTEGER);"
       "CREATE INDEX kit1 ON kit(indeks, indeks_bis);"
       "CREATE TABLE counter(kind TEXT PRIMARY KEY, n INTEGER); INSERT INTO counter VALUES('O',0);"
       "CREATE TABLE head(magazyn INTEGER, zamowienie INTEGER, rok INTEGER, num_ewid INTEGER,"
       " data TEXT, godzina TEXT, termin TEXT, kontrahent INTEGER, nr_obcy TEXT, status TEXT);"
       "CREATE INDEX head1 ON head(data, rok, zamowienie);"
       "CREATE INDEX head2 ON head(kontrahent, data, rok, zamowienie);"
       "CREATE INDEX head3 ON head(termin, kontrahent, rok, zamowienie);"
       "CREATE INDEX head4 ON head(magazyn, num_ewid, data, godzina);"
       "CREATE TABLE line(num_ewid INTEGER, indeks INTEGER, kontrahent INTEGER, platnik INTEGER,"
       " status TEXT, ilosc REAL, cenar REAL, cenas REAL, rezerwacja REAL, data TEXT,"
       " godzina TEXT);"
       "CREATE INDEX line1 ON line(indeks);"
       "CREATE INDEX line2 ON line(kontrahent, status, indeks, data);"
       "CREATE INDEX line3 ON line(data, indeks);"
       "CREATE INDEX line4 ON line(num_ewid, data, godzina, indeks);"
       "CREATE INDEX line5 ON line(platnik, status, indeks, data);"
       "BEGIN;");
  {
    // Runs in the transaction opened by the last statement of the schema text; the COMMIT after
    // this block ends it.
    Stmt g(db, "INSERT INTO goods VALUES(?, 'F-1', 'TOWAR')");
    for (int i = 1; i <= kGoods; ++i) g.bind(1, i).run();
  }
  exec(db, "COMMIT;");
  // Built before the clock starts, so generating the text is not measured, while splitting and
  // parsing it is.
  const std::string bytes = partner_file(orders);
  const double took = seconds([&] {
    // All orders go into a single transaction, and its COMMIT falls inside the timed part.
    exec(db, "BEGIN;");
    Stmt find_goods(db, "SELECT nazwa FROM goods WHERE indeks = ?");
    Stmt find_customer(db, "SELECT nazwa FROM customer WHERE kod = ?");
    Stmt new_customer(db, "INSERT INTO customer VALUES(?, ?)");
    Stmt find_price(db, "SELECT 1 FROM price WHERE indeks = ?");
    Stmt new_price(db, "INSERT INTO price VALUES(?, ?, 'PLN')");
    Stmt find_contract(db, "SELECT nr, dt FROM contract WHERE kat = ?");
    // The subquery numbers a new contract one above the rows present, so the first category seen
    // gets 1.
    Stmt new_contract(db,
                      "INSERT INTO contract VALUES(?, (SELECT count(*) + 1 FROM contract), "
                      "'2024-05-01')");
    Stmt find_kit(db, "SELECT 1 FROM kit WHERE indeks = ?");
    // Raises the counter and returns the new value in one step. It starts at 0, so the first order
    // is number 1.
    Stmt number(db, "UPDATE counter SET n = n + 1 WHERE kind = 'O' RETURNING n");
    Stmt head(db, "INSERT INTO head VALUES(1, ?, 26, ?, '2024-05-01', '08:00', '', ?, ?, 'N')");
    Stmt line(db, "INSERT INTO line VALUES(?, ?, ?, ?, 'N', ?, ?, ?, 0, '2024-05-01', '08:00')");
    std::string last;
    double nr = 0;
    for (const std::string& l : trade::text_lines(bytes)) {
      const auto r = trade::parse_keb_record(l);
      // A record that does not parse ends the process at once with status 1.
      if (!r) std::exit(1);
      // Ten records in a row with one order number make one header. last starts out empty, so the
      // first record opens one too.
      if (r->t(trade::Keb::nr_zam) != last) {
        last = r->t(trade::Keb::nr_zam);
        find_customer.bind(1, r->n(trade::Keb::kontrahent));
        // The customer table begins empty, so a customer is inserted at its first order and merely
        // found at later ones.
        if (!find_customer.row())
          new_customer.bind(1, r->n(trade::Keb::kontrahent))
              .bind(2, r->t(trade::Keb::ktr_nazwa))
              .run();
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so each
        // lookup read through row() is reset before its next use.
        find_customer.reset();
        number.row();
        nr = number.col(0);
        number.reset();
        // The counter's value serves as both the order number and the registration number; the
        // lines below carry it as their link to the header.
        head.bind(1, nr).bind(2, nr).bind(3, r->n(trade::Keb::kontrahent)).bind(4, last).run();
      }
      find_contract.bind(1, r->t(trade::Keb::kontr_kat));
      if (!find_contract.row()) new_contract.bind(1, r->t(trade::Keb::kontr_kat)).run();
      find_contract.reset();
      find_goods.bind(1, r->n(trade::Keb::indeks));
      // The row found is not used: the step is made for the cost of the lookup. The same holds for
      // the kit query below, whose table stays empty.
      find_goods.row();
      find_goods.reset();
      find_price.bind(1, r->n(trade::Keb::indeks));
      // A price is inserted the first time its goods number appears. After the first 20 orders the
      // cycle of 200 goods is complete, and later records only find their price.
      if (!find_price.row())
        new_price.bind(1, r->n(trade::Keb::indeks)).bind(2, r->n(trade::Keb::cenas)).run();
      find_price.reset();
      find_kit.bind(1, r->n(trade::Keb::indeks));
      find_kit.row();
      find_kit.reset();
      line.bind(1, nr)
          .bind(2, r->n(trade::Keb::indeks))
          .bind(3, r->n(trade::Keb::kontrahent))
          .bind(4, r->n(trade::Keb::kontrahent))
          .bind(5, r->n(trade::Keb::ilosc))
          .bind(6, r->n(trade::Keb::cenar))
          .bind(7, r->n(trade::Keb::cenas))
          .run();
    }
    exec(db, "COMMIT;");
  });
  sqlite3_close(db);
  return took;
}

// Fills the tables with the amounts and numbers ours_export uses, then times the posting of all 31
// days. Day files are written beside the database, so the directory of file must already exist.
double sqlite_export(const fs::path& file, int invoices) {
  sqlite3* db = open_db(file);
  exec(db,
       "CREATE TABLE customer(kod INTEGER PRIMARY KEY, nazwa TEXT, do_hib TEXT);"
       "CREATE TABLE head(num_ewid INTEGER, data TEXT, rodzaj TEXT, faktura INTEGER, rok INTEGER,"
       " wartosc REAL, platnik INTEGER, time_rej TEXT);"
       "CREATE INDEX head1 ON head(data);"
       "CREATE TABLE line(num_ewid INTEGER, data TEXT, indeks INTEGER, ilosc REAL, cenar REAL,"
       " vat INTEGER, time_rej TEXT);"
       "CREATE INDEX line1 ON line(num_ewid, data, time_rej);"
       "CREATE TABLE mark(dokument TEXT PRIMARY KEY, data_dek TEXT);"
       "CREATE TABLE card(rodzaj TEXT, kod INTEGER, do_hib TEXT);"
       "CREATE TABLE posting(day TEXT, strona TEXT, konto TEXT, kwota REAL, opis TEXT);"
       "BEGIN;");
  {
    Stmt c(db, "INSERT INTO customer VALUES(?, 'Odbiorca', '')");
    for (int k = 1; k <= kCustomers; ++k) c.bind(1, k).run();
    Stmt h(db, "INSERT INTO head VALUES(?, ?, 'V', ?, 24, 246, ?, ?)");
    Stmt l(db, "INSERT INTO line VALUES(?, ?, ?, 1, 100, 23, ?)");
    for (int i = 1; i <= invoices; ++i) {
      // The invoice number as text takes the place of the registration time. All that matters is
      // that a header and its lines share it, because the lines are selected by it.
      const std::string d = day_of(i).dtos(), t = std::to_string(i);
      h.bind(1, i).bind(2, d).bind(3, i).bind(4, 1 + i % kCustomers).bind(5, t).run();
      for (int k = 0; k < 2; ++k) l.bind(1, i).bind(2, d).bind(3, 1 + k).bind(4, t).run();
    }
  }
  exec(db, "COMMIT;");
  const double took = seconds([&] {
    exec(db, "BEGIN;");
    Stmt heads(db, "SELECT num_ewid, faktura, wartosc, platnik, time_rej FROM head WHERE data = ?");
    Stmt lines(
        db, "SELECT ilosc, cenar, vat FROM line WHERE num_ewid = ? AND data = ? AND time_rej = ?");
    Stmt marked(db, "SELECT 1 FROM mark WHERE dokument = ?");
    Stmt mark(db, "INSERT INTO mark VALUES(?, ?)");
    // As ours: a payer's card written once a run, at its first document.
    Stmt card(db, "INSERT INTO card VALUES('O', ?, 'X')");
    // insert().second is true only for a payer not met before in this run, so 20,000 invoices over
    // 500 payers write 500 cards.
    std::set<double> carded;
    Stmt post(db, "INSERT INTO posting VALUES(?, ?, ?, ?, ?)");
    // As ours copies its day's postings to the day's file and empties them
    // for the next day: read out, written to a file, deleted.
    Stmt day_lines(db, "SELECT strona, konto, kwota, opis FROM posting");
    Stmt clear(db, "DELETE FROM posting");
    // Selects postings without naming a day, which works only because the table is emptied after
    // each day. Without that DELETE every file would repeat the days before it.
    auto write_day = [&](const std::string& d) {
      std::string out;
      while (day_lines.row()) {
        // The description comes out before the amount, unlike the order of the SELECT. When the
        // values fit their widths a row takes 15 + 15 + 50 + 12 = 92 characters, with no line end
        // after it.
        for (int c : {0, 1, 3})
          out +=
              text::pad_right(reinterpret_cast<const char*>(sqlite3_column_text(day_lines.st, c)),
                              c == 3 ? 50 : 15);
        out += text::str(day_lines.col(2), 12, 2);
      }
      // The finished SELECT is reset before the rows it read are deleted, and is then ready for
      // the next day.
      day_lines.reset();
      std::ofstream(file.parent_path() / ("FS" + d + ".txt"), std::ios::binary) << out;
      clear.run();
    };
    for (int dd = 1; dd <= 31; ++dd) {
      const std::string d = Date::from_ymd(2024, 5, dd)->dtos();
      // Becomes true with the first document posted, so a day without any writes no file.
      bool any = false;
      heads.bind(1, d);
      // This query stays open while the body runs its own statements; none of them writes to head,
      // so the walk over the day is not disturbed.
      while (heads.row()) {
        // The pointer from sqlite3_column_text lasts only until the statement is stepped or reset,
        // so the text is copied.
        const std::string t = reinterpret_cast<const char*>(sqlite3_column_text(heads.st, 4));
        const std::string key = text::str(heads.col(0), 8) + d + t;
        marked.bind(1, key);
        const bool done = marked.row();
        // Reset before the test, so that the early continue also leaves the statement ready for
        // the next header.
        marked.reset();
        if (done) continue;
        lines.bind(1, heads.col(0)).bind(2, d).bind(3, t);
        double net = 0, vat = 0;
        while (lines.row()) {
          net += lines.col(0) * lines.col(1);
          // Rounds the tax of each line to hundredths before adding: 1 * 100 * 23 = 2300, divided
          // by 100 gives 23.00. Two lines give net 200 and tax 46.
          vat += std::round(lines.col(0) * lines.col(1) * lines.col(2)) / 100;
        }
        lines.reset();
        if (carded.insert(heads.col(3)).second) card.bind(1, heads.col(3)).run();
        const std::string number = text::str(heads.col(1), 5) + "/24";
        // The WN row carries the header's 246 and the two MA rows 200 and 46, so both sides of a
        // document add up to the same amount.
        post.bind(1, d)
            .bind(2, "WN")
            .bind(3, "201-0000-000001")
            .bind(4, heads.col(2))
            .bind(5, number)
            .run();
        post.bind(1, d).bind(2, "MA").bind(3, "730-0000-000000").bind(4, net).bind(5, number).run();
        post.bind(1, d).bind(2, "MA").bind(3, "222-0000-000000").bind(4, vat).bind(5, number).run();
        // Stored under the key looked up above and in the same transaction as the postings, so the
        // mark and the postings are committed together.
        mark.bind(1, key).bind(2, "2024-06-01").run();
        any = true;
      }
      heads.reset();
      if (any) write_day(d);
    }
    exec(db, "COMMIT;");
  });
  sqlite3_close(db);
  return took;
}

// One size of each workload asked (0 leaves it out); the rate per second
// of ours, or -1 when it did not finish.
struct Rates {
  // Orders are rated in file records per second, the export in invoices per second. Zero stands
  // for a workload left out.
  double orders = 0, export_ = 0;
};

Rates run_sizes(const fs::path& dir, int orders, int invoices) {
  Rates out;
  if (!g_side.empty()) {
    // Only the exact word "ours" picks our side; any other text runs SQLite.
    const bool ours = g_side == "ours";
    const char* side = g_side.c_str();
    // Needed when SQLite runs alone: its functions create no directory, while ours create the
    // folder with its parents.
    fs::create_directories(dir);
    if (orders > 0)
      std::printf("partner order file %s %.3fs\n", side,
                  ours ? ours_orders(dir / "orders", orders)
                       : sqlite_orders(dir / "orders.db", orders));
    if (invoices > 0)
      std::printf("month export %s %.3fs\n", side,
                  ours ? ours_export(dir / "export", invoices)
                       : sqlite_export(dir / "export.db", invoices));
    return {1, 1};
  }
  if (orders > 0) {
    const double a = ours_orders(dir / "orders", orders);
    const double b = sqlite_orders(dir / "orders.db", orders);
    // Tested before any division by the time. The export is then not started.
    if (a < 0) return {-1, -1};
    // Widened before multiplying, so the product is not computed in int.
    const long records = static_cast<long>(orders) * kLinesPerOrder;
    out.orders = records / a;
    // The ratio divides SQLite's seconds by ours: 0.5 s against 1.0 s prints 2.00.
    std::printf("%-26s records=%ld ours=%.0f/s sqlite=%.0f/s ratio=%.2f\n", "partner order file",
                records, records / a, records / b, b / a);
  }
  if (invoices > 0) {
    const double c = ours_export(dir / "export", invoices);
    const double d = sqlite_export(dir / "export.db", invoices);
    // The failure is put into orders as well, because a plain run in main looks only at that
    // member.
    if (c < 0) return {-1, -1};
    out.export_ = invoices / c;
    std::printf("%-26s invoices=%d ours=%.0f/s sqlite=%.0f/s ratio=%.2f\n", "month export",
                invoices, invoices / c, invoices / d, d / c);
  }
  std::fflush(stdout);
  return out;
}

}  // namespace

// bench_trade_exchange flat: each workload at a small and a large size, and
// the large size's rate over the small one's (flat= near 1: the cost per
// record does not grow with the file).
int main(int argc, char** argv) {
  const bool flat = argc > 1 && std::string(argv[1]) == "flat";
  qel::bench::print_peer_line(kCacheKib);
  std::printf(
      "durability: no forced writes on either side (sqlite synchronous=OFF, ours no FLUSH)\n");
  // The process number in the name keeps two benches running at once out of each other's files.
  const fs::path dir =
      fs::temp_directory_path() / ("qel-bench-exchange-" + std::to_string(getpid()));
  bool ok = true;
  if (flat) {
    // The small export lasts some 40 ms: one run of it is mostly the
    // machine's noise. Each size runs three times, small and large in turn,
    // and the median rates are compared.
    std::vector<Rates> small, large;
    for (int pass = 0; pass < 3 && ok; ++pass) {
      small.push_back(run_sizes(dir, 2000, 5000));
      // Cleared after each size, so the next one starts without files left by the last.
      fs::remove_all(dir);
      large.push_back(run_sizes(dir, 20000, 40000));
      fs::remove_all(dir);
      ok = small.back().orders > 0 && large.back().orders > 0;
    }
    if (ok) {
      // The pointer to member lets one lambda serve both rates. Of three sorted values it takes
      // index 1: 90, 100 and 140 give 100.
      auto median = [](const std::vector<Rates>& r, double Rates::*m) {
        std::vector<double> v;
        for (const Rates& x : r) v.push_back(x.*m);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
      };
      // The sizes in these texts are typed in by hand and must follow the run_sizes calls above:
      // 20,000 orders of 10 lines are the 200000 records.
      std::printf("%-26s flat=%.2f (200000 records against 20000, median rates of 3)\n",
                  "partner order file",
                  median(large, &Rates::orders) / median(small, &Rates::orders));
      std::printf("%-26s flat=%.2f (40000 invoices against 5000, median rates of 3)\n",
                  "month export", median(large, &Rates::export_) / median(small, &Rates::export_));
    }
  } else {
    // atoi turns text that is not a number into 0, which leaves the workload out just as a typed 0
    // does.
    const int orders = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int invoices = argc > 2 ? std::atoi(argv[2]) : 20000;
    if (argc > 3) g_side = argv[3];
    // Zero has to pass here, since it is the rate when the orders were left out on request.
    ok = run_sizes(dir, orders, invoices).orders >= 0;
  }
  // Runs before the result is tested, so the files are removed after a failed workload too.
  fs::remove_all(dir);
  if (!ok) {
    std::fputs("bench_trade_exchange: a workload did not finish\n", stderr);
    return 1;
  }
  return 0;
}
