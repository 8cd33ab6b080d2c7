// What the cash window shows, filled without a display: the list of what
// waits for payment, the payment panel, the day view, the opening-balance
// rewrite and the export of the cash operations read back by freexl and
// python3-dbfread.
#include "pos/cashdesk/cash_lists.h"

#include <freexl.h>

#include <map>
#include <set>

#include "cash_fixture.h"
#include "platform/store/interop/peers.h"
#include "platform/text/format.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_export.h"
#include "shell/lib/dates.h"
#include "testkit/temp_dir.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;
using trade::Fields;

class CashLists : public testing::CashTest {
 protected:
  std::string cell(const char* array, size_t row, size_t col) {
    const vars::Array* a = cx_.vars->array(array);
    if (!a || !a->at(row, col)) return "?";
    const Value& v = *a->at(row, col);
    return v.is_number() ? text::number_text(v.number(), 2) : v.text();
  }
  double rec(const char* array, size_t row) { return cx_.vars->array(array)->at(row)->number(); }
  double var(const char* n) { return cx_.vars->get(n).number(); }
  std::vector<std::pair<Date, double>> balances(int till) {
    std::vector<std::pair<Date, double>> out;
    s().scan(*s().area("STK"), [&] {
      if (num("STK", "kasa") == till)
        out.push_back({trade::val(s(), "STK", "data").date(), num("STK", "kwota")});
      return true;
    });
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(CashLists, UnpaidInvoicesNewestFirst) {
  const Fields base = {{"nabywca", Value(5, 0)}, {"rok", Value(24)}, {"opis", Value("ABC")}};
  auto invoice = [&](double no, int day_off, double value, double paid) {
    Fields f = base;
    f.push_back({"faktura", Value(no, 0)});
    f.push_back({"data", Value(day(day_off))});
    f.push_back({"wartosc", Value(value, 2)});
    f.push_back({"zaplacono", Value(paid, 2)});
    return row("FAKT", f);
  };
  invoice(1, -5, 100, 100);                        // paid: not listed
  const uint32_t over = invoice(2, -4, 100, 120);  // paid above its value: listed
  const uint32_t open = invoice(3, -2, 100, 30);
  const uint32_t kor = invoice(4, -1, -40, 0);
  call("ref_zlkas", {Value("QEL"), Value("FAK")});
  EXPECT_EQ(cx_.vars->get("glob_zal").text(), "FAK");
  ASSERT_EQ(var("tblp"), 3);
  EXPECT_EQ(rec("tbsr", 1), kor);
  EXPECT_EQ(rec("tbsr", 2), open);
  EXPECT_EQ(rec("tbsr", 3), over);
  EXPECT_EQ(cell("tbsz", 2, 1), "     5.");
  EXPECT_EQ(cell("tbsz", 2, 2), text::dtoc(day(-2)) + " 00:00");
  EXPECT_EQ(cell("tbsz", 2, 3), "3/24/ABC   ***");
  EXPECT_EQ(cell("tbsz", 1, 3), "4/24/ABC   ");
  EXPECT_EQ(cell("tbsz", 2, 4), "100.00");
  EXPECT_EQ(cell("tbsz", 3, 5), "3.00");

  // The payment panel of the open one: 100.00, 30.00 paid, 70.00 due in cash.
  s().go(open, "FAKT");
  cx_.vars->set("pole_zakres", Value("FAK"));
  cx_.vars->set("opc_form", Value(1));
  call("show_kas_zlc", {});
  EXPECT_EQ(var("pole_wart1"), 100);
  EXPECT_EQ(var("pole_rabat"), 30);
  EXPECT_EQ(var("pole_wart2"), 70);
  EXPECT_EQ(var("pole_wplata"), 70);
  EXPECT_EQ(var("pole_karta"), 0);

  // Nothing in a scope: the placeholder; an unknown scope lists the BLK advances.
  call("ref_zlkas", {Value("QEL"), Value("ZAK")});
  EXPECT_EQ(var("tblp"), 0);
  EXPECT_EQ(cell("tbsz", 1, 3), "brak wpisów w tej kategorii");
  EXPECT_EQ(rec("tbsr", 1), 0);
  row("WPL", {{"kontrahent", Value(9, 0)},
              {"status", Value("BLK")},
              {"data", Value(day(-3))},
              {"kwota", Value(50.0, 2)},
              {"opis", Value("na opony")}});
  // WPL at its end stays there (the list leaves the table where it found it).
  s().go_bottom("WPL");
  s().skip(1, "WPL");
  call("ref_zlkas", {Value("QEL"), Value("XYZ")});
  EXPECT_TRUE(s().eof("WPL"));
  EXPECT_EQ(cx_.vars->get("glob_zal").text(), "BLK");
  EXPECT_EQ(var("tblp"), 1);
  EXPECT_EQ(text::rtrim(cell("tbsz", 1, 3)), "  na opony");
  call("ref_zlkas", {Value("VUD"), Value("BLK")});
  EXPECT_EQ(var("tblp"), 0);
}

// The list follows the tag's order whatever order the file holds the
// records in: invoices entered out of date order, two with one key (the
// later record first, as walking the tag back meets them), one deleted.
TEST_F(CashLists, UnpaidListFollowsTheTagNotTheFile) {
  struct Case {
    int day_off;
    double no, paid;
  };
  const Case cases[] = {{-3, 1, 0}, {-1, 2, 0}, {-5, 3, 10}, {-1, 2, 0}, {-2, 5, 100}, {-4, 6, 0}};
  std::vector<uint32_t> recs;
  for (const Case& c : cases)
    recs.push_back(row("FAKT", {{"nabywca", Value(5, 0)},
                                {"rok", Value(24)},
                                {"opis", Value("ABC")},
                                {"faktura", Value(c.no, 0)},
                                {"data", Value(day(c.day_off))},
                                {"wartosc", Value(100.0, 2)},
                                {"zaplacono", Value(c.paid, 2)}}));
  s().go(recs[5], "FAKT");
  s().delete_record("FAKT");
  store::WorkArea* fakt = s().area("FAKT");
  s().set_order(*fakt, 2);
  s().go(recs[2], "FAKT");
  call("ref_zlkas", {Value("QEL"), Value("FAK")});
  ASSERT_EQ(var("tblp"), 4);
  const uint32_t expected[] = {recs[3], recs[1], recs[0], recs[2]};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rec("tbsr", i + 1), expected[i]) << i;
    EXPECT_EQ(cell("tbsz", i + 1, 5), std::to_string(i + 1) + ".00") << i;
  }
  EXPECT_EQ(cell("tbsz", 4, 3), "3/24/ABC   ***");
  // The table is left in its order, on its record.
  EXPECT_EQ(s().order_number(*fakt), 2);
  EXPECT_EQ(s().recno("FAKT"), recs[2]);
}

