// Workstations: taking one makes its row and work files, a held one is
// green, leaving frees it, and a code already naming files moves on.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>

#include "platform/vars/bound_vars.h"
#include "platform/vars/mem_format.h"
#include "platform/vars/var_store.h"
#include "stock/window/desk.h"
#include "stock_fixture.h"
#include "trade/posting_kill.h"
#include "trade/trade_env.h"

namespace qel::stock::testing {
namespace {

namespace fs = std::filesystem;

class WorkstationsTest : public StockTest {
 protected:
  fs::path doks() { return dir_.path() / "MAG_01" / "DOKS"; }
  fs::path file(const std::string& prefix, const std::string& ext) {
    return data::data_file(cx_, "MAG_01\\doks\\" + prefix + d().plik() + ext);
  }
  std::string row(int n, const char* field) {
    EXPECT_TRUE(d().station_row(n));
    return trade::txt(s(), "STN", field);
  }
};

TEST_F(WorkstationsTest, TakingANeverUsedOneMakesItsFilesAndHoldsIt) {
  const int64_t before = cx_.clock().ticks_ms();
  take(3);
  // The files are made after the notice and a pause of 2 s.
  EXPECT_THAT(shown_texts(),
              ::testing::Contains("C Z E K A J . . . trwa inicjowanie stanowiska nr: 3"));
  EXPECT_EQ(cx_.clock().ticks_ms() - before, 2000);
  EXPECT_EQ(d().plik().size(), 6u);
  for (auto [p, e] : {std::pair{"MA", ".DBF"}, {"BM", ".DBF"}, {"MA", ".MEM"}})
    EXPECT_TRUE(fs::exists(file(p, e))) << p << e;
  EXPECT_EQ(row(3, "plik").substr(0, 6), d().plik());
  EXPECT_EQ(row(3, "wolne"), "N");
  EXPECT_EQ(row(3, "po_rej"), "T");
  EXPECT_TRUE(cx_.vars->get("mm_rejestr").logical());
  d().pole_check();
  EXPECT_EQ(d().button_colour[2], kGreen);
  EXPECT_TRUE(d().c("bt_logout").enabled);
}

TEST_F(WorkstationsTest, ColoursFollowTheRowsOfOtherWindows) {
  take(1);
  d().bt_new_dok();  // a document in preparation at 1
  d().bt_logout();
  EXPECT_EQ(row(1, "wolne"), "T");
  ASSERT_TRUE(d().station_row(2));
  s().replace("STN", {{"plik", Value("123456")}, {"wolne", Value("N")}});
  ASSERT_TRUE(d().station_row(4));
  s().replace("STN", {{"plik", Value("123457")}, {"po_rej", Value("T")}, {"po_dr", Value("N")}});
  d().pole_check();
  EXPECT_EQ(d().button_colour[0], kBlue);
  EXPECT_EQ(d().button_colour[1], kRed);
  EXPECT_EQ(d().button_colour[2], kGrey);
  EXPECT_EQ(d().button_colour[3], kLightBlue);
}

TEST_F(WorkstationsTest, TheSecondPageTakesWorkstationsAboveTwenty) {
  d().page();
  EXPECT_EQ(d().button_caption[0], "21");
  EXPECT_EQ(d().button_caption[6], "27");
  d().click_station(7);
  EXPECT_EQ(d().station(), 27);
  d().page();
  EXPECT_EQ(d().button_caption[0], "01");
}

// With none held, the row freed is that of workstation 0, made as any other.
TEST_F(WorkstationsTest, AFirstClickFreesTheRowOfWorkstationZero) {
  d().click_station(5);
  EXPECT_EQ(d().station(), 5);
  ASSERT_TRUE(trade::seek_in(s(), "STN", 1, Value("Z 1 0")));
  EXPECT_EQ(trade::txt(s(), "STN", "typ"), "Z");
  EXPECT_EQ(trade::num(s(), "STN", "magazyn"), 1);
  EXPECT_EQ(trade::txt(s(), "STN", "wolne"), "T");
  d().click_station(6);
  int zero_rows = 0;
  s().scan(*s().area(s().area_of("STN")), [&] {
    zero_rows += trade::txt(s(), "STN", "typ") == "Z" && trade::num(s(), "STN", "stanowis") == 0;
    return true;
  });
  EXPECT_EQ(zero_rows, 1) << "made once";
}

TEST_F(WorkstationsTest, ALostHeaderFileStartsTheWorkstationAnewUnderANewCode) {
  take(2);
  const std::string old = d().plik();
  const fs::path ma = file("MA", ".DBF");
  d().bt_logout();
  fs::remove(data::data_file(cx_, "MAG_01\\doks\\MA" + old + ".MEM"));
  clock_->advance(5000);
  take(2);
  EXPECT_NE(d().plik(), old);
  EXPECT_FALSE(fs::exists(ma));
}

TEST_F(WorkstationsTest, ANewCodeNamingFilesOfAnotherWorkstationMovesOn) {
  // The clock, after the pause of 2 s, would give the code of files that
  // are already there.
  const DateTime now = cx_.clock().now();
  char code[16];
  std::snprintf(code, sizeof code, "%06d", static_cast<int>((now.msecs() + 2000 + 500) / 1000));
  { std::ofstream(doks() / ("MA" + std::string(code) + ".DBF")) << "x"; }
  take(6);
  EXPECT_NE(d().plik(), code);
  EXPECT_EQ(fs::file_size(doks() / ("MA" + std::string(code) + ".DBF")), 1u);
}

TEST_F(WorkstationsTest, ATakenRowAsksAndNoLeavesItAsItWas) {
  ASSERT_TRUE(d().station_row(8));
  take(8);
  d().bt_logout();
  ASSERT_TRUE(d().station_row(8));
  s().replace("STN", {{"wolne", Value("N")}});
  dialogs_->answer(ui::Answer::No);
  d().click_station(8);
  EXPECT_EQ(d().station(), 0);
  EXPECT_EQ(row(8, "wolne"), "N");
  // With no line table left the repaint closes the window, as it says.
  EXPECT_THAT(shown_texts(),
              ::testing::IsSupersetOf({"Wybrane stanowisko jest aktualnie niedostępne",
                                       "Zaloguj się ponownie na stanowisku..."}));
  EXPECT_TRUE(d().closed());
}

// The header file of a document in preparation: a window killed among its
// lines leaves enough in it for the next window to take the document up,
// and one that leaves the workstation leaves the sums of every line in it.
class HeaderFileTest : public WorkstationsTest {
 protected:
  void SetUp() override {
    WorkstationsTest::SetUp();
    if (HasFatalFailure()) return;
    supplier(7);
  }
  // Three receipt lines of 50 zł net at 23 %.
  void receipt() {
    start("PZ.", 7);
    line(1, 2, 10);
    line(2, 3, 5);
    line(3, 1, 15);
  }
  static Value on_disk(const fs::path& mem, const char* name) {
    vars::VarStore disk;
    EXPECT_TRUE(disk.restore(mem));
    return disk.get(name);
  }
};

TEST_F(HeaderFileTest, AWindowKilledAmongItsLinesLeavesTheDocumentToTakeUpAgain) {
  const trade::testing::ChildEnd end = trade::testing::run_child([&] {
    receipt();
    raise(SIGKILL);
    return 0;
  });
  ASSERT_TRUE(end.killed);
  dialogs_->answer(ui::Answer::Yes);  // the row still says the killed window holds it
  // Every line the killed window entered is in its line table: the next
  // window takes the document up at once, with no repair.
  d().click_station(1);
  ASSERT_FALSE(d().closed());
  ASSERT_EQ(d().station(), 1);
  EXPECT_EQ(lines(), 3u);
  EXPECT_EQ(d().text("pole_typ"), "PZ.");
  EXPECT_EQ(d().num("pole_ktr"), 7);
  EXPECT_FALSE(cx_.vars->get("mm_rejestr").logical());
  EXPECT_FALSE(d().c("bt_pz").enabled) << "the kind stays fixed by the lines";
  const fs::path mem = file("MA", ".MEM");
  for (const auto& [name, sum] :
       {std::pair{"mm_r23", 50.0}, {"mm_v23", 11.5}, {"mm_brutto", 61.5}}) {
    EXPECT_DOUBLE_EQ(var(name), sum) << name;
    EXPECT_DOUBLE_EQ(on_disk(mem, name).number(), sum) << name << " in the file";
  }
  EXPECT_TRUE(on_disk(mem, "mm_fix").logical());
}

// One line past the table's count looked like an append cut off before it
// counted, and was dropped without a word.
TEST_F(HeaderFileTest, AWindowKilledAfterItsFirstLineKeepsThatLine) {
  const trade::testing::ChildEnd end = trade::testing::run_child([&] {
    start("PZ.", 7);
    line(1, 2, 10);
    raise(SIGKILL);
    return 0;
  });
  ASSERT_TRUE(end.killed);
  dialogs_->answer(ui::Answer::Yes);
  d().click_station(1);
  ASSERT_EQ(d().station(), 1);
  EXPECT_EQ(lines(), 1u);
  EXPECT_DOUBLE_EQ(var("mm_brutto"), 24.6);
  // The first line fixed the kind, also in the file the next window reads.
  EXPECT_FALSE(d().c("bt_pz").enabled);
  EXPECT_FALSE(d().c("bt_rw").enabled);
  EXPECT_TRUE(on_disk(file("MA", ".MEM"), "mm_fix").logical());
}

// Between two lines the variables change as a routine changes them: one
// made, one released and made again, one turned into an array. The next
// line's save reaches each by its name, and the file left holds them.
TEST_F(HeaderFileTest, VariablesMadeOrDroppedBetweenLinesAreThoseTheNextLineSets) {
  start("PZ.", 7);
  line(1, 2, 10);
  cx_.vars->set("mm_extra", Value("X"));
  ASSERT_TRUE(cx_.vars->release("mm_brutto"));
  ASSERT_TRUE(cx_.vars->release("mm_nip"));
  d().set("pole_nip", Value("5260000001"));
  line(2, 3, 5);
  EXPECT_DOUBLE_EQ(var("mm_brutto"), 43.05) << "made again by the totals";
  EXPECT_EQ(cx_.vars->get("mm_nip").text(), "5260000001") << "made again by the header save";
  cx_.vars->declare_array("mm_kurs", 2);
  d().set("pole_kurs", Value(4.25));
  line(3, 1, 15);
  const vars::Array* kurs = cx_.vars->array("mm_kurs");
  ASSERT_NE(kurs, nullptr) << "an array set by name stays one";
  EXPECT_DOUBLE_EQ(kurs->cells()[0].number(), 4.25);
  EXPECT_DOUBLE_EQ(kurs->cells()[1].number(), 4.25);
  const fs::path mem = file("MA", ".MEM");
  d().bt_logout();
  EXPECT_EQ(on_disk(mem, "mm_extra").text(), "X");
  EXPECT_DOUBLE_EQ(on_disk(mem, "mm_brutto").number(), 61.5);
  EXPECT_EQ(on_disk(mem, "mm_nip").text(), "5260000001");
}

// A header variable that only a routine sets, changed between two lines
// in each way a scalar's value can change: the next line's save finds the
// change and writes the file at once, not when the document is left.
TEST_F(HeaderFileTest, AValueARoutineChangesBetweenLinesIsInTheFileAfterTheNextLine) {
  cx_.vars->declare("mm_extra", Value("A"));
  vars::BoundVars bound({"mm_extra"});
  start("PZ.", 7);
  line(1, 2, 10);
  line(2, 1, 5);  // a line whose save may wait
  const fs::path mem = file("MA", ".MEM");
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"B", [&] { cx_.vars->set("mm_extra", Value("B")); }},
      {"C", [&] { bound.set(cx_, 0, Value("C")); }},
      {"D", [&] { trade::set_var(cx_, "mm_extra", Value("D")); }},
  };
  double ind = 3;
  for (const auto& [now, change] : cases) {
    change();
    line(ind++, 1, 5);
    EXPECT_EQ(on_disk(mem, "mm_extra").text(), now);
  }
}

