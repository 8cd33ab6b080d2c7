// The sales options: counters and series of NUM_PAR as the window shows and
// saves them (a counter another workstation advanced meanwhile is kept),
// the tax numbers and accounts, the sales flags and the run's print options
// saved into STD.MEM over what another workstation saved, under a lock that
// a second process holds; the three windows driven through their controls.
#include "sales/options/sales_options.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <cstdio>

#include "data/files.h"
#include "options_fixture.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "sales/options/opc_nuf_window.h"
#include "sales/options/std_mem.h"
#include "trade/posting/numbering.h"

namespace qel::sales {
namespace {

// Checks the sales settings in the three places they live: the counter rows of NPR, the variables
// in cx_.vars and the file STD.MEM. Tests call the open and save functions directly or press the
// windows' controls, then compare those places. SetUp has to save STD.MEM first, because
// saved_elsewhere requires a file it can restore. The NPR helpers share one record pointer, which
// row() moves to the wanted warehouse, while the file helpers use a separate store so that memory
// cannot hide what is on disk.
class SalesOptions : public testing::OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    cx_.vars->set("has_status", Value("AS"));
    ASSERT_TRUE(save_std(cx_, [] {}));  // the group's file as a started program leaves it
  }
  // The key is the warehouse number as text two characters wide. When it is found, NPR stays on
  // that record, and counter(), series() and set_row() rely on that.
  bool row(int mag) { return trade::seek_in(s(), "NPR", 1, Value(text::str(mag, 2))); }
  // Gives -1 for a missing row, because 0 is a real value: a row just added has its counters at 0.
  double counter(int mag, const char* kind) {
    return row(mag) ? trade::num(s(), "NPR", std::string("num_") + kind) : -1;
  }
  // A missing row gives "?", so it cannot be mistaken for a row whose series is blank. Trailing
  // blanks are cut so that short literals compare equal.
  std::string series(int mag, const char* kind) {
    return row(mag) ? text::rtrim(trade::txt(s(), "NPR", std::string("num_o") + kind)) : "?";
  }
  // Only the named fields change in an existing row, so a second call for the same warehouse keeps
  // the rest. A missing row is appended first and becomes the current record, which both replaces
  // then write to.
  void set_row(int mag, const trade::Fields& f) {
    if (!row(mag)) {
      ASSERT_TRUE(s().append_blank("NPR"));
      s().replace("NPR", {{"magazyn", Value(mag)}});
    }
    s().replace("NPR", f);
  }
  // What another workstation saves: one variable changed in the file alone.
  void saved_elsewhere(const char* name, Value v) {
    // The whole file is loaded into a separate store before the one change, so the other variables
    // are saved back as they were and cx_.vars does not learn of it.
    vars::VarStore other;
    const auto f = data::data_file(cx_, "STD.MEM");
    ASSERT_TRUE(other.restore(f));
    other.set(name, std::move(v));
    ASSERT_TRUE(other.save(f));
  }
  Value in_file(const char* name) {
    vars::VarStore other;
    other.restore(data::data_file(cx_, "STD.MEM"));
    return other.get(name);
  }
  // Looks up by object name and class together, so a control of another class counts as missing
  // too; the failure then names it.
  template <class T = QWidget>
  static T* c(QWidget& w, const char* name) {
    T* x = w.findChild<T*>(name);
    EXPECT_NE(x, nullptr) << name;
    return x;
  }
};

TEST_F(SalesOptions, CounterSetTo120GivesTheNextNumber121) {
  set_row(0, {{"num_fv", Value(7)}, {"num_ofv", Value("ABC")}});
  OpcNufWindow w(cx_);
  w.open_modal();
  EXPECT_EQ(c<QLineEdit>(w, "num_fv")->text().toStdString(), "7");
  EXPECT_EQ(c<QLineEdit>(w, "num_ofv")->text().toStdString(), "ABC");
  c<QLineEdit>(w, "num_fv")->setText("120");
  c<QLineEdit>(w, "num_ofv")->setText("XYZ");  // not written: warehouse series are off
  c<QPushButton>(w, "bt_zap_num")->click();
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(series(0, "fv"), "ABC");
  // The row holds the last number used, so 120 stored from the window makes 121 the next invoice.
  EXPECT_EQ(trade::get_fnum(cx_, 0, "FV"), 121);
}