// A file of headers longer than the reads held at once: every open one is
// listed once, newest first, each row's cells taken from its own record.
TEST_F(CashLists, UnpaidListOfALongFileIsWholeAndInOrder) {
  constexpr int kHeaders = 2600;
  std::map<uint32_t, int> open;  // record -> invoice number
  for (int i = 0; i < kHeaders; ++i) {
    const bool unpaid = i % 3 == 0;
    const uint32_t r = row("FAKT", {{"nabywca", Value(5, 0)},
                                    {"rok", Value(24)},
                                    {"opis", Value("ABC")},
                                    {"faktura", Value(i + 1)},
                                    {"data", Value(day(-(i * 7 % 400)))},
                                    {"wartosc", Value(100.0, 2)},
                                    {"zaplacono", Value(unpaid ? 0.0 : 100.0, 2)}});
    if (unpaid) open[r] = i + 1;
  }
  call("ref_zlkas", {Value("QEL"), Value("FAK")});
  ASSERT_EQ(var("tblp"), static_cast<double>(open.size()));
  std::set<uint32_t> seen;
  Date previous = today();
  for (size_t i = 1; i <= open.size(); ++i) {
    const auto r = static_cast<uint32_t>(rec("tbsr", i));
    ASSERT_TRUE(open.count(r)) << i;
    seen.insert(r);
    s().go(r, "FAKT");
    const Date d = trade::val(s(), "FAKT", "data").date();
    EXPECT_LE(d, previous) << i;
    previous = d;
    EXPECT_EQ(cell("tbsz", i, 2), text::dtoc(d) + " 00:00") << i;
    EXPECT_EQ(cell("tbsz", i, 3), std::to_string(open[r]) + "/24/ABC   ") << i;
  }
  EXPECT_EQ(seen.size(), open.size());
}