TEST_F(HeaderFileTest, TheHeaderReadBackAndTheFileLeftHoldTheSumsOfEveryLine) {
  start("PZ.", 7);
  line(1, 2, 10);
  line(2, 3, 5);
  cx_.vars->set("mm_brutto", Value(0.0));
  ASSERT_TRUE(d().read_header());
  EXPECT_DOUBLE_EQ(var("mm_brutto"), 43.05) << "read back from before the last line";
  line(3, 1, 15);
  const fs::path mem = file("MA", ".MEM");
  d().bt_logout();
  EXPECT_DOUBLE_EQ(on_disk(mem, "mm_brutto").number(), 61.5);
  EXPECT_DOUBLE_EQ(on_disk(mem, "mm_r23").number(), 50);
}

// A save that waited writes the bytes an immediate save of the same
// variables writes, after a header change between the lines too.
TEST_F(HeaderFileTest, AWaitedSaveWritesWhatAnImmediateSaveWould) {
  receipt();
  fs::path mem = d().header_path();  // as found on disk, in its letter case
  mem += ".MEM";
  auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto now = [&] {
    return vars::write_mem(cx_.vars->chosen(vars::Selection::like("mm_*")));
  };
  d().flush_header();
  EXPECT_EQ(bytes(mem), now());
  d().set("pole_uwagi", Value("po zmianie"));
  d().fun_zap_mag();
  line(4, 2, 7);
  line(5, 1, 3);
  d().flush_header();
  EXPECT_EQ(bytes(mem), now());
  EXPECT_EQ(on_disk(mem, "mm_uwagi").text(), "po zmianie");
  EXPECT_DOUBLE_EQ(on_disk(mem, "mm_r23").number(), 67);
}

