// The register of rejected operations and parts: the vehicle's waiting
// rows, where a move puts a part or an operation, a row another station
// moved meanwhile, the window driven offscreen and the printed list.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/text/codepage.h"
#include "platform/ui/grid_view.h"
#include "service/workshop/rejected_register.h"
#include "service/workshop/spady_window.h"
#include "service/workshop/workshop_tables.h"
#include "workshop_fixture.h"

namespace qel::service::testing {
namespace {

// Fills the SPD register with waiting rows and checks how RejectedRegister lists, moves and prints
// them, first directly and then through SpadyWindow. The helpers append rows and return their
// record numbers; a test then opens the register, which builds the work list SP_TMP, selects a row
// with to_row, queues a dialog answer and calls move_current. Rows must be appended before the
// register is opened to be in its list. The tests and the register share one session, so record
// positions set by one helper are still in force for the lines after it.
class SpadyTest : public WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the tables would be built on a half-prepared fixture.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(make_workshop_tables(cx_, dir_.path() / "vud"));
    ASSERT_TRUE(open_workshop_tables(cx_, dir_.path() / "vud"));
    ASSERT_TRUE(s().append_blank("MAIN"));
    ASSERT_TRUE(s().replace("MAIN", {{"pozycja", Value(42)},
                                     {"marka", Value("Skoda ")},
                                     {"model", Value("Octavia")},
                                     {"wersja", Value("Combi")},
                                     {"nr_rej_pl", Value("WA 1234X")},
                                     {"nr_nadwoz", Value("TMBJJ7NE1K0123456")}}));
    vars::set_var(cx_, "glob_mech", Value(17));
  }
  // Appends an SPD row with the common fields first and the caller's after them, and returns its
  // record number, which is how tests find the row again. The defaults make it a waiting row of
  // vehicle 42 that came from order 900; pass another pozycja or status for a row the list must
  // leave out.
  uint32_t rejected(const trade::Fields& f, double pozycja = 42, const char* status = "AKT") {
    trade::Fields all = {{"pozycja", Value(pozycja, 0)},
                         {"zlecenie", Value(900, 0)},
                         {"data", Value(*Date::from_ymd(2026, 1, 20))},
                         {"status", Value(status)}};
    all.insert(all.end(), f.begin(), f.end());
    EXPECT_TRUE(s().append_blank("SPD"));
    EXPECT_TRUE(s().replace("SPD", all));
    return s().recno("SPD");
  }
  // A part row is told from an operation by its indeks. The quantity is fixed at 2 while the
  // reservation varies, so a test can tell which of the two was copied.
  uint32_t part(double indeks, double rezerwacja) {
    return rejected({{"indeks", Value(indeks, 0)},
                     {"nazwa", Value("Tarcza hamulcowa")},
                     {"kod_prod", Value("5Q0615301")},
                     {"ilosc", Value(2.0, 3)},
                     {"rezerwacja", Value(rezerwacja, 3)},
                     {"magazyn", Value(1)},
                     {"jedn_miary", Value("szt")},
                     {"vat", Value(23)},
                     {"cenar", Value(310.0, 2)}});
  }
  // An operation row has no indeks; its two codes may each be empty, and their combination decides
  // which table a move writes to.
  uint32_t operation(const char* kod, const char* oper_mb) {
    return rejected({{"kod", Value(kod)},
                     {"oper_mb", Value(oper_mb)},
                     {"opis_1", Value("Wymiana ")},
                     {"opis_2", Value("tarcz")},
                     {"jednostki", Value(1.5, 2)},
                     {"stawka", Value("3")},
                     {"wskaznik", Value(1.0, 2)},
                     {"typ_oper", Value("U")}});
  }
  // Leaves SPD standing on the given record. Callers rely on this when they read or replace
  // another SPD field straight afterwards.
  std::string spd(uint32_t rec, const char* f) {
    EXPECT_TRUE(s().go(rec, "SPD"));
    return text::alltrim(trade::txt(s(), "SPD", f));
  }
  // The work list's row copying register row `rec` made current.
  void to_row(uint32_t rec) {
    // SP_TMP rows refer back to the register through rekord. The early return leaves the work list
    // on the matching row, which details and move_current then act on; running off the end is
    // reported as a failure.
    for (s().go_top("SP_TMP"); !s().eof("SP_TMP"); s().skip(1, "SP_TMP"))
      if (trade::num(s(), "SP_TMP", "rekord") == rec) return;
    ADD_FAILURE() << "no list row for " << rec;
  }
};