TEST_F(CashLists, DayViewOfATill) {
  row("STK", {{"kasa", Value(2)}, {"data", Value(today())}, {"kwota", Value(300.0, 2)}});
  row("OPK", {{"kasa", Value(2)},
              {"data", Value(today())},
              {"strona", Value("WN")},
              {"kwota", Value(100.0, 2)},
              {"numer", Value(7)},
              {"nazwa_ktr", Value("Jan")}});
  row("OPK", {{"kasa", Value(2)},
              {"data", Value(today())},
              {"strona", Value("MA")},
              {"kwota", Value(30.0, 2)},
              {"numer", Value(3)}});
  row("OPK", {{"kasa", Value(2)},
              {"data", Value(today())},
              {"strona", Value("WN")},
              {"kwota", Value(50.0, 2)},
              {"karta", Value("T")}});
  row("OPK", {{"kasa", Value(3)},
              {"data", Value(today())},
              {"strona", Value("WN")},
              {"kwota", Value(9.0, 2)}});
  call("ref_rapkas", {Value(2), Value(today())});
  EXPECT_EQ(var("tbrp"), 3);
  EXPECT_EQ(var("pole_stan_pocz"), 300);
  EXPECT_EQ(var("pole_kasa_WN"), 100);
  EXPECT_EQ(var("pole_kasa_MA"), 30);
  EXPECT_EQ(var("pole_stan_kon"), 370);
  EXPECT_EQ(var("pole_karty"), 50);
  EXPECT_EQ(cx_.vars->get("lab_kp").text(), "1 (2)");
  EXPECT_EQ(cx_.vars->get("lab_kart").text(), "KARTY: 1");
  EXPECT_EQ(cell("tbrpk", 1, 4), "      100.00");
  EXPECT_EQ(cell("tbrpk", 1, 5), std::string(12, ' '));
  EXPECT_EQ(cell("tbrpk", 3, 1), "karta");

  // A day without anything: the placeholder, and a balance row of 0 made for it.
  call("ref_rapkas", {Value(4), Value(day(-1))});
  EXPECT_EQ(var("tbrp"), 0);
  EXPECT_EQ(cell("tbrpk", 1, 7), "brak operacji w tym dniu");
  EXPECT_EQ(balances(4), (std::vector<std::pair<Date, double>>{{day(-1), 0}}));
}

TEST_F(CashLists, OpeningBalanceRewritesTheTillsDays) {
  row("STK", {{"kasa", Value(1)}, {"data", Value(day(-30))}, {"kwota", Value(7.0, 2)}});
  row("STK", {{"kasa", Value(2)}, {"data", Value(day(-30))}, {"kwota", Value(8.0, 2)}});
  row("OPK", {{"kasa", Value(1)},
              {"data", Value(day(-3))},
              {"strona", Value("WN")},
              {"kwota", Value(100.0, 2)}});
  row("OPK", {{"kasa", Value(1)},
              {"data", Value(day(-2))},
              {"strona", Value("WN")},
              {"kwota", Value(50.0, 2)},
              {"karta", Value("T")}});
  // Before the day and of the next till: outside the till's days from the day on.
  row("OPK", {{"kasa", Value(1)},
              {"data", Value(day(-10))},
              {"strona", Value("WN")},
              {"kwota", Value(40.0, 2)}});
  row("OPK", {{"kasa", Value(2)},
              {"data", Value(day(-2))},
              {"strona", Value("WN")},
              {"kwota", Value(1000.0, 2)}});
  ASSERT_TRUE(set_opening_balance(cx_, 1, day(-3), 500));
  using B = std::vector<std::pair<Date, double>>;
  EXPECT_EQ(balances(1), (B{{day(-3), 500}, {day(-2), 600}, {day(-1), 600}, {today(), 600}}));
  EXPECT_EQ(balances(2), (B{{day(-30), 8}}));

  for (const auto& [till, when] : std::vector<std::pair<int, Date>>{
           {1, day(1)}, {1, day(-2000)}, {1, Date()}, {11, day(-1)}}) {
    EXPECT_FALSE(set_opening_balance(cx_, till, when, 1));
    EXPECT_EQ(shown_texts().back(), "Wpisz coś rozsądnego...");
  }
  EXPECT_EQ(balances(1).size(), 4u);
  ASSERT_TRUE(set_opening_balance(cx_, 1, day(-1999), 5));
  EXPECT_EQ(balances(1).size(), 2000u);
  EXPECT_EQ(balances(1).back().second, 145);
  // No cash operation of the till from the day on: the amount stays.
  ASSERT_TRUE(set_opening_balance(cx_, 1, day(-1), 9));
  EXPECT_EQ(balances(1), (B{{day(-1), 9}, {today(), 9}}));
}