// A save the file already holds leaves the file as it is; a changed one
// replaces it.
TEST_F(HeaderFileTest, ASaveOfTheSameHeaderLeavesTheFile) {
  receipt();
  fs::path mem = d().header_path();
  mem += ".MEM";
  d().fun_zap_mag(stock::Desk::HeaderSave::Now);
  auto inode = [&] {
    struct stat st{};
    EXPECT_EQ(::stat(mem.c_str(), &st), 0);
    return st.st_ino;
  };
  const auto first = inode();
  d().fun_zap_mag(stock::Desk::HeaderSave::Now);
  EXPECT_EQ(inode(), first) << "the same bytes: not written again";
  d().set("pole_uwagi", Value("inna uwaga"));
  d().fun_zap_mag(stock::Desk::HeaderSave::Now);
  EXPECT_NE(inode(), first);
  EXPECT_EQ(on_disk(mem, "mm_uwagi").text(), "inna uwaga");
  // The same size is not the same bytes.
  const auto second = inode();
  d().set("pole_uwagi", Value("inna uwagb"));
  d().fun_zap_mag(stock::Desk::HeaderSave::Now);
  EXPECT_NE(inode(), second);
  EXPECT_EQ(on_disk(mem, "mm_uwagi").text(), "inna uwagb");
}

