// The product picker get_tow driven through its window's controls under the
// offscreen platform: opening orders, searches in the index and code
// orders, confirmation and cancellation with their results, the two
// buttons that use glob_indeks as their own channel, the bill-of-materials
// mode, the scanner file and the hot keys.
#include "catalogue/picker/get_tow_window.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "catalogue/picker/picker_fixture.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "platform/text/format.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "testkit/qt/keyboard.h"

namespace qel::catalogue {
namespace {

// Each test begins with three products and a card for 123 alone. The indexes and codes are chosen
// so that one text can match one product only: ABC leads to 123, XYZ to 1234567, and 500 has a
// code that begins with digits.
class GetTow : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    goods(123, {{"nazwa", Value("Filtr oleju")},
                {"nazwa_brd", Value("drugi")},
                {"kod_prod", Value("ABC-1")},
                {"kod_dostaw", Value("D-77")},
                {"vat", Value(23)},
                {"pkwiu", Value("28.29")},
                {"jedn_miary", Value("szt")}});
    goods(1234567, {{"nazwa", Value("Pasek")}, {"kod_prod", Value("XYZ")}});
    goods(500, {{"nazwa", Value("Opona")}, {"kod_prod", Value("205/55R16")}});
    card(123, {{"cenab", Value(45.5)}});
    // Adding the goods leaves CN on a record of its own, so the tests start from a known row
    // instead.
    s().go_top("CN");
  }
  // The window is built without being shown, and odswiez(1) is called by hand to fill it. A test
  // that needs focus, widths or hot keys must show or open it itself.
  std::unique_ptr<GetTowWindow> open(std::vector<Value> args = {Value(1), Value("F")}) {
    auto w = std::make_unique<GetTowWindow>(cx_, args);
    w->odswiez(1);
    return w;
  }
  // A search that ends past the last record reads as 0, which no product here has as its index, so
  // a miss cannot pass for a hit.
  double cn_index() { return s().eof("CN") ? 0 : trade::num(s(), "CN", "indeks"); }
  void type(GetTowWindow& w, const char* t) { w.search_box()->setText(t); }
  // An empty result means that no order button is marked. That is a valid state: order 5 has no
  // button of its own.
  std::string highlighted(GetTowWindow& w) {
    for (const OrderButton& b : order_buttons())
      if (w.button(b.name)->property("highlighted").toBool()) return b.name;
    return "";
  }
};

// Values 1, 4 and 5 are kept as they are, while 0, 7 and 9 fall back to the code order, tag 2. The
// highlight and the tag are checked separately because order 5 sets a tag without marking a
// button.
TEST_F(GetTow, OpeningOrderComesFromZOrd) {
  struct Case {
    double z_ord;
    const char* button;  // "" none
    int tag;
  } cases[] = {{0, "bt_ozn", 2}, {5, "", 5},       {7, "bt_ozn", 2},
               {9, "bt_ozn", 2}, {4, "bt_naz", 4}, {1, "bt_ind", 1}};
  for (const Case& c : cases) {
    cx_.vars->set("z_ord", Value(c.z_ord, 0));
    auto w = open();
    EXPECT_EQ(highlighted(*w), c.button) << c.z_ord;
    EXPECT_EQ(s().order_number(*s().area("CN")), c.tag) << c.z_ord;
    EXPECT_EQ(w->windowTitle().toStdString(), "Wskaż towar");
  }
}

// The typed ZZ is only the beginning of ZZ9 in zamiennik, and the product's own code is Q1. A hit
// on 77 therefore shows that the search went through the substitute codes and accepts a partial
// text.
TEST_F(GetTow, SubstituteOrderSearchesTheSubstituteCodes) {
  goods(77,
        {{"nazwa", Value("Zamiennik")}, {"kod_prod", Value("Q1")}, {"zamiennik", Value("ZZ9")}});
  cx_.vars->set("z_ord", Value(5));
  auto w = open();
  type(*w, "ZZ");
  EXPECT_EQ(cn_index(), 77);
}

// Leading zeros do not count, so 0000123 finds 123, and of eight digits the first seven are
// searched, so 12345678 finds 1234567. Letters or zeros alone start no search and show no red.
// Only a real search that fails, as with 999, turns the box red, and even then the list stays on
// its row.
TEST_F(GetTow, IndexOrderTexts) {
  struct Case {
    const char* text;
    double found;  // where the list stands afterwards
    bool red;
  } cases[] = {{"0000123", 123, false},
               {"12345678", 1234567, false},  // an eighth check digit
               {"ABC", 500, false},           // no search: stays
               {"00000000", 500, false},
               {"999", 500, true}};
  for (const Case& c : cases) {
    cx_.vars->set("z_ord", Value(1));
    // The preset index makes the picker open on 500, so a list that stayed put can be told from
    // one that moved.
    cx_.vars->set("glob_indeks", Value(500));
    auto w = open();
    ASSERT_EQ(cn_index(), 500);
    type(*w, c.text);
    EXPECT_EQ(cn_index(), c.found) << c.text;
    EXPECT_EQ(w->search_red(), c.red) << c.text;
  }
}

