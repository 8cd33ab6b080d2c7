// Two workstations, each a process, on one order at the same moment: the
// reservations of a card's last 3 pieces never take more than there is, and
// the lines of one order issued from both are each posted once, under
// numbers of their own.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/open/built_folder.h"
#include "data/open/open_tables.h"
#include "data/open/siblings.h"
#include "platform/text/codepage.h"
#include "service/tables/car_service_tables.h"
#include "testkit/stations.h"
#include "testkit/temp_dir.h"
#include "trade/station_context.h"
#include "trade/stations_at_once.h"
#include "trade/trade_env.h"

namespace qel::service {
namespace {

using trade::num;

// The data folder of one trial. It owns the temporary directory, so it must outlive both the
// stations' run and the reading of the results; prepare comes before run.
struct Folder {
  testkit::TempDir dir;
  // Goods 7 with `stan` pieces in warehouse 1, order 1234 with `lines` lines of 1 piece.
  bool prepare(double stan, int lines) {
    data::testing::copy_built_folder(dir.path());
    trade::testing::StationContext st(dir.path(), *DateTime::from_parts(2026, 12, 28, 7, 0, 0));
    Context& cx = st.cx;
    if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return false;
    if (!make_car_service_database(cx, dir.path() / "vud") || !data::open_vud(cx, "vud"))
      return false;
    store::Session& s = *cx.session;
    s.append_blank("CN");
    s.replace("CN", {{"indeks", Value(7)}, {"nazwa", Value("Filtr")}});
    s.append_blank("MG");
    // stan_dp starts equal to stan, as nothing is reserved yet.
    s.replace("MG", {{"indeks", Value(7)},
                     {"stan", Value(stan, 3)},
                     {"stan_dp", Value(stan, 3)},
                     {"stan_wz", Value(stan * 10, 4)}});
    s.append_blank("ZLC");
    s.replace("ZLC", {{"zlecenie", Value(1234)},
                      {"pozycja", Value(42)},
                      {"status", Value("N")},
                      {"typ_zlec", Value("P")},
                      {"serwis", Value(1)},
                      {"kod_RW", Value(1001)}});
    s.append_blank("SPRAC");
    s.replace("SPRAC", {{"kod", Value(5)}, {"rodzaj", Value("M")}, {"pin", Value(1)}});
    for (int i = 0; i < lines; ++i) {
      s.append_blank("REZ");
      s.replace("REZ", {{"zlecenie", Value(1234)},
                        {"pozycja", Value(42)},
                        {"indeks", Value(7)},
                        {"magazyn", Value(1)},
                        {"ilosc", Value(1.0, 3)}});
    }
    // The stations are other processes working on the same files, so the tables are closed here
    // before either of them starts.
    s.close_all();
    return true;
  }
  // Both stations get the same folder and mode and differ only in their number. The arguments
  // follow the worker's own order: folder, station, mode.
  testkit::StationsRun run(const char* mode) {
    const std::vector<std::vector<std::string>> args = {{dir.path().string(), "1", mode},
                                                        {dir.path().string(), "2", mode}};
    return testkit::run_stations(QEL_SERVICE_WORKER, dir.path(), args);
  }
};

// One trial, returning an empty text when all is right and otherwise what was wrong. Each station
// asks for 3 pieces on a new line of its own, so 6 are wanted where 3 exist, and the folder needs
// no lines beforehand.
std::string reserve_at_once() {
  Folder f;
  if (!f.prepare(3, 0)) return "the folder was not prepared";
  const testkit::StationsRun r = f.run("rez");
  if (!r.ready || !r.ended) return "the stations did not run to their end";
  // The result is read through a context opened only after both stations ended, so it shows what
  // they left in the files.
  trade::testing::StationContext st(f.dir.path(), *DateTime::from_parts(2026, 12, 28, 9, 0, 0));
  Context& cx = st.cx;
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false) || !data::open_vud(cx, "vud"))
    return "tables did not open";
  store::Session& s = *cx.session;
  std::ostringstream wrong;
  // Only the sum is checked, since which station gets the pieces depends on timing: 3 and 0 is as
  // good as 2 and 1. If both took the full 3, the sum would be 6.
  double reserved = 0;
  s.scan(*s.area("REZ"), [&] {
    reserved += num(s, "REZ", "rezerwacja");
    return true;
  });
  // Moves MG to the card of goods 7; the reading below takes the current record.
  trade::seek_index(s, "MG", 7);
  const double dp = num(s, "MG", "stan_dp");
  if (reserved != 3) wrong << "reserved " << reserved << "; ";
  if (dp != 0) wrong << "stan_dp " << dp << "; ";
  return wrong.str();
}

TEST(ServiceStations, BothReserveTheLastThreeAtOnce) {
  // Whether the two stations really collide varies from run to run, so one good trial proves
  // little. Five are made and not one may fail.
  int failed = 0;
  const std::string seen = trade::testing::failed_trials(5, reserve_at_once, failed);
  EXPECT_EQ(failed, 0) << seen;
}

// Both stations mark all 4 lines of 1 piece, and each line must go out once whichever station
// takes it. The stock then falls from 10 to 6 and the turnover is 4; a line posted twice would
// give 5 and 5.
std::string issue_at_once() {
  Folder f;
  if (!f.prepare(10, 4)) return "the folder was not prepared";
  const testkit::StationsRun r = f.run("rw");
  if (!r.ready || !r.ended) return "the stations did not run to their end";
  trade::testing::StationContext st(f.dir.path(), *DateTime::from_parts(2026, 12, 28, 9, 0, 0));
  Context& cx = st.cx;
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false) || !data::open_vud(cx, "vud"))
    return "tables did not open";
  store::Session& s = *cx.session;
  std::ostringstream wrong;
  int issued_once = 0;
  s.scan(*s.area("REZ"), [&] {
    // Compared with exactly 1, the line's quantity, so a line left at 0 or raised to 2 is not
    // counted.
    if (num(s, "REZ", "gotowe") == 1) ++issued_once;
    return true;
  });
  if (issued_once != 4) wrong << issued_once << " of 4 lines issued once; ";
  // The set drops repeats, so two entries under one number give a size of 1 against 2 entries. The
  // number of entries itself is not fixed, because it depends on how the lines fell between the
  // stations.
  std::set<std::string> numbers;
  int entries = 0;
  s.scan(*s.area("REJ"), [&] {
    ++entries;
    numbers.insert(text::alltrim(trade::txt(s, "REJ", "dokument")));
    return true;
  });
  if (static_cast<int>(numbers.size()) != entries) wrong << "a number twice; ";
  trade::seek_index(s, "MG", 7);
  if (num(s, "MG", "stan") != 6) wrong << "stan " << num(s, "MG", "stan") << "; ";
  // Summed over the whole table, which is enough because goods 7 are the only goods in the
  // folder's order.
  double obr = 0;
  s.scan(*s.area("OBR"), [&] {
    obr += num(s, "OBR", "ilosc");
    return true;
  });
  if (obr != 4) wrong << "turnover " << obr << "; ";
  return wrong.str();
}

TEST(ServiceStations, BothIssueOneOrdersLinesAtOnce) {
  int failed = 0;
  const std::string seen = trade::testing::failed_trials(5, issue_at_once, failed);
  EXPECT_EQ(failed, 0) << seen;
}

}  // namespace
}  // namespace qel::service
