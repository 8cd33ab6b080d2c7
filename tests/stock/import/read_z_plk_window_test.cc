// The purchase-list import window under the offscreen platform: its
// settings saved where ch_lok says, a file chosen in the grid, read and
// accepted into the stock window's document, the supplier price list of a
// slot, the refusals with their texts, and a staging table or B file held
// by another process.
#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>

#include "../../platform/store/workers/worker_process.h"
#include "data/files.h"
#include "import_fixture.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/ui/window.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"
#include "stock/import/read_z_plk.h"
#include "stock/register_stock.h"
#include "stock/window/m_rob_zak_window.h"

namespace qel::stock::testing {
namespace {

using ::testing::HasSubstr;

// Two ways of opening the window are on offer. open_procedure runs with no display and returns
// with the window still registered, so a test works its controls afterwards and closes it itself.
// modal turns the display on and blocks until the window is closed, so all the clicking has to
// happen inside its callback. Either way the controls are found again by name through window() at
// every step.
class ReadZPlkWindowTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    // An ASSERT that fails in the base SetUp leaves that function only, so without this check the
    // set-up would carry on with a half-made fixture.
    if (HasFatalFailure()) return;
    register_import(cx_.registry());
    import_settings();
  }
  // Gives null when there is no window list or no read_z_plk window in it; the tests use that to
  // see that the window has closed.
  QWidget* window() { return cx_.windows ? cx_.windows->current("read_z_plk") : nullptr; }
  template <class T>
  T* child(const char* name) {
    // There is no null check here: a test must have an open window, and a control of exactly this
    // name and type, before it calls child, click or shown.
    return window()->findChild<T*>(name);
  }
  void click(const char* name) { child<QPushButton>(name)->click(); }
  QString shown(const char* name) { return child<QLineEdit>(name)->text(); }
  // The procedure with a display: the window shows modally and `drive`
  // works its controls; a window it leaves open is closed unconfirmed.
  void modal(const std::function<void()>& open, const std::function<void()>& drive) {
    // The display is switched on for this call only; the other tests count on the windowless state
    // that is put back below.
    ui::set_windowless(false);
    bool driven = false;
    // The timer is set before open() because open() does not come back while the window is up.
    // With a delay of 0 it fires as soon as the window's own event loop runs, which is when the
    // controls can be worked.
    QTimer::singleShot(0, [&] {
      auto* w = qobject_cast<QDialog*>(window());
      // Leaving here keeps driven false, so a window that never came up fails the test at the end
      // instead of passing without a single check.
      if (!w || !w->isVisible()) return;
      driven = true;
      drive();
      // Without this a callback that leaves the window open would keep open() from returning, and
      // the test would hang.
      if (w->isVisible()) w->reject();
    });
    open();
    ui::set_windowless(true);
    EXPECT_TRUE(driven);
  }
  void open_procedure(const std::string& kind) {
    std::vector<Value> args{Value(kind)};
    (*cx_.registry().find("read_z_plk"))(cx_, args);
  }
};

