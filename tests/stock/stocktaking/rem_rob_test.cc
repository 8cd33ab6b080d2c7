// The stocktaking of a warehouse: its state file, the counts on the cards
// by hand and from a data collector's file, the list and the window.
#include <gmock/gmock.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/registry.h"
#include "platform/device/printers.h"
#include "platform/ui/print_destination.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"
#include "shell/services/state.h"
#include "stock/stocktaking/rem_rob.h"
#include "testkit/qt/keyboard.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {
namespace {

class RemRobTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    ui::set_windowless(true);
    cx_.vars->set("has_status", Value("RD"));
    goods(5, {{"kod_prod", Value("SRUBA-5")}, {"nazwa", Value("Śruba")}});
    goods(6, {{"kod_prod", Value("NAKR-6")}, {"nazwa", Value("Nakrętka")}});
    goods(7, {{"kod_prod", Value("PODKL-7")}});
    card(5, {{"stan", Value(5.0, 3)}, {"cenaz", Value(2.0, 4)}});
    card(6, {{"stan", Value(3.0, 3)}, {"cenaz", Value(1.0, 4)}});
  }
  StockCount started() {
    StockCount c(cx_, 1);
    c.activate();
    dialogs_->answer(ui::Answer::Yes);
    EXPECT_TRUE(c.bt_new());
    return c;
  }
  double rem(double ind) { return mg(ind, "remanent"); }
  // The window opened by its procedure for a stocktaker and shown, active.
  QWidget* shown_window() {
    register_rem_rob(cx_.registry());
    std::vector<Value> args{Value(1)};
    cx_.vars->set("has_status", Value("R"));
    ui::set_windowless(false);
    if (!cx_.registry().find("rem_rob")->operator()(cx_, args).logical()) return nullptr;
    QWidget* w = cx_.windows->find("rem_obj");
    if (!w) return nullptr;
    w->show();
    QApplication::setActiveWindow(w);
    return w;
  }
  std::filesystem::path write_count_file(const std::string& body) {
    cx_.vars->set("czyt_pth", Value(dir_.path().string()));
    cx_.vars->set("czyt_plk", Value("Pal.INV"));
    const auto p = dir_.path() / "Pal.INV.csv";
    std::ofstream(p, std::ios::binary) << body;
    return p;
  }
};

TEST_F(RemRobTest, TheStateFollowsStartDeleteAndReopenInItsFile) {
  StockCount c(cx_, 1);
  c.activate();
  EXPECT_TRUE(std::filesystem::exists(rem_file(cx_, 1)));  // made on first activation
  EXPECT_EQ(c.header(), "Magazyn nr  1   -   Brak danych o remanencie");
  EXPECT_FALSE(c.list_shown());
  struct Enabled {
    bool nw, del, roz, rej, dop, mode, read;
  };
  auto enabled = [&] {
    return Enabled{c.can_new(), c.can_del(),  c.can_roz(), c.can_rej(),
                   c.can_dop(), c.can_mode(), c.can_read()};
  };
  auto same = [](Enabled a, Enabled b) {
    return a.nw == b.nw && a.del == b.del && a.roz == b.roz && a.rej == b.rej && a.dop == b.dop &&
           a.mode == b.mode && a.read == b.read;
  };
  EXPECT_TRUE(same(enabled(), {true, false, false, false, false, false, false}));
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(c.bt_new());
  EXPECT_EQ(c.header(), "Magazyn nr  1   -   Remanent rozpoczęty w dniu: 2024.03.05  -   W TOKU");
  EXPECT_TRUE(same(enabled(), {false, true, true, true, true, true, true}));
  EXPECT_EQ(rem(5), kNotCounted);
  EXPECT_EQ(rem(6), kNotCounted);
  EXPECT_TRUE(c.list_shown());

  // Another station reads what was saved.
  cx_.vars->set("rem_status", Value(""));
  read_rem(cx_, 1);
  EXPECT_EQ(trade::var_text(cx_, "rem_status"), "NEW");
  EXPECT_FALSE(c.reopen());  // only a registered one reopens

  cx_.vars->set("rem_status", Value("REJ"));
  cx_.vars->set("rem_dataz", Value(*Date::from_ymd(2024, 3, 6)));
  save_rem(cx_, 1);
  c.activate();
  EXPECT_THAT(c.header(), ::testing::EndsWith("zakończony w dniu: 2024.03.06"));
  EXPECT_TRUE(same(enabled(), {true, true, false, false, false, true, false}));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(c.reopen());
  read_rem(cx_, 1);
  EXPECT_EQ(trade::var_text(cx_, "rem_status"), "NEW");

  ASSERT_TRUE(trade::seek_index(s(), "MG", 5));
  ASSERT_TRUE(s().replace("MG", {{"remanent", Value(2.0, 3)}}));
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(c.bt_del());
  read_rem(cx_, 1);
  EXPECT_EQ(trade::var_text(cx_, "rem_status"), "");
  EXPECT_FALSE(c.list_shown());
  EXPECT_DOUBLE_EQ(rem(5), 2);  // counts stay on the cards
}

