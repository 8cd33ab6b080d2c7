// The substitutes register zamien and its closure view zamien_pok, driven
// through their controls: one-way and two-way pairs, the duplicate test in
// any letter case, deleting one row, both search fields, "szczegóły", the
// code handed back by a double click; the closure of chains and its orders.
#include "catalogue/picker/zamien_pok_window.h"
#include "catalogue/picker/zamien_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "catalogue/picker/picker_fixture.h"
#include "catalogue/picker/substitute_closure.h"
#include "platform/text/format.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"

namespace qel::catalogue {
namespace {

// Three goods cards, AAA, BBB and CCC with indexes 1 to 3, stand ready before a test, and the test
// adds its own rows to ZAMIEN. dopisz writes pairs without a window, open shows the window over
// them, and pairs reads the table back, so what the screen says can be set against what is stored.
class Zamien : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    goods(1, {{"kod_prod", Value("AAA")}, {"nazwa", Value("Towar A")}});
    goods(2, {{"kod_prod", Value("BBB")}, {"nazwa", Value("Towar B")}});
    goods(3, {{"kod_prod", Value("CCC")}, {"nazwa", Value("Towar C")}});
  }
  // Calls the registered zamien_dopisz by name. Kind "1" stores a>b alone, "2" stores b>a as well;
  // the result is false when the pair is already there.
  bool dopisz(const char* a, const char* b, const char* kind) {
    std::vector<Value> args{Value(a), Value(b), Value(kind)};
    return (*cx_.registry().find("zamien_dopisz"))(cx_, args).logical();
  }
  // Gives the table as text, one row reading "AAA>BBB:2". The rtrim drops the field padding, and
  // the sort frees the expected lists from the order in which rows were added or scanned.
  std::vector<std::string> pairs() {
    std::vector<std::string> out;
    store::WorkArea* wa = s().area("ZAMIEN");
    s().scan(*wa, [&] {
      out.push_back(text::rtrim(trade::txt(s(), "ZAMIEN", "kod_prod")) + ">" +
                    text::rtrim(trade::txt(s(), "ZAMIEN", "kod_prod_z")) + ":" +
                    text::rtrim(trade::txt(s(), "ZAMIEN", "kod_zam2")));
      return true;
    });
    std::sort(out.begin(), out.end());
    return out;
  }
  // The item is named by its index, as in open(1, ""), or by its code with index 0, as in open(0,
  // "AAA").
  std::unique_ptr<ZamienWindow> open(double ind, const char* kdp) {
    auto w = std::make_unique<ZamienWindow>(cx_, ind, kdp);
    w->start();
    return w;
  }
  std::string box(ZamienWindow& w, const char* n) { return w.box(n)->value(); }
};

TEST_F(Zamien, TwoWayPairAddsBothRowsAndDeletingOneLeavesTheOther) {
  EXPECT_TRUE(dopisz("AAA", "BBB", "2"));
  EXPECT_EQ(pairs(), (std::vector<std::string>{"AAA>BBB:2", "BBB>AAA:2"}));
  ASSERT_TRUE(trade::seek_in(s(), "ZAMIEN", 1, Value(std::string("BBB"))));
  EXPECT_EQ(text::rtrim(trade::txt(s(), "ZAMIEN", "nazwa_z")), "Towar A");
  EXPECT_EQ(trade::num(s(), "ZAMIEN", "indeks_z"), 1) << "the index from the card";

  auto w = open(1, "");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "ZAMIEN", "kod_prod")), "AAA") << "on the item's pairs";
  // The answer is queued before the click, because the question is asked and answered inside it.
  dialogs->answer(ui::Answer::Yes);
  w->button("bt_del")->click();
  EXPECT_EQ(dialogs->last().text, "Usunąć zapis: AAA  >  BBB");
  EXPECT_EQ(dialogs->last().title, "Na pewno?!");
  EXPECT_EQ(pairs(), (std::vector<std::string>{"BBB>AAA:2"}));
}

TEST_F(Zamien, APairInAnyLetterCaseIsRefused) {
  // Stored in lower case, then tried again in upper case, first through the window and at the end
  // by a direct call. Both tries must meet the stored row, so the table stays at one.
  EXPECT_TRUE(dopisz("aaa", "bbb", "1"));
  auto w = open(0, "AAA");
  w->box("pole_kod_z")->setText("BBB");
  w->button("bt_dop")->click();
  EXPECT_EQ(dialogs->last().text, "Taki zamiennik był już zarejestrowany...");
  EXPECT_EQ(dialogs->last().title, "Nic z tego...");
  EXPECT_EQ(dialogs->last().timeout_ms, 4000);
  EXPECT_EQ(pairs().size(), 1u);
  EXPECT_FALSE(dopisz("AAA", "BBB", "1"));
}

TEST_F(Zamien, TheWindowAddsWhatTheFieldsHold) {
  auto w = open(1, "");
  EXPECT_EQ(box(*w, "pole_kod"), "AAA");
  EXPECT_EQ(box(*w, "pole_rodzaj"), "1");
  w->box("pole_kod_z")->setText("CCC");
  // Switches the kind from 1 to 2; without this click bt_dop would store AAA>CCC alone.
  w->button("Command4")->click();
  EXPECT_EQ(box(*w, "pole_rodzaj"), "2");
  w->button("bt_dop")->click();
  EXPECT_EQ(pairs(), (std::vector<std::string>{"AAA>CCC:2", "CCC>AAA:2"}));
}

