// The work-order print lines: rows of ROBD from operation, additional and
// part lines with their prices and minutes, line groups, and the work-time
// cursor KCP with its repeated records removed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/text/codepage.h"
#include "service/workshop/labour_rates.h"
#include "service/workshop/print_lines.h"
#include "service/workshop/workshop_tables.h"
#include "workshop_fixture.h"

namespace qel::service::testing {
namespace {

// Vehicle position and order number that add() and time() write. Tests that need several orders
// count up numbers of their own.
constexpr double kPoz = 42, kZlec = 1234;

// Fixture with the workshop tables, an empty ROBD and two hourly rates. A test appends operations
// (ZLO), additional work (ZLOD), reserved parts or time records, lets rebuild_robd() or
// build_kcp() gather them, and reads the print rows back through rows() and of_kind().
class PrintLinesTest : public WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(make_workshop_tables(cx_, dir_.path() / "vud"));
    ASSERT_TRUE(open_workshop_tables(cx_, dir_.path() / "vud"));
    ASSERT_TRUE(create_robd(cx_));
    // Rate 3 is 120.00 and rate A is 80.00. The file has to be written before read_rates() loads
    // it, and glob_st_k makes 3 the rate of the order.
    write_mem("WSKC.MEM", {{"wskc_3", Value(120.0, 2)}, {"wskc_A", Value(80.0, 2)}});
    read_rates(cx_);
    vars::set_var(cx_, "glob_st_k", Value("3"));
    vars::set_var(cx_, "glob_vat_A", Value(23));
  }
  // Adds the order's two key fields in front of the caller's, so a line belongs to the order
  // without each test repeating them.
  void add(const char* alias, const trade::Fields& f) {
    trade::Fields all = {{"pozycja", Value(kPoz, 0)}, {"zlecenie", Value(kZlec, 0)}};
    all.insert(all.end(), f.begin(), f.end());
    ASSERT_TRUE(s().append_blank(alias));
    ASSERT_TRUE(s().replace(alias, all));
  }
  // Appends a time record for one running number of the order. An empty stop means the work isn't
  // finished. Record order matters to the caller, since repeats are recognised among neighbours.
  void time(int czynnosc, int day, const char* start, const char* stop, double mech = 7) {
    ASSERT_TRUE(s().append_blank("LISTA_ZL"));
    ASSERT_TRUE(s().replace("LISTA_ZL", {{"zlecenie", Value(kZlec, 0)},
                                         {"czynnosc", Value(czynnosc)},
                                         {"dnia", Value(*Date::from_ymd(2026, 3, day))},
                                         {"start", Value(start)},
                                         {"stop", Value(stop)},
                                         {"mechanik", Value(mech, 0)}}));
  }
  struct Row {
    std::string typ, kod, ssl;
    double lp, ilosc, cenas, cenar, wartosc, czas, ssl_num, rekord;
    std::string blok_r;
  };
  // Copies the rows in the order ROBD is currently set to. Texts are trimmed, so a blank filler
  // row has an empty typ and is found with of_kind("").
  std::vector<Row> rows() {
    std::vector<Row> out;
    for (s().go_top("ROBD"); !s().eof("ROBD"); s().skip(1, "ROBD")) {
      auto t = [&](const char* f) { return text::alltrim(trade::txt(s(), "ROBD", f)); };
      auto n = [&](const char* f) { return trade::num(s(), "ROBD", f); };
      out.push_back({t("typ_rek"), t("kod"), t("ssl"), n("licz_porz"), n("ilosc"), n("cenas"),
                     n("cenar"), n("wartosc"), n("czas_real"), n("ssl_num"), n("rekord"),
                     t("blok_r")});
    }
    return out;
  }
  std::vector<Row> of_kind(const char* typ) {
    std::vector<Row> out;
    for (const Row& r : rows())
      if (r.typ == typ) out.push_back(r);
    return out;
  }
};

