// Lines read at once into the document in preparation: the whole warehouse
// issued (its stock cards, kits, the supplier limit), the import window chosen
// by kind and format and its header taken over, and the item buffer with the
// available stock the reserving kinds take.
#include "stock/import/read_lines.h"

#include <QCoreApplication>
#include <QPushButton>

#include "../stock_fixture.h"
#include "import_fixture.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "stock/register_stock.h"
#include "stock/window/m_rob_zak_window.h"

namespace qel::stock::testing {
namespace {

using trade::num;
using trade::txt;
using ui::Answer;

// Exercises bt_read, bt_read_right and bt_buf_dok on a document in preparation, whose lines go
// into DOK while the available stock in MG goes down. SetUp lays out four goods with different
// stock and registers recorders under the names of the two import windows; they note each call in
// opened_ and, when header_ is set, fill the mb_ header variables. Dialog answers are queued
// before the call that asks. The last two tests go through the real stock window and its button.
class ReadLinesTest : public StockTest {
 protected:
  void TearDown() override {
    close_windows(cx_);
    StockTest::TearDown();
  }
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    register_import(cx_.registry());
    goods(7, {{"nazwa", Value("Filtr")}, {"vat", Value(23)}, {"dostawca", Value(123.0)}});
    // Fewer pieces are available (3) than on the books (5), so the tests can tell which figure was
    // taken. The average cost is 50.5 / 5 = 10.1.
    card(7, {{"stan", Value(5.0)},
             {"stan_dp", Value(3.0)},
             {"stan_wz", Value(50.5)},
             {"lokal", Value("R-1")}});
    goods(8, {{"nazwa", Value("Olej")}});
    // Available stock below zero: there is nothing to issue, although the books show 4.
    card(8, {{"stan", Value(4.0)}, {"stan_dp", Value(-1.0)}});
    // The Z in zestaw marks a kit. It has stock, so only this mark can keep it out of a
    // whole-warehouse issue.
    goods(9, {{"nazwa", Value("Zestaw")}, {"zestaw", Value("Z")}});
    card(9, {{"stan", Value(4.0)}, {"stan_dp", Value(4.0)}});
    goods(10, {{"nazwa", Value("Pasek")}, {"dostawca", Value(5.0)}});
    card(10, {{"stan", Value(2.0)}, {"stan_dp", Value(2.0)}, {"stan_wz", Value(9.0)}});
    // Added after register_import, so that a lookup of either name reaches the recorder and no
    // import window opens.
    for (const char* name : {"read_z_plk", "read_plk"})
      cx_.registry().add(name, [this, name](Context&, std::vector<Value>& a) {
        opened_.push_back(std::string(name) + " " + (a.empty() ? "" : a[0].text()));
        // An empty header_ plays a window that read no header: the mb_ variables stay as they
        // were.
        if (!header_.empty()) {
          cx_.vars->set("mb_dok", Value(header_));
          cx_.vars->set("mb_dok_dat", Value(*Date::from_ymd(2025, 3, 4)));
          cx_.vars->set("mb_termin", Value(*Date::from_ymd(2025, 3, 18)));
          cx_.vars->set("mb_ktr", Value(77.0));
        }
        return Value(true);
      });
  }
  std::vector<double> dok_column(const char* field) {
    std::vector<double> out;
    s().scan(*s().area(kDokArea), [&] {
      out.push_back(num(s(), "DOK", field));
      return true;
    });
    return out;
  }
  // Each row is item, quantity and price. The array counts from 1, and lp_buf tells the reader how
  // many of its rows are in use.
  void fill_buffer(const std::vector<std::array<double, 3>>& rows) {
    vars::Array* buf = cx_.vars->array("tb_buf");
    ASSERT_NE(buf, nullptr);
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < 3; ++c) buf->set(r + 1, c + 1, Value(rows[r][c]));
    cx_.vars->set("lp_buf", Value(static_cast<double>(rows.size()), 0));
  }
  std::vector<std::string> opened_;
  std::string header_;
};

