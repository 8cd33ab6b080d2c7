// The cash desk's procedures over the tables of a data folder: the day
// balances rolled forward, free cash operations and their counters, the
// payments of advances (with their advance invoices), invoices and
// purchases, the numbering lock, and two stations paying advances at once
// as real processes.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "cash_fixture.h"
#include "data/errors/err_handle.h"
#include "data/tables/open_table.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_counters.h"
#include "testkit/temp_dir.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;
using trade::Fields;

// Helpers over the tables CashTest has opened. Rows are made directly in the tables, the
// procedures run by their registered names through call(), and the results are read back from the
// tables and from the counter files in the test's folder.
class CashDesk : public testing::CashTest {
 protected:
  // Every balance row of a till, oldest first.
  std::vector<std::pair<Date, double>> balances(int till) {
    std::vector<std::pair<Date, double>> out;
    s().scan(*s().area("STK"), [&] {
      if (num("STK", "kasa") == till)
        out.push_back({trade::val(s(), "STK", "data").date(), num("STK", "kwota")});
      return true;
    });
    // Pairs sort by date, then amount, so the result does not depend on the order the scan
    // follows. A second row for one day stays in the list and makes the comparison fail.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Writes a counter file by saving a throwaway store, so the file holds just the names given. A
  // failed ASSERT here leaves only this helper; the test itself runs on.
  void counters(const char* file, const std::vector<std::pair<const char*, double>>& values) {
    vars::VarStore v;
    for (const auto& [n, x] : values) v.declare(n, Value(x, 0));
    ASSERT_TRUE(v.save(dir_.path() / file));
  }
  // Restores the file into a fresh store, so the number is the one on disk and not one still held
  // in memory. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  double counter(const char* file, const char* name) {
    vars::VarStore v;
    EXPECT_TRUE(v.restore(dir_.path() / file)) << file;
    return v.get(name).number();
  }
  // Adds an advance dated yesterday with kwota and kwota_dew equal. The record number returned is
  // what rej_sprz takes as its first argument; the status has to suit the glob_zal a test sets,
  // BLK with BLK or NEW with NEW.
  uint32_t advance(double amount, const char* status = "BLK", double customer = 17) {
    return row("WPL", {{"kontrahent", Value(customer, 0)},
                       {"typ_kontr", Value("O")},
                       {"status", Value(status)},
                       {"data", Value(day(-1))},
                       {"kwota", Value(amount, 2)},
                       {"kwota_dew", Value(amount, 2)},
                       {"opis", Value("Zaliczka na towar")}});
  }
  // Only record numbers are kept, in scan order. A caller has to go() to one of them before num()
  // or txt() reads that operation.
  std::vector<uint32_t> cash_rows() {
    std::vector<uint32_t> out;
    s().scan(*s().area("OPK"), [&] {
      out.push_back(s().recno("OPK"));
      return true;
    });
    return out;
  }
};

TEST_F(CashDesk, DayBalancesRollForwardToTheWorkingDate) {
  row("STK", {{"kasa", Value(1)}, {"data", Value(day(-3))}, {"kwota", Value(500.0, 2)}});
  row("OPK", {{"kasa", Value(1)},
              {"data", Value(day(-3))},
              {"strona", Value("WN")},
              {"kwota", Value(100.0, 2)}});
  row("OPK", {{"kasa", Value(1)},
              {"data", Value(day(-2))},
              {"strona", Value("WN")},
              {"kwota", Value(50.0, 2)},
              {"karta", Value("T")}});
  row("OPK", {{"kasa", Value(1)},
              {"data", Value(day(-2))},
              {"strona", Value("MA")},
              {"kwota", Value(70.0, 2)},
              {"bank", Value("T")}});
  row("OPK", {{"kasa", Value(2)},
              {"data", Value(day(-3))},
              {"strona", Value("MA")},
              {"kwota", Value(5.0, 2)}});
  ASSERT_TRUE(call("ref_st_kas", {}).logical());
  ASSERT_TRUE(call("ref_st_kas", {}).logical());  // a second run adds nothing
  using B = std::vector<std::pair<Date, double>>;
  // A row holds the balance before its own day's operations. Day -3 opens with 500, its 100 of
  // cash in makes day -2 open with 600, and the card and bank operations of day -2 move no cash,
  // so 600 carries on to today.
  EXPECT_EQ(balances(1), (B{{day(-3), 500}, {day(-2), 600}, {day(-1), 600}, {today(), 600}}));
  // Tills without a balance row get a single 0 for today. Till 2 is one of them: its 5.00 paid out
  // on day -3 has no earlier balance to start from and is not counted.
  for (int till = 2; till <= 9; ++till) EXPECT_EQ(balances(till), (B{{today(), 0}})) << till;
}