// A day's balance row goes out whole in one write: its bytes are those an
// APPEND BLANK and a REPLACE of the same values leave (another program reads
// the file), a till of two digits and an amount of the file's decimals too.
TEST_F(CashLists, BalanceRowsHoldTheBytesOfAnAppendAndReplace) {
  row("OPK", {{"kasa", Value(10)},
              {"data", Value(day(-1))},
              {"strona", Value("MA")},
              {"kwota", Value(12.345, 3)}});
  ASSERT_TRUE(set_opening_balance(cx_, 10, day(-2), 1234.5));
  std::vector<std::string> written;
  std::vector<std::vector<std::pair<std::string, Value>>> values;
  s().scan(*s().area("STK"), [&] {
    if (num("STK", "kasa") == 10) {
      written.emplace_back(s().area("STK")->table->raw());
      values.push_back({{"data", trade::val(s(), "STK", "data")},
                        {"kasa", Value(10)},
                        {"kwota", Value(num("STK", "kwota"), 2)}});
    }
    return true;
  });
  ASSERT_EQ(written.size(), 3u);
  for (size_t i = 0; i < written.size(); ++i) {
    ASSERT_TRUE(s().append_blank("STK"));
    ASSERT_TRUE(s().replace("STK", values[i]));
    EXPECT_EQ(std::string(s().area("STK")->table->raw()), written[i]) << i;
  }
}

// What of a day's operations counts: cash in (WN) adds, cash out (MA)
// takes away, any other side nothing; only a card mark starting with "T"
// leaves an operation out.
TEST_F(CashLists, OpeningBalanceCountsSidesAndCardMarks) {
  struct Op {
    const char* side;
    const char* card;
    double amount;
  };
  const Op ops[] = {{"WN", "", 100}, {"MA", "", 30},  {"MA", "T", 7}, {"WN", "TAK", 5},
                    {"WN", "t", 4},  {"WN", " T", 2}, {"W", "", 900}, {"", "", 800}};
  for (const Op& op : ops)
    row("OPK", {{"kasa", Value(3)},
                {"data", Value(day(-1))},
                {"strona", Value(op.side)},
                {"kwota", Value(op.amount, 2)},
                {"karta", Value(op.card)}});
  ASSERT_TRUE(set_opening_balance(cx_, 3, day(-2), 10));
  using B = std::vector<std::pair<Date, double>>;
  EXPECT_EQ(balances(3), (B{{day(-2), 10}, {day(-1), 10}, {today(), 10 + 100 - 30 + 4 + 2}}));
}

// A day whose cash in and out cancel moves nothing; a deleted operation and
// those past the working date (entered before the older ones) count for
// nothing; the next till's operations stay its own, also when the first
// operation past the working date is deleted.
TEST_F(CashLists, OpeningBalanceLeavesOutDeletedAndLaterOperations) {
  auto op = [&](int till, int day_off, const char* side, double amount) {
    return row("OPK", {{"kasa", Value(till)},
                       {"data", Value(day(day_off))},
                       {"strona", Value(side)},
                       {"kwota", Value(amount, 2)}});
  };
  op(6, 2, "WN", 900);
  op(6, 1, "MA", 800);
  op(6, -3, "WN", 20.25);
  op(6, -3, "MA", 20.25);
  const uint32_t gone = op(6, -2, "WN", 500);
  op(6, -2, "WN", 7.1);
  op(6, 0, "MA", 1000);
  op(7, -2, "WN", 3);
  s().go(gone, "OPK");
  s().delete_record("OPK");
  ASSERT_TRUE(set_opening_balance(cx_, 6, day(-3), 10));
  using B = std::vector<std::pair<Date, double>>;
  EXPECT_EQ(balances(6), (B{{day(-3), 10}, {day(-2), 10}, {day(-1), 17.1}, {today(), 17.1}}));
  ASSERT_TRUE(set_opening_balance(cx_, 7, day(-2), 1));
  EXPECT_EQ(balances(7), (B{{day(-2), 1}, {day(-1), 4}, {today(), 4}}));
  // The till's only operation past the working date deleted: the next
  // till's operations, of the same days, still end its range.
  op(8, -1, "WN", 5);
  const uint32_t later = op(8, 1, "WN", 50);
  op(9, -1, "WN", 70);
  s().go(later, "OPK");
  s().delete_record("OPK");
  ASSERT_TRUE(set_opening_balance(cx_, 8, day(-1), 0));
  EXPECT_EQ(balances(8), (B{{day(-1), 0}, {today(), 5}}));
}