TEST_F(ReadLinesTest, WholeWarehouseTakesTheSmallerStockAtAverageCostAndSkipsKits) {
  start("RW.");
  EXPECT_EQ(d().c("bt_read").caption, kFromFile);
  bt_read_right(d());
  EXPECT_EQ(d().c("bt_read").caption, kWholeWarehouse);
  dialogs_->answer(Answer::Yes);
  bt_read(d());
  // Item 7 gives the smaller of 5 and 3, item 10 gives 2 of 2. Item 8 has nothing available and
  // item 9 is a kit, so both stay out and their stock is unchanged below.
  EXPECT_EQ(dok_column("indeks"), (std::vector<double>{7, 10}));
  EXPECT_EQ(dok_column("ilosc"), (std::vector<double>{3, 2}));
  EXPECT_EQ(dok_column("cenaz"), (std::vector<double>{10.1, 4.5}));  // book value / book stock
  EXPECT_EQ(mg(7, "stan_dp"), 0);
  EXPECT_EQ(mg(8, "stan_dp"), -1);
  EXPECT_EQ(mg(9, "stan_dp"), 4);
  EXPECT_EQ(d().text("pole_lok"), "");
  EXPECT_FALSE(d().c("bt_rw").enabled);  // the kind is fixed by the lines
}

TEST_F(ReadLinesTest, ALocationNumberOffersTheSupplierLimit) {
  for (Answer limit : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(static_cast<int>(limit));
    start("MM-");
    // The round before has reserved stock, so both cards are set back to their first figures and
    // the two rounds differ only in the answer.
    for (double ind : {7, 10}) {
      ASSERT_TRUE(trade::seek_index(s(), "MG", ind));
      s().replace("MG", {{"stan_dp", Value(ind == 7 ? 3.0 : 2.0)}});
    }
    // 123 is the supplier of item 7, while item 10 has supplier 5. Answering Yes to the limit
    // therefore leaves only item 7.
    d().set("pole_lok", Value("123"));
    dialogs_->clear();
    // Answers are used up in the order of the questions: first the whole warehouse, then the
    // supplier limit.
    dialogs_->answer(Answer::Yes).answer(limit);
    bt_read(d());
    ASSERT_EQ(dialogs_->shown().size(), 2u);
    EXPECT_EQ(dialogs_->shown()[0].text,
              "Czy rzeczywiście chcesz przygotować dokument, który przesunie cały magazyn?");
    EXPECT_EQ(dialogs_->shown()[1].text,
              "Czy chcesz ograniczyć operację do towarów dostawcy o numerze: 123?");
    const std::vector<double> want =
        limit == Answer::Yes ? std::vector<double>{7} : std::vector<double>{7, 10};
    EXPECT_EQ(dok_column("indeks"), want);
  }
}

TEST_F(ReadLinesTest, TheKindAndFormatChooseTheImportWindowAndItsHeaderIsTaken) {
  // Format D leads to read_plk only for PZ.; the other kinds that import use read_z_plk even with
  // D. PZK and DW. open no window.
  struct Case {
    const char* kind;
    const char* typ;
    const char* window;  // nullptr: nothing opens
  } cases[] = {{"PZ.", "D", "read_plk PZ."},   {"PZ.", "M", "read_z_plk PZ."},
               {"PW.", "D", "read_z_plk PW."}, {"MM+", "D", "read_z_plk MM+"},
               {"RW.", "D", "read_z_plk RW."}, {"PZK", "M", nullptr},
               {"DW.", "M", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + c.typ);
    cx_.vars->set("imp_typ", Value(c.typ));
    cx_.vars->save(data::data_file(cx_, "IMP.MEM"), vars::Selection::like("imp_*"));
    // The variable is spoiled after saving, so the right window opens only if bt_read loads the
    // format from IMP.MEM again.
    cx_.vars->set("imp_typ", Value("X"));
    start(c.kind);
    opened_.clear();
    bt_read(d());
    EXPECT_EQ(opened_, c.window ? std::vector<std::string>{c.window} : std::vector<std::string>{});
  }
  start("PZ.", 0);
  d().set("pole_dok", Value("FV-STARA"));
  bt_read(d());
  EXPECT_EQ(d().text("pole_dok"), "FV-STARA");  // no header read: left alone
  EXPECT_NE(s().area_of("IMPT"), 0);
  EXPECT_EQ(s().area_of("IMPMR"), 0);
  // From here the recorder leaves a header, and the same read now replaces the number typed before
  // and fills the dates and the contractor.
  header_ = "FV 12/2025";
  bt_read(d());
  EXPECT_EQ(d().text("pole_dok"), "FV 12/2025");
  EXPECT_EQ(d().date("pole_datas"), *Date::from_ymd(2025, 3, 4));
  EXPECT_EQ(d().date("pole_termin"), *Date::from_ymd(2025, 3, 18));
  EXPECT_EQ(d().num("pole_ktr"), 77);
  EXPECT_EQ(cx_.vars->get("mm_dok").text(), "FV 12/2025");
}