TEST_F(RemRobTest, DeletingAndReopeningNeedTheRightD) {
  StockCount c = started();
  cx_.vars->set("has_status", Value("R"));
  EXPECT_FALSE(c.bt_del());
  EXPECT_EQ(dialogs_->last().text, "Żeby skasować remanent musisz mieć uprawnienia 'dyspozytora'");
  EXPECT_FALSE(c.reopen());
  EXPECT_EQ(dialogs_->last().text,
            "Żeby przywrócić remanent musisz mieć uprawnienia 'dyspozytora'");
  EXPECT_FALSE(c.bt_rej());
  EXPECT_EQ(dialogs_->last().text,
            "Żeby zarejestrować remanent musisz mieć uprawnienia 'dyspozytora'");
  read_rem(cx_, 1);
  EXPECT_EQ(trade::var_text(cx_, "rem_status"), "NEW");
}

TEST_F(RemRobTest, UncountedCardsCountAsStockOrAsZero) {
  struct Case {
    double stan, remanent;
    bool as_stock;
    double counted, surplus, shortage;
  };
  const Case cases[] = {
      {5, kNotCounted, true, 5, 0, 0}, {5, kNotCounted, false, 0, 0, 5},
      {5, 7, true, 7, 2, 0},           {5, 3, false, 3, 0, 2},
      {5, 0, true, 0, 0, 5},
  };
  for (const Case& c : cases) {
    const CountFigures f = count_figures(c.stan, c.remanent, c.as_stock);
    EXPECT_EQ(f.counted, c.counted) << c.remanent << " " << c.as_stock;
    EXPECT_EQ(f.surplus, c.surplus) << c.remanent << " " << c.as_stock;
    EXPECT_EQ(f.shortage, c.shortage) << c.remanent << " " << c.as_stock;
  }
  StockCount c = started();
  c.set_opc_typ(2);
  ASSERT_FALSE(c.rows().empty());
  const CountRow& r = c.rows().front();
  EXPECT_EQ(r.indeks, 5);
  EXPECT_EQ(r.shortage, 5);
  EXPECT_EQ(r.colour, 0x00ff7fu);  // not counted
  c.set_opc_typ(1);
  EXPECT_EQ(c.rows().front().counted, 5);
}

TEST_F(RemRobTest, AdditionsAddUpAndANewCardWaitsForItsPrice) {
  StockCount c = started();
  bool price = false;
  c.set_current(5);
  ASSERT_TRUE(c.bt_dop(2, 2, price));
  ASSERT_TRUE(c.bt_dop(1.5, 2, price));
  EXPECT_DOUBLE_EQ(rem(5), 3.5);
  ASSERT_TRUE(c.bt_dop(-0.5, 2, price));
  EXPECT_DOUBLE_EQ(rem(5), 3);
  EXPECT_EQ(c.pole_pok().dif, "BRAK  2.000 ");
  EXPECT_EQ(c.rows().front().colour, 0xff7f7fu);

  c.set_current(6);
  ASSERT_TRUE(c.bt_dop(0, 1, price));  // counted as 0: the whole stock is short
  EXPECT_DOUBLE_EQ(rem(6), 0);

  c.set_current(7);  // no card in the warehouse yet
  EXPECT_EQ(c.pole_pok().stan, "brak danych");
  EXPECT_FALSE(c.bt_dop(4, 0, price));
  EXPECT_TRUE(price);
  EXPECT_DOUBLE_EQ(rem(7), 0);  // a card made during the count starts at 0
  ASSERT_TRUE(c.bt_dop(4, 3.5, price));
  EXPECT_DOUBLE_EQ(rem(7), 4);
  EXPECT_DOUBLE_EQ(mg(7, "cenaz"), 3.5);
  EXPECT_EQ(c.pole_pok().rem, "4.000");
  // A count the card's field cannot hold is refused aloud, the card kept.
  EXPECT_FALSE(c.bt_dop(9999999999999.0, 3.5, price));
  EXPECT_FALSE(price);
  EXPECT_DOUBLE_EQ(rem(7), 4);
  EXPECT_EQ(dialogs_->last().text, "Ilość nie mieści się w polu spisu - nie dopisano...");
}