TEST_F(SalesOptions, OpeningPerWarehouseAddsTheRowWithQelSeries) {
  cx_.vars->set("std_osnum", Value("T"));
  ASSERT_FALSE(row(1));
  // Opening is not read-only here: with std_osnum at "T" it appends the missing row of warehouse
  // 1, and counters_row says which row the counters came from.
  Numbers n = open_numbers(cx_);
  ASSERT_TRUE(row(1));
  EXPECT_EQ(counter(1, "fv"), 0);
  for (const char* k : {"fv", "fvk", "fr", "nrk", "fok", "wz"}) EXPECT_EQ(series(1, k), "QEL") << k;
  EXPECT_EQ(n.counters_row, 1);
  EXPECT_EQ(n.series[0], "QEL");
}

TEST_F(SalesOptions, SeriesShownByTheWarehouseSettings) {
  set_row(0, {{"num_ofv", Value("AAA")}});
  set_row(3, {{"num_ofv", Value("CCC")}});
  cx_.vars->set("mag_akt", Value(3));
  struct Case {
    int ext_m, ext_m2;
    const char* shown;
  } cases[] = {{0, 0, "AAA"}, {0, 1, "CCC"}, {1, 0, "_03"}};
  // With both flags off the series comes from row 0 ("AAA"). With std_ext_m2 it comes from the
  // current warehouse's row 3 ("CCC"). With std_ext_m neither row is used, and the series is built
  // from the warehouse number: 3 gives "_03".
  for (const Case& k : cases) {
    saved_elsewhere("std_ext_m", Value(k.ext_m));
    saved_elsewhere("std_ext_m2", Value(k.ext_m2));
    // The flags were changed in the file alone, so they must be read into the variables before
    // open_numbers can see them.
    reread_std(cx_);
    EXPECT_EQ(open_numbers(cx_).series[0], k.shown) << k.ext_m << k.ext_m2;
  }
}

TEST_F(SalesOptions, SavingNumbersWritesOnlyWhatTheBoxesSay) {
  set_row(0, {{"num_fv", Value(5)}, {"num_ofv", Value("AAA")}});
  Numbers n = open_numbers(cx_);
  n.series.fill("ZZZ");
  n.counter[0] = 50;
  // Per-warehouse box ticked: the counters go to warehouse 1, the flag stays as it was.
  ASSERT_TRUE(zapisz_numery(cx_, n, {.osnum = true}));
  EXPECT_EQ(counter(1, "fv"), 50);
  EXPECT_EQ(counter(0, "fv"), 5);
  // "ZZZ" is dropped for both rows, since the options passed leave ext_m2 unset; only the counter
  // of 50 was saved.
  EXPECT_EQ(series(0, "fv"), "AAA");
  EXPECT_EQ(series(1, "fv"), "");
  EXPECT_EQ(trade::var_text(cx_, "std_osnum"), "N");
  // Warehouse series ticked: all fifteen written to the warehouse's row, capitals.
  n.series.fill("qx");
  ASSERT_TRUE(zapisz_numery(cx_, n, {.ext_m2 = true, .fwsp = true}));
  EXPECT_EQ(series(1, "fv"), "QX");
  EXPECT_EQ(series(1, "wz"), "QX");
  // The two flags are kept in different types: std_ext_m2 as the number 1, std_fwsp as the text
  // "T".
  EXPECT_EQ(in_file("std_ext_m2").number(), 1);
  EXPECT_EQ(in_file("std_fwsp").text(), "T");
}