TEST_F(SpadyTest, TheListHoldsTheVehiclesWaitingRowsWithTheirDetails) {
  const uint32_t p = part(501, 2);
  const uint32_t o = operation("WYM01", "");
  // Two rows that must stay out of the list: one of the right vehicle but already moved, and one
  // waiting but belonging to vehicle 43. That leaves 2 of the 4.
  rejected({{"indeks", Value(502)}}, 42, "OLD");
  rejected({{"indeks", Value(503)}}, 43);
  RejectedRegister reg(cx_, 42, 1234, "P");
  ASSERT_TRUE(reg.open());
  // The make is stored as "Skoda " with a trailing blank, yet the caption has a single space
  // before the model, so the parts are trimmed before they are joined.
  EXPECT_EQ(reg.caption(),
            "Rejestr odrzuconych operacji i części - Skoda Octavia Combi - WA 1234X - "
            "TMBJJ7NE1K0123456");
  EXPECT_EQ(reg.rows(), 2);
  to_row(p);
  RejectedDetails d = reg.details();
  EXPECT_EQ(d.kod, "5Q0615301 - 501");
  EXPECT_EQ(d.opis_1, "Tarcza hamulcowa");
  EXPECT_EQ(d.ilosc, "2.000");
  EXPECT_EQ(d.rezerwacja, "2.000");
  EXPECT_EQ(d.zlecenie, "900");
  EXPECT_EQ(d.data, "2026.01.20");
  to_row(o);
  d = reg.details();
  EXPECT_EQ(d.kod, "WYM01");
  // For an operation the quantity box shows the labour units, 1.5, and the reservation box stays
  // empty instead of showing zero.
  EXPECT_EQ(d.ilosc, "1.500");
  EXPECT_EQ(d.rezerwacja, "");
  EXPECT_TRUE(reg.current_waiting());
}