TEST_F(CashLists, ExportReadByIndependentReaders) {
  row("OPK", {{"kasa", Value(1)},
              {"data", Value(day(-1))},
              {"strona", Value("WN")},
              {"kwota", Value(12.5, 2)},
              {"nazwa_ktr", Value("Łukasz Żółw")},
              {"typ_oper", Value("F")}});
  row("OPK", {{"kasa", Value(2)},
              {"data", Value(day(-1))},
              {"strona", Value("MA")},
              {"kwota", Value(3.0, 2)},
              {"nazwa_ktr", Value("Inny")}});
  row("OPK", {{"kasa", Value(1)},
              {"data", Value(day(-9))},
              {"strona", Value("WN")},
              {"kwota", Value(1.0, 2)}});
  const fs::path out = dir_.path() / "raporty";
  const fs::path xls = gen_rap_kas(cx_, 1, day(-2), today(), "X", 1250, "C", out.string());
  ASSERT_FALSE(xls.empty());
  EXPECT_EQ(xls.filename().string(),
            "RAP_KAS_" + shell::lib::dat8(day(-2)) + "_" + shell::lib::dat8(today()) + ".XLS");
  const void* h = nullptr;
  ASSERT_EQ(freexl_open(xls.c_str(), &h), FREEXL_OK);
  ASSERT_EQ(freexl_select_active_worksheet(h, 0), FREEXL_OK);
  unsigned int rows = 0;
  unsigned short cols = 0;
  ASSERT_EQ(freexl_worksheet_dimensions(h, &rows, &cols), FREEXL_OK);
  EXPECT_EQ(rows, 2u);  // the heading row and the one operation
  EXPECT_EQ(cols, 18u);
  FreeXL_CellValue c;
  ASSERT_EQ(freexl_get_cell_value(h, 1, 2, &c), FREEXL_OK);
  EXPECT_DOUBLE_EQ(c.type == FREEXL_CELL_DOUBLE ? c.value.double_value : c.value.int_value, 12.5);
  ASSERT_EQ(freexl_get_cell_value(h, 1, 7, &c), FREEXL_OK);
  ASSERT_TRUE(c.type == FREEXL_CELL_TEXT || c.type == FREEXL_CELL_SST_TEXT);
  EXPECT_EQ(text::rtrim(c.value.text_value), "Łukasz Żółw");
  freexl_close(h);

  if (!store::peers::have_module("dbfread")) GTEST_SKIP() << "python3-dbfread not installed";
  const fs::path dbf = gen_rap_kas(cx_, 99, day(-2), today(), "D", 852, "C", out.string());
  ASSERT_EQ(dbf.extension(), ".DBF");
  const std::string dump = store::peers::dbfread_dump(dir_.path(), dbf);
  EXPECT_NE(dump.find("Łukasz Żółw"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Inny"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("KWOTA=1.0|"), std::string::npos) << dump;

  const fs::path blocked = dir_.path() / "plik";
  testkit::write_file(blocked, "");
  EXPECT_TRUE(
      gen_rap_kas(cx_, 1, day(-2), today(), "X", 1250, "C", (blocked / "x").string()).empty());
  EXPECT_EQ(shown_texts().back(), "Nie mogę wygenerować raportu do podanej lokalizacji");
}

}  // namespace
}  // namespace qel::pos