TEST_F(RemRobTest, TheCountFileAddsKnownCodesAfterTheQuestion) {
  StockCount c = started();
  const auto p = write_count_file(
      "\"SRUBA-5\",1.5\r\nSRUBA-5,2,x\r\nsruba-5,9\r\n"
      "\"SRUBA-5\",0.5\r\nNAKR-6,3.25\r\n");
  dialogs_->answer(ui::Answer::No);
  EXPECT_EQ(c.bt_read(), 0);
  EXPECT_THAT(dialogs_->last().text, ::testing::HasSubstr("1.   sruba-5\n"));
  EXPECT_EQ(dialogs_->last().title, "Mam wątpliwości...");
  EXPECT_EQ(rem(5), kNotCounted);
  EXPECT_TRUE(std::filesystem::exists(p));

  dialogs_->answer(ui::Answer::Yes).answer(ui::Answer::No);
  EXPECT_EQ(c.bt_read(), 4);
  EXPECT_DOUBLE_EQ(rem(5), 4);
  EXPECT_DOUBLE_EQ(rem(6), 3.25);
  EXPECT_EQ(dialogs_->last().text, "Dane wczytane (nie wszystkie), usunąć plik źródłowy?");
  EXPECT_EQ(dialogs_->last().title, "Wczytano 4 pozycji - ten plik jest już zbędny...");
  EXPECT_TRUE(std::filesystem::exists(p));

  // A count too large for the card's field is not read and says so.
  write_count_file("NAKR-6,99999999999999\r\n");
  dialogs_->answer(ui::Answer::No);
  EXPECT_EQ(c.bt_read(), 0);
  EXPECT_DOUBLE_EQ(rem(6), 3.25);
  EXPECT_EQ(dialogs_->last().text, "Dane wczytane (nie wszystkie), usunąć plik źródłowy?");
  EXPECT_EQ(dialogs_->last().title, "Wczytano 0 pozycji - ten plik jest już zbędny...");

  write_count_file("NAKR-6,1\r\n");
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_EQ(c.bt_read(), 1);
  EXPECT_DOUBLE_EQ(rem(6), 4.25);
  EXPECT_FALSE(std::filesystem::exists(p));
  EXPECT_EQ(c.bt_read(), 0);
  EXPECT_EQ(dialogs_->last().title, "Nic z tego, wprowadzaj ręcznie...");
}

TEST_F(RemRobTest, TheSearchTriesTheKeysInTurnAndTheLocationListOrdersByPlace) {
  StockCount c = started();
  EXPECT_TRUE(c.pole_seek("nakr"));
  EXPECT_EQ(c.current(), 6);
  EXPECT_TRUE(c.pole_seek("śruba"));  // the name, any case
  EXPECT_EQ(c.current(), 5);
  EXPECT_TRUE(c.pole_seek("7"));
  EXPECT_EQ(c.current(), 7);
  EXPECT_FALSE(c.pole_seek("ZZZ"));

  ASSERT_TRUE(trade::seek_index(s(), "MG", 5));
  s().replace("MG", {{"lokal", Value("B-02-LONGER-PLACE")}});
  ASSERT_TRUE(trade::seek_index(s(), "MG", 6));
  s().replace("MG", {{"lokal", Value("A-01")}, {"stan", Value(0.0, 3)}});
  c.pole_uklad("S");
  ASSERT_EQ(c.mode(), "S");
  ASSERT_EQ(c.rows().size(), 2u);
  EXPECT_EQ(c.rows()[0].indeks, 6);
  EXPECT_EQ(c.rows()[1].lokal, "B-02-LONGE");
  c.pole_zero("N");
  ASSERT_EQ(c.rows().size(), 1u);
  EXPECT_EQ(c.rows()[0].indeks, 5);
}