// A till left for most of a year rolls forward over more days than one
// slice of its writes: a row a day, each day's operations counted on that
// day only, today's not yet.
TEST_F(CashDesk, DayBalancesRollForwardOverALongGap) {
  constexpr int kGap = 300;
  row("STK", {{"kasa", Value(4)}, {"data", Value(day(-kGap))}, {"kwota", Value(10.0, 2)}});
  struct Op {
    int day_off;
    const char* side;
    double amount;
  };
  const Op ops[] = {
      {-kGap, "WN", 5}, {-200, "WN", 20.25}, {-200, "MA", 0.25}, {-3, "MA", 15}, {0, "WN", 99}};
  for (const Op& o : ops)
    row("OPK", {{"kasa", Value(4)},
                {"data", Value(day(o.day_off))},
                {"strona", Value(o.side)},
                {"kwota", Value(o.amount, 2)}});
  ASSERT_TRUE(call("ref_st_kas", {}).logical());
  const auto b = balances(4);
  // Both ends count: days -300 to 0 are 301 rows.
  ASSERT_EQ(b.size(), static_cast<size_t>(kGap + 1));
  for (int k = 0; k <= kGap; ++k) {
    const int off = k - kGap;
    // An operation shows from the day after its own: 10 up to day -300, 10 + 5 = 15 up to day
    // -200, 15 + 20.25 - 0.25 = 35 up to day -3, then 35 - 15 = 20. Today's 99 does not show. The
    // quarters are exact in binary, so the doubles can be compared for equality.
    const double want = off <= -kGap ? 10 : off <= -200 ? 15 : off <= -3 ? 35 : 20;
    EXPECT_EQ(b[static_cast<size_t>(k)], std::make_pair(day(off), want)) << off;
  }
}

// Each till rolls forward from its own last row, wherever it stands among
// the other tills' rows in the tag: next to another till's, before a gap
// of tills, the last till of all, and a till whose first row is not its last.
TEST_F(CashDesk, DayBalancesRollForwardFromEachTillsOwnLastRow) {
  struct Last {
    int till, day_off;
    double amount;
  };
  const Last rows[] = {{3, -5, 1}, {3, -4, 2}, {4, -2, 40}, {7, -1, 70}, {9, -6, 9}, {9, -3, 90}};
  for (const Last& r : rows)
    row("STK", {{"kasa", Value(r.till)}, {"data", Value(day(r.day_off))},
                {"kwota", Value(r.amount, 2)}});
  ASSERT_TRUE(call("ref_st_kas", {}).logical());
  using B = std::vector<std::pair<Date, double>>;
  // Builds the expected rows: those entered beforehand as they were, then the last amount repeated
  // for each day after the last row up to today. For till 4, with 40 on day -2, that adds 40 for
  // day -1 and 40 for today.
  auto from = [&](const std::vector<std::pair<int, double>>& kept, int last, double amount) {
    B b;
    for (const auto& [off, a] : kept) b.push_back({day(off), a});
    for (int off = last + 1; off <= 0; ++off) b.push_back({day(off), amount});
    return b;
  };
  EXPECT_EQ(balances(3), from({{-5, 1}, {-4, 2}}, -4, 2));
  EXPECT_EQ(balances(4), from({{-2, 40}}, -2, 40));
  EXPECT_EQ(balances(7), from({{-1, 70}}, -1, 70));
  EXPECT_EQ(balances(9), from({{-6, 9}, {-3, 90}}, -3, 90));
  for (int till : {1, 2, 5, 6, 8}) EXPECT_EQ(balances(till), (B{{today(), 0}})) << till;
}

