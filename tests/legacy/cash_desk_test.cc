// The library's cash-desk window opened by NEWOBJECT as its opener opens
// it, driven at the keyboard: the day view and its counters, the start
// balance (earlier rows kept, the limits of day and till), a cancellation
// moving the later balances, the rights of the day's buttons, the
// duplicate's question, the payment split, the buyer fields, the tills'
// voucher numbers for right A, the raw view's word, and the two timers.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include "legacy/cash_desk_window.h"
#include "legacy/register_legacy.h"
#include "platform/interp/interpreter.h"
#include "platform/text/format.h"
#include "platform/ui/attach.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/option_group.h"
#include "platform/ui/page_frame.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "pos/cash_fixture.h"
#include "pos/cashdesk/cash_print.h"
#include "shell/settings/installation.h"
#include "testkit/qt/close_windows.h"
#include "testkit/temp_dir.h"

namespace qel::legacy {
namespace {

// Tests write operations to OPK and start balances to STK, open the window, drive it by keys, and
// then read its boxes or the tables again. Days are given as offsets from today, with negative
// ones in the past. Whatever the window reads at its opening, such as the till and the user, has
// to be set before open().
class CashDeskTest : public pos::testing::CashTest {
 protected:
  void SetUp() override {
    CashTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;
    // Scripted dialogs record what is shown and give the prepared answer, so no question waits for
    // a clerk.
    dialogs_ = &ui::attach_scripted(cx_);
    register_legacy(cx_.registry());
    ASSERT_TRUE(open_voucher_numbers(cx_));
    // The window opens on this till; most rows below are therefore written for till 2.
    cx_.vars->set("kas_akt", Value(2));
    cx_.vars->declare_array("tbrpk", 1, 8);
    cx_.vars->declare_array("tbrr", 1);
    user("A", "Jan");
  }
  // open() takes the first cash-desk form among the top-level widgets, so a window left over from
  // one test would be picked up by the next. Loops that open a window per case close it for the
  // same reason.
  void TearDown() override { testkit::close_open_windows(); }

