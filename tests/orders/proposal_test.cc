/*
 * Computes order proposals in modes 1 to 5, accepts them into a supplier order and takes them
 * through a file and back. The tests fill the source tables (stock, turnover, search log, customer
 * orders, car-service reservations), call compute_proposal with a set of ProposalOptions and read
 * the outcome from the shared work table ZM_TMP. accept_proposal then turns the rows of that table
 * into lines of a supplier order, which has to be saved first because it is addressed by its
 * record number. The set-up creates ZM_TMP before each test, and some tests fill it by hand to
 * check acceptance and keeping alone.
 */
#include "orders/proposal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/open/sibling_folders.h"
#include "orders/acceptance.h"
#include "orders/order_lines.h"
#include "orders/order_tables.h"
#include "orders/orders_fixture.h"
#include "orders/proposal_file.h"
#include "orders/supplier_orders.h"

namespace qel::orders::testing {
namespace {

using data::testing::make_database;

class ProposalTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    supplier(20);
    ASSERT_TRUE(create_proposal(cx_));
  }
  // The proposal's rows: index → quantity.
  std::map<double, double> rows() {
    // Two rows with the same indeks would collapse into one entry with the later quantity, so the
    // map cannot reveal duplicates. A missing row differs from a zero quantity: mode 5 expects 100
    // with 0, mode 3 expects no entry for 102.
    std::map<double, double> out;
    for (s().go_top("ZM_TMP"); !s().eof("ZM_TMP"); s().skip(1, "ZM_TMP"))
      out[trade::num(s(), "ZM_TMP", "indeks")] = trade::num(s(), "ZM_TMP", "ilosc");
    return out;
  }
  // Gives the field of the first row with this index, still padded to the field's width, or "?"
  // when there is no such row. Callers that don't care about the padding trim it themselves.
  std::string row_text(double ind, const char* f) {
    for (s().go_top("ZM_TMP"); !s().eof("ZM_TMP"); s().skip(1, "ZM_TMP"))
      if (trade::num(s(), "ZM_TMP", "indeks") == ind) return trade::txt(s(), "ZM_TMP", f);
    return "?";
  }
  // Needs open_search_log first, since it appends to the alias SG. The goods are named by product
  // code here, not by index, so goods 100 is logged as "KP100". A failed assertion leaves only
  // this helper and the calling test goes on.
  void log_row(const std::string& kod, double ilosc, double stan, const char* status, DateTime t) {
    ASSERT_TRUE(s().append_blank("SG"));
    s().replace("SG", {{"kod_prod", Value(kod)},
                       {"ilosc", Value(ilosc, 3)},
                       {"stan", Value(stan, 3)},
                       {"status", Value(status)},
                       {"time_rej", Value(t)}});
  }
  // The search log open as the main price list would open it.
  void open_search_log() {
    make_table("S_GRAD.DBF", {{"MAGAZYN", 'N', 3},
                              {"KOD_PROD", 'C', 20},
                              {"ILOSC", 'N', 12, 3},
                              {"STAN", 'N', 12, 3},
                              {"USER", 'C', 4},
                              {"TIME_REJ", 'T', 8},
                              {"STATUS", 'C', 2},
                              {"TYP_ZAP", 'C', 2}});
    store::UseOptions uo;
    uo.alias = "SG";
    uo.area = 109;
    uo.mode = store::OpenMode::Exclusive;
    ASSERT_TRUE(s().use(dir_ / "S_GRAD.DBF", uo));
    ASSERT_TRUE(s().index_on(*s().area("SG"), "s_grad", "kod_prod"));
    trade::set_var(cx_, "test_grad", Value(true));
  }
  // A car-service database of active orders and their reservation lines.
  void car_service(const std::vector<data::testing::Row>& orders,
                   const std::vector<data::testing::Row>& reservations) {
    // One short column is enough for the tables that only have to be present; they get no rows.
    // ZLECENIA and REZERW have full structures because the shortages are worked out from them.
    const store::Structure code{{"KOD", 'C', 4}};
    const store::Structure zlc{{"POZYCJA", 'N', 6},
                               {"ZLECENIE", 'N', 6},
                               {"STATUS", 'C', 1},
                               {"TYP_ZLEC", 'C', 1},
                               {"SERWIS", 'N', 1}};
    const store::Structure rez{
        {"POZYCJA", 'N', 6},    {"ZLECENIE", 'N', 6},       {"INDEKS", 'N', 8},
        {"MAGAZYN", 'N', 2},    {"ILOSC", 'N', 12, 3},      {"REZERWACJA", 'N', 12, 3},
        {"GOTOWE", 'N', 12, 3}, {"REALIZACJA", 'N', 12, 3}, {"ZAMOWIONO", 'N', 12, 3},
        {"EXT_OP", 'C', 1},     {"STAT_ZAM", 'C', 1},       {"UWAGI", 'C', 40}};
    const std::filesystem::path vud = dir_ / "vud";
    make_database(vud, "VUD",
                  {{"MAIN", code, {}},
                   {"TYPY_MDL", code, {}},
                   {"ZLECENIA", zlc, orders},
                   {"REZERW", rez, reservations},
                   {"DEKS", code, {}},
                   {"LISTA_RW",
                    {{"POZYCJA", 'N', 6},
                     {"ZLECENIE", 'N', 6},
                     {"MAGAZYN", 'N', 2},
                     {"SERWIS", 'N', 1},
                     {"NUM_EWID", 'N', 6},
                     {"DATA", 'D', 8},
                     {"TIME_REJ", 'T', 8}},
                    {}},
                   {"NIS_PAR", code, {}},
                   {"FAKTURY", code, {}},
                   {"ZWR_QEL", code, {}},
                   {"REZ_HIST", code, {}},
                   {"SPADY", code, {}},
                   {"PRAC", code, {}},
                   {"OBROTY", code, {}}});
    {
      // A separate context and session prepare the index inside their own scope. Both are
      // destroyed before ser_pth is set, so the exclusive opening of REZERW is over before a
      // proposal is computed from the folder.
      Context c2;
      c2.set_data_dir(vud);
      store::Session s2(c2);
      store::UseOptions uo;
      uo.mode = store::OpenMode::Exclusive;
      ASSERT_TRUE(s2.use("REZERW", uo));
      s2.delete_tag(*s2.cur(), "");
      // STR pads on the left to six characters, so the text order of the key is the number order
      // for position and order alike. Position 1 of order 1234 gives five spaces, "1", two spaces
      // and "1234".
      ASSERT_TRUE(s2.index_on(*s2.cur(), "rez1", "STR(pozycja,6)+STR(zlecenie,6)"));
    }
    std::ofstream(vud / "VUD.MEM") << "";
    trade::set_var(cx_, "ser_pth", Value("vud"));
  }
  // A reservation line of car-service order 1234 in warehouse 1; a zero
  // reservation or ordered quantity is left blank.
  static data::testing::Row reservation(double ind, double ilosc, double rez, double ordered) {
    // Position 1 and order 1234 tie each line to the single row of ZLECENIA that the mode 1 test
    // supplies. Change them there as well, or the lines belong to no order.
    data::testing::Row r = {{"pozycja", Value(1)},
                            {"zlecenie", Value(1234)},
                            {"indeks", Value(ind)},
                            {"magazyn", Value(1)},
                            {"ilosc", Value(ilosc)}};
    if (rez != 0) r.emplace_back("rezerwacja", Value(rez));
    if (ordered != 0) r.emplace_back("zamowiono", Value(ordered));
    r.emplace_back("stat_zam", Value("S"));
    return r;
  }
};