TEST_F(CashDesk, FreeOperationsNumberedFromTheirCounterFile) {
  counters("NUM_PAR.MEM", {{"num_kp", 41}, {"num_kw", 7}, {"num_fz", 3}});
  for (const auto& [kind, amount, card] : std::vector<std::tuple<const char*, double, int>>{
           {"KP", 10, 1}, {"KW", -25.5, 1}, {"KP", 12, 2}}) {
    ASSERT_TRUE(call("rob_op_kas", {Value("X"), Value("X"), Value(0), Value(today()), Value(3),
                                    Value(kind), Value(amount), Value("Jan Nowak"), Value("Wpłata"),
                                    Value(card), Value(false)})
                    .logical());
  }
  const std::vector<uint32_t> r = cash_rows();
  ASSERT_EQ(r.size(), 3u);
  struct Want {
    double numer;
    const char* strona;
    double kwota;
    const char* karta;
  };
  // The KP series goes on from 41 to 42 and 43, the KW series from 7 to 8, each kind counting on
  // its own. The KW amount comes in as -25.5 and is stored as 25.5 with the side MA; the card
  // argument 2 puts "T" in karta.
  const Want want[] = {{42, "WN", 10, ""}, {8, "MA", 25.5, ""}, {43, "WN", 12, "T"}};
  for (size_t i = 0; i < 3; ++i) {
    s().go(r[i], "OPK");
    EXPECT_EQ(num("OPK", "numer"), want[i].numer) << i;
    EXPECT_EQ(txt("OPK", "strona"), want[i].strona) << i;
    EXPECT_EQ(num("OPK", "kwota"), want[i].kwota) << i;
    EXPECT_EQ(txt("OPK", "karta"), want[i].karta) << i;
    EXPECT_EQ(txt("OPK", "system"), "YOP");
    EXPECT_EQ(num("OPK", "kasa"), 3);
    EXPECT_EQ(trade::val(s(), "OPK", "time_rej").datetime().date(), today());
  }
  EXPECT_TRUE(cx_.vars->get("to_kart").logical());
  // The series started from the 41 and 7 in NUM_PAR.MEM, but the new last numbers are saved to
  // NUM_DOK.MEM. The seeded file has to keep its old values.
  EXPECT_EQ(counter("NUM_DOK.MEM", "num_kp"), 43);
  EXPECT_EQ(counter("NUM_DOK.MEM", "num_kw"), 8);
  EXPECT_EQ(counter("NUM_PAR.MEM", "num_kp"), 41) << "the other file's series stays";
  EXPECT_EQ(counter("NUM_PAR.MEM", "num_fz"), 3);
}

TEST_F(CashDesk, AdvancePaidWithItsAdvanceInvoice) {
  counters("NUM_PAR.MEM", {{"num_fz", 9}, {"num_fzk", 0}, {"num_kp", 0}, {"num_kw", 0}});
  row("ODB", {{"kod", Value(17, 0)},
              {"nazwa_1", Value(" Jan ")},
              {"nazwa_2", Value("Nowak")},
              {"nazwa_3", Value("00-001 Warszawa")}});
  const uint32_t rek = advance(123);
  cx_.vars->set("glob_zal", Value("BLK"));
  cx_.vars->set("fak_gotowka", Value(123.0));
  ASSERT_TRUE(call("rej_sprz", {Value(double(rek)), Value(1), Value(true), Value(today()),
                                Value("Zaliczka"), Value("na samochód")})
                  .logical());
  // No go() comes first: FAKTZ is read on the record where rej_sprz left it. At the 23% rate the
  // 123 splits into 123 / 1.23 = 100 net and 23 VAT.
  EXPECT_EQ(num("FAKTZ", "wartosc"), 123);
  EXPECT_EQ(num("FAKTZ", "netto_23"), 100);
  EXPECT_EQ(num("FAKTZ", "vat_23"), 23);
  EXPECT_EQ(num("FAKTZ", "faktura"), 10);
  EXPECT_EQ(txt("FAKTZ", "opis"), "ZAL");
  EXPECT_EQ(num("FAKTZ", "rok"), 24);
  EXPECT_EQ(txt("FAKTZ", "platnosc"), "G");
  EXPECT_EQ(txt("FAKTZ", "korekta"), "");
  s().go(rek, "WPL");
  EXPECT_EQ(txt("WPL", "status"), "NEW");
  EXPECT_EQ(num("WPL", "f_zal_nr"), 10);
  EXPECT_EQ(num("WPL", "f_zal_vat"), 23);
  EXPECT_EQ(num("WPL", "f_zal_ne"), 1);
  const std::vector<uint32_t> r = cash_rows();
  ASSERT_EQ(r.size(), 1u);
  s().go(r[0], "OPK");
  EXPECT_EQ(txt("OPK", "strona"), "WN");
  EXPECT_EQ(num("OPK", "numer"), 1);
  // The three name fields are trimmed and joined with single spaces, so the blanks around the
  // first one are gone.
  EXPECT_EQ(txt("OPK", "nazwa_ktr"), "Jan Nowak 00-001 Warszawa");
  // The advance's own text comes first, then the invoice as number/year/opis, the same 10, 24 and
  // ZAL checked in FAKTZ above.
  EXPECT_EQ(txt("OPK", "opis"), "Zaliczka na towar - wg f-ry VAT: 10/24/ZAL");
  EXPECT_EQ(counter("NUM_PAR.MEM", "num_fz"), 10);
}