TEST_F(ReadZPlkWindowTest, TheSettingsGoToTheWarehouseCopyOrTheDataFolderAsChLokSays) {
  // The box is ticked from the start when a warehouse copy exists, and its state at saving decides
  // whether one exists afterwards. In {true, false, false} the copy is there, the box is cleared,
  // and saving takes the copy away and writes to the data folder.
  struct Case {
    bool copy_before, tick, copy_after;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.copy_before) + std::to_string(c.tick));
    // Both places start from a markup of 25, so a later 30.5 shows which of them the window wrote.
    cx_.vars->set("imp_nrz", Value(25.0));
    ASSERT_TRUE(save_imp(cx_, 1, false));
    if (c.copy_before) {
      ASSERT_TRUE(save_imp(cx_, 1, true));
    }
    // The values are collected while the window is up and compared only after modal has returned.
    struct Seen {
      bool ticked = false, hidden = false, shown_editing = false, typ_editable = false;
      QString caption, narzut;
    } seen;
    modal([&] { open_procedure("PZ."); },
          [&] {
            auto* lok = child<QCheckBox>("ch_lok");
            seen.ticked = lok->isChecked();
            seen.hidden = lok->isHidden();
            // The same button does two jobs: this first click opens the fields for editing and
            // turns its caption to "zapisz", the second one below saves.
            click("bt_kor");
            seen.caption = child<QPushButton>("bt_kor")->text();
            seen.shown_editing = !lok->isHidden();
            seen.typ_editable = !child<QLineEdit>("pole_typ")->isReadOnly();
            lok->setChecked(c.tick);
            auto* narzut = child<QLineEdit>("pole_narzut");
            // The old value is selected so that the typed keys replace it and are not added to it.
            narzut->selectAll();
            // Typed key by key, so the text passes through the field's own input handling, which
            // turns the comma of "30,5" into the dot checked below.
            QTest::keyClicks(narzut, "30,5");
            seen.narzut = narzut->text();
            click("bt_kor");
          });
    EXPECT_EQ(seen.ticked, c.copy_before);
    EXPECT_TRUE(seen.hidden);
    EXPECT_EQ(seen.caption, "zapisz");
    EXPECT_TRUE(seen.shown_editing);
    EXPECT_TRUE(seen.typ_editable);
    EXPECT_EQ(seen.narzut, "30.5");
    EXPECT_EQ(std::filesystem::exists(imp_local_file(cx_, 1)), c.copy_after);
    // The data folder's file alone: changed only when no copy is kept.
    cx_.vars->set("imp_nrz", Value(0.0));
    // The variable was zeroed just before, so the number compared next can only come from this
    // file.
    cx_.vars->restore(data::data_file(cx_, "IMP.MEM"), vars::Restore::Additive);
    // With a copy kept, the new 30.5 went to the copy and the data folder still holds 25; with
    // none, the data folder itself holds 30.5.
    EXPECT_EQ(trade::var_num(cx_, "imp_nrz"), c.copy_after ? 25 : 30.5);
    // Clears the copy for the next case, whose copy_before may be false. When no file is there,
    // remove just returns false.
    std::filesystem::remove(imp_local_file(cx_, 1));
  }
  // Without the rights A or D the settings stay as they are.
  cx_.vars->set("has_status", Value("ZM"));
  open_procedure("PZ.");
  EXPECT_FALSE(child<QPushButton>("bt_kor")->isEnabled());
}