// Eight results come from the CN row, while glob_cenab comes from the card of the same index,
// 45.5. The text results are trimmed before comparing because table fields are padded with blanks
// to their width.
TEST_F(GetTow, ConfirmWritesTheNineResults) {
  cx_.vars->set("z_ord", Value(2));
  auto w = open();
  type(*w, "ABC");
  ASSERT_EQ(cn_index(), 123);
  QTest::mouseClick(w->button("Command4"), Qt::LeftButton);
  EXPECT_EQ(gvar("glob_indeks"), 123);
  EXPECT_EQ(text::rtrim(tvar("glob_nazwa_1")), "Filtr oleju");
  EXPECT_EQ(text::rtrim(tvar("glob_nazwa_2")), "drugi");
  EXPECT_EQ(text::rtrim(tvar("glob_kod_prod")), "ABC-1");
  EXPECT_EQ(text::rtrim(tvar("glob_kod_dostaw")), "D-77");
  EXPECT_EQ(gvar("glob_vat"), 23);
  EXPECT_EQ(text::rtrim(tvar("glob_pkwiu")), "28.29");
  EXPECT_EQ(text::rtrim(tvar("glob_jm")), "szt");
  EXPECT_DOUBLE_EQ(gvar("glob_cenab"), 45.5);
  EXPECT_EQ(s().order_number(*s().area("CN")), 1) << "the opening order is back";
}

// In the code order a miss leaves CN past its last record, unlike the index order, where the row
// stays. Confirming there must overwrite earlier results too: glob_vat starts at 8 so that a value
// left over from the caller would show.
TEST_F(GetTow, NothingFoundInTheCodeOrderConfirmsNoPick) {
  cx_.vars->set("glob_vat", Value(8));
  auto w = open();
  type(*w, "NIEMA");
  EXPECT_TRUE(s().eof("CN"));
  EXPECT_FALSE(w->search_red()) << "only the index order shows red";
  w->ok();
  EXPECT_EQ(gvar("glob_indeks"), 0);
  EXPECT_EQ(gvar("glob_vat"), 0);
  EXPECT_EQ(tvar("glob_nazwa_1"), "");
}

// The presets differ from the row found by typing, 123, so a cancel that wrote any of it would be
// noticed.
TEST_F(GetTow, CancelLeavesThePresetResults) {
  cx_.vars->set("glob_indeks", Value(500));
  cx_.vars->set("glob_nazwa_1", Value("przed"));
  auto w = open();
  type(*w, "ABC");
  QTest::mouseClick(w->button("Command6"), Qt::LeftButton);
  EXPECT_EQ(gvar("glob_indeks"), 500);
  EXPECT_EQ(tvar("glob_nazwa_1"), "przed");
  EXPECT_EQ(cn_index(), 123) << "the catalogue stays where the user stood";
}

TEST_F(GetTow, NonzeroStockAndPriceListUseGlobIndeksAsTheirChannel) {
  cx_.vars->set("glob_nazwa_1", Value("przed"));
  std::vector<Value> got;
  stand_in("pok_mag", [&](std::vector<Value>& a) {
    got = a;
    cx_.vars->set("glob_indeks", Value(1234567));
  });
  {
    auto w = open();
    type(*w, "ABC");
    QTest::mouseClick(w->button("bm24"), Qt::LeftButton);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].number(), 1);
    EXPECT_EQ(got[1].text(), "ABC");
    EXPECT_EQ(cn_index(), 1234567);
    EXPECT_EQ(s().order_number(*s().area("CN")), 2) << "back in the picker's order";
    // Cancelling does not undo the channel: glob_indeks keeps what the stock list wrote, while
    // glob_nazwa_1 shows that no other result was filled in.
    w->rezygnacja();
  }
  EXPECT_EQ(gvar("glob_indeks"), 1234567);
  EXPECT_EQ(tvar("glob_nazwa_1"), "przed");

  stand_in("cen_zew", [](std::vector<Value>&) {});
  cx_.vars->set("glob_indeks", Value(123));
  {
    auto w = open();
    QTest::mouseClick(w->button("Command7"), Qt::LeftButton);
    w->rezygnacja();
  }
  EXPECT_EQ(gvar("glob_indeks"), 0) << "no item created in the price list";
}