TEST_F(CashDesk, PartPaymentLeavesTheRestOpen) {
  const uint32_t rek = advance(200);
  cx_.vars->set("glob_zal", Value("BLK"));
  cx_.vars->set("fak_gotowka", Value(100.0));
  cx_.vars->set("fak_karta", Value(23.0));
  // Cash and card add up to 100 + 23 = 123 of the 200 due. The advance is cut to the 123 paid and
  // turns NEW, and a second record takes the open 200 - 123 = 77 with the status BLK.
  ASSERT_TRUE(call("rej_sprz", {Value(double(rek)), Value(1), Value(true), Value(today()),
                                Value(""), Value("")})
                  .logical());
  s().go(rek, "WPL");
  EXPECT_EQ(num("WPL", "kwota"), 123);
  EXPECT_EQ(txt("WPL", "status"), "NEW");
  // The rest is appended, so its record number equals the record count; the next check makes sure
  // it is not the paid record itself.
  s().go(s().reccount("WPL"), "WPL");
  EXPECT_NE(s().recno("WPL"), rek);
  EXPECT_EQ(num("WPL", "kwota"), 77);
  EXPECT_EQ(num("WPL", "kwota_dew"), 77);
  EXPECT_EQ(txt("WPL", "status"), "BLK");
  // Cash and card of one payment: one voucher number on both rows.
  const std::vector<uint32_t> r = cash_rows();
  ASSERT_EQ(r.size(), 2u);
  s().go(r[0], "OPK");
  // No counter file was seeded here, so the two rows are compared with each other and not with a
  // fixed number.
  const double first = num("OPK", "numer");
  s().go(r[1], "OPK");
  EXPECT_EQ(num("OPK", "numer"), first);
  EXPECT_EQ(txt("OPK", "karta"), "T");
}

TEST_F(CashDesk, ReturnByCessionAndAnotherBasicRate) {
  const uint32_t rek = advance(300, "NEW");
  cx_.vars->set("glob_zal", Value("NEW"));
  // Replaces the 23 that SetUp stored, so the amounts must stay out of the invoice's 23% fields.
  cx_.vars->set("glob_vat_a", Value(19));
  cx_.vars->set("fak_gotowka", Value(300.0));
  ASSERT_TRUE(call("rej_sprz", {Value(double(rek)), Value(4), Value(true), Value(today()),
                                Value(""), Value("")})
                  .logical());
  // A return writes a correcting invoice with the amount negated and korekta "T". Payment form 4
  // moves no cash, hence no cash operation at the end.
  EXPECT_EQ(num("FAKTZ", "wartosc"), -300);
  EXPECT_EQ(txt("FAKTZ", "korekta"), "T");
  EXPECT_EQ(num("FAKTZ", "netto_23") + num("FAKTZ", "vat_23"), 0);
  s().go(rek, "WPL");
  EXPECT_EQ(txt("WPL", "status"), "ZWR");
  EXPECT_EQ(num("WPL", "f_zal_vat"), 0);
  EXPECT_TRUE(cash_rows().empty());
}