TEST_F(ReadZPlkWindowTest, AFileChosenInTheGridIsReadAndAcceptedIntoTheStockWindowsDocument) {
  // Two files with different numbers of lines: one line in A.TXT, two in FAKT.TXT. The count of 2
  // at the end therefore also proves which of them was read.
  write("A.TXT", {p_line("111", "pierwszy")});
  write("FAKT.TXT", {p_line("123", "klocki"), p_line("555", "tarcza")});
  desk_.reset();  // the stock window makes its own
  ASSERT_TRUE(open_m_rob_zak(cx_).logical());
  MRobZak& stock = *cx_.windows->find_as<MRobZak>("zak_obj");
  stock.desk().pole_stn(1);
  stock.desk().bt_new_dok();
  stock.desk().set_kind("PZ.");
  stock.push();
  struct Seen {
    int files = 0, columns = 0;
    QString lab, first, chosen, invoice, date, head;
    bool read_off = false, akc_on = false;
  } seen;
  // Opened with the stock window's own button, so the way from that window to this one and back is
  // covered too.
  modal([&] { stock.findChild<QPushButton*>("bt_read")->click(); },
        [&] {
          auto* grid = child<QTableWidget>("Grid1");
          seen.files = grid->rowCount();
          seen.lab = child<QLabel>("lab_err")->text();
          seen.first = shown("pole_plk");
          // Row 0 is already chosen when the window opens; moving to row 1 must put the other name
          // into pole_plk, the field that bt_read goes by.
          grid->setCurrentCell(1, 0);
          seen.chosen = shown("pole_plk");
          click("bt_read");
          // One grid serves both views: after the reading its file names give way to the list
          // lines, hence the new column count and heading.
          seen.columns = grid->columnCount();
          seen.head = grid->horizontalHeaderItem(0)->text();
          seen.invoice = shown("pole_fr");
          seen.date = shown("pole_dt");
          // Once a list is read, the reading button goes off and the accepting one comes on, so
          // the same file cannot be read twice in a row.
          seen.read_off = !child<QPushButton>("bt_read")->isEnabled();
          seen.akc_on = child<QPushButton>("bt_akc")->isEnabled();
          click("bt_akc");
        });
  EXPECT_EQ(seen.files, 2);
  EXPECT_EQ(seen.lab, QString::fromUtf8("Ilość znalezionych plików - 2"));
  EXPECT_EQ(seen.first, "A.TXT");
  EXPECT_EQ(seen.chosen, "FAKT.TXT");
  EXPECT_EQ(seen.columns, 8);
  EXPECT_EQ(seen.head, "Oznaczenie");
  EXPECT_EQ(seen.invoice, "FV/77");
  EXPECT_EQ(seen.date, "2025.03.04");
  EXPECT_TRUE(seen.read_off);
  EXPECT_TRUE(seen.akc_on);
  // Accepting closes the window by itself, so modal has nothing left to reject.
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(lines(), 2u);
  EXPECT_EQ(stock.findChild<QLineEdit*>("pole_dok")->text().trimmed(), "FV/77");
  EXPECT_FALSE(stock.findChild<QPushButton*>("bt_pz")->isEnabled());
  // The accepted file turns up under the extension TX1, while the file that was not chosen keeps
  // its name.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "FAKT.TX1"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "A.TXT"));
}

// A file copied from a Windows share keeps its name in Windows-1250 bytes:
// it is listed under that name read in the code page, and it reads.
TEST_F(ReadZPlkWindowTest, AFileNamedInWindows1250IsListedAndRead) {
  // The hex escape ends at the dot, which is no hex digit. The byte A5 standing alone is not valid
  // UTF-8, so the name cannot be shown without going through the code page.
  const std::string name = "DOSTAWA_\xA5.TXT";  // "Ą" in Windows-1250
  {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << bytes_of({p_line("123", "klocki")});
  }
  open_procedure("PZ.");
  ASSERT_NE(window(), nullptr);
  auto* grid = child<QTableWidget>("Grid1");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text().trimmed(), QString::fromUtf8("DOSTAWA_Ą.TXT"));
  EXPECT_EQ(shown("pole_plk"), QString::fromUtf8("DOSTAWA_Ą.TXT"));
  click("bt_read");
  // The last message is added to the failure text only if a box was shown at all.
  EXPECT_EQ(impt_rows(), 1u) << (dialogs_->shown().empty() ? "" : dialogs_->last().text);
  click("Command1");
}