  void user(const char* rights, const char* first) {
    cx_.vars->set("has_status", Value(rights));
    cx_.vars->set("has_imie", Value(first));
    cx_.vars->set("has_nazwisko", Value("Kowalski"));
  }
  // The opener: kas_obj = NEWOBJECT("kasa", "biblioteka"), then shown.
  CashDeskForm* open() {
    // The interpreter lives only as long as this call and its output is dropped. The form outlives
    // it and is looked up through Qt, not through the script's variable.
    interp::Interpreter in(cx_, [](std::string_view) {});
    in.run("kas_obj = NEWOBJECT('kasa', 'biblioteka')");
    in.run("kas_obj.Show");
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<CashDeskForm*>(w)) return f;
    ADD_FAILURE() << "no window";
    return nullptr;
  }
  uint32_t op(int till, int offset, const char* side, double amount, bool card = false,
              double number = 0) {
    // WN is money in and MA money out. The time is 10:00 in milliseconds of the day, and the
    // record number returned lets a test come back to the row after the window has moved the
    // table.
    return row("OPK", {{"kasa", Value(till)},
                       {"data", Value(day(offset))},
                       {"strona", Value(side)},
                       {"kwota", Value(amount, 2)},
                       {"karta", Value(card ? "T" : "N")},
                       {"numer", Value(number, 0)},
                       {"nazwa_ktr", Value("Firma")},
                       {"user", Value("KAS1")},
                       {"time_rej", Value(DateTime(day(offset), 10 * 3600000))}});
  }
  void balance(int till, int offset, double amount) {
    // The amount is what the till holds at the start of that day, before the day's own operations.
    row("STK", {{"kasa", Value(till)}, {"data", Value(day(offset))}, {"kwota", Value(amount, 2)}});
  }
  // Till `till`'s balance rows: day offset -> amount.
  std::map<int, double> balances(int till) {
    // Keyed by the difference of Julian day numbers, so yesterday is -1. Two rows for the same day
    // would show as one, the later in the scan winning.
    std::map<int, double> out;
    s().scan(*s().area("STK"), [&] {
      if (num("STK", "kasa") == till)
        out[trade::val(s(), "STK", "data").date().jdn() - today().jdn()] = num("STK", "kwota");
      return true;
    });
    return out;
  }
  static void type(QWidget* w, const QString& text) {
    w->setFocus();
    // Selecting everything makes the first character replace the old value. An empty text would
    // therefore leave the box as it was.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), {});
  }
  static void press(QPushButton* b) {
    // Moving the focus first makes the box being left finish its entry, as it does for a clerk at
    // the keyboard.
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
  }
  static std::string text_of(CashDeskForm& w, const char* box) { return w.box(box)->value(); }
  ui::ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(CashDeskTest, OpensOnTheDayOfTheUsersTillWithEmptyCounters) {
  CashDeskForm* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Form2");
  EXPECT_EQ(w->findChild<ui::PageFrame*>("pgf")->active_page(), 2);
  EXPECT_EQ(text_of(*w, "pole_kasa"), "2");
  EXPECT_EQ(text_of(*w, "pole_data"), text::dtoc(today()));
  // An empty day still has one row in the list, which carries this notice in column 6.
  EXPECT_EQ(w->day_list()->item(0, 6)->text(), "brak operacji w tym dniu");
  for (const char* n : {"pole_stan_pocz", "pole_kasa_WN", "pole_kasa_MA", "pole_stan_kon"})
    EXPECT_EQ(text_of(*w, n), "0.00") << n;
  EXPECT_EQ(w->label("lab_kp")->text(), "0 (0)");
  EXPECT_EQ(w->label("lab_kw")->text(), "0");
  EXPECT_EQ(w->label("lab_kart")->text(), "KARTY: 0");
  EXPECT_EQ(balances(2), (std::map<int, double>{{0, 0}})) << "the shown day gets its row";
  EXPECT_EQ(w->label("lab_user")->styleSheet(), "color: red");
}

TEST_F(CashDeskTest, TheDayViewLeavesCardsOutOfTheCash) {
  balance(2, 0, 50);
  op(2, 0, "WN", 100, false, 7);
  op(2, 0, "MA", 30);
  op(2, 0, "WN", 40, true);
  // Yesterday's operation and the one of till 3 must not count: the closing cash is 50 + 100 - 30
  // = 120, and the card's 40 appears only in its own box.
  op(2, -1, "WN", 999);
  op(3, 0, "WN", 999);
  CashDeskForm* w = open();
  ASSERT_NE(w, nullptr);
  struct Case {
    const char* box;
    const char* shows;
  } cases[] = {{"pole_stan_pocz", "50.00"},
               {"pole_kasa_WN", "100.00"},
               {"pole_kasa_MA", "30.00"},
               {"pole_stan_kon", "120.00"},
               {"pole_karty", "40.00"}};
  for (const Case& c : cases) EXPECT_EQ(text_of(*w, c.box), c.shows) << c.box;
  // One receipt in cash, and in brackets two with the card payment included.
  EXPECT_EQ(w->label("lab_kp")->text(), "1 (2)");
  EXPECT_EQ(w->label("lab_kart")->text(), "KARTY: 1");
  EXPECT_EQ(w->day_list()->rowCount(), 3);
  // Arrows: the next day stops at today, the till at 9.
  press(w->button("bt_dzien_p"));
  EXPECT_EQ(text_of(*w, "pole_data"), text::dtoc(today()));
  // Nine steps up from till 2 would reach 11 without the limit.
  for (int i = 0; i < 9; ++i) press(w->button("bt_kasa_p"));
  EXPECT_EQ(text_of(*w, "pole_kasa"), "9");
}

TEST_F(CashDeskTest, StartBalanceKeepsEarlierRowsAndRefusesWhatIsOutOfRange) {
  struct Case {
    int offset;
    int till;
    // The cases stand on both sides of each limit: 1999 days back is accepted and 2000 refused,
    // till 9 is accepted and till 10 refused.
    bool saved;
  } cases[] = {{-1999, 2, true}, {-2000, 2, false}, {0, 9, true}, {0, 10, false}};
  for (const Case& c : cases) {
    CashDeskForm* w = open();
    ASSERT_NE(w, nullptr);
    press(w->button("bt_ust"));
    EXPECT_FALSE(w->day_list()->isVisibleTo(w));
    w->box("pole_kasa_sp")->set_value(std::to_string(c.till));
    type(w->box("pole_dnia"), QString::fromStdString(text::dtoc(day(c.offset))));
    type(w->box("pole_stan_sp"), "12,5");
    // Cleared just before the save, so that a recorded dialog can only be the refusal.
    dialogs_->clear();
    press(w->button("bt_zap_sp"));
    // A save returns to the day list, while a refusal leaves the entry panel open over it.
    EXPECT_EQ(w->day_list()->isVisibleTo(w), c.saved) << c.offset << " " << c.till;
    EXPECT_EQ(dialogs_->shown().empty(), c.saved) << c.offset << " " << c.till;
    if (!c.saved) {
      EXPECT_EQ(dialogs_->last().title, "Myślałeś, że dam się nabrać?");
    } else {
      // The comma typed in "12,5" is read as the decimal point.
      EXPECT_EQ(balances(c.till)[c.offset], 12.5);
    }
    testkit::close_open_windows();
  }
  EXPECT_TRUE(balances(10).empty());

  balance(4, -10, 5);
  balance(4, -3, 7);
  op(4, -2, "WN", 20);
  op(4, -1, "MA", 5);
  op(4, -1, "WN", 8, true);
  CashDeskForm* w = open();
  ASSERT_NE(w, nullptr);
  press(w->button("bt_ust"));
  EXPECT_EQ(text_of(*w, "pole_dnia"), text::dtoc(day(-1999))) << "till 2's earliest row";
  w->box("pole_kasa_sp")->set_value("4");
  type(w->box("pole_dnia"), QString::fromStdString(text::dtoc(day(-2))));
  type(w->box("pole_stan_sp"), "100");
  press(w->button("bt_zap_sp"));
  // The balance entered for day -2 is carried forward: 100 + 20 = 120 for day -1, then 120 - 5 =
  // 115 for today. The card's 8 is left out, the two later days get rows they did not have, and
  // the rows before day -2 stay.
  EXPECT_EQ(balances(4),
            (std::map<int, double>{{-10, 5}, {-3, 7}, {-2, 100}, {-1, 120}, {0, 115}}));
  EXPECT_EQ(text_of(*w, "pole_kasa"), "4");
}

TEST_F(CashDeskTest, CancellationMovesTheLaterBalancesAndNeedsRightA) {
  struct Case {
    const char* rights;
    int till;
    bool cancelled;
  } cases[] = {{"K", 2, false}, {"A", 3, true}};
  for (const Case& c : cases) {
    balance(c.till, -2, 100);
    balance(c.till, -1, 120);
    balance(c.till, 0, 120);
    const uint32_t rec = op(c.till, -2, "WN", 20, false, 123);
    cx_.vars->set("kas_akt", Value(c.till));
    user(c.rights, "Jan");
    CashDeskForm* w = open();
    ASSERT_NE(w, nullptr);
    // Two steps back from today reach the day of the operation.
    press(w->button("bt_dzien_m"));
    press(w->button("bt_dzien_m"));
    QTableWidget* list = w->day_list();
    list->setFocus();
    list->setCurrentCell(0, 1);
    EXPECT_EQ(w->label("lab_oper")->text().toStdString(),
              text::dtoc(day(-2)) + " 10:00 (nieznany)");
    dialogs_->clear();
    dialogs_->answer(ui::Answer::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    // The window may have moved OPK, so the row is found again by its record number.
    s().go(rec, "OPK");
    EXPECT_EQ(num("OPK", "kwota"), c.cancelled ? 0 : 20) << c.rights;
    // Day -2 keeps its 100 in both cases, because a start balance does not include the day's own
    // receipts. Only the days after it lose the 20, going from 120 to 100.
    EXPECT_EQ(balances(c.till),
              (std::map<int, double>{
                  {-2, 100}, {-1, c.cancelled ? 100 : 120}, {0, c.cancelled ? 100 : 120}}))
        << c.rights;
    if (c.cancelled) {
      EXPECT_EQ(dialogs_->shown().front().title, text::dtoc(day(-2)) + "  KP-123 kwota: 20.00 zł");
      // The row is not deleted: amount and buyer are emptied and the description says why, while
      // the voucher keeps its number and still counts as one receipt.
      EXPECT_EQ(txt("OPK", "opis"), "operacja anulowana");
      EXPECT_EQ(txt("OPK", "nazwa_ktr"), "");
      EXPECT_EQ(num("OPK", "numer"), 123);
      EXPECT_EQ(list->item(0, 3)->text().trimmed(), "") << "the amount is blank";
      EXPECT_EQ(w->label("lab_kp")->text(), "1 (1)");
    }
    testkit::close_open_windows();
  }
}

TEST_F(CashDeskTest, VoucherNumbersAreTheAdministratorsToChange) {
  struct Case {
    const char* rights;
    bool saved;
  } cases[] = {{"K", false}, {"A", true}};
  for (const Case& c : cases) {
    user(c.rights, "Jan");
    CashDeskForm* w = open();
    ASSERT_NE(w, nullptr);
    w->findChild<ui::PageFrame*>("pgf")->set_active_page(3);
    // The number boxes are locked until the correction button is pressed, and the save locks them
    // again.
    EXPECT_TRUE(w->kp_box(3)->isReadOnly());
    dialogs_->clear();
    press(w->button("bt_popraw"));
    EXPECT_EQ(w->kp_box(3)->isReadOnly(), !c.saved) << c.rights;
    if (c.saved) {
      type(w->kp_box(3), "41");
      type(w->kw_box(3), "17");
      press(w->button("bt_zapisz"));
      EXPECT_TRUE(w->kp_box(3)->isReadOnly());
    } else {
      EXPECT_EQ(dialogs_->last().text,
                "Zmiana numeracji dokumentów kasowych wymaga uprawnień 'A'...");
    }
    testkit::close_open_windows();
  }
  // The array counts from 0, so till 3 is at position 2.
  const TillNumbers n = read_voucher_numbers(cx_);
  EXPECT_EQ(n[2].kp, 41);
  EXPECT_EQ(n[2].kw, 17);
  EXPECT_EQ(s().reccount("NUK"), 9u) << "every till has its row";
}

TEST_F(CashDeskTest, TheRawViewOpensForTheConfiguredWordAndRightA) {
  struct Case {
    const char* word;
    const char* rights;
    const char* first;
    // An empty word opens the view for nobody, not even with right A. "jan" fits "Janusz", so case
    // does not matter and the first name may go on after the word; a fitting word without right A
    // is not enough.
    bool opens;
  } cases[] = {{"", "A", "Jan", false},
               {"jan", "A", "Janusz", true},
               {"JAN", "K", "Jan", false},
               {"ANNA", "A", "Jan", false}};
  for (const Case& c : cases) {
    cx_.vars->set("line_kod_opk", Value(c.word));
    user(c.rights, c.first);
    CashDeskForm* w = open();
    ASSERT_NE(w, nullptr);
    w->findChild<ui::PageFrame*>("pgf")->set_active_page(3);
    dialogs_->clear();
    press(w->button("bt_niedotykac"));
    EXPECT_EQ(w->raw_view() != nullptr, c.opens) << c.word << " " << c.rights << " " << c.first;
    if (!c.opens) {
      EXPECT_EQ(dialogs_->last().title, "No i co?");
    }
    testkit::close_open_windows();
  }
  // The word comes with the installation's settings.
  const std::filesystem::path ini = dir_.path() / "qel.ini";
  testkit::write_file(ini, "line_kod_opk = KASJER\n");
  shell::settings::declare_installation(cx_, *shell::settings::read_installation(ini));
  user("A", "Kasjer Jan");
  // Checks the rule itself without a window: the word read from the file, KASJER, fits the first
  // name "Kasjer Jan".
  EXPECT_TRUE(raw_view_allowed(cx_));
}

TEST_F(CashDeskTest, RightsGateTheButtonsOfTheDay) {
  struct Case {
    const char* rights;
    // The status is a set of letters: A enables the start balance, K the vouchers, and "AK" gives
    // both. The red label needs the status to be exactly "A", so "AK" shows black.
    bool start, vouchers;
  } cases[] = {{"A", true, false}, {"K", false, true}, {"AK", true, true}, {"S", false, false}};
  for (const Case& c : cases) {
    user(c.rights, "Jan");
    CashDeskForm* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->button("bt_ust")->isEnabled(), c.start) << c.rights;
    EXPECT_EQ(w->button("bt_kpkw")->isEnabled(), c.vouchers) << c.rights;
    EXPECT_EQ(w->label("lab_user")->styleSheet(),
              std::string(c.rights) == "A" ? "color: red" : "color: black")
        << c.rights;
    testkit::close_open_windows();
  }
}

TEST_F(CashDeskTest, ALogOutShowsTheNextUserOrClosesWithNobody) {
  struct Case {
    const char *first, *last, *rights;
    bool open;
    const char* shows;
  } cases[] = {{"Anna", "Nowak", "AK", true, "Anna Nowak"}, {"", "", "", false, ""}};
  for (const Case& c : cases) {
    // The login form as a stand-in: whoever it lets in.
    cx_.registry().add("get_user", [c](Context& cx, std::vector<Value>&) {
      cx.vars->set("has_imie", Value(c.first));
      cx.vars->set("has_nazwisko", Value(c.last));
      cx.vars->set("has_status", Value(c.rights));
      return Value(true);
    });
    user("A", "Jan");
    CashDeskForm* w = open();
    ASSERT_NE(w, nullptr);
    // Becomes null if the form is destroyed, so the check below can tell a closed window without
    // touching freed memory.
    QPointer<CashDeskForm> alive(w);
    press(w->button("bt_wyloguj"));
    // Qt holds back deleteLater until control returns to the event loop, so the pending deletion
    // is carried out here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(alive && alive->isVisible(), c.open) << c.first;
    if (c.open) {
      EXPECT_EQ(w->label("lab_user")->text().toStdString(), c.shows);
      EXPECT_EQ(w->label("lab_user")->styleSheet(), "color: black");
    }
    testkit::close_open_windows();
  }
}

TEST_F(CashDeskTest, TheDuplicateIsAskedWithTheOperationsTitle) {
  op(2, 0, "MA", 12.5, false, 12345678);
  op(2, 0, "WN", 40, true);
  CashDeskForm* w = open();
  ASSERT_NE(w, nullptr);
  struct Case {
    int row;
    // MA gives a KW voucher and WN a KP one. A long number is cut to its last five digits,
    // 12345678 becoming 45678, and a card payment shows KARTA in place of a number.
    std::string title;
  } cases[] = {{0, text::dtoc(today()) + "  KW-45678 kwota: 12.50 zł"},
               {1, text::dtoc(today()) + "  KP-KARTA kwota: 40.00 zł"}};
  QTableWidget* list = w->day_list();
  for (const Case& c : cases) {
    list->setFocus();
    list->setCurrentCell(c.row, 1);
    dialogs_->clear();
    dialogs_->answer(ui::Answer::No);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_FALSE(dialogs_->shown().empty()) << c.row;
    EXPECT_EQ(dialogs_->last().text, "Czy wydrukować duplikat wskazanego dokumentu kasowego?");
    EXPECT_EQ(dialogs_->last().title, c.title);
  }
}

TEST_F(CashDeskTest, PrintsTheDuplicateAndTheDaysReport) {
  const std::filesystem::path out = dir_.path() / "pdf";
  std::filesystem::create_directories(out);
  // Output goes to PDF files in this folder, and the target counts the documents written.
  pos::cash_print_target(cx_).pdf_folder = out;
  cx_.vars->set("qel_reports_dir", Value(std::string(QEL_SOURCE_DIR) + "/reports"));
  op(2, 0, "WN", 10, false, 5);
  op(2, 0, "WN", 0, false, 6);  // cancelled
  CashDeskForm* w = open();
  ASSERT_NE(w, nullptr);
  QTableWidget* list = w->day_list();
  struct Case {
    int row;
    // The count is cumulative: the first row prints one document, and the cancelled one, known by
    // its zero amount, adds none even though the answer is Yes.
    int written;
  } cases[] = {{0, 1}, {1, 1}};
  for (const Case& c : cases) {
    list->setFocus();
    list->setCurrentCell(c.row, 1);
    dialogs_->answer(ui::Answer::Yes);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(pos::cash_print_target(cx_).written, c.written) << c.row;
  }
  press(w->button("bt_rap"));
  EXPECT_EQ(pos::cash_print_target(cx_).written, 2);
  EXPECT_TRUE(w->button("bt_rap")->isEnabled());
  // The refresh has to be running again after the report, at its interval of 20 seconds.
  EXPECT_TRUE(w->refresh_timer()->running());
  EXPECT_EQ(w->refresh_timer()->interval(), 20000);
}

TEST_F(CashDeskTest, ThePaymentSplitFollowsTheForm) {
  CashDeskForm* w = open();
  ASSERT_NE(w, nullptr);
  w->findChild<ui::PageFrame*>("pgf")->set_active_page(1);
  w->box("pole_wart2")->set_value("80.00");
  auto* forms = w->findChild<ui::OptionGroup*>("opc_form");
  struct Case {
    int form;
    const char *cash, *card;
  } cases[] = {{2, "0.00", "80.00"}, {1, "80.00", "0.00"}};
  for (const Case& c : cases) {
    forms->option(c.form)->click();
    EXPECT_EQ(text_of(*w, "pole_wplata"), c.cash) << c.form;
    EXPECT_EQ(text_of(*w, "pole_karta"), c.card) << c.form;
    EXPECT_EQ(w->label("lab_got")->font().bold(), c.form == 1);
    EXPECT_EQ(w->label("lab_karta")->font().bold(), c.form == 2);
    EXPECT_FALSE(w->label("lab_brak")->isVisibleTo(w));
  }
  EXPECT_FALSE(forms->option(3)->isVisibleTo(w)) << "a transfer only for an invoice";
  type(w->box("pole_wplata"), "50,5");
  // 80.00 - 50.50 leaves 29.50 missing, right-aligned in ten characters, hence the leading spaces.
  EXPECT_EQ(text_of(*w, "pole_brak"), "     29.50");
  EXPECT_TRUE(w->label("lab_brak")->isVisibleTo(w));
  // The second document kind is the invoice, which brings in both the transfer and the tax number.
  w->findChild<ui::OptionGroup*>("opc_dok")->option(2)->click();
  EXPECT_TRUE(forms->option(3)->isVisibleTo(w));
  EXPECT_TRUE(w->box("pole_nip")->isVisibleTo(w));
  forms->option(3)->click();
  EXPECT_EQ(text_of(*w, "pole_wplata"), "0.00");
  // A transfer puts nothing in the till now, so the whole amount counts as missing.
  EXPECT_EQ(text_of(*w, "pole_brak"), "     80.00");
}

TEST_F(CashDeskTest, TheBuyerFieldsOpenUntilTheTaxNumberIsLeft) {
  CashDeskForm* w = open();
  ASSERT_NE(w, nullptr);
  // Qt reports a focus widget only for the active window, so the form has to be made active before
  // the focus is checked.
  QApplication::setActiveWindow(w);
  auto* pages = w->findChild<ui::PageFrame*>("pgf");
  // A real click on the tab, so that the page change also sets the focus. Qt counts tabs from 0,
  // which makes 3 the fourth.
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(3).center());
  QApplication::processEvents();
  EXPECT_EQ(pages->currentIndex(), 3);
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QWidget*>("Grid1")) << "the page's grid";
  EXPECT_TRUE(w->box("pole_nazwa4_1")->isReadOnly());
  press(w->button("bt_dane"));
  for (const char* b :
       {"pole_nazwa4_1", "pole_nazwa4_2", "pole_kod4", "pole_miasto4", "pole_adres4", "pole_nip4"})
    EXPECT_FALSE(w->box(b)->isReadOnly()) << b;
  // While the buyer is being edited the buttons that act on the document are hidden, and they
  // return once the fields are locked.
  for (const char* b : {"bt_dane", "bt_wyst", "bt_storno"})
    EXPECT_FALSE(w->button(b)->isVisibleTo(w)) << b;
  type(w->box("pole_nip4"), "1234563218");
  QTest::keyClick(w->box("pole_nip4"), Qt::Key_Return);
  EXPECT_TRUE(w->box("pole_nip4")->isReadOnly());
  for (const char* b : {"bt_dane", "bt_wyst", "bt_storno"})
    EXPECT_TRUE(w->button(b)->isVisibleTo(w)) << b;
  // Opened again and the tax number left by Tab, unchanged: locked again.
  press(w->button("bt_dane"));
  w->box("pole_nip4")->setFocus();
  QTest::keyClick(w->box("pole_nip4"), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(w->box("pole_nip4")->isReadOnly());
  EXPECT_TRUE(w->button("bt_dane")->isVisibleTo(w));
}

TEST_F(CashDeskTest, TheClockAndTheRefreshRunOnTheirTimers) {
  CashDeskForm* w = open();
  ASSERT_NE(w, nullptr);
  // This single row is the notice of an empty day, not an operation.
  EXPECT_EQ(w->day_list()->rowCount(), 1);
  op(2, 0, "WN", 10);  // registered elsewhere
  // Six seconds are enough for the clock label but not for the refresh.
  clock_->advance(6000);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->label("lab_data")->text().endsWith(" - 10:20"))
      << w->label("lab_data")->text().toStdString();
  EXPECT_EQ(w->day_list()->rowCount(), 1);
  // Together with the first six seconds this makes 20, the refresh interval. The notice and the
  // new operation each take one row, so the sum, not the row count, shows that the list was read
  // again.
  clock_->advance(14000);
  QCoreApplication::processEvents();
  EXPECT_EQ(text_of(*w, "pole_kasa_WN"), "10.00");
}

}  // namespace
}  // namespace qel::legacy