TEST_F(Zamien, OpeningWithACodeThatNoCardHas) {
  dopisz("AAA", "BBB", "1");
  // The code stays in its field although no card supplies an index or a name. As XQ-1 has no pair
  // to stand on, the table rests on its first row.
  auto w = open(0, "XQ-1");
  EXPECT_EQ(box(*w, "pole_kod"), "XQ-1");
  EXPECT_EQ(box(*w, "pole_indeks"), "0");
  EXPECT_EQ(box(*w, "pole_nazwa"), "");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "ZAMIEN", "kod_prod")), "AAA") << "the first row";
}

TEST_F(Zamien, SearchFieldsFindEitherCode) {
  dopisz("ABCX", "BBB", "1");
  dopisz("CCC", "ABC9", "1");
  auto w = open(0, "");
  // Typed key by key, as a user would. Lower case "abc" must reach ABCX by its beginning; the
  // second field looks through kod_prod_z instead and so lands on CCC>ABC9.
  QTest::keyClicks(w->box("pole_szukaj"), "abc");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "ZAMIEN", "kod_prod")), "ABCX");
  EXPECT_EQ(box(*w, "pole_kod_z"), "BBB") << "the entry fields follow the row";
  QTest::keyClicks(w->box("pole_szukaj_z"), "abc");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "ZAMIEN", "kod_prod")), "CCC");
}

TEST_F(Zamien, DoubleClickHandsTheSubstituteBack) {
  dopisz("AAA", "BBB", "1");
  // A marker value: leaving through Command1 must keep it, while a double click replaces it with
  // the substitute of the row.
  cx_.vars->set("glob_kod_prod", Value("przed"));
  {
    auto w = open(1, "");
    w->button("Command1")->click();
  }
  EXPECT_EQ(tvar("glob_kod_prod"), "przed");
  auto w = open(1, "");
  emit w->grid()->row_activated(0);
  EXPECT_EQ(text::rtrim(tvar("glob_kod_prod")), "BBB");
}

TEST_F(Zamien, DetailsComeBackToTheStartingItem) {
  dopisz("AAA", "BBB", "1");
  dopisz("BBB", "CCC", "1");
  std::vector<Value> got;
  // Plays the closure view in which the user picked BBB. The window must still return to AAA, the
  // item it was opened with, and not follow the variable.
  stand_in("zamien_pok", [&](std::vector<Value>& a) {
    got = a;
    cx_.vars->set("glob_kod_prod", Value("BBB"));
  });
  auto w = open(1, "");
  w->box("pole_kod_z")->setText("XYZ");
  w->button("Command2")->click();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(text::rtrim(got[1].text()), "AAA");
  EXPECT_EQ(box(*w, "pole_kod_z"), "") << "the activation empties the substitute";
  EXPECT_EQ(text::rtrim(trade::txt(s(), "ZAMIEN", "kod_prod")), "AAA");
  EXPECT_TRUE(w->button("Command2")->isEnabled());
}

class ClosureView : public Zamien {
 protected:
  // The constructor alone fills kClosureList, so the codes can be read without showing the window.
  std::vector<std::string> listed(double ind, const char* kdp) {
    ZamienPokWindow w(cx_, ind, kdp);
    return codes(kClosureList);
  }
};

TEST_F(ClosureView, ChainsAndTwoWayPairs) {
  dopisz("AAA", "BBB", "1");
  dopisz("BBB", "CCC", "1");
  auto sorted = [](std::vector<std::string> v) { return std::sort(v.begin(), v.end()), v; };
  EXPECT_EQ(sorted(listed(1, "AAA")), (std::vector<std::string>{"BBB", "CCC"}));
  // One-way pairs are not followed backwards: from BBB the chain reaches CCC but never AAA.
  EXPECT_EQ(listed(2, "BBB"), (std::vector<std::string>{"CCC"}));
  // Closes the ring AAA>BBB>CCC>AAA. The walk must still end, and the starting code is now listed
  // as its own substitute.
  dopisz("CCC", "AAA", "1");
  EXPECT_EQ(sorted(listed(1, "AAA")), (std::vector<std::string>{"AAA", "BBB", "CCC"}));
  EXPECT_TRUE(listed(0, "ZZZ").empty());
}

TEST_F(ClosureView, StockOrderCodeOrderAndTheCodeHandedBack) {
  dopisz("AAA", "BBB", "1");
  dopisz("AAA", "CCC", "1");
  dopisz("AAA", "XQ", "1");  // no card
  // Stock 9 against 1 puts CCC before BBB, the reverse of code order, so the two orders can be
  // told apart. XQ has no card and comes last in both.
  card(3, {{"stan", Value(9)}, {"stan_dp", Value(2)}});
  card(2, {{"stan", Value(1)}});
  ZamienPokWindow w(cx_, 1, "AAA");
  EXPECT_EQ(w.start_line()->text().toStdString().substr(0, 10), "[1]  AAA  ");
  EXPECT_EQ(codes(kClosureList), (std::vector<std::string>{"CCC", "BBB", "XQ"}));
  w.kolejnosc();
  EXPECT_EQ(codes(kClosureList), (std::vector<std::string>{"BBB", "CCC", "XQ"}));
  // The second call switches back to stock order and row 0 is current again; in code order the
  // activation below would hand back BBB.
  w.kolejnosc();
  EXPECT_EQ(w.grid()->current_row(), 0);
  emit w.grid()->row_activated(0);
  EXPECT_EQ(text::rtrim(tvar("glob_kod_prod")), "CCC") << "twice: the stock order again";
}

}  // namespace
}  // namespace qel::catalogue
