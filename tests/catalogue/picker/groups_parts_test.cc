// Product groups def_grup (group numbers, ranges, the goods list of a
// group built over its ranges and held by one user) and the work-order
// parts lista_zlp (the positions received, their order texts, the
// computed column and the export to c:\raporty).
#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QPushButton>

#include "catalogue/picker/picker_fixture.h"
#include "catalogue/picker/product_group_windows.h"
#include "catalogue/picker/product_groups.h"
#include "catalogue/picker/production_parts.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "shell/settings/folder_settings.h"
#include "testkit/qt/keyboard.h"

namespace qel::catalogue {
namespace {

// Groups are made through save_group and lists through the registered def_grup_lista, the way a
// script calls it. A failed ASSERT in group() ends only that helper, so the test goes on to its
// own checks.
class Groups : public testing::PickerTest {
 protected:
  void group(int n, const char* name = "G") { ASSERT_TRUE(save_group(cx_, n, name)); }
  // Returns the number of rows listed, or -1 when another user holds the list.
  int list(int g) {
    std::vector<Value> a{Value(g)};
    return static_cast<int>((*cx_.registry().find("def_grup_lista"))(cx_, a).number());
  }
};

// The proposal is the highest number plus one, so 1 and 7 give 8 and the gap at 2 is ignored. Gaps
// are searched only when 999 is taken and nothing higher is left.
TEST_F(Groups, ProposedNumbers) {
  ensure_group_zero(cx_);
  group(1);
  group(7);
  EXPECT_EQ(propose_group(cx_).value_or(-1), 8);
  group(999);
  EXPECT_EQ(propose_group(cx_).value_or(-1), 2) << "999 taken: the lowest free number";
  // Rows go straight into GRP to fill the numbers from 2 to 998; 7 is written a second time, which
  // does no harm here. With 1 and 999 every number is taken, so the proposal comes back empty and
  // a message is shown.
  for (int n = 2; n < 999; ++n)
    s().append_blank("GRP"), s().replace("GRP", {{"pozycja", Value(n)}});
  EXPECT_FALSE(propose_group(cx_));
  EXPECT_EQ(dialogs->last().text, "Wszystkie numery grup od 1 do 999 są już zajęte...");
}

TEST_F(Groups, AGroupWithRangesIsNotDeleted) {
  group(3);
  // The value returned identifies the new range and is what delete_range needs below. Once this
  // only range is gone, the same delete_group call succeeds.
  const uint32_t r = save_range(cx_, 3, 0, 100, 200);
  EXPECT_FALSE(delete_group(cx_, 3));
  EXPECT_EQ(dialogs->last().text, "Najpierw usuń zawartość grupy...");
  ASSERT_TRUE(delete_range(cx_, r));
  EXPECT_TRUE(delete_group(cx_, 3));
}

TEST_F(Groups, ListOverRanges) {
  for (double ind : {150.0, 180.0, 250.0, 5000.0}) goods(ind, {{"kod_prod", Value("K")}});
  card(150, {{"stan", Value(3)}, {"stan_wz", Value(30)}, {"cenaz", Value(10)}});
  group(4);
  // The first range gives 150 and 180. The second meets 180 again and adds just 250, and the
  // reversed third adds nothing, which makes three rows. Product 5000 lies outside every range but
  // still matters, because the highest index in the goods sets the number of digits for dzial.
  save_range(cx_, 4, 0, 100, 200);
  save_range(cx_, 4, 0, 170, 260);  // overlaps
  save_range(cx_, 4, 0, 300, 290);  // first above last: nothing
  EXPECT_EQ(list(4), 3);
  std::vector<double> listed;
  for (const Value& v : column(kGroupList, "indeks")) listed.push_back(v.number());
  EXPECT_EQ(listed, (std::vector<double>{150, 180, 250}));
  ASSERT_TRUE(trade::seek_in(s(), kGroupList, 1, Value(text::str(150, 8))));
  EXPECT_EQ(trade::num(s(), kGroupList, "stan"), 3);
  EXPECT_EQ(trade::num(s(), kGroupList, "dzial"), 1) << "highest 5000: four digits";
  // The department is what remains of an index after dropping all but two of the given digits:
  // with four digits 1234 gives 12 and 5 gives 0, and with eight 12345678 gives 12. With one or
  // two digits nothing is dropped, so 7 stays 7 and 99 stays 99.
  EXPECT_EQ(department(1234, 4), 12);
  EXPECT_EQ(department(5, 4), 0);
  EXPECT_EQ(department(7, 1), 7);
  EXPECT_EQ(department(99, 2), 99);
  EXPECT_EQ(department(12345678, 8), 12);
  EXPECT_EQ(department(99999999, 8), 99);
}

// The open list keeps its rows in memory, more of them than one piece the
// file takes at a time: once closed, its rows and tags are in its files for
// the next opening, and a later list replaces them.
TEST_F(Groups, ClosedListIsInItsFiles) {
  constexpr int kGoods = 400;
  for (int ind = 1; ind <= kGoods; ++ind)
    goods(ind, {{"kod_prod", Value("K" + std::to_string(ind))},
                {"nazwa", Value("Towar " + std::to_string(ind))}});
  card(7, {{"stan", Value(5)}});
  group(4);
  save_range(cx_, 4, 0, 1, kGoods);
  group(5);
  save_range(cx_, 5, 0, 390, 500);
  const auto file = shell::settings::file_in(dir_.path(), "LIST_TOW.DBF");
  ASSERT_FALSE(file.empty());
  struct Case {
    int group, rows;
    double first, last;
  };
  // Group 4 lists all 400 goods. Group 5 asks for 390 to 500, but the goods end at 400, so it has
  // 11 rows. The short list comes second so that rows left from the long one would show in the
  // record count.
  for (const Case& c : {Case{4, kGoods, 1, kGoods}, Case{5, 11, 390, kGoods}}) {
    ASSERT_EQ(list(c.group), c.rows);
    // The list is closed and its file opened under another alias, so what is read next comes from
    // the file and not from the rows held in memory.
    close_group_list(cx_);
    store::UseOptions uo;
    uo.alias = "SEEN";
    uo.area = -1;
    ASSERT_TRUE(s().use(file, uo)) << c.group;
    EXPECT_EQ(s().reccount("SEEN"), static_cast<uint32_t>(c.rows)) << c.group;
    const std::vector<Value> listed = column("SEEN", "indeks");
    ASSERT_EQ(listed.size(), static_cast<size_t>(c.rows)) << c.group;
    EXPECT_EQ(listed.front().number(), c.first) << c.group;
    EXPECT_EQ(listed.back().number(), c.last) << c.group;
    // Each tag finds the last row by its key.
    const std::string last = std::to_string(static_cast<int>(c.last));
    ASSERT_TRUE(trade::seek_in(s(), "SEEN", 2, Value("K" + last))) << c.group;
    EXPECT_EQ(trade::num(s(), "SEEN", "indeks"), c.last);
    // The third tag holds names in capitals, so Towar 400 is found as TOWAR 400.
    ASSERT_TRUE(trade::seek_in(s(), "SEEN", 3, Value("TOWAR " + last))) << c.group;
    EXPECT_EQ(trade::num(s(), "SEEN", "indeks"), c.last);
    if (c.group == 4) {
      ASSERT_TRUE(trade::seek_in(s(), "SEEN", 1, Value(text::str(7, 8))));
      EXPECT_EQ(trade::num(s(), "SEEN", "stan"), 5);
    }
    // Closed before the next round, which builds a new list in the same file and uses the alias
    // again.
    s().close(s().area_of("SEEN"));
  }
}

// Cards are read beside the goods: goods without a card, cards without goods
// between them, a goods index written twice, a later range covering earlier
// ones, ranges out of index order; the cards stay where the caller had them.
TEST_F(Groups, ListReadsEachGoodsCard) {
  // Index 20 is written twice and must give one row. The cards 5, 25, 26 and 60 have no goods and
  // must give none, while the goods 10, 30 and 50 have no card and must show zeros.
  for (double ind : {10.0, 20.0, 20.0, 30.0, 40.0, 50.0, 70.0}) goods(ind);
  for (double ind : {5.0, 20.0, 25.0, 26.0, 40.0, 60.0, 70.0})
    card(ind, {{"stan", Value(ind + 1)}, {"cenaz", Value(ind / 10)}});
  // MG is left on card 25, which has no goods and so never reaches the list. Its record number is
  // compared at the end to show that building the list put the caller's position back.
  ASSERT_TRUE(trade::seek_index(s(), "MG", 25));
  const uint32_t at = s().recno("MG");
  group(5);
  // The ranges are saved out of index order: the first gives 40, 50 and 70, the second 10, 20 and
  // 30, and the last finds nothing new, so six rows result.
  save_range(cx_, 5, 0, 40, 70);
  save_range(cx_, 5, 0, 10, 30);
  save_range(cx_, 5, 0, 1, 100);  // covers both: nothing new
  EXPECT_EQ(list(5), 6);
  struct Row {
    double indeks, stan, cenaz;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows;
  // Order 0 is the order of the records themselves. It shows that rows are written range by range,
  // in the order the ranges were saved, which an index tag would hide.
  s().set_order(*s().area(kGroupList), 0);
  for (s().go_top(kGroupList); !s().eof(kGroupList); s().skip(1, kGroupList))
    rows.push_back({trade::num(s(), kGroupList, "indeks"), trade::num(s(), kGroupList, "stan"),
                    trade::num(s(), kGroupList, "cenaz")});
  EXPECT_EQ(rows, (std::vector<Row>{
                      {40, 41, 4}, {50, 0, 0}, {70, 71, 7}, {10, 0, 0}, {20, 21, 2}, {30, 0, 0}}));
  EXPECT_EQ(s().recno("MG"), at);
}

// The list's text columns: the supplier's code cut to its 18 characters and
// the group (characters 3-4 of uzup, blanks past its end), Polish letters
// counted as one character each.
TEST_F(Groups, ListTextsCutByCharacters) {
  struct Case {
    double ind;
    const char* kod_dostaw;
    const char* uzup;
    const char* nazwa;
    const char* dostaw_listed;
    const char* grupa;
  };
  // The second case has 19 characters in kod_dostaw and loses only the last one. Its uzup has two
  // Polish letters before 34, so a cut counted in UTF-8 bytes would give the wrong group. Short
  // texts are filled with blanks: ABC gives C and a blank, and A gives two blanks.
  const Case cases[] = {
      {1, "ABCDEFGHIJKLMNOPQRST", "XY12", "Towar 1", "ABCDEFGHIJKLMNOPQR", "12"},
      {2, "ŁĄCZNIKÓWKA-1234567", "ąę34", "Łącznik żółty", "ŁĄCZNIKÓWKA-123456", "34"},
      {3, "KRÓTKI", "A", "", "KRÓTKI", "  "},
      {4, "", "ABC", "Śruba", "", "C "},
      {5, "X", "ŻÓ", "X", "X", "  "},
  };
  for (const Case& c : cases)
    goods(c.ind, {{"kod_dostaw", Value(c.kod_dostaw)},
                  {"uzup", Value(c.uzup)},
                  {"nazwa", Value(c.nazwa)},
                  {"kod_prod", Value(c.kod_dostaw)}});
  group(6);
  save_range(cx_, 6, 0, 1, 5);
  ASSERT_EQ(list(6), 5);
  for (const Case& c : cases) {
    ASSERT_TRUE(trade::seek_in(s(), kGroupList, 1, Value(text::str(c.ind, 8)))) << c.ind;
    EXPECT_EQ(text::rtrim(trade::txt(s(), kGroupList, "kod_dostaw")), c.dostaw_listed) << c.ind;
    // Compared without trimming, because the blanks that fill up the two characters are part of
    // the expected value.
    EXPECT_EQ(trade::txt(s(), kGroupList, "grupa"), c.grupa) << c.ind;
    EXPECT_EQ(text::rtrim(trade::txt(s(), kGroupList, "uzup")), c.uzup) << c.ind;
    EXPECT_EQ(text::rtrim(trade::txt(s(), kGroupList, "nazwa")), c.nazwa) << c.ind;
    // The same 20 characters that are cut to 18 in kod_dostaw must come through whole in kod_prod.
    EXPECT_EQ(text::rtrim(trade::txt(s(), kGroupList, "kod_prod")), c.kod_dostaw) << c.ind;
  }
}

TEST_F(Groups, OneUserAtATime) {
  goods(150);
  group(4);
  save_range(cx_, 4, 0, 100, 200);
  // Another user holds the list exclusively.
  store::UseOptions uo;
  uo.alias = "OTHER";
  uo.mode = store::OpenMode::Exclusive;
  uo.area = -1;
  const auto file = shell::settings::file_in(dir_.path(), "LIST_TOW.DBF");
  ASSERT_FALSE(file.empty());
  // Opening the file exclusively under a second alias plays the other user. The list then reports
  // -1 with a message, and the same call works as soon as the file is closed.
  ASSERT_TRUE(s().use(file, uo));
  EXPECT_EQ(list(4), -1);
  EXPECT_EQ(dialogs->last().text,
            "Z tej opcji może korzystać w tej samej chwili tylko jeden użytkownik...");
  s().close(s().area_of("OTHER"));
  EXPECT_EQ(list(4), 1);
}

TEST_F(Groups, WindowSelectsGroupsAndKeepsGroupZeroOutOfLists) {
  goods(150);
  group(4, "czwarta");
  save_range(cx_, 4, 0, 100, 200);
  DefGrupWindow w(cx_);
  EXPECT_FALSE(w.button("bt_lista")->isEnabled()) << "group 0 first";
  // wybierz() loads the group on which GRP stands, so the record has to be found first. The name
  // comes back in capitals although it was saved in small letters.
  ASSERT_TRUE(trade::seek_in(s(), "GRP", 1, Value(text::str(4, 3))));
  w.wybierz();
  EXPECT_EQ(w.box("pole_nazwa")->value(), "CZWARTA");
  EXPECT_EQ(w.box("pole_od")->value(), "100");
  w.button("bt_lista")->click();
  EXPECT_TRUE(trade::is_open(s(), kGroupList));
  w.button("bt_dodaj_z")->click();
  w.box("pole_od")->set_value("1");
  w.box("pole_do")->set_value("2");
  // Both clicks save 1 to 2 as a new range. Together with the range saved at the start, that makes
  // the three counted below.
  w.button("bt_zapisz_z")->click();
  w.button("bt_zapisz_z")->click();
  EXPECT_EQ(group_ranges(cx_, 4).size(), 3u) << "new-range state stays: added twice";
}

// "Dodaj grupę" and "Dodaj zakres" leave the clerk in the box to type next,
// its proposal selected: what is typed replaces it.
TEST_F(Groups, ANewGroupAndRangeAreTypedAtOnce) {
  goods(2);
  DefGrupWindow w(cx_);
  w.show();
  // Key presses follow the focus, and a widget can hold it only in an active window.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(testkit::focus(w.button("bt_dodaj_gr")));
  testkit::press(Qt::Key_Space);
  EXPECT_EQ(QApplication::focusWidget(), w.box("pole_nazwa"));
  testkit::type("Filtry");
  w.button("bt_zapisz_gr")->click();
  // Only group 0 exists when the window opens, so the new group is proposed, and saved, as number
  // 1.
  ASSERT_TRUE(trade::seek_in(s(), "GRP", 1, Value(text::str(1, 3))));
  EXPECT_EQ(text::rtrim(trade::txt(s(), "GRP", "nazwa")), "FILTRY");
  ASSERT_TRUE(testkit::focus(w.button("bt_dodaj_z")));
  testkit::press(Qt::Key_Space);
  EXPECT_EQ(QApplication::focusWidget(), w.box("pole_od"));
  // Typing replaces the selected proposal, and Tab moves on to the upper bound. After saving,
  // pole_od is back at 0, ready for another range.
  testkit::type("1");
  testkit::press(Qt::Key_Tab);
  testkit::type("5");
  w.button("bt_zapisz_z")->click();
  ASSERT_EQ(group_ranges(cx_, 1).size(), 1u);
  EXPECT_EQ(w.box("pole_od")->value(), "0");
}

class Parts : public testing::PickerTest {
 protected:
  // Adds one ZLP row with a fixed order date. A ZLW row must carry the same number and the same
  // date, 10 January 2024, to stand for its work order. Fields passed in more are added after the
  // common ones.
  void position(double ind, double ne, double il_pz, const trade::Fields& more = {}) {
    trade::Fields f = {{"indeks", Value(ind, 0)},
                       {"num_qorv", Value(ne, 0)},
                       {"dat_qorv", Value(*Date::from_ymd(2024, 1, 10))},
                       {"il_pz", Value(il_pz)}};
    f.insert(f.end(), more.begin(), more.end());
    ASSERT_TRUE(s().append_blank("ZLP"));
    ASSERT_TRUE(s().replace("ZLP", f));
  }
};

TEST_F(Parts, PositionsReceivedWithTheirOrders) {
  goods(345, {{"nazwa", Value("Wałek ")}, {"kod_prod", Value("W-1")}});
  ASSERT_TRUE(s().append_blank("ZLW"));
  s().replace("ZLW", {{"num_ewid", Value(11)},
                      {"data", Value(*Date::from_ymd(2024, 1, 10))},
                      {"zlec_qorv", Value("Z/11")},
                      {"num_zemb", Value(5)},
                      {"dat_zemb", Value(*Date::from_ymd(2024, 1, 2))}});
  ASSERT_TRUE(s().append_blank("ZLT"));
  // The order texts come through a chain: the position's num_qorv 11 leads to the ZLW row, whose
  // num_zemb 5 leads to this ZLT row and its text B/5.
  s().replace("ZLT", {{"num_ewid", Value(5)},
                      {"data", Value(*Date::from_ymd(2024, 1, 2))},
                      {"zlec_zemb", Value("B/5")}});
  position(
      345, 11, 5,
      {{"il_mm1", Value(2)}, {"il_mm2", Value(1)}, {"il_zwr", Value(1)}, {"il_wyd", Value(3)}});
  position(345, 12, 0, {{"il_zam", Value(9)}});  // nothing received: not listed
  position(345, 99, 1);                          // its work order is gone
  ASSERT_TRUE(trade::seek_index(s(), "CN", 345));
  EXPECT_EQ(build_parts(cx_, 345), 2);
  // The position whose work order is missing is still listed, with both texts empty, so received
  // parts do not vanish from the window.
  EXPECT_EQ(codes(kPartsList, "zlec_qorv"), (std::vector<std::string>{"Z/11", ""}));
  EXPECT_EQ(codes(kPartsList, "zlec_zemb"), (std::vector<std::string>{"B/5", ""}));
  // The balance adds what was received, both transfers and the returns, then takes off what was
  // issued: 5 + 2 + 1 + 1 - 3 = 6.
  EXPECT_EQ(text::str(parts_balance(5, 2, 1, 1, 3), 12, 3), "       6.000");
  EXPECT_EQ(parts_caption(cx_, 345), "Zlecenia produkcyjne - indeks: [345]  Wałek W-1");
}

TEST_F(Parts, TheWindowShowsTheBalanceOnItsOwnWhiteBackground) {
  position(
      345, 11, 5,
      {{"il_mm1", Value(2)}, {"il_mm2", Value(1)}, {"il_zwr", Value(1)}, {"il_wyd", Value(3)}});
  ListaZlpWindow w(cx_, 345);
  // The view gets a grey background so that the white of column 11 can only come from the model.
  // The other columns must return no brush at all, or they would cover the view's own colour.
  w.grid()->setStyleSheet("QTableView { background: rgb(200,200,200); }");
  QAbstractItemModel* m = w.grid()->model();
  ASSERT_EQ(m->rowCount(), 1);
  EXPECT_EQ(m->headerData(11, Qt::Horizontal).toString(), "PZ + MM - wyd.");
  EXPECT_EQ(text::alltrim(m->index(0, 11).data().toString().toStdString()), "6.000");
  EXPECT_EQ(m->index(0, 11).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
  for (int c : {0, 10, 12})
    EXPECT_FALSE(m->index(0, c).data(Qt::BackgroundRole).isValid()) << "column " << c;
}

TEST_F(Parts, ExportToTheReportsFolder) {
  // The test folder takes the place of drive c:, so the file is written there while the message
  // still names the path the user knows.
  cx_.vars->set("qel_drive_c", Value(dir_.path().string()));
  position(345, 11, 5);
  build_parts(cx_, 345);
  ASSERT_TRUE(export_parts(cx_, 345));
  // The file is named after the index, filled with zeros to eight digits: 345 becomes
  // 00000345.xls. The message gives the name without its extension.
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "raporty" / "00000345.xls"));
  EXPECT_EQ(dialogs->last().text, "Plik: c:\\raporty\\00000345 został wygenerowany");
  EXPECT_EQ(dialogs->last().title, "Gotowe...");
  cx_.vars->set("qel_drive_c", Value(""));
  EXPECT_FALSE(export_parts(cx_, 345));
  EXPECT_EQ(dialogs->last().text, "Nie mogę utworzyć pliku w podanej lokalizacji...");
}

}  // namespace
}  // namespace qel::catalogue