TEST(MissingQuantity, OfOneSearchLogRecord) {
  // Normally the result is ilosc less stan, never below zero: 3 - 1 = 2, while 2 - 5 gives 0. A
  // stan of -999 is a special case that counts as one missing piece; plain subtraction would give
  // 0 for the first case and 999 for the last.
  struct Case {
    double ilosc, stan, missing;
  } cases[] = {{-999, -999, 1}, {3, 1, 2}, {2, 5, 0}, {0, -999, 1}};
  for (const Case& c : cases) EXPECT_EQ(missing_quantity(c.ilosc, c.stan), c.missing) << c.ilosc;
}

TEST_F(ProposalTest, MinimumLevelsMode3) {
  // Card 100: below its minimum; 101: "!!!" with a forced 12; 102: without a minimum.
  stock(100, 2, 2, {{"stan_min", Value(5.0, 3)}, {"stan_max", Value(10.0, 3)}});
  stock(101, 0, 0, {{"stan_opt", Value(12.0, 3)}}, {{"kod_zam", Value("!!!")}});
  stock(102, 0, 0);
  ProposalOptions o;
  o.opc_typ = 3;
  o.pole_ktr = 20;
  o.ch_all = true;
  ASSERT_TRUE(compute_proposal(cx_, o));
  const auto got = rows();
  // The minimum 5 only decides that the goods are ordered; the quantity runs to the maximum, 10 -
  // 2 = 8, and not 5 - 2 = 3.
  EXPECT_EQ(got.at(100), 8) << "up to the maximum less the stock";
  EXPECT_EQ(got.at(101), 12) << "the forced quantity, minimum and maximum aside";
  EXPECT_EQ(got.count(102), 0u) << "no minimum, no forced quantity";
}