TEST_F(RemRobTest, TheListShowsEachTextWithoutItsBlanksInBothLayouts) {
  struct Case {
    double ind;
    const char* nazwa;
    const char* kod_prod;
    const char* kod_dostaw;
    const char* jm;
    const char* lokal;
    const char* shown_name;
    const char* shown_code;
    const char* shown_unit;
    const char* shown_place;
  };
  const Case cases[] = {
      {11, "  Łożysko źródła  ", " ŁÓD-11", "dost 1 ", " szt", " A-1 ", "Łożysko źródła",
       "ŁÓD-11 / dost 1", "szt", "A-1"},
      {12, "", "BLANK-12", "", "", "", "", "BLANK-12", "", ""},
      {13, "Żółw", "ZOLW-13", "   ", "kg  ", "Ż-2", "Żółw", "ZOLW-13", "kg", "Ż-2"},
  };
  for (const Case& k : cases) {
    goods(k.ind, {{"nazwa", Value(k.nazwa)},
                  {"kod_prod", Value(k.kod_prod)},
                  {"kod_dostaw", Value(k.kod_dostaw)},
                  {"jedn_miary", Value(k.jm)}});
    card(k.ind, {{"stan", Value(1.0, 3)}, {"lokal", Value(k.lokal)}});
  }
  StockCount c = started();
  for (const char* layout : {"C", "S"}) {
    SCOPED_TRACE(layout);
    c.pole_uklad(layout);
    ASSERT_EQ(c.mode(), layout);
    for (const Case& k : cases) {
      SCOPED_TRACE(k.ind);
      const auto row = std::find_if(c.rows().begin(), c.rows().end(),
                                    [&](const CountRow& r) { return r.indeks == k.ind; });
      ASSERT_NE(row, c.rows().end());
      EXPECT_EQ(row->nazwa, k.shown_name);
      EXPECT_EQ(row->oznaczenie, k.shown_code);
      EXPECT_EQ(row->jm, k.shown_unit);
      EXPECT_EQ(row->lokal, k.shown_place);
    }
  }
}

// Each row shows its own goods' first card, whatever order the catalogue is
// walked in. By producer code, the goods from 1020 come in index order (each
// card the one after the last), those from 2020 in the reverse, those from
// 3020 in runs of five in index order with the runs reversed (cards found by
// steps inside a run, by seeks across runs and for long after a miss); then
// all of them by index. Some goods have no card; one of each range has two,
// of which the first counts.
TEST_F(RemRobTest, EveryRowShowsItsOwnCardInEveryOrderOfTheCatalogue) {
  for (int base : {1000, 2000, 3000}) {
    for (int ind = base + 20; ind < base + 220; ++ind) {
      const int key = base == 1000 ? ind : base == 2000 ? 10000 - ind : (1000 - ind / 5) * 10 + ind % 5;
      char code[24];
      std::snprintf(code, sizeof code, "%c%06d", 'A' + base / 1000 - 1, key);
      goods(ind, {{"kod_prod", Value(code)}});
      if (ind % 7 != 0) card(ind, {{"stan", Value(static_cast<double>(ind), 3)}});
      if (ind == base + 103) card(ind, {{"stan", Value(1.0, 3)}});
    }
  }
  store::WorkArea* cn = s().area("CN");
  ASSERT_TRUE(s().set_order(*cn, "cennik2"));
  StockCount c = started();
  for (const char* order : {"cennik2", "cennik1"}) {
    SCOPED_TRACE(order);
    ASSERT_TRUE(s().set_order(*cn, order));
    c.pole_ref(1);
    ASSERT_EQ(c.rows().size(), 603u);
    for (const CountRow& r : c.rows()) {
      if (r.indeks < 1000) continue;
      SCOPED_TRACE(r.indeks);
      const int ind = static_cast<int>(r.indeks);
      EXPECT_EQ(r.card, ind % 7 != 0);
      EXPECT_EQ(r.stan, ind % 7 != 0 ? ind : 0);
      EXPECT_EQ(r.counted, r.stan);  // uncounted, counted as stock
    }
  }
}