// An issue list: its own columns, the lines over the stock in yellow and
// the four-line warning shown after the reading.
TEST_F(ReadZPlkWindowTest, AnIssueListMarksTheLinesOverTheStockAndWarns) {
  // Card 7 has 3 in stan and 2 in stan_dp, and the list asks for 5, so the line is over the stock;
  // the 30 in stan_wz does not make up for it. Card 8 has 9 against the 1 asked for and keeps the
  // plain grey.
  goods(7, {{"kod_prod", Value("FILTR-7")}, {"nazwa", Value("Filtr")}});
  card(7, {{"stan", Value(3.0)}, {"stan_dp", Value(2.0)}, {"stan_wz", Value(30.0)}});
  goods(8, {{"kod_prod", Value("OLEJ-8")}, {"nazwa", Value("Olej")}});
  card(8, {{"stan", Value(9.0)}, {"stan_dp", Value(9.0)}});
  write("L.RW", {"7|FILTR-7|5.000|szt|0|0|1.000", "0|OLEJ-8|1.000|szt|0|0|1.000"});
  start("RW.");
  open_procedure("RW.");
  EXPECT_TRUE(child<QLabel>("lu1")->isHidden());
  click("bt_kor");
  EXPECT_FALSE(child<QLineEdit>("pole_pth")->isReadOnly());
  EXPECT_TRUE(child<QLineEdit>("pole_typ")->isReadOnly());  // an issue list keeps "-"
  click("bt_kor");
  ASSERT_EQ(shown("pole_plk"), "L.RW");
  click("bt_read");
  auto* grid = child<QTableWidget>("Grid1");
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "Stan");
  EXPECT_EQ(grid->item(0, 0)->background().color(), QColor(255, 255, 0));
  EXPECT_EQ(grid->item(1, 0)->background().color(), QColor(211, 211, 211));
  for (const char* l : {"lu1", "lu2", "lu3", "lu4"})
    EXPECT_FALSE(child<QLabel>(l)->isHidden()) << l;
  EXPECT_EQ(child<QLabel>("lu2")->text(), QString::fromUtf8("żółto zostaną pominięte lub"));
  // Giving up the list brings back the file view in the same window: two list lines become one
  // file row again.
  click("bt_rez");
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Nazwa pliku");
  EXPECT_EQ(grid->rowCount(), 1);
}