TEST_F(ProposalTest, AverageOutflowMode2WithThePredecessors) {
  // Card 100 and its predecessor 101: their stock counts together; with the
  // predecessors counted, 101's outflow joins 100's and 101 is marked.
  stock(100, 1, 1);
  // The predecessor points to its successor by product code, "KP100", and not by index 100.
  stock(101, 2, 2, {}, {{"zamiennik", Value("KP100")}});
  const Date today = clock_->now().date();
  // Books one movement of the goods, dated the given number of days before today.
  auto turnover = [&](double ind, int back, const char* kind, double qty) {
    ASSERT_TRUE(s().append_blank("OBR"));
    s().replace("OBR", {{"indeks", Value(ind, 0)},
                        {"data", Value(today.plus_days(-back))},
                        {"rodzaj", Value(kind)},
                        {"ilosc", Value(qty, 3)}});
  };
  turnover(100, 9, "FV", 6);
  turnover(100, 40, "FV", 100);  // before the period
  turnover(101, 4, "FV", 3);
  turnover(101, 2, "PZ", 50);  // no outflow, but a day of the period
  // The divisors are 31 less the age in days of the latest movement counted: 31 - 2 = 29 with the
  // receipt of 101, 31 - 9 = 22 with card 100 alone. The results are 9.31 - 3 = 6.31, ordered as
  // 6, and 8.18 - 3 = 5.18, ordered as 5. The stock 3 is 1 + 2 in both cases.
  struct Case {
    bool ch_zam;
    double qty;
    const char* mark;
  } cases[] = {{true, 6, "T"},   // 30 * 9 / 29 less the stock 3
               {false, 5, ""}};  // 30 * 6 / 22 less the stock 3
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch_zam);
    ASSERT_TRUE(trade::seek_index(s(), "CN", 101));
    // The first case leaves "T" on card 101. Without blanking it the second case would find the
    // old mark and could not show that a run without ch_zam sets none.
    s().replace("CN", {{"blok_licz", Value("")}});
    ProposalOptions o;
    o.opc_typ = 2;
    o.pole_ktr = 20;
    o.ch_all = true;
    o.ch_zer = false;
    o.ch_zam = c.ch_zam;
    ASSERT_TRUE(compute_proposal(cx_, o));
    const auto got = rows();
    EXPECT_EQ(got.at(100), c.qty);
    EXPECT_EQ(got.count(101), 0u) << "a predecessor is ordered as its successor";
    ASSERT_TRUE(trade::seek_index(s(), "CN", 101));
    EXPECT_EQ(text::alltrim(trade::txt(s(), "CN", "blok_licz")), c.mark);
  }
}

TEST_F(ProposalTest, BookOrAvailableStockMode5) {
  open_search_log();
  stock(100, 10, 4, {{"stan_min", Value(1.0, 3)}});
  const DateTime t = clock_->now();
  // Only the "NO" entry adds to the demand, which is 9 and not 12.
  log_row("KP100", 9, 0, "NO", t);
  log_row("KP100", 3, 0, "OK", t);
  ProposalOptions o;
  o.opc_typ = 5;
  o.pole_ktr = 20;
  o.ch_all = true;
  o.ch_min = o.ch_max = o.ch_zer = false;
  // Both ends of the range count. The log entries carry today's date with a time, and sg_do is
  // today's date, so the last day has to be taken whole.
  o.sg_od = t.date().plus_days(-180);
  o.sg_do = t.date();
  o.pole_typ_stan = "K";
  ASSERT_TRUE(compute_proposal(cx_, o));
  EXPECT_EQ(rows().at(100), 0) << "9 wanted less the book stock 10";
  // Nothing but the kind of stock changes between the two runs. "K" takes stan, 9 - 10, which is
  // cut to 0 though the row stays; "D" takes stan_dp, 9 - 4 = 5.
  o.pole_typ_stan = "D";
  ASSERT_TRUE(compute_proposal(cx_, o));
  EXPECT_EQ(rows().at(100), 5) << "9 wanted less the available 4";
}