TEST_F(SpadyTest, AMoveAppendsWhereTheRowBelongsAndHoldsTheReservationOnce) {
  // The card starts with 5 in stan and 3 in stan_dp. Both figures are checked after each case, so
  // a move that reserved the part again would lower them and fail.
  card(501, {{"stan", Value(5.0, 3)}, {"stan_dp", Value(3.0, 3)}});
  const struct {
    const char* name;
    bool is_part;
    double rezerwacja;
    const char* kod;
    const char* oper_mb;
    // The table expected to gain a line. Parts go to REZ even with nothing reserved; an operation
    // goes to ZLO only when it has kod and no oper_mb, and to ZLODin every other combination,
    // including no code at all.
    const char* target;
  } cases[] = {{"part reserved 2", true, 2, "", "", "REZ"},
               {"part reserved 0", true, 0, "", "", "REZ"},
               {"catalogue operation", false, 0, "WYM01", "", "ZLO"},
               {"both codes", false, 0, "WYM01", "12345678", "ZLOD"},
               {"maker's code", false, 0, "", "12345678", "ZLOD"},
               {"no code", false, 0, "", "", "ZLOD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t rec = c.is_part ? part(501, c.rezerwacja) : operation(c.kod, c.oper_mb);
    // The tables are not emptied between cases, so each one compares with the count taken just
    // before its own move.
    const uint32_t before = s().reccount(c.target);
    RejectedRegister reg(cx_, 42, 1234, "P");
    ASSERT_TRUE(reg.open());
    to_row(rec);
    // The answer is queued before the call because move_current asks its question and needs the
    // reply before it returns.
    dialogs_->answer(ui::Answer::Yes);
    EXPECT_EQ(reg.move_current(), RejectedRegister::Move::Moved);
    EXPECT_EQ(dialogs_->last().text, c.is_part ? "Czy rzeczywiście chcesz przenieść wskazany towar "
                                                 "do bieżącego zlecenia?"
                                               : "Czy rzeczywiście chcesz przenieść wskazaną "
                                                 "operację do bieżącego zlecenia?");
    EXPECT_EQ(spd(rec, "status"), "OLD");
    // Reads the record that spd selected on the line above. The reservation has passed to the
    // order's line, so leaving it here as well would count it twice.
    EXPECT_EQ(trade::num(s(), "SPD", "rezerwacja"), 0);
    ASSERT_EQ(s().reccount(c.target), before + 1);
    ASSERT_TRUE(s().go(before + 1, c.target));
    EXPECT_EQ(trade::num(s(), c.target, "pozycja"), 42);
    EXPECT_EQ(trade::num(s(), c.target, "zlecenie"), 1234);
    if (c.is_part) {
      EXPECT_EQ(trade::num(s(), "REZ", "indeks"), 501);
      // The reservation is copied as it stood, 2 or 0, while the quantity is 2 in both part cases.
      EXPECT_EQ(trade::num(s(), "REZ", "rezerwacja"), c.rezerwacja);
      EXPECT_EQ(trade::num(s(), "REZ", "ilosc"), 2);
      EXPECT_EQ(text::alltrim(trade::txt(s(), "REZ", "godz_rej")), "10:20:30");
    } else {
      EXPECT_EQ(trade::num(s(), c.target, "mechanik"), 17);
      EXPECT_EQ(trade::num(s(), c.target, "jednostki"), 1.5);
      EXPECT_EQ(text::alltrim(trade::txt(s(), c.target, "stawka")), "3");
    }
    EXPECT_EQ(mg(501, "stan_dp"), 3);  // no stock card changes
    EXPECT_EQ(mg(501, "stan"), 5);
  }
}

TEST_F(SpadyTest, ANoOrARowMovedElsewhereChangesNothing) {
  const uint32_t rec = part(501, 1);
  RejectedRegister reg(cx_, 42, 1234, "P");
  ASSERT_TRUE(reg.open());
  const uint32_t lines = s().reccount("REZ");
  dialogs_->answer(ui::Answer::No);
  EXPECT_EQ(reg.move_current(), RejectedRegister::Move::Declined);
  EXPECT_EQ(spd(rec, "status"), "AKT");
  // Another station moves it while this list still shows it waiting.
  ASSERT_TRUE(s().replace("SPD", {{"status", Value("OLD")}}));
  to_row(rec);
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_EQ(reg.move_current(), RejectedRegister::Move::Refused);
  EXPECT_EQ(dialogs_->last().text,
            "Ta pozycja została już przeniesiona do zlecenia na innym stanowisku...");
  EXPECT_EQ(s().reccount("REZ"), lines);
  // A refusal also refreshes the list: the row that turned out to be moved is gone, and no line
  // was added to REZ.
  EXPECT_EQ(reg.rows(), 0);
}

TEST_F(SpadyTest, TheWindowMovesTheLastRowAndIsLeftWithNothingToDo) {
  part(501, 2);
  SpadyWindow w(cx_, 42, 1234, "P");
  open(w);
  EXPECT_EQ(w.windowTitle().toStdString(), w.model().caption());
  EXPECT_EQ(child<QLineEdit>(w, "pole_kod")->text(), "5Q0615301 - 501");
  for (const char* b : {"bt_przenies", "bt_usun", "bt_drukuj"})
    EXPECT_TRUE(child<QPushButton>(w, b)->isEnabled()) << b;
  EXPECT_EQ(w.grid()->model()->headerData(0, Qt::Horizontal).toString(), "Kod");
  // Reads a cell of the first grid row as trimmed text, since the values may carry padding.
  auto cell = [&](int col) {
    return w.grid()->model()->data(w.grid()->model()->index(0, col)).toString().trimmed();
  };
  EXPECT_EQ(cell(2), "501");
  EXPECT_EQ(cell(3).toDouble(), 2);
  // Looks for "rror" so that both "Error" and "error" match.
  for (const auto& d : dialogs_->shown())  // a wait notice at most, no expression error
    EXPECT_EQ(d.text.find("rror"), std::string::npos) << d.text;
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(child<QPushButton>(w, "bt_przenies"), Qt::LeftButton);
  // Moving the only row empties the list, so all three buttons must go dead and the code box must
  // clear, leaving nothing for a further click to act on.
  for (const char* b : {"bt_przenies", "bt_usun", "bt_drukuj"})
    EXPECT_FALSE(child<QPushButton>(w, b)->isEnabled()) << b;
  EXPECT_EQ(child<QLineEdit>(w, "pole_kod")->text(), "");
  testkit::press(Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(SpadyTest, TheListPrintsTheWaitingRowsOfTheVehicle) {
  part(501, 2);
  operation("WYM01", "");
  // An already moved row of the same vehicle with a name of its own, so that its absence from the
  // printed text can be checked.
  rejected({{"indeks", Value(777)}, {"nazwa", Value("Przeniesiony")}}, 42, "OLD");
  RejectedRegister reg(cx_, 42, 1234, "P");
  ASSERT_TRUE(reg.open());
  const auto pdf = file("spd.pdf");
  ASSERT_TRUE(reg.pdf(pdf));
  const std::string t = pdf_text(pdf);
  // Empty text is taken to mean that the extraction tool is missing, so the content checks are
  // skipped; the creation of the PDF has already been asserted above.
  if (t.empty()) GTEST_SKIP() << "pdftotext is not installed";
  EXPECT_NE(t.find("Skoda Octavia Combi"), std::string::npos) << t;
  EXPECT_NE(t.find("TMBJJ7NE1K0123456"), std::string::npos);
  EXPECT_NE(t.find("WA 1234X"), std::string::npos);
  EXPECT_NE(t.find("Tarcza hamulcowa"), std::string::npos);
  // The printout writes quantities with a decimal comma and two places, unlike the window's
  // "2.000".
  EXPECT_NE(t.find("2,00"), std::string::npos);
  EXPECT_NE(t.find("Wymiana tarcz"), std::string::npos);
  EXPECT_EQ(t.find("Przeniesiony"), std::string::npos);
}

}  // namespace
}  // namespace qel::service::testing