TEST_F(ReadLinesTest, TheBufferFillsLinesAndReservesForTheReservingKinds) {
  start("RW.");
  dialogs_->clear();
  bt_buf_dok(d());
  // With an empty buffer there is only this message and no question.
  ASSERT_EQ(dialogs_->shown().size(), 1u);
  EXPECT_EQ(dialogs_->last().text, "Bufor jest pusty...");
  EXPECT_EQ(dialogs_->last().timeout_ms, 4000);
  // Item 555 has no goods card. It still becomes a line, with its price from the buffer and a
  // blank name.
  fill_buffer({{7, 1, 2.5}, {10, 2, 3}, {555, 1, 1}});
  dialogs_->answer(Answer::Yes);
  bt_buf_dok(d());
  EXPECT_EQ(dialogs_->last().text, "Bufor zawiera 3 pozycji, wczytać je?");
  EXPECT_EQ(dok_column("indeks"), (std::vector<double>{7, 10, 555}));
  EXPECT_EQ(dok_column("cenar"), (std::vector<double>{2.5, 3, 1}));
  // One of the 3 available pieces is reserved here, and both pieces of item 10 below.
  EXPECT_EQ(mg(7, "stan_dp"), 2);
  EXPECT_EQ(mg(10, "stan_dp"), 0);
  s().go_bottom("DOK");
  EXPECT_EQ(text::alltrim(txt(s(), "DOK", "nazwa")), "");  // no goods card
  dialogs_->answer(Answer::Yes);
  bt_buf_dok(d());  // the buffer keeps its rows
  EXPECT_EQ(dok_column("indeks").size(), 6u);

  start("PZ.");
  dialogs_->answer(Answer::Yes);
  bt_buf_dok(d());
  EXPECT_EQ(dok_column("indeks").size(), 3u);
  EXPECT_EQ(mg(7, "stan_dp"), 3);  // the dropped issue gave back, the receipt took nothing
}

TEST_F(ReadLinesTest, TheWindowsButtonsReachTheRoutinesByName) {
  desk_.reset();
  ASSERT_TRUE(open_m_rob_zak(cx_).logical());
  MRobZak& w = *cx_.windows->find_as<MRobZak>("zak_obj");
  // The station, a new document and its kind are set on the window's own desk before the buffer is
  // read.
  w.desk().pole_stn(1);
  w.desk().bt_new_dok();
  w.desk().set_kind("PZ.");
  fill_buffer({{7, 1, 2.5}});
  dialogs_->answer(Answer::Yes);
  std::vector<Value> none;
  // No arguments are passed, so the routine has to find the document of the open stock window by
  // itself.
  EXPECT_TRUE((*cx_.registry().find("bt_buf_dok"))(cx_, none).logical());
  EXPECT_EQ(dok_column("indeks"), (std::vector<double>{7}));
  cx_.windows->close_all();
}

TEST_F(ReadLinesTest, ARightClickOnTheReadButtonSwitchesAnRwToTheWholeWarehouse) {
  for (const char* lang : {"PL", "DE"}) {
    // The language is set before the window opens, as the caption for reading from a file depends
    // on it. The whole-warehouse caption is the same in both languages.
    cx_.vars->set("glob_lang", Value(lang));
    const std::string from_file = std::string(lang) == "DE" ? "aus Datei" : kFromFile;
    desk_.reset();
    ASSERT_TRUE(open_m_rob_zak(cx_).logical());
    MRobZak& w = *cx_.windows->find_as<MRobZak>("zak_obj");
    w.desk().pole_stn(1);
    w.desk().bt_new_dok();
    w.desk().set_kind("RW.");
    w.push();
    auto* read = w.findChild<QPushButton*>("bt_read");
    ASSERT_NE(read, nullptr);
    // Emitting the signal directly takes the place of a right click. The first one switches to the
    // whole warehouse and the second switches back.
    read->customContextMenuRequested({});
    EXPECT_EQ(w.desk().c("bt_read").caption, kWholeWarehouse) << lang;
    read->customContextMenuRequested({});
    EXPECT_EQ(w.desk().c("bt_read").caption, from_file) << lang;
    cx_.windows->close_all();
    // Deletes the closed window now, before the next round opens another under the same name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
}  // namespace qel::stock::testing