TEST_F(ProposalTest, OpenCustomerOrdersMode4) {
  stock(100, 0, 0);
  // Two lines of the same customer, each with 1 already reserved, leave (5 - 1) + (3 - 1) = 6 to
  // order.
  for (double qty : {5.0, 3.0}) {
    ASSERT_TRUE(s().append_blank("ZMP_O"));
    s().replace("ZMP_O", {{"indeks", Value(100)},
                          {"ilosc", Value(qty, 3)},
                          {"rezerwacja", Value(1.0, 3)},
                          {"kontrahent", Value(0)},
                          {"data", Value(clock_->now().date())},
                          {"typ_zam", Value("S")}});
  }
  ProposalOptions o;
  o.opc_typ = 4;
  o.opc_dst = 1;
  o.ch_nblok = false;
  o.pole_od = o.pole_do = clock_->now().date();
  o.ch_class[2] = o.ch_class[3] = o.ch_class[6] = o.ch_all = true;
  ASSERT_TRUE(compute_proposal(cx_, o));
  EXPECT_EQ(rows().at(100), 6);
  // The customer is written once although two lines asked for the goods: eight characters, then
  // 192 spaces up to the field width of 200. LST_REK still holds both source lines.
  EXPECT_EQ(row_text(100, "komentarz"), std::string("K000000,") + std::string(192, ' '));
  EXPECT_EQ(s().reccount("LST_REK"), 2u);
}

TEST_F(ProposalTest, CarServiceShortagesMode1) {
  stock(100, 0, 0);
  stock(101, 0, 0);
  stock(102, 0, 0);
  // The reservation lines become records 1 to 4 in the order given, and the checks after
  // acceptance rely on those numbers. Each shortage is ilosc less reserved less ordered: 5-2-3 =
  // 0, 5-1-0 = 4, 2-0-2 = 0 and 5-0-2 = 3.
  car_service({{{"pozycja", Value(1)},
                {"zlecenie", Value(1234)},
                {"status", Value("N")},
                {"typ_zlec", Value("S")},
                {"serwis", Value(1)}}},
              {reservation(100, 5, 2, 3), reservation(101, 5, 1, 0), reservation(101, 2, 0, 2),
               reservation(102, 5, 0, 2)});
  ProposalOptions o;
  o.opc_typ = 1;
  o.opc_dst = 1;
  o.ch_class[2] = o.ch_class[3] = o.ch_class[6] = o.ch_all = true;
  ASSERT_TRUE(compute_proposal(cx_, o)) << ::testing::PrintToString(shown_texts());
  const auto got = rows();
  EXPECT_EQ(got.count(100), 0u) << "5 less 2 reserved less 3 ordered";
  EXPECT_EQ(got.at(101), 4);
  EXPECT_EQ(text::rtrim(row_text(101, "komentarz")), "Z001234,") << "the order once";
  ASSERT_EQ(got.count(102), 1u) << ::testing::PrintToString(got);
  EXPECT_EQ(got.at(102), 3);
  // Accepting marks the reservation lines: ordered 2 plus the shortage 3 gives 5.
  SupplierOrders w(cx_);
  ASSERT_TRUE(save_order(w));
  ASSERT_TRUE(accept_proposal(cx_, 20, w.pole_rekord()));
  s().go(4, "REZ");
  EXPECT_EQ(trade::num(s(), "REZ", "zamowiono"), 5);
  s().go(2, "REZ");
  // Record 2 had a blank ordered quantity, so it receives just its shortage of 4.
  EXPECT_EQ(trade::num(s(), "REZ", "zamowiono"), 4);
  const std::string uw = text::rtrim(trade::txt(s(), "REZ", "uwagi"));
  EXPECT_EQ(uw, text::ttoc(clock_->now()) + "JANK") << "the stamp and the login";
  EXPECT_FALSE(s().area("LST_REK")) << "the source list discarded";
}