TEST_F(ReadZPlkWindowTest, TheSupplierPriceListOfASlotOpensAsCenZew) {
  // The target folders of the slots: N finds its table in ns, C finds its own in pg.
  for (const char* f : {"ns", "pg"}) std::filesystem::create_directories(dir_.path() / f);
  const store::Structure fields = {{"KOD_PROD", 'C', 20, 0, 0}, {"NAZWA", 'C', 40, 0, 0}};
  for (const char* file : {"ns/CENY_MN.DBF", "pg/CENY_PG.DBF"}) {
    store::CreateOptions co;
    co.clock = &cx_.clock();
    ASSERT_TRUE(store::Table::create(dir_.path() / file, fields, cx_.errors(), co));
  }
  cx_.vars->set("cen_frm1", Value("N"));
  cx_.vars->set("cen_trg1", Value("ns"));
  cx_.vars->set("cen_frm2", Value("C"));
  cx_.vars->set("cen_trg2", Value("pg"));
  cx_.vars->set("cen_frm3", Value("X"));  // names no table
  cx_.vars->set("cen_trg3", Value("pg"));
  cx_.vars->set("cen_frm4", Value("S"));  // no table file there
  cx_.vars->set("cen_trg4", Value("pg"));
  // area_of gives 0 when no table is open under the alias; the empty string then stands for "no
  // list open". The stem is put in capitals, so the letter case of the file name does not matter.
  auto list = [&] {
    const int a = s().area_of("CEN_ZEW");
    return a ? text::upper(s().area(a)->table->path().stem().string()) : std::string();
  };
  struct Case {
    double cen_main;
    int slot;
    // A cen_main of 0 falls back to slot 1. Slot 3 is kept as the chosen number even though its
    // letter X opens nothing.
    const char* table;  // after the opening
  } cases[] = {{2, 2, "CENY_PG"}, {1, 1, "CENY_MN"}, {3, 3, ""}, {0, 1, "CENY_MN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cen_main);
    // A list left open by the case before has to go first, or the case that expects none would
    // still see it.
    if (const int a = s().area_of("CEN_ZEW")) s().close(a);
    cx_.vars->set("cen_main", Value(c.cen_main));
    ReadZPlk w(cx_);
    // The slot is known as soon as the object is made; the table is looked for in open().
    EXPECT_EQ(w.price_slot(), c.slot);
    w.open("PZ.");
    EXPECT_EQ(list(), c.table);
  }
  // Set later: another slot replaces it; a number out of range, a letter
  // without a table or a missing file leave it.
  ReadZPlk w(cx_);
  w.pole_num(2);
  EXPECT_EQ(list(), "CENY_PG");
  for (int n : {0, 5, 3, 4}) {
    w.pole_num(n);
    EXPECT_EQ(list(), "CENY_PG") << n;
  }
  // Through the window's field as a script sets it.
  open_procedure("PZ.");
  std::vector<Value> one{Value(1.0)};
  (*qobject_cast<ui::Window*>(window())->method("pole_num"))(one);
  EXPECT_EQ(list(), "CENY_MN");
}

TEST_F(ReadZPlkWindowTest, RefusalsShowTheirTextsAndLeaveTheFileList) {
  // Each file is refused for a reason of its own: an unsuitable record, a space in the name, lines
  // of no known type, a name without RIC240, and content that is no table.
  write("STD.DOK", {cols({{88, "1"}})});
  write("BEZ NR.TXT", {p_line("1", "x")});
  write("ZLY.TXT", {"2 nic", "3 nic"});
  write("FAKTURA", {"x"});
  write("FV2.DBF", {"\x03\x7f garbage \x01\x02 of no table"});
  struct Case {
    const char* kind;
    const char* typ;  // typed into the window ("" keeps the stored one)
    const char* file;
    std::string text;
  } cases[] = {
      {"PW.", "", "STD.DOK", "Ten plik mi się nie podoba..."},
      {"PZ.", "", "BEZ NR.TXT", "Nazwa pliku nie może zawierać spacji..."},
      {"PZ.", "", "ZLY.TXT", "Ten plik mi się nie podoba..."},
      {"PZ.", "F", "FAKTURA", "Nazwa pliku dostawy w formacie F musi zawierać tekst 'RIC240'..."},
      {"PZ.", "B", "FV2.DBF", "Nie mogę otworzyć pliku: " + (folder_ / "FV2.DBF").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The boxes pile up between cases, and both the first and the last are looked at below, so
    // each case has to start with none.
    dialogs_->clear();
    open_procedure(c.kind);
    ASSERT_NE(window(), nullptr);
    // The type field can be edited only between the two clicks. The cases that type a letter come
    // last, after those that read with the stored one.
    if (*c.typ) {
      click("bt_kor");
      child<QLineEdit>("pole_typ")->setText(c.typ);
      click("bt_kor");
    }
    // Picks the file by name and not by grid row, so the order of the list plays no part.
    std::vector<Value> file{Value(c.file)};
    (*qobject_cast<ui::Window*>(window())->method("pole_pok"))(file);
    EXPECT_EQ(shown("pole_plk").toStdString(), c.file);
    click("bt_read");
    ASSERT_FALSE(dialogs_->shown().empty());
    // The file's own message is the first box the clerk sees.
    const auto& shown = dialogs_->shown();
    // Boxes of other kinds may also be recorded; only messages count here.
    const auto box = std::find_if(shown.begin(), shown.end(), [](const ui::Shown& d) {
      return d.kind == ui::Shown::Kind::Message;
    });
    ASSERT_NE(box, shown.end());
    EXPECT_EQ(text::upper(box->text), text::upper(c.text));
    // First and last must both carry this text, so no second, more general message may follow it.
    EXPECT_EQ(text::upper(dialogs_->last().text), text::upper(c.text));
    EXPECT_EQ(dialogs_->last().title, "Nic z tego...");
    // A refused file leaves the window on its file list, with nothing to accept and nothing
    // staged.
    EXPECT_EQ(child<QTableWidget>("Grid1")->horizontalHeaderItem(0)->text(), "Nazwa pliku");
    EXPECT_FALSE(child<QPushButton>("bt_akc")->isEnabled());
    EXPECT_EQ(impt_rows(), 0u);
    click("Command1");
    EXPECT_EQ(window(), nullptr);
  }
  // The file list's own states.
  struct Listing {
    const char* kind;
    const char* typ;
    const char* pth;  // nullptr: the import folder
    const char* lab;
  } listings[] = {{"PZ.", "S", nullptr, "błędne parametry!"},
                  {"PZ.", "P", "", "brak ścieżki!"},
                  {"PZ.", "A", nullptr, "Nie znaleziono odpowiednich plików..."}};
  for (const Listing& l : listings) {
    SCOPED_TRACE(l.typ);
    open_procedure(l.kind);
    click("bt_kor");
    child<QLineEdit>("pole_typ")->setText(l.typ);
    // The temporary string behind c_str() lives until the whole statement ends, and by then
    // setText has its own QString.
    child<QLineEdit>("pole_pth")->setText(l.pth ? l.pth : folder_.string().c_str());
    // pole_ref takes no argument and lists the files again from what the fields hold now. The
    // second bt_kor click is left out, so this works on unsaved entries.
    std::vector<Value> none;
    (*qobject_cast<ui::Window*>(window())->method("pole_ref"))(none);
    EXPECT_EQ(child<QLabel>("lab_err")->text().toStdString(), l.lab);
    click("Command1");
  }
}

TEST_F(ReadZPlkWindowTest, AStagingTableOrBFileHeldByAnotherProcessIsNotRead) {
  write("FAKT.TXT", {p_line("1", "x")});
  const std::filesystem::path b = folder_ / "FV1.DBF";
  ASSERT_TRUE(s().create(b, {{"ENAZWA", 'C', 30, 0, 0}, {"EILOSC", 'N', 10, 3, 0}}, "FVB"));
  s().append_blank("FVB");
  s().replace("FVB", {{"enazwa", Value("lampa")}, {"eilosc", Value(1.0)}});
  // Closed here so that this process does not stand in the way of the other one's exclusive
  // opening.
  s().close(s().area_of("FVB"));
  struct Case {
    const char* typ;
    const char* file;
    // For P the held file is the staging table that the text is loaded into; for B it is the
    // chosen file itself. The message must name whichever could not be opened.
    std::filesystem::path held;
  } cases[] = {{"P", "FAKT.TXT", data::data_file(cx_, "MAG_01\\IMP_PC.DBF")}, {"B", "FV1.DBF", b}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typ);
    dialogs_->clear();
    store::testing::WorkerProcess other(QEL_STORE_WORKER, {"hold", c.held.string(), "exclusive"});
    // Waits until the other process reports its hold; clicking any earlier would race with it.
    ASSERT_EQ(other.line(), "open");
    open_procedure("PZ.");
    if (std::string(c.typ) != "P") {
      click("bt_kor");
      child<QLineEdit>("pole_typ")->setText(c.typ);
      click("bt_kor");
    }
    std::vector<Value> file{Value(c.file)};
    (*qobject_cast<ui::Window*>(window())->method("pole_pok"))(file);
    click("bt_read");
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_THAT(dialogs_->last().text, HasSubstr("Nie mogę otworzyć pliku: "));
    EXPECT_EQ(text::upper(dialogs_->last().text),
              text::upper("Nie mogę otworzyć pliku: " + c.held.string()));
    EXPECT_EQ(dialogs_->last().title, "Nic z tego...");
    EXPECT_EQ(impt_rows(), 0u);
    EXPECT_FALSE(child<QPushButton>("bt_akc")->isEnabled());
    // End of input lets the other process finish, and wait() returns only after it has exited.
    // Both must come before the second click, which needs the file free.
    other.close_stdin();
    EXPECT_EQ(other.wait(), 0);
    // Once the other process let go, the same file reads.
    click("bt_read");
    // The same window reads on a second click, without being opened or pointed at the file again,
    // and stages the one line.
    EXPECT_EQ(impt_rows(), 1u) << dialogs_->last().text;
    click("Command1");
  }
}

}  // namespace
}  // namespace qel::stock::testing
