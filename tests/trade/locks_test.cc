// The engine's locks against another station that keeps its lock past the
// wait: the procedure reports the lock error once, gives its failure value,
// changes nothing and holds nothing afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "data/runtime.h"
#include "platform/text/format.h"
#include "trade/posting/batches.h"
#include "trade/posting/numbering.h"
#include "trade/posting/sales_line.h"
#include "trade/posting/stock_card.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

// The test plays two stations in one process: the procedures run on the fixture's session while a
// second handle of the same table holds the lock. SetUp creates the rows the procedures need,
// releases its own locks and shortens the wait; a snapshot before and after each call then shows
// whether anything was written.
class EngineLocks : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    goods(1, {{"vat", Value(23)}});
    card(1, {{"stan", Value(10)}, {"stan_dp", Value(10)}, {"stan_wz", Value(20)}});
    ASSERT_TRUE(s().append_blank("DSP"));
    ASSERT_TRUE(s().replace("DSP", {{"indeks", Value(1, 0)},
                                    {"weszlo", Value(10)},
                                    {"weszlo_l", Value(10)},
                                    {"stan", Value(10)},
                                    {"stan_l", Value(10)},
                                    {"cenaz", Value(2)}}));
    // Asking for the first number creates the row for warehouse 0, which the counter case later
    // locks as record 1.
    ASSERT_TRUE(get_fnum(cx_, 0, "FV") == 1);  // the common counter row
    ASSERT_TRUE(data::open_dok(cx_, 1, "S"));
    ASSERT_TRUE(s().append_blank("FAK"));
    ASSERT_TRUE(s().replace("FAK", {{"indeks", Value(1, 0)}, {"ilosc", Value(1)}}));
    // A lock left over from the setup would keep the second handle from getting its own, and the
    // case would stop before the procedure is tried.
    s().unlock();
    for (const char* a : {"MG", "DSP", "NPR", "REJ", "OBR", "FAK"}) s().unlock(a);
    // Every case waits for a lock that is not released in time, so a short wait keeps the test
    // quick.
    s().lock_wait_ms = 20;
  }

  // Another station's handle of the table behind an alias.
  std::unique_ptr<store::Table> station(const char* alias) {
    // The alias must be open, since its path is taken from the work area. Errors of this handle go
    // to other_, which keeps them out of the count checked on cx_. Destroying the handle gives up
    // its locks.
    return store::Table::open(s().area(alias)->table->path(), store::OpenMode::Shared, other_);
  }

  // What the procedures could change.
  struct Snapshot {
    double stan, zeszlo, counter;
    uint32_t entries, lines, rows;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot snapshot() {
    // The fields start at zero, so a row that is not found compares as 0 both times. The seeks
    // move the current records of DSP and NPR.
    Snapshot n{};
    n.stan = mg(1, "stan");
    if (seek_index(s(), "DSP", 1)) n.zeszlo = num(s(), "DSP", "zeszlo");
    if (seek_in(s(), "NPR", 1, Value(text::str(0, 2)))) n.counter = num(s(), "NPR", "num_FV");
    n.entries = s().reccount("REJ");
    n.lines = s().reccount("OBR");
    // Counting NPR rows catches a counter row appended for warehouse 4 even though its number is
    // not read here.
    n.rows = s().reccount("NPR");
    return n;
  }

  ErrorSink other_;
};

TEST_F(EngineLocks, ALockKeptElsewhereStopsTheProcedureBeforeAnyChange) {
  // The second handle has no order to seek in, so the record is found by reading through the
  // table. Returning false when goods 1 is missing makes the assertion on the lock fail.
  const auto record_of_goods = [&](store::Table& t) {
    const int f = t.field_index("indeks");
    for (uint32_t r = 1; r <= t.record_count(); ++r)
      if (t.read(r) && t.get(f).number() == 1) return t.lock_record(r);
    return false;
  };
  const auto counter_row = [&](store::Table& t) { return t.lock_record(1); };
  const auto whole = [&](store::Table& t) { return t.lock_file(); };
  // The error tells what was held: 108 when the other station has the whole table, 109 when it has
  // one record. The failure value differs by procedure: -1 from get_fnum, 0 or false from the
  // others.
  struct Case {
    const char* what;
    const char* alias;
    std::function<bool(store::Table&)> lock;
    int error;
    std::function<bool()> stopped;  // the call and its failure value
    bool flagged = false;           // was_err set: a posting's 0 is no answer by itself
  };
  const Case cases[] = {
      {"get_fnum, counter row", "NPR", counter_row, 109,
       [&] { return get_fnum(cx_, 0, "FV") == -1; }},
      {"get_fnum, new row", "NPR", whole, 108, [&] { return get_fnum(cx_, 4, "PZ") == -1; }},
      {"open_entry", "REJ", whole, 108,
       [&] {
         return open_entry(cx_, "REJ", {{"rodzaj", Value("FV")}}) == 0;
       }},
      {"upd_mg", "MG", whole, 108,
       [&] {
         return !upd_mg(cx_, MgLine{"FV", 1, 1, 0, 5, 6, 0, "", "F"});
       },
       true},
      {"the upd_mg procedure", "MG", whole, 108,
       [&] {
         std::vector<Value> a = {Value("FV"), Value(1, 0),          Value(1.0),
                                 Value(0.0),  Value(5.0),           Value(6.0),
                                 Value(0.0),  Value(std::string()), Value("F")};
         // Called by name, the procedure must answer with a logical false; a numeric 0 would not
         // pass.
         const Value got = (*cx_.registry().find("upd_mg"))(cx_, a);
         return got.is_logical() && !got.logical();
       },
       true},
      {"upd_dsp, DSP after MG", "DSP", whole, 108,
       [&] { return upd_dsp(cx_, "FV", 1, 1, "") == 0; }, true},
      {"sprzed_one_el", "DSP", whole, 108,
       [&] {
         return sprzed_one_el(cx_, SalesLine{"FV", 1, 1, 0, 5, 6, 0, "PLN", ""}) == 0;
       },
       true},
      {"zdejm_stan_dp", "MG", record_of_goods, 109, [&] { return zdejm_stan_dp(cx_, 1, 1) == 0; }},
  };
  data::runtime(cx_).handler_on = false;  // as in qelsh: only the procedure sets was_err
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The snapshot is taken for each case before the other station takes its lock.
    const Snapshot before = snapshot();
    auto other = station(c.alias);
    ASSERT_TRUE(other && c.lock(*other));
    // Errors add up over the cases, so each case compares with its own starting count. Exactly one
    // more means the failure was neither swallowed nor reported twice on the way out.
    const int reported = cx_.errors().count();
    // Clearing the flag keeps one case from passing on a value left by the case before.
    set_var(cx_, "was_err", Value(false));
    EXPECT_TRUE(c.stopped());
    if (c.flagged) {
      EXPECT_TRUE(var_flag(cx_, "was_err"));
    }
    EXPECT_EQ(cx_.errors().count(), reported + 1);
    EXPECT_EQ(cx_.errors().last().number, c.error);
    // The other station must let go first, or the probes below would run into its lock instead of
    // one left by the procedure.
    other.reset();
    EXPECT_TRUE(snapshot() == before);
    for (const char* a : {"MG", "DSP", "NPR", "REJ"}) {
      // Locking the whole table from a fresh handle fails if the session still holds the table or
      // any record in it, so one attempt covers both kinds of lock.
      auto probe = station(a);
      EXPECT_TRUE(probe && probe->lock_file()) << a << " left locked";
    }
  }
}

}  // namespace
}  // namespace qel::trade