TEST_F(GetTow, NonzeroStockWithoutAPickStaysOnTheItem) {
  // The stock list left with Esc: it picks nothing.
  bool listed = false;
  // This handler leaves glob_indeks alone, so the value read afterwards is the current item's
  // index, supplied by the picker and not by the list. The flag proves that the handler ran at
  // all.
  cx_.registry().add("pok_mag", [&](Context&, std::vector<Value>&) {
    listed = true;
    return Value(true);
  });
  auto w = open();
  type(*w, "XYZ");
  w->button("bm24")->click();
  EXPECT_TRUE(listed);
  EXPECT_EQ(gvar("glob_indeks"), 1234567);
  EXPECT_EQ(cn_index(), 1234567);
}

TEST_F(GetTow, BillOfMaterialsMode) {
  ASSERT_TRUE(
      make_cursor(cx_, "DF",
                  structure_of({"INDEKS,N,8", "ILOSC,N,14,3", "STATUS,C,1", "NAZWA,C,50",
                                "KOD_PROD,C,20", "UZUP,C,10", "ZESTAW,C,1", "TYP_ZEST,C,1"}),
                  {{"df1", "STR(indeks,8)"}}));
  // The rows are added in descending index order on purpose. The df1 tag sorts by STR(indeks,8),
  // where 500 has more leading blanks than 1234567 and comes first, so row 0 is 500 and confirming
  // gives 500.
  s().append_blank("DF");
  s().replace("DF", {{"indeks", Value(1234567)}, {"nazwa", Value("Pasek")}});
  s().append_blank("DF");
  s().replace("DF", {{"indeks", Value(500)}, {"nazwa", Value("Opona")}});
  auto w = open({Value(1), Value("S")});
  // The order buttons belong to the catalogue, so they are disabled while the list shows the rows
  // of DF.
  for (const OrderButton& b : order_buttons()) EXPECT_FALSE(w->button(b.name)->isEnabled());
  type(*w, "ABC");
  EXPECT_EQ(w->grid()->current_row(), 0) << "typing does not move the list";
  w->ok();
  EXPECT_EQ(gvar("glob_indeks"), 500);
  close_alias(cx_, "DF");
}

// Mode S needs rows in DF. With none, the picker falls back to the catalogue and its order buttons
// work again, so the user is not left with an empty list.
TEST_F(GetTow, AnEmptyBillOfMaterialsGivesTheCatalogue) {
  ASSERT_TRUE(make_cursor(cx_, "DF", structure_of({"INDEKS,N,8", "NAZWA,C,50"})));
  auto w = open({Value(1), Value("S")});
  EXPECT_EQ(w->core().source(), Source::Catalogue);
  EXPECT_TRUE(w->button("bt_ozn")->isEnabled());
  close_alias(cx_, "DF");
}

TEST_F(GetTow, ScannerFile) {
  cx_.vars->set("qel_drive_c", Value(dir_.path().string()));
  auto w = open();
  // The tests call skaner() directly, in place of waiting for the timer.
  w->skaner();
  EXPECT_FALSE(w->scanner_timer()->running()) << "no scanner folder: the timer stops";
  const auto folder = dir_.path() / "tarmel" / "bar_code";
  std::filesystem::create_directories(folder);
  // Writes one scan, lets the picker read it once and returns whether the file is still there.
  // False means it was consumed; a file left behind would be read again at the next tick.
  auto scan = [&](const std::string& bytes) {
    std::ofstream(folder / "bc_last.txt", std::ios::binary) << bytes;
    w->skaner();
    return std::filesystem::exists(folder / "bc_last.txt");
  };
  goods(900, {{"nazwa", Value("EAN")}, {"kod_prod", Value("5901234123457")}});
  EXPECT_FALSE(scan("5901234123457\r\n"));
  EXPECT_EQ(cn_index(), 900);
  EXPECT_EQ(w->search_box()->text(), "") << "the scanned text is not shown";
  // A text this long is dropped without a search, yet its file is removed all the same.
  EXPECT_FALSE(scan("ABC-1234567890123456789012"));  // 25 characters
  EXPECT_EQ(cn_index(), 900) << "no search";
}

TEST_F(GetTow, AltKeysChooseTheOrderThroughZrobSort) {
  cx_.vars->set("z_ord", Value(1));
  auto w = open();
  w->open_modal();  // the keys reach an open picker only
  // The text belongs to the index order. Changing the order empties the box, and the new choice is
  // stored in z_ord, where the next picker finds its opening order.
  w->search_box()->setText("123");
  QTest::keyClick(w.get(), Qt::Key_6, Qt::AltModifier);
  EXPECT_EQ(highlighted(*w), "bt_naz");
  EXPECT_EQ(w->search_box()->text(), "") << "emptied without a search";
  EXPECT_EQ(gvar("z_ord"), 4);
  QTest::keyClick(w.get(), Qt::Key_2, Qt::AltModifier);
  EXPECT_EQ(highlighted(*w), "bt_ozn");
  w->rezygnacja();
  // The function stays registered after the picker closes, so it can still be called. No check
  // follows: the test passes if the call simply returns.
  std::vector<Value> two{Value(2)};
  (*cx_.registry().find("zrob_sort"))(cx_, two);  // no picker open: nothing happens
}