// Operations and additional lines are filled up to sixteen, and parts don't count: 3 and 2 leave
// 11 blanks, 10 and 6 leave none, 12 and 7 are already over and get none, and two parts alone get
// all 16.
TEST_F(PrintLinesTest, BlankRowsFillTheLinesUpToSixteen) {
  const struct {
    int ops, adds, parts, blanks;
  } cases[] = {{3, 2, 4, 11}, {10, 6, 1, 0}, {12, 7, 0, 0}, {0, 0, 2, 16}};
  double zl = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ops * 100 + c.adds);
    // Each case uses an order number of its own, 101 onwards, because the lines of earlier cases
    // stay in the tables.
    ++zl;
    auto work = [&](const char* alias, int i, const trade::Fields& more = {}) {
      trade::Fields f = {{"pozycja", Value(kPoz, 0)}, {"zlecenie", Value(zl, 0)}, {"lp", Value(i)}};
      f.insert(f.end(), more.begin(), more.end());
      ASSERT_TRUE(s().append_blank(alias));
      ASSERT_TRUE(s().replace(alias, f));
    };
    for (int i = 0; i < c.ops; ++i) work("ZLO", i);
    // This extra operation has to be missing both from the rows of kind 1 and from the count that
    // rebuild_robd returns.
    work("ZLO", 99, {{"stat_hd", Value("HD")}});  // never printed
    for (int i = 0; i < c.adds; ++i) work("ZLOD", i);
    for (int i = 0; i < c.parts; ++i) line(zl, kPoz, 500 + i);
    EXPECT_EQ(rebuild_robd(cx_, kPoz, zl), c.ops + c.adds);
    EXPECT_EQ(of_kind("1").size(), size_t(c.ops));
    EXPECT_EQ(of_kind("2").size(), size_t(c.adds));
    EXPECT_EQ(of_kind("3").size(), size_t(c.parts));
    EXPECT_EQ(of_kind("").size(), size_t(c.blanks));
  }
}

TEST_F(PrintLinesTest, APartsSellingPriceIsBroughtUpToDateUnlessDiscountsAreBlocked) {
  goods(501, {{"nazwa", Value("Filtr oleju")}, {"vat", Value(23)}});
  goods(502, {{"nazwa", Value("Klocki")}, {"status_1", Value("V")}, {"vat", Value(8)}});
  // The two discounts are added, not applied in turn: 10 and 5 make 15 percent, so 100 becomes
  // 85.00, where one after the other would give 85.50. Two pieces then come to 170. With discounts
  // blocked the price stays 100 and the row is marked T.
  const struct {
    double indeks, cenas, cenar_before, cenar, wartosc;
    const char* blok;
  } cases[] = {{501, 100, 0, 85, 170, "N"},   // 2 x 85.00
               {502, 100, 0, 100, 200, "T"},  // the goods card blocks discounts
               {501, 0, 42, 42, 84, "N"},     // no selling price: cenar stays
               {999, 100, 0, 85, 170, "N"}};  // no goods card
  // The record numbers of the reservations, in case order, link each printed row to the case it
  // came from.
  std::vector<uint32_t> recs;
  for (const auto& c : cases)
    recs.push_back(line(kZlec, kPoz, c.indeks,
                        {{"ilosc", Value(2.0, 3)},
                         {"cenas", Value(c.cenas, 2)},
                         {"cenar", Value(c.cenar_before, 2)},
                         {"rabat", Value(10.0, 1)},
                         {"rabat_dod", Value(5.0, 1)}}));
  rebuild_robd(cx_, kPoz, kZlec);
  std::map<double, Row> parts;  // by the reservation's record: REZ runs by goods index
  for (const Row& r : of_kind("3")) parts[r.rekord] = r;
  // Two rows with the same rekord would fall together in the map, so the size is checked before it
  // is indexed.
  ASSERT_EQ(parts.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Row& r = parts[recs[i]];
    // The new price is written back to the reservation as well as printed, so the two must agree.
    EXPECT_EQ(rez(recs[i], "cenar"), cases[i].cenar);
    EXPECT_EQ(r.cenar, cases[i].cenar);
    EXPECT_EQ(r.wartosc, cases[i].wartosc);
    EXPECT_EQ(r.blok_r, cases[i].blok);
  }
}

TEST_F(PrintLinesTest, WorkLinesArePricedByTheirUnit) {
  // For "mag" the index is the price: 2 x 30 = 60. For "###" the units are the amount itself,
  // printed as one piece at 250. Hours take a rate: 1.5 at rate A is 80 less 10 percent, 72,
  // giving 108. A code without a rate, or a blank one, falls back to the order's 120.
  const struct {
    const char* unit;
    double jednostki, wskaznik;
    const char* stawka;
    double rabat, ilosc, cenas, cenar, wartosc;
  } cases[] = {
      {"mag", 2, 30, "", 0, 2, 30, 30, 60},     {"###", 250, 0, "", 0, 1, 250, 250, 250},
      {"h", 1.5, 0, "A", 10, 1.5, 80, 72, 108},  // the line's own rate code
      {"h", 2, 0, "Z", 0, 2, 120, 120, 240},     // no such code: the order's
      {"h", 1, 0, " ", 0, 1, 120, 120, 120},
  };
  int lp = 0;
  for (const auto& c : cases)
    add("ZLO", {{"lp", Value(++lp)},
                {"jedn_miary", Value(c.unit)},
                {"jednostki", Value(c.jednostki, 2)},
                {"wskaznik", Value(c.wskaznik, 2)},
                {"stawka", Value(c.stawka)},
                {"rabat", Value(c.rabat, 1)}});
  rebuild_robd(cx_, kPoz, kZlec);
  const std::vector<Row> ops = of_kind("1");
  ASSERT_EQ(ops.size(), std::size(cases));
  for (size_t i = 0; i < ops.size(); ++i) {
    SCOPED_TRACE(cases[i].unit + std::string("/") + cases[i].stawka);
    EXPECT_EQ(ops[i].lp, i + 1);
    EXPECT_EQ(ops[i].ilosc, cases[i].ilosc);
    EXPECT_EQ(ops[i].cenas, cases[i].cenas);
    EXPECT_EQ(ops[i].cenar, cases[i].cenar);
    EXPECT_EQ(ops[i].wartosc, cases[i].wartosc);
  }
}

