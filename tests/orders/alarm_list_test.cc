/*
 * Checks the list of stock cards that need attention: which cards each choice brings in, what a
 * row holds, the workbook made from the list and the window worked by keys. The tests put stock
 * cards and turnover lines dated back from 2024.03.05 into the store, run build_alarm_list
 * directly or through the window, and look at the resulting rows. Several tests share the data set
 * made by cards(), so a card changed there shifts the expected lists and the window's count. Each
 * build replaces the rows of the one before.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "orders/alarm_list.h"
#include "orders/orders_fixture.h"
#include "orders/pok_alarm_window.h"
#include "orders/register_orders2.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/scripted_dialogs.h"
#include "testkit/qt/close_windows.h"

namespace qel::orders::testing {
namespace {

namespace fs = std::filesystem;

class AlarmListTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    register_orders2(cx_.registry());
  }
  // Windows are closed first, before the base fixture takes down what they may still use.
  void TearDown() override {
    testkit::close_open_windows();
    OrdersTest::TearDown();
  }
  // `n` turnover lines of `kind` of goods `ind`, `days` before today (2024.03.05).
  void lines(double ind, const char* kind, int n, int days, double ilosc = 1) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(s().append_blank("OBR"));
      ASSERT_TRUE(s().replace("OBR", {{"indeks", Value(ind, 0)},
                                      {"rodzaj", Value(kind)},
                                      {"ilosc", Value(ilosc, 3)},
                                      {"data", Value(day(2024, 3, 5).plus_days(-days))}}));
    }
  }
  // Returns the numbers in the order the scan meets them, unsorted, so the expected lists depend
  // on order as well as on content.
  std::vector<double> listed() {
    std::vector<double> out;
    s().scan(*s().area(s().area_of(kAlarms)), [&] {
      out.push_back(trade::num(s(), kAlarms, "indeks"));
      return true;
    });
    return out;
  }
  // The cards sit close to the limits: 101 has four sale lines and 102 five; 103 has five purchase
  // lines that count, the oldest at 360 days. 105 holds 10 but has only 2 available against a
  // minimum of 3. 107 differs from 106 by stan_opt alone.
  void cards() {
    stock(101, 0, 0);
    lines(101, "FV", 4, 10);
    stock(102, 0, 0);
    lines(102, "DS", 5, 59);
    stock(103, 9, 9);
    lines(103, "PZ", 4, 20);
    lines(103, "PZ", 1, 360);
    // If these 100 were counted, the average would be 100 / 60 x 7 = 11.7 a week, more than the 9
    // in stock, and 103 would join the second list.
    lines(103, "FV", 1, 60, 100);  // 60 days old: no sale
    lines(103, "PZ", 1, 361);      // too old a purchase
    stock(104, -1, -1);
    stock(105, 10, 2, {{"stan_min", Value(3.0, 3)}});
    stock(106, 9, 9, {}, {{"znacznik", Value(1)}});
    stock(107, 9, 9, {{"stan_opt", Value(1.0, 3)}}, {{"znacznik", Value(1)}});
  }
};

TEST_F(AlarmListTest, EachCriterionListsItsCards) {
  cards();
  struct Case {
    const char* what;
    // The seven flags are positional, so a member added in the middle of AlarmChoice would shift
    // every case. The last one narrows the marked cards instead of adding any.
    AlarmChoice c;
    std::vector<double> expected;
  } cases[] = {
      {"below minimum", {true, false, false, false, false, false, false}, {104, 105}},
      {"below the weekly average",
       {false, true, false, false, false, false, false},
       {101, 102, 104}},
      {"often sold, out of stock", {false, false, true, false, false, false, false}, {102}},
      {"often bought", {false, false, false, true, false, false, false}, {103}},
      {"marked", {false, false, false, false, true, false, false}, {106, 107}},
      {"marked with forced stock", {false, false, false, false, true, false, true}, {107}},
      {"every card",
       {false, false, false, false, false, true, false},
       {101, 102, 103, 104, 105, 106, 107}},
      {"no box", {false, false, false, false, false, false, false}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AlarmResult r = build_alarm_list(cx_, c.c);
    // All seven cards are looked at whatever is ticked, even with no box; only the number listed
    // changes.
    EXPECT_EQ(r.examined, 7);
    EXPECT_EQ(listed(), c.expected);
    EXPECT_EQ(r.listed, static_cast<int>(c.expected.size()));
  }
}

TEST_F(AlarmListTest, ARowCarriesTheMeasuresAndTheGoodsCodes) {
  stock(102, 0, 0, {},
        {{"kod_prod", Value("ABC12345")},
         {"uzup", Value("  R7")},
         {"kod_nc", Value("MKT12345")},
         {"jedn_miary", Value("szt")}});
  // Six lines of 10 pieces: the average works on the 60 pieces, ils on the 6 lines.
  lines(102, "DS", 6, 1, 10);
  lines(102, "PZ", 2, 100);
  ASSERT_TRUE(s().append_blank("DEW"));
  ASSERT_TRUE(s().replace("DEW", {{"indeks", Value(102)}, {"cenar", Value(4.5, 4)}}));
  build_alarm_list(cx_, {});
  s().go_top(kAlarms);
  EXPECT_DOUBLE_EQ(trade::num(s(), kAlarms, "spr"), 7) << "60 sold / 60 x 7";
  EXPECT_EQ(trade::num(s(), kAlarms, "ils"), 6);
  EXPECT_EQ(trade::num(s(), kAlarms, "ilz"), 2);
  EXPECT_EQ(trade::txt(s(), kAlarms, "gr_rab"), "R7");
  EXPECT_EQ(trade::txt(s(), kAlarms, "gr_kon"), "123   ");
  EXPECT_EQ(trade::txt(s(), kAlarms, "kod_market"), "MKT123");
  EXPECT_EQ(text::rtrim(trade::txt(s(), kAlarms, "status")), "MKT");
  EXPECT_DOUBLE_EQ(trade::num(s(), kAlarms, "cena_dew"), 4.5);
  EXPECT_EQ(text::rtrim(trade::txt(s(), kAlarms, "jedn_miary")), "szt");
  EXPECT_EQ(alarm_caption(cx_).substr(0, 15), "Magazyn nr: 1  ");
}

TEST_F(AlarmListTest, TheListGoesToAWorkbookWithItsFieldNames) {
  cards();
  build_alarm_list(cx_, {});
  const fs::path folder = dir_.path() / "raporty" / "nowy";
  ASSERT_TRUE(send_alarm_list(cx_, folder.string()));
  const fs::path file = folder / "stany_01.xls";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(dialogs_->shown().back().text, "Wygenerowano plik: " + folder.string() + "\\stany_01");
  store::Structure f;
  // Sixteen character fields, one for each column of the list, so every cell comes back as text.
  for (int i = 0; i < 16; ++i) {
    store::FieldDef d;
    store::parse_field_line("K" + std::to_string(i) + ",C,40", d);
    f.push_back(d);
  }
  std::vector<std::vector<std::string>> rows;
  ASSERT_TRUE(transfer::append_from_xls(
      file, f,
      [&](transfer::Row& r) {
        std::vector<std::string> cells;
        for (const Value& v : r) cells.push_back(text::rtrim(v.text()));
        rows.push_back(cells);
        return true;
      },
      cx_.errors()));
  ASSERT_EQ(rows.size(), 1 + listed().size());
  EXPECT_EQ(text::upper(rows[0][0]), "INDEKS");
  EXPECT_EQ(text::upper(rows[0][15]), "STATUS");
  // A folder that cannot be made.
  std::ofstream(dir_.path() / "plik") << "x";
  // "plik" is an ordinary file, so no folder can be made beneath it.
  EXPECT_FALSE(send_alarm_list(cx_, (dir_.path() / "plik" / "pod").string()));
  EXPECT_EQ(dialogs_->shown().back().text, "Błędny folder...");
}

TEST_F(AlarmListTest, TheWindowIsWorkedFromTheKeyboard) {
  cards();
  PokAlarmWindow w(cx_);
  EXPECT_FALSE(w.button("bt_wyslij")->isEnabled());
  EXPECT_FALSE(w.button("bt_drukuj")->isEnabled());
  // Space flips a box. These four start ticked, and clearing them leaves only the minimum, which
  // gives 104 and 105.
  for (const char* b : {"ch_sred", "ch_zero", "ch_kup", "ch_znacz"})
    QTest::keyClick(w.check(b), Qt::Key_Space);
  QTest::keyClick(w.button("bt_pokaz"), Qt::Key_Space);
  EXPECT_EQ(w.label("lbl_licznik")->text(), "2");
  EXPECT_TRUE(w.button("bt_wyslij")->isEnabled());
  QAbstractItemModel* m = w.grid()->model();
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->columnCount(), 16);
  EXPECT_EQ(m->headerData(8, Qt::Horizontal).toString(), "Sr./7 dni");
  // The first row is 104, a card with no turnover at all, so its average is 0.
  EXPECT_EQ(m->index(0, 8).data().toString(), "") << "0 shows blank";
  EXPECT_EQ(m->index(0, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
  EXPECT_EQ(m->index(0, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
  EXPECT_NE(cx_.registry().find("pok_alarm"), nullptr);
}

}  // namespace
}  // namespace qel::orders::testing