TEST_F(CashDesk, InvoiceAndPurchasePayments) {
  row("ODB", {{"kod", Value(5, 0)}, {"nazwa_1", Value("Firma")}});
  const uint32_t fv = row("FAKT", {{"nabywca", Value(5, 0)},
                                   {"wartosc", Value(100.0, 2)},
                                   {"zaplacono", Value(30.0, 2)},
                                   {"faktura", Value(12, 0)},
                                   {"rok", Value(24)},
                                   {"opis", Value("ABC")}});
  // glob_zal decides which table the record number belongs to: FAKT for FAK here, DOST for ZAK
  // further down.
  cx_.vars->set("glob_zal", Value("FAK"));
  cx_.vars->set("fak_gotowka", Value(50.0));
  cx_.vars->set("fak_karta", Value(20.0));
  ASSERT_TRUE(call("rej_sprz", {Value(double(fv)), Value(1), Value(false), Value(today()),
                                Value(""), Value("")})
                  .logical());
  s().go(fv, "FAKT");
  // This payment's cash and card, 50 + 20 = 70, go to doplata; with the 30 already in zaplacono
  // they cover the invoice's 100.
  EXPECT_EQ(num("FAKT", "doplata"), 70);
  std::vector<uint32_t> r = cash_rows();
  ASSERT_EQ(r.size(), 2u);
  s().go(r[0], "OPK");
  EXPECT_EQ(txt("OPK", "opis"), "Zapł.za f-rę: 12/24/ABC");
  EXPECT_EQ(txt("OPK", "typ_oper"), "F");
  EXPECT_EQ(txt("OPK", "strona"), "WN");

  // A correction of -40.00: a KW of positive amounts lowering doplata.
  const uint32_t kor = row("FAKT", {{"nabywca", Value(5, 0)}, {"wartosc", Value(-40.0, 2)}});
  cx_.vars->set("fak_gotowka", Value(-40.0));
  // The variables keep their values between calls, so the card part of 20 from the first payment
  // has to be cleared.
  cx_.vars->set("fak_karta", Value(0.0));
  ASSERT_TRUE(call("rej_sprz", {Value(double(kor)), Value(1), Value(false), Value(today()),
                                Value(""), Value("")})
                  .logical());
  s().go(kor, "FAKT");
  EXPECT_EQ(num("FAKT", "doplata"), -40);
  r = cash_rows();
  s().go(r.back(), "OPK");
  EXPECT_EQ(txt("OPK", "strona"), "MA");
  EXPECT_EQ(num("OPK", "kwota"), 40);

  // A transfer to a supplier: number 0, bank "T".
  const uint32_t pz = row(
      "DOST",
      {{"dostawca", Value(8, 0)}, {"wartosc_z", Value(80.0, 2)}, {"dokument", Value(" FV/77 ")}});
  cx_.vars->set("glob_zal", Value("ZAK"));
  cx_.vars->set("fak_gotowka", Value(80.0));
  // Payment form 3 books the amount in fak_gotowka as a bank transfer. The supplier's document
  // number is trimmed before it goes into the text.
  ASSERT_TRUE(call("rej_sprz", {Value(double(pz)), Value(3), Value(false), Value(today()),
                                Value(""), Value("")})
                  .logical());
  s().go(cash_rows().back(), "OPK");
  EXPECT_EQ(txt("OPK", "opis"), "Wypłata z tyt.: FV/77");
  EXPECT_EQ(txt("OPK", "bank"), "T");
  EXPECT_EQ(num("OPK", "numer"), 0);
  EXPECT_EQ(txt("OPK", "strona"), "MA");
}

TEST_F(CashDesk, BusyNumberingLockRecordsNothing) {
  // A second context with a session of its own on the same folder. It holds the DUMMY table of the
  // QEL database open in mode "E" until the test ends, which is what makes the numbering busy for
  // the station under test.
  Context other;
  other.set_clock(clock_);
  other.set_data_dir(dir_.path());
  vars::attach_vars(other);
  store::attach_session(other);
  other.dialogs = std::make_shared<ui::ScriptedDialogs>(other);
  data::DbcRequest r;
  r.baza = (dir_.path() / "QEL").string();
  r.a_plik = "DUMMY";
  r.stato = "E";
  ASSERT_TRUE(data::open_dbc(other, r));

  const uint32_t rek = advance(50);
  cx_.vars->set("glob_zal", Value("BLK"));
  cx_.vars->set("fak_gotowka", Value(50.0));
  EXPECT_FALSE(call("rej_sprz", {Value(double(rek)), Value(1), Value(true), Value(today()),
                                 Value(""), Value("")})
                   .logical());
  // The refusal has to come before the first write: no invoice, no cash operation, and the advance
  // still BLK, so the cashier can simply try again.
  EXPECT_EQ(s().reccount("FAKTZ"), 0u);
  EXPECT_TRUE(cash_rows().empty());
  s().go(rek, "WPL");
  EXPECT_EQ(txt("WPL", "status"), "BLK");
  const auto shown = shown_texts();
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "Kasa jest zajęta na innym stanowisku, spróbuj ponownie..."),
            shown.end());
}