// "Nowy remanent" lists the cards as its own pass over the stock table
// found them; the list must be the one a refresh makes by seeking each
// card: the first card of an index by record, none for a deleted card or a
// goods without one, a card without goods left out, in either layout.
TEST_F(RemRobTest, TheNewCountListsWhatARefreshFindsByItsCards) {
  // Cards lie against the index order, some twice, one deleted.
  for (int ind = 120; ind >= 10; --ind) {
    goods(ind, {{"kod_prod", Value("K" + std::to_string(1000 - ind))}});
    if (ind % 5 == 0) continue;  // goods without a card
    card(ind, {{"stan", Value(ind / 2.0, 3)}, {"lokal", Value("L" + std::to_string(ind % 7))}});
    if (ind % 9 == 0) card(ind, {{"stan", Value(1.0, 3)}, {"lokal", Value("SECOND")}});
  }
  card(500, {{"stan", Value(4.0, 3)}});  // no goods of its own
  ASSERT_TRUE(trade::seek_index(s(), "MG", 36));
  ASSERT_TRUE(s().delete_record("MG"));
  ASSERT_TRUE(trade::seek_index(s(), "MG", 36));  // the second card of 36 is left
  ASSERT_TRUE(trade::seek_index(s(), "MG", 44));
  ASSERT_TRUE(s().delete_record("MG"));
  store::WorkArea* cn = s().area("CN");
  auto same = [](const std::vector<CountRow>& a, const std::vector<CountRow>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      SCOPED_TRACE(a[i].indeks);
      EXPECT_EQ(a[i].indeks, b[i].indeks);
      EXPECT_EQ(a[i].card, b[i].card);
      EXPECT_EQ(a[i].stan, b[i].stan);
      EXPECT_EQ(a[i].counted, b[i].counted);
      EXPECT_EQ(a[i].is_counted, b[i].is_counted);
      EXPECT_EQ(a[i].lokal, b[i].lokal);
      EXPECT_EQ(a[i].colour, b[i].colour);
    }
  };
  for (const char* layout : {"C", "S"}) {
    for (const char* order : {"cennik1", "cennik2"}) {
      SCOPED_TRACE(std::string(layout) + " " + order);
      ASSERT_TRUE(s().set_order(*cn, order));
      StockCount c(cx_, 1);
      c.activate();
      c.pole_uklad(layout);
      dialogs_->answer(ui::Answer::Yes);
      ASSERT_TRUE(c.bt_new());
      const std::vector<CountRow> listed = c.rows();
      ASSERT_FALSE(listed.empty());
      c.pole_ref(1);
      same(listed, c.rows());
      for (const CountRow& r : listed) {
        if (r.indeks == 36) EXPECT_EQ(r.lokal, "SECOND");
        if (r.indeks == 44 || r.indeks == 45) EXPECT_FALSE(r.card);
        if (r.indeks == 27) EXPECT_EQ(r.stan, 13.5);  // the first of its two cards
      }
    }
  }
  EXPECT_EQ(rem(36), kNotCounted);
}

TEST_F(RemRobTest, TheDifferencesPrintoutTakesTheCardsThatDiffer) {
  StockCount c = started();
  bool price = false;
  c.set_current(6);
  ASSERT_TRUE(c.bt_dop(3, 1, price));  // equal to its stock
  EXPECT_EQ(c.bt_roz(1, dir_.path() / "roz.pdf"), 0);
  cx_.vars->set("glob_rem", Value(0));
  EXPECT_EQ(c.bt_roz(2, dir_.path() / "roz.pdf"), 1);  // the uncounted 5 is short
  cx_.vars->set("glob_rem", Value(1));
  c.set_current(5);
  ASSERT_TRUE(c.bt_dop(4, 2, price));
  std::filesystem::remove(dir_.path() / "roz.pdf");
  EXPECT_EQ(c.bt_roz(1, dir_.path() / "roz.pdf"), 1);
  // The layout prints the card with its stock, count and difference.
  const std::string cmd = "pdftotext -layout " + (dir_.path() / "roz.pdf").string() + " -";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  char buf[512];
  std::string text;
  while (pipe && fgets(buf, sizeof buf, pipe.get())) text += buf;
  EXPECT_NE(text.find("ROZBIEŻNOŚCI REMANENTOWE"), std::string::npos) << text;
  EXPECT_NE(text.find("Wartość rozbieżności razem:"), std::string::npos) << text;
  EXPECT_NE(text.find("\n5 "), std::string::npos) << text;
}

TEST_F(RemRobTest, WithoutPrintersTheDifferencesGoToTheDialogsPdf) {
  StockCount c = started();
  shell::services::state(cx_).printers =
      std::make_shared<device::FixedPrinterList>(std::vector<device::PrinterInfo>{});
  const auto pdf = dir_.path() / "roz_dialog.pdf";
  dialogs_->clear();
  dialogs_->reply(ui::pdf_destination(pdf));
  cx_.vars->set("glob_rem", Value(0));
  EXPECT_GT(c.bt_roz(2), 0);
  EXPECT_EQ(dialogs_->misfits(), 0) << "the PDF was offered";
  EXPECT_TRUE(std::filesystem::exists(pdf));
}