// The second operation has a code that OPER doesn't hold, and its text must be empty, not left
// over from the line before.
TEST_F(PrintLinesTest, OperationTextsComeFromTheCatalogueAdditionalKindsFromTheLine) {
  vars::set_var(cx_, "std_usl_obc", Value("usługa obca"));
  ASSERT_TRUE(s().append_blank("OPER"));
  ASSERT_TRUE(s().replace("OPER", {{"kod", Value("WYM01")}, {"opis_1", Value("Wymiana oleju")}}));
  add("ZLO", {{"lp", Value(1)}, {"kod", Value("WYM01")}});
  add("ZLO", {{"lp", Value(2)}, {"kod", Value("BRAK")}});
  // M and O print a fixed or configured name in place of a code. U prints the maker's operation
  // number split 2-4-2, so 12345678 becomes 12-3456-78, or a general word when there is none.
  const struct {
    const char* typ;
    const char* mb;
    const char* kod;
  } kinds[] = {{"M", "", "materiał"},
               {"O", "", "usługa obca"},
               {"U", "12345678", "12-3456-78"},
               {"U", "", "usługa"}};
  int lp = 0;
  for (const auto& k : kinds)
    add("ZLOD", {{"lp", Value(++lp)}, {"typ_oper", Value(k.typ)}, {"oper_mb", Value(k.mb)}});
  rebuild_robd(cx_, kPoz, kZlec);
  ASSERT_TRUE(s().go_top("ROBD"));
  std::vector<std::string> opis;
  // Row doesn't carry the text, so ROBD is walked here directly for the operation rows.
  for (; !s().eof("ROBD"); s().skip(1, "ROBD"))
    if (trade::txt(s(), "ROBD", "typ_rek") == "1")
      opis.push_back(text::alltrim(trade::txt(s(), "ROBD", "opis_1")));
  EXPECT_EQ(opis, (std::vector<std::string>{"Wymiana oleju", ""}));
  const std::vector<Row> adds = of_kind("2");
  ASSERT_EQ(adds.size(), std::size(kinds));
  for (size_t i = 0; i < adds.size(); ++i) {
    EXPECT_EQ(adds[i].kod, kinds[i].kod);
    // Two operations take numbers 1 and 2, so the first additional line is 3, whatever lp it has
    // itself.
    EXPECT_EQ(adds[i].lp, i + 3);  // running on from the operation lines
  }
}

// Time records refer to the running number on the print, not to a line's own lp: the additional
// line has lp 1 but is matched by number 2. For number 1 the sum is 75 minutes plus 30.5, seconds
// included, which makes 105.5. An unfinished record and one that stops before it starts add
// nothing.
TEST_F(PrintLinesTest, MinutesWorkedSumTheTimeRecordsOfEachRunningNumber) {
  add("ZLO", {{"lp", Value(1)}});
  add("ZLOD", {{"lp", Value(1)}});
  time(1, 2, "08:00", "09:15");
  time(1, 3, "10:00:00", "10:30:30");
  time(2, 3, "11:00", "");       // not finished
  time(2, 3, "12:00", "11:00");  // stop before start
  rebuild_robd(cx_, kPoz, kZlec);
  ASSERT_EQ(of_kind("1").size(), 1u);
  EXPECT_EQ(of_kind("1")[0].czas, 105.5);
  EXPECT_EQ(of_kind("2")[0].czas, 0);
}