TEST_F(GetTow, HeaderClicksChooseOrdersAndDoubleClicksOnlySort) {
  auto w = open();
  // The signal counts columns from one, while sectionDoubleClicked below takes Qt's section
  // number, counted from zero. Column 2 here and section 1 there are therefore the same name
  // column.
  emit w->grid()->header_clicked(1);
  EXPECT_EQ(highlighted(*w), "bt_ind");
  emit w->grid()->header_clicked(2);
  EXPECT_EQ(highlighted(*w), "bt_naz");
  emit w->grid()->horizontalHeader()->sectionDoubleClicked(1);  // "Nazwa": code tag
  EXPECT_EQ(highlighted(*w), "bt_naz");
  // After the double click the table's order and the marked button differ: CN is on the code tag 2
  // while bt_naz remains highlighted.
  EXPECT_EQ(s().order_number(*s().area("CN")), 2);
}

// The clerk picks without the mouse: the code typed, Tab or Enter to the
// list, Enter there confirms.
TEST_F(GetTow, FromTheSearchTextToTheListByKeyboard) {
  struct Case {
    const char* typed;
    Qt::Key to_list;
    double picked;
  } cases[] = {{"ABC", Qt::Key_Tab, 123}, {"XYZ", Qt::Key_Return, 1234567}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    cx_.vars->set("z_ord", Value(2));
    cx_.vars->set("glob_indeks", Value(0));
    auto w = open();
    ASSERT_TRUE(testkit::focus(w->search_box()));
    testkit::type(c.typed);
    ASSERT_EQ(cn_index(), c.picked);
    testkit::press(c.to_list);
    EXPECT_TRUE(w->grid()->hasFocus());
    // Enter has two meanings: in the search box it only moves to the list, and in the list it
    // confirms. Checking for 0 between the two presses catches a single Enter doing both.
    EXPECT_EQ(gvar("glob_indeks"), 0) << "moving to the list picks nothing";
    testkit::press(Qt::Key_Return);
    EXPECT_EQ(gvar("glob_indeks"), c.picked);
  }
}

// The list shows its headings whole and every column; the panel shows a
// long name and code from their beginning, whole.
TEST_F(GetTow, TheListAndThePanelShowTheirTextsWhole) {
  const QString name = QString::fromUtf8("Filtr oleju silnikowego, wkład papierowy");
  const QString code = "HU-719/7X-0-100";
  goods(777, {{"nazwa", Value(name.toStdString())}, {"kod_prod", Value(code.toStdString())}});
  cx_.vars->set("glob_indeks", Value(777));
  auto w = open();
  w->show();
  // Column and box widths are final only after the pending show and layout events have been
  // handled.
  QApplication::processEvents();
  ui::GridView* g = w->grid();
  const QFontMetrics hm = g->horizontalHeader()->fontMetrics();
  int columns = 0;
  for (int c = 0; c < g->model()->columnCount(); ++c) {
    const QString head = g->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_GE(g->columnWidth(c), hm.horizontalAdvance(head) + 8) << head.toStdString();
    columns += g->columnWidth(c);
  }
  EXPECT_GE(g->viewport()->width(), columns) << "no column is cut off at the right";
  for (auto [field, shown] : {std::pair{"pan_nazwa", name}, std::pair{"pan_kod_prod", code}}) {
    auto* e = w->findChild<QLineEdit*>(field);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), shown);
    // A line edit scrolls to keep its cursor in view, so a cursor at the end could hide the
    // beginning of a long text.
    EXPECT_EQ(e->cursorPosition(), 0) << field;
    EXPECT_GE(e->width() - 8, e->fontMetrics().horizontalAdvance(shown)) << field;
  }
}

TEST_F(GetTow, EscapeClosesWithoutResults) {
  cx_.vars->set("glob_indeks", Value(0));
  auto w = open();
  type(*w, "ABC");
  QTest::keyClick(w->search_box(), Qt::Key_Escape);
  EXPECT_EQ(gvar("glob_indeks"), 0);
  // The window object still exists here, so the cursor was closed by the Escape itself and not by
  // the destructor.
  EXPECT_FALSE(trade::is_open(s(), "ZMN_TMP")) << "the work cursors go with the window";
}

}  // namespace
}  // namespace qel::catalogue