TEST_F(RemRobTest, TheCatalogueAndTheCardsAtTheirEndStayThere) {
  for (const char* a : {"CN", "MG"}) {
    s().go_bottom(a);
    s().skip(1, a);
  }
  const int errors = cx_.errors().count();
  StockCount c = started();  // the cards cleared, the rows built over the catalogue
  c.bt_roz(1, dir_.path() / "roz.pdf");
  EXPECT_EQ(cx_.errors().count(), errors) << cx_.errors().last().message;
  EXPECT_TRUE(s().eof("CN"));
  EXPECT_TRUE(s().eof("MG"));
}

TEST_F(RemRobTest, TheWindowIsOneUnderItsHandleAndNeedsTheRightR) {
  register_rem_rob(cx_.registry());
  std::vector<Value> args{Value(1)};
  cx_.vars->set("has_status", Value("A"));
  EXPECT_FALSE(cx_.registry().find("rem_rob")->operator()(cx_, args).logical());
  EXPECT_EQ(dialogs_->last().text, "Wymagany poziom uprawnień 'R'...");
  cx_.vars->set("has_status", Value("R"));
  ui::set_windowless(false);
  ASSERT_TRUE(cx_.registry().find("rem_rob")->operator()(cx_, args).logical());
  auto* w = cx_.windows->find("rem_obj");
  ASSERT_NE(w, nullptr);
  dialogs_->answer(ui::Answer::Yes);
  w->findChild<QPushButton*>("bt_new")->click();
  auto* grid = w->findChild<QTableWidget*>("Grid1");
  EXPECT_EQ(grid->columnCount(), 9);
  EXPECT_EQ(grid->rowCount(), 3);
  auto* seek = w->findChild<QLineEdit*>("pole_seek");
  seek->setText("");
  QTest::keyClicks(seek, "XYZ");
  EXPECT_THAT(seek->styleSheet().toStdString(), ::testing::HasSubstr("255,0,0"));
  // The item found stays current past the list's refresh (it is not the first row).
  seek->clear();
  QTest::keyClicks(seek, "SRUBA");
  EXPECT_EQ(w->findChild<QLineEdit*>("p_indeks")->text(), "5");
  EXPECT_EQ(grid->currentRow(), 2);
  seek->clear();
  QTest::keyClicks(seek, "NAKR");
  EXPECT_TRUE(seek->styleSheet().isEmpty());
  EXPECT_EQ(w->findChild<QLineEdit*>("p_indeks")->text(), "6");
  auto* dodaj = w->findChild<QLineEdit*>("p_dodaj");
  dodaj->selectAll();
  QTest::keyClicks(dodaj, "1,5");
  EXPECT_EQ(dodaj->text(), "1.5");
  w->findChild<QPushButton*>("bt_dop")->click();
  EXPECT_DOUBLE_EQ(rem(6), 1.5);
  w->findChild<QPushButton*>("bt_tryb")->click();
  EXPECT_TRUE(w->findChild<QPushButton*>("bt_zero")->isVisibleTo(w));
  // A second opening brings the same window forward.
  ASSERT_TRUE(cx_.registry().find("rem_rob")->operator()(cx_, args).logical());
  EXPECT_EQ(cx_.windows->find("rem_obj"), w);
  cx_.windows->close("rem_obj");
  ui::set_windowless(true);
}