TEST_F(PrintLinesTest, LineGroupsAreNumberedInTheOrderOfTheirTexts) {
  // Groups are numbered by sorted text, with the blank group last: A, B, A and blank give 1, 2, 1,
  // 3. With E, D, C, B, A, E and blank the numbers go on to 6, but names are kept for the first
  // four groups alone.
  const struct {
    std::vector<const char*> groups;
    std::vector<double> numbers;  // in the order given
    std::vector<const char*> names;
  } cases[] = {
      {{"A", "B", "A", ""}, {1, 2, 1, 3}, {"A", "B", "", ""}},
      {{"", ""}, {1, 1}, {"", "", "", ""}},
      {{"E", "D", "C", "B", "A", "E", ""}, {5, 4, 3, 2, 1, 5, 6}, {"A", "B", "C", "D"}},
  };
  double zl = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.groups.size());
    ++zl;
    int lp = 0;
    for (const char* g : c.groups) {
      ASSERT_TRUE(s().append_blank("ZLO"));
      ASSERT_TRUE(s().replace("ZLO", {{"pozycja", Value(kPoz, 0)},
                                      {"zlecenie", Value(zl, 0)},
                                      {"lp", Value(++lp)},
                                      {"ssl", Value(g)}}));
    }
    rebuild_robd(cx_, kPoz, zl);
    number_line_groups(cx_);
    // Order 0 reads ROBD in the sequence its records were written, so the numbers can be compared
    // with the groups as the case lists them.
    s().set_order(*s().area("ROBD"), 0);
    std::vector<double> got;
    for (s().go_top("ROBD"); !s().eof("ROBD"); s().skip(1, "ROBD"))
      if (trade::txt(s(), "ROBD", "typ_rek") == "1")
        got.push_back(trade::num(s(), "ROBD", "ssl_num"));
    EXPECT_EQ(got, c.numbers);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(vars::var_text(cx_, "ssl_" + std::to_string(i + 1)), c.names[i]) << i;
    // A fifth group gets a number but no variable, even in the case with six groups.
    EXPECT_FALSE(cx_.vars->exists("ssl_5"));
  }
}

// Of five time records the second repeats the one before it and is deleted. The fourth is equal
// too, but another record stands between, so it stays. The four that remain are padded with two
// empty rows to six.
TEST_F(PrintLinesTest, TheWorkTimeCardDropsRepeatedNeighboursAndPadsToSix) {
  ASSERT_TRUE(s().append_blank("SPRAC"));
  ASSERT_TRUE(s().replace(
      "SPRAC", {{"kod", Value(7)}, {"imie", Value("Jan")}, {"nazwisko", Value("Kowalski")}}));
  time(1, 4, "09:00", "10:00");
  time(1, 4, "09:00", "10:00");  // a repeat next to it: deleted
  time(2, 4, "07:00", "");
  time(1, 4, "09:00", "10:00");  // equal, but not a neighbour: stays
  time(3, 2, "13:00", "13:45", 8);
  EXPECT_EQ(build_kcp(cx_, kZlec), 4);
  // Deleted records still count in reccount, so the live ones have to be counted by walking the
  // table.
  EXPECT_EQ(s().reccount("LISTA_ZL"), 5u);
  int live = 0;
  for (s().go_top("LISTA_ZL"); !s().eof("LISTA_ZL"); s().skip(1, "LISTA_ZL")) ++live;
  EXPECT_EQ(live, 4);

  struct Kcp {
    double n;
    std::string opis, mech;
    double czas;
  };
  std::vector<Kcp> got;
  for (s().go_top("KCP"); !s().eof("KCP"); s().skip(1, "KCP"))
    got.push_back(
        {trade::num(s(), "KCP", "licz_porz"), text::alltrim(trade::txt(s(), "KCP", "czas_opis")),
         text::alltrim(trade::txt(s(), "KCP", "mech_opis")), trade::num(s(), "KCP", "czas")});
  ASSERT_EQ(got.size(), 6u);
  // Rows are sorted by day and then by start: 13:00 on 2 March comes before 07:00 on 4 March,
  // although it was entered last.
  EXPECT_EQ(got[0].opis, "czynność:   3 - 2026.03.02   start: 13:00      stop: 13:45");
  // Mechanic 8 has no record in SPRAC, so the name is empty while the time is still counted.
  EXPECT_EQ(got[0].mech, "");
  EXPECT_EQ(got[0].czas, 45);
  EXPECT_EQ(got[1].opis, "czynność:   2 - 2026.03.04   start: 07:00      - niezakończona");
  EXPECT_EQ(got[1].czas, 0);
  EXPECT_EQ(got[2].mech, "Jan Kowalski");
  EXPECT_EQ(got[2].czas, 60);
  // The equal record that was kept appears as a row of its own, so its hour is on the card twice.
  EXPECT_EQ(got[3].czas, 60);
  // The numbering runs on through the padding rows, which are otherwise empty.
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].n, i + 1);
  EXPECT_EQ(got[5].opis, "");
}

}  // namespace
}  // namespace qel::service::testing