TEST_F(SalesOptions, CounterAdvancedElsewhereSinceTheOpeningIsKept) {
  set_row(0, {{"num_fv", Value(10)}, {"num_fr", Value(20)}, {"num_nv", Value(30)}});
  // Saving weighs three values: the counter at opening, in the window and in the row now. FV is
  // 10, 100 and 12: the row moved, so 12 stays. FR is 20, 20 and 21: untouched in the window, so
  // 21 stays. NV is 30, 35 and 30: only the window changed it, so 35 is written.
  Numbers n = open_numbers(cx_);
  // Meanwhile two invoices and a receipt are numbered on another workstation.
  set_row(0, {{"num_fv", Value(12)}, {"num_fr", Value(21)}});
  n.counter[0] = 100;  // FV changed in the window: kept at 12
  n.counter[4] = 35;   // NV changed, not advanced elsewhere: written
  ASSERT_TRUE(zapisz_numery(cx_, n, {}));
  EXPECT_EQ(counter(0, "fv"), 12);
  EXPECT_EQ(counter(0, "fr"), 21);  // unchanged in the window: not written back
  EXPECT_EQ(counter(0, "nv"), 35);
  // The save still returns true when it keeps a newer counter, so this message is how the user
  // learns that the typed FV was not taken.
  EXPECT_NE(last_text().find("FV (12)"), std::string::npos) << last_text();
}

TEST_F(SalesOptions, WzCounterIsTheWarehouseRows) {
  set_row(0, {{"num_wz", Value(3)}});
  set_row(1, {{"num_wz", Value(40)}});
  Numbers n = open_numbers(cx_);
  // Slot 14 is read from warehouse 1's row even with per-warehouse counters off, when the FV
  // counter uses row 0. Saving must go back to the same row, leaving the 3 in row 0 alone.
  EXPECT_EQ(n.counter[14], 40);
  n.counter[14] = 41;
  ASSERT_TRUE(zapisz_numery(cx_, n, {}));
  EXPECT_EQ(counter(1, "wz"), 41);
  EXPECT_EQ(counter(0, "wz"), 3);
}

TEST_F(SalesOptions, EverySaveKeepsWhatAnotherWorkstationSaved) {
  saved_elsewhere("std_knot", Value("T"));
  Accounts a = current_accounts(cx_);
  a.nip = "111-222-33-44";
  a.konta_tak = true;
  ASSERT_TRUE(zapisz_konta(cx_, a));
  // The "T" was never in this program's memory before the save, so it survives only if the file is
  // read again under the save and then written with the new values.
  EXPECT_EQ(in_file("std_knot").text(), "T");
  EXPECT_EQ(in_file("std_nip").text(), "111-222-33-44");
  // std_param packs flags by character position; counted from zero, position 20 carries konta_tak.
  EXPECT_EQ(in_file("std_param").text().substr(20, 1), "1");
  EXPECT_EQ(trade::var_text(cx_, "glob_konta"), "TAK");
  EXPECT_EQ(trade::var_text(cx_, "std_knot"), "T");
  EXPECT_EQ(last_text(), "Zapisano NIP-y i numer konta bankowego...");
  // Memory still holds the number saved above, so a parameters save that wrote all variables from
  // memory would put it back over "999".
  saved_elsewhere("std_nip", Value("999"));
  Params p = current_params(cx_);
  p.il_fak = 0;
  p.wal_on = true;
  p.wal = "";
  p.no_kit_rows = false;
  ASSERT_TRUE(zapisz_parametry(cx_, p));
  EXPECT_EQ(in_file("std_nip").text(), "999");
  EXPECT_EQ(in_file("std_wal_fr").text(), "");
  EXPECT_EQ(in_file("std_param").text().substr(13, 1), "0");
  // The default of -1 tells a stored 0 from a variable that was never set.
  EXPECT_EQ(trade::var_num(cx_, "fp_ile", -1), 0);
}