TEST_F(ProposalTest, AcceptanceRoundsAndTotals) {
  for (double i : {100, 101, 102, 103, 104}) stock(i, 0, 0);
  SupplierOrders w(cx_);
  ASSERT_TRUE(save_order(w));
  for (double i : {100, 101}) {
    w.set_index(i, 0);
    w.set_quantity(2);
    // The price is kept as 1.01, so each of the two lines is worth 2.02 and they bring 4.04 to the
    // total.
    w.line.cena = 1.005;
    ASSERT_TRUE(w.add_line());
  }
  // All zero: refused.
  ASSERT_TRUE(s().append_blank("ZM_TMP"));
  s().replace("ZM_TMP", {{"indeks", Value(102)}, {"ilosc", Value(0.0, 3)}});
  EXPECT_FALSE(accept_proposal(cx_, 20, w.pole_rekord()));
  EXPECT_TRUE(shown("Nie mogę zaakceptować zamówienia, na którym nic nie zamówiłeś..."));
  // The refused row has to go, otherwise it would stay in the proposal beside the rows added next.
  s().zap("ZM_TMP");
  // 0.3 is raised to one piece and 2.5 becomes 3. The quantities 0 and 0.004 give no line, so
  // 0.004 is not raised to one. That makes two new lines after the two typed by hand, four in all.
  const double rows_in[][3] = {{102, 0.3, 1.333}, {103, 2.5, 2}, {104, 0, 5}, {100, 0.004, 1}};
  for (const auto& r : rows_in) {
    ASSERT_TRUE(s().append_blank("ZM_TMP"));
    s().replace("ZM_TMP",
                {{"indeks", Value(r[0])}, {"ilosc", Value(r[1], 3)}, {"cenar", Value(r[2], 2)}});
  }
  ASSERT_TRUE(accept_proposal(cx_, 20, w.pole_rekord()));
  EXPECT_EQ(s().reccount("ZMP_D"), 4u);
  EXPECT_EQ(field("ZMP_D", 3, "ilosc"), 1);
  EXPECT_EQ(field("ZMP_D", 4, "ilosc"), 3);
  // 2 × 1.01 twice (kept to two decimals) + 1.33 + 3 × 2.
  EXPECT_EQ(field("ZMA_D", w.pole_rekord(), "wartosc_nz"), 11.37);
}

TEST_F(ProposalTest, TheKeptProposal) {
  stock(100, 0, 0);
  EXPECT_FALSE(kept_proposal_exists(cx_));
  EXPECT_TRUE(keep_proposal(cx_)) << "an empty proposal";
  EXPECT_FALSE(kept_proposal_exists(cx_)) << "writes nothing";
  const DateTime t = *DateTime::from_parts(2024, 2, 29, 13, 14, 15);
  ASSERT_TRUE(s().append_blank("ZM_TMP"));
  s().replace("ZM_TMP", {{"indeks", Value(100)},
                         {"ilosc", Value(7.0, 3)},
                         {"sg_od", Value(t)},
                         {"nazwa", Value("Łożysko")}});
  ASSERT_TRUE(keep_proposal(cx_));
  const auto path = kept_proposal_path(cx_);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(in.get(), 0x03) << "the older format, no memo";
  s().zap("ZM_TMP");
  // Keeping an empty proposal succeeds but leaves the earlier file alone, so the row emptied out
  // of ZM_TMP just above can still be read back.
  EXPECT_TRUE(keep_proposal(cx_));
  ASSERT_TRUE(read_back_proposal(cx_)) << "the empty proposal kept the file";
  s().go_top("ZM_TMP");
  EXPECT_EQ(trade::num(s(), "ZM_TMP", "ilosc"), 7);
  EXPECT_EQ(trade::val(s(), "ZM_TMP", "sg_od").datetime(), t);
  // sg_do was never filled in, and a blank date must come back blank after the trip through the
  // file.
  EXPECT_TRUE(trade::val(s(), "ZM_TMP", "sg_do").datetime().empty());
  EXPECT_EQ(text::rtrim(trade::txt(s(), "ZM_TMP", "nazwa")), "Łożysko");
}

}  // namespace
}  // namespace qel::orders::testing