// By keys alone: the search left by Tab or Enter goes to "DOPISZ" when it found
// the item and to the list when it did not; Enter in "DOPISZ" adds the count and
// goes back to the search. Both choices show what they hold at opening.
TEST_F(RemRobTest, TheCountIsTypedFromTheSearchThroughTheQuantity) {
  namespace kb = testkit;
  QWidget* w = shown_window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->findChild<QRadioButton*>("opc_typ_1")->isChecked());
  EXPECT_TRUE(w->findChild<QRadioButton*>("opc_hr_1")->isChecked());
  dialogs_->answer(ui::Answer::Yes);
  w->findChild<QPushButton*>("bt_new")->click();
  auto* seek = w->findChild<QLineEdit*>("pole_seek");
  auto focused = [] {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : std::string();
  };
  struct Case {
    const char* sought;
    Qt::Key leave;
    const char* focus_after;
  } cases[] = {{"ZZZ", Qt::Key_Tab, "Grid1"},      {"ZZZ", Qt::Key_Return, "Grid1"},
               {"NAKR", Qt::Key_Return, "p_dodaj"}, {"NAKR", Qt::Key_Tab, "p_dodaj"},
               {"SR", Qt::Key_Tab, "p_dodaj"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(kb::focus(seek));
    seek->clear();
    kb::type(c.sought);
    kb::press(c.leave);
    EXPECT_EQ(focused(), c.focus_after) << c.sought << " " << c.leave;
  }
  kb::type("2,5");
  kb::press(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(rem(5), 2.5);
  EXPECT_EQ(focused(), "pole_seek");
  EXPECT_TRUE(seek->text().isEmpty());
  // The other order of the printout leaves the treatment of the uncounted alone.
  w->findChild<QRadioButton*>("opc_hr_2")->click();
  EXPECT_TRUE(w->findChild<QRadioButton*>("opc_typ_1")->isChecked());
  EXPECT_DOUBLE_EQ(cx_.vars->get("glob_rem").number(), 1);
  cx_.windows->close("rem_obj");
  ui::set_windowless(true);
}

// An item without a price: the price box takes the focus with its 0.00
// selected, so the price typed replaces it, and it holds one point.
TEST_F(RemRobTest, APriceAskedForIsTypedOverTheZeroShown) {
  namespace kb = testkit;
  QWidget* w = shown_window();
  ASSERT_NE(w, nullptr);
  dialogs_->answer(ui::Answer::Yes);
  w->findChild<QPushButton*>("bt_new")->click();
  ASSERT_TRUE(kb::type_into(w->findChild<QLineEdit*>("pole_seek"), "PODKL"));
  kb::press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>("p_dodaj"));
  kb::type("4,5,");
  EXPECT_EQ(w->findChild<QLineEdit*>("p_dodaj")->text(), "4.5");
  kb::press(Qt::Key_Return);
  auto* price = w->findChild<QLineEdit*>("p_cenaz");
  ASSERT_EQ(QApplication::focusWidget(), price);
  EXPECT_DOUBLE_EQ(rem(7), 0);  // not counted until it has a price
  kb::type("95,5,");
  EXPECT_EQ(price->text(), "95.5");
  kb::press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QPushButton*>("bt_dop"));
  w->findChild<QPushButton*>("bt_dop")->click();
  EXPECT_DOUBLE_EQ(rem(7), 4.5);
  EXPECT_DOUBLE_EQ(mg(7, "cenaz"), 95.5);
  cx_.windows->close("rem_obj");
  ui::set_windowless(true);
}

// "dodaj do remanentu" follows each key typed into "DOPISZ": enabled while
// an item is current and the typed quantity is not zero.
TEST_F(RemRobTest, AddFollowsEachKeyOfTheQuantity) {
  namespace kb = testkit;
  QWidget* w = shown_window();
  ASSERT_NE(w, nullptr);
  dialogs_->answer(ui::Answer::Yes);
  w->findChild<QPushButton*>("bt_new")->click();
  auto* seek = w->findChild<QLineEdit*>("pole_seek");
  ASSERT_TRUE(kb::type_into(seek, "NAKR"));
  kb::press(Qt::Key_Tab);
  auto* dodaj = w->findChild<QLineEdit*>("p_dodaj");
  ASSERT_EQ(QApplication::focusWidget(), dodaj);
  auto* add = w->findChild<QPushButton*>("bt_dop");
  struct Step {
    const char* keys;  // "<" is Backspace
    bool enabled;
  } steps[] = {{"0", false}, {"<", false}, {"2", true}, {",", true}, {"5", true},
               {"<", true},  {"<", true},  {"<", false}, {"0", false}, {",", false},
               {"5", true}};
  dodaj->selectAll();
  kb::press(Qt::Key_Backspace);
  for (const Step& st : steps) {
    if (*st.keys == '<')
      kb::press(Qt::Key_Backspace);
    else
      kb::type(st.keys);
    EXPECT_EQ(add->isEnabled(), st.enabled) << "after \"" << dodaj->text().toStdString() << '"';
  }
  kb::press(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(rem(6), 0.5);
  cx_.windows->close("rem_obj");
  ui::set_windowless(true);
}

}  // namespace
}  // namespace qel::stock::testing