// One station as a process of its own: its own context on the folder, the
// advances of one customer paid one after the other once `go` exists.
[[noreturn]] void pay_advances(const fs::path& folder, double customer, const fs::path& go) {
  // The forked process builds its own context and session and repeats the fixture's setup by hand,
  // because it must not work through those of the parent. Each station uses its customer's number
  // as its till.
  Context cx;
  cx.set_clock(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 10, 20, 30)));
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  data::install_error_handler(cx);
  shell::settings::declare_program_vars(cx);
  register_pos(cx.registry());
  // Exit codes tell the parent what happened: 2 when the tables do not open, 1 when an advance
  // stays unpaid, 0 when all are paid. _exit skips the exit handlers and static destructors copied
  // from the test process.
  if (!data::open_kasa(cx)) _exit(2);
  for (const auto& [n, v] :
       std::vector<std::pair<const char*, Value>>{{"glob_dzis", Value(cx.clock().today())},
                                                  {"glob_vat_a", Value(23)},
                                                  {"glob_kasa", Value(static_cast<int>(customer))},
                                                  {"glob_zal", Value("BLK")},
                                                  {"fak_gotowka", Value(10.0)},
                                                  {"fak_karta", Value(0.0)},
                                                  {"fak_dat_zapl", Value(cx.clock().today())}})
    cx.vars->set(n, v);
  // The record numbers are collected before the first payment, so the scan is over when the table
  // starts to change. Filtering by customer keeps the stations off each other's advances; what
  // they compete for is the numbering.
  std::vector<uint32_t> mine;
  store::Session& s = *cx.session;
  s.scan(*s.area("WPL"), [&] {
    if (trade::num(s, "WPL", "kontrahent") == customer) mine.push_back(s.recno("WPL"));
    return true;
  });
  while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  int failed = 0;
  for (uint32_t rek : mine) {
    // A station that finds the lock taken tries again, as the cashier would.
    bool paid = false;
    // The retries are bounded, so a lock that is never released ends in a failed exit code and not
    // in a hang: 1000 tries with 5 ms pauses are at least 5 seconds for an advance.
    for (int attempt = 0; attempt < 1000 && !paid; ++attempt) {
      std::vector<Value> a = {Value(double(rek)),        Value(1),  Value(true),
                              Value(cx.clock().today()), Value(""), Value("")};
      paid = (*cx.registry().find("rej_sprz"))(cx, a).logical();
      if (!paid) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    failed += !paid;
  }
  _exit(failed == 0 ? 0 : 1);
}

TEST_F(CashDesk, TwoStationsPayingAdvancesGetDistinctNumbers) {
  constexpr int kEach = 6;
  for (int i = 0; i < kEach; ++i) {
    advance(10, "BLK", 1);
    advance(10, "BLK", 2);
  }
  // A fork shares the parent's open file descriptors, offsets included. The tables are closed
  // first, so that each station opens its own.
  s().close_all();
  const fs::path go = dir_.path() / "go";
  std::vector<pid_t> kids;
  for (double customer : {1.0, 2.0}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // pay_advances never returns, so a child does not go on with this loop or with the parent's
    // checks.
    if (pid == 0) pay_advances(dir_.path(), customer, go);
    kids.push_back(pid);
  }
  // Written only after both forks: the stations wait for this file once they are set up, so their
  // payments overlap instead of running one after the other.
  testkit::write_file(go, "");
  for (pid_t pid : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WIFEXITED comes first because a child killed by a signal has no exit code to compare.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ASSERT_TRUE(data::open_kasa(cx_));
  // A set drops duplicates, so its size is the number of distinct values. Two stations with 6
  // advances each must give 12 invoice numbers, 12 register entries and 12 voucher numbers; one
  // number issued twice would leave 11.
  std::set<double> numbers, entries, vouchers;
  s().scan(*s().area("FAKTZ"), [&] {
    numbers.insert(num("FAKTZ", "faktura"));
    entries.insert(num("FAKTZ", "num_ewid"));
    return true;
  });
  s().scan(*s().area("OPK"), [&] {
    vouchers.insert(num("OPK", "numer"));
    return true;
  });
  EXPECT_EQ(s().reccount("FAKTZ"), 2u * kEach);
  EXPECT_EQ(numbers.size(), 2u * kEach);
  EXPECT_EQ(entries.size(), 2u * kEach);
  EXPECT_EQ(vouchers.size(), 2u * kEach);
}

}  // namespace
}  // namespace qel::pos