// A header box changed between two lines is no line sum: the next line's
// save writes the file at once, and the lines after it wait again.
TEST_F(HeaderFileTest, AHeaderBoxChangedBetweenLinesReachesTheFileWithTheNextLine) {
  receipt();
  const fs::path mem = file("MA", ".MEM");
  d().set("pole_uwagi", Value("po zmianie"));
  line(4, 2, 7);
  EXPECT_EQ(on_disk(mem, "mm_uwagi").text(), "po zmianie");
  EXPECT_DOUBLE_EQ(on_disk(mem, "mm_r23").number(), 64) << "with the line's sums";
  line(5, 1, 3);
  EXPECT_DOUBLE_EQ(on_disk(mem, "mm_r23").number(), 64) << "a line's sums alone wait";
  d().set("pole_dok", Value("FV 12"));
  line(6, 1, 1);
  EXPECT_EQ(on_disk(mem, "mm_dok").text(), "FV 12");
  EXPECT_DOUBLE_EQ(on_disk(mem, "mm_r23").number(), 68);
}

}  // namespace
}  // namespace qel::stock::testing

namespace qel::stock::testing {
namespace {

TEST_F(StockTest, ActivationMakesTheWindowsWarehouseCurrentAgain) {
  take(1);
  ASSERT_TRUE(data::open_mag(cx_, 2, true));  // another window switched warehouses
  d().activate();
  EXPECT_EQ(trade::var_num(cx_, "mag_akt"), 1);
  EXPECT_FALSE(d().closed());
  EXPECT_EQ(d().timer_interval(), kTimerMs);
  d().deactivate();
  EXPECT_EQ(d().timer_interval(), 0);
}

TEST_F(StockTest, ClosingFreesTheWorkstationsRow) {
  take(4);
  d().release();
  ASSERT_TRUE(trade::seek_in(s(), "STN", 1, Value("Z 1 4")));
  EXPECT_EQ(trade::txt(s(), "STN", "wolne"), "T");
  EXPECT_EQ(trade::var_num(cx_, "akt_stan_m"), 0);
}

}  // namespace
}  // namespace qel::stock::testing