TEST_F(SalesOptions, SaveWaitsForTheLockOfAnotherProcessAndGivesUp) {
  const std::string lock = data::data_file(cx_, "STD.LCK").string();
  // The holder must be a second process, because fcntl locks belong to a process and never
  // conflict within one. It locks one byte at offset 0 and keeps it for seven seconds, so save_std
  // has to give up sooner than that.
  const std::string cmd =
      "/usr/bin/python3 -c \"import fcntl,sys,time\n"
      "f=open(sys.argv[1],'a+')\nfcntl.lockf(f,fcntl.LOCK_EX,1,0)\n"
      "print('held',flush=True)\ntime.sleep(7)\" '" +
      lock + "'";
  FILE* holder = popen(cmd.c_str(), "r");
  ASSERT_NE(holder, nullptr);
  char buf[16] = {};
  // Blocks until the holder prints its line, which it does only once it has the lock; without this
  // the save could get there first.
  ASSERT_NE(fgets(buf, sizeof buf, holder), nullptr);
  bool changed = false;
  EXPECT_FALSE(save_std(cx_, [&] { changed = true; }));
  // The change callback must not run without the lock, or memory would differ from a file that was
  // not written.
  EXPECT_FALSE(changed);
  EXPECT_EQ(last_text(), "Ustawienia zapisuje w tej chwili inne stanowisko - spróbuj ponownie...");
  // Waits for the holder to exit, which releases its lock, so the next save can succeed.
  pclose(holder);
  EXPECT_TRUE(save_std(cx_, [&] { changed = true; }));
  EXPECT_TRUE(changed);
}

TEST_F(SalesOptions, WindowShowsTheSettingsAndLinksItsBoxes) {
  cx_.vars->set("line_adr2", Value("ul. Polna 2"));
  cx_.vars->set("line_adr3", Value("Radom"));
  OpcNufWindow w(cx_);
  w.open_modal();
  EXPECT_EQ(c<QLabel>(w, "lab_adr1")->text().toStdString(), "Hurtownia Testowa");
  EXPECT_EQ(c<QLabel>(w, "lab_adr2")->text().toStdString(), "ul. Polna 2 Radom");
  EXPECT_TRUE(c<QCheckBox>(w, "ch_oskor")->isChecked());
  EXPECT_TRUE(c<QCheckBox>(w, "ch_grupy")->isChecked());
  EXPECT_FALSE(c<QCheckBox>(w, "ch_grupy")->isEnabled());
  EXPECT_TRUE(c<QRadioButton>(w, "opt_rab3")->isChecked());
  EXPECT_EQ(c<QLabel>(w, "lab_konta")->text().toStdString(), "NIE");
  c<QCheckBox>(w, "ch_osnum")->click();
  EXPECT_EQ(c<QLabel>(w, "lab_os")->text().toStdString(), " 1");
  // The three series boxes exclude each other: ticking ch_ext_m clears ch_ext_m2, ticking that
  // again clears ch_ext_m, and ticking ch_fwsp clears ch_ext_m2.
  c<QCheckBox>(w, "ch_ext_m2")->click();
  c<QCheckBox>(w, "ch_ext_m")->click();
  EXPECT_FALSE(c<QCheckBox>(w, "ch_ext_m2")->isChecked());
  c<QCheckBox>(w, "ch_ext_m2")->click();
  EXPECT_FALSE(c<QCheckBox>(w, "ch_ext_m")->isChecked());
  c<QCheckBox>(w, "ch_fwsp")->click();
  EXPECT_FALSE(c<QCheckBox>(w, "ch_ext_m2")->isChecked());
  c<QCheckBox>(w, "ch_fwsp")->click();
  EXPECT_FALSE(c<QCheckBox>(w, "ch_ext_m")->isChecked());  // unticking changes nothing else
  // Accounts left at the zero text stay unset; "Zmień status" stores nothing by itself.
  c<QPushButton>(w, "bt_status")->click();
  EXPECT_EQ(c<QLabel>(w, "lab_konta")->text().toStdString(), "TAK");
  EXPECT_EQ(trade::var_text(cx_, "glob_konta"), "NIE");
  c<QLineEdit>(w, "pole_kb_2")->setText("12 3456 7890 1234 5678 9012 3456");
  c<QPushButton>(w, "bt_zap_kont")->click();
  EXPECT_TRUE(w.is_open());
  EXPECT_EQ(trade::var_text(cx_, "std_kb_1"), "00 0000 0000 0000 0000 0000 0000 0000 0000");
  EXPECT_EQ(trade::var_text(cx_, "std_kb_2"), "12 3456 7890 1234 5678 9012 3456");
  EXPECT_EQ(trade::var_text(cx_, "glob_konta"), "TAK");
  c<QLineEdit>(w, "pole_il_fak")->setText("2");
  c<QRadioButton>(w, "opt_rab1")->click();
  c<QPlainTextEdit>(w, "pole_uwagi")->setPlainText("Dziekujemy");
  c<QPushButton>(w, "bt_zap_par")->click();
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(trade::var_num(cx_, "fp_ile"), 2);
  EXPECT_EQ(trade::var_num(cx_, "fp_rab"), 1);
  // Ticking ch_osnum earlier changed only the window's label; by now the saves have carried it to
  // the file.
  EXPECT_EQ(in_file("std_osnum").text(), "T");
  EXPECT_EQ(in_file("std_uwagi").text(), "Dziekujemy");
}

TEST_F(SalesOptions, RunOptionsComeBackFromStdMemNotFromTheLastKeep) {
  Params p = current_params(cx_);
  p.il_fak = 3;
  ASSERT_TRUE(zapisz_parametry(cx_, p));
  OpcNuf1Window w(cx_);
  w.open_modal();
  EXPECT_EQ(c<QLineEdit>(w, "pole_il_fak")->text().toStdString(), "3");
  c<QLineEdit>(w, "pole_il_fak")->setText("5");
  c<QRadioButton>(w, "opt_rab2")->click();
  c<QPushButton>(w, "bt_zapamietaj")->click();
  // Keeping the options changes the fp_ variables of this run alone. STD.MEM still says 3, so a
  // new window shows 5 until bt_domyslne brings 3 back, into the box and into fp_ile at once.
  EXPECT_EQ(trade::var_num(cx_, "fp_ile"), 5);
  EXPECT_EQ(trade::var_num(cx_, "fp_rab"), 2);
  EXPECT_EQ(in_file("std_il_fak").number(), 3);
  OpcNuf1Window again(cx_);
  again.open_modal();
  EXPECT_EQ(c<QLineEdit>(again, "pole_il_fak")->text().toStdString(), "5");
  c<QPushButton>(again, "bt_domyslne")->click();
  EXPECT_TRUE(again.is_open());
  EXPECT_EQ(c<QLineEdit>(again, "pole_il_fak")->text().toStdString(), "3");
  EXPECT_TRUE(c<QRadioButton>(again, "opt_rab3")->isChecked());
  EXPECT_EQ(trade::var_num(cx_, "fp_ile"), 3);
}

TEST_F(SalesOptions, WarehouseAccountWrittenWhenItsCellIsLeft) {
  ASSERT_TRUE(s().append_blank("MGS"));
  s().replace("MGS", {{"magazyn", Value(1)}, {"nazwa", Value("Centrala")}});
  OpcNknWindow w(cx_);
  w.open_modal();
  auto* grid = c<QTableWidget>(w, "Grid1");
  ASSERT_GE(grid->rowCount(), 1);
  // The warehouse appended above is last in the file and so in the grid, which lets go_bottom find
  // the same record afterwards.
  const int last = grid->rowCount() - 1;
  EXPECT_EQ(grid->item(last, 1)->text().toStdString(), "Centrala");
  EXPECT_FALSE(grid->item(last, 1)->flags() & Qt::ItemIsEditable);
  // Setting the cell's text is all it takes; no save button is pressed before MGS is read.
  grid->item(last, 2)->setText("11 2222 3333 4444 5555 6666 7777");
  s().go_bottom("MGS");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "MGS", "bank")), "11 2222 3333 4444 5555 6666 7777");
}

}  // namespace
}  // namespace qel::sales
