// The cash desk window under the offscreen platform: its opening work, the
// list kinds, choosing an invoice and the amounts of a payment, the invoice
// date a registration accepts, a registration through the window, the
// user's tests at a log-out, the archive grid and the export page.
#include "pos/cashdesk/kasa_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "cash_fixture.h"
#include "platform/text/format.h"
#include "platform/ui/option_group.h"
#include "platform/ui/page_frame.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/dates.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::pos {
namespace {

// Runs the cash desk window against the fixture's tables and variables, mostly by calling its
// methods and clicking its controls, and checks boxes, messages and stored rows. Tests put rows in
// first, open the window, and choose a list row before a payment can be registered. The window
// shares state with the rest of the program through variables such as has_status, has_kasa,
// glob_kasa and akt_day, so tests change these to play another user, till or day. Dialog answers
// are queued before the call that asks.
class KasaWindowTest : public testing::CashTest {
 protected:
  // Tests start as a cashier with status K and till 1; those that need other rights or another
  // till overwrite the variables before the step that reads them.
  void SetUp() override {
    CashTest::SetUp();
    shell::settings::declare_group(cx_, shell::settings::groups::kAktDay);
    cx_.vars->set("has_status", Value("K"));
    cx_.vars->set("has_kasa", Value(1));
    cx_.vars->set("has_imie", Value("Jan"));
    cx_.vars->set("has_nazwisko", Value("Kowalski"));
  }
  void TearDown() override { testkit::close_open_windows(); }
  void type(KasaWindow& w, const char* box, const char* text) {
    ui::TextBox* b = w.box(box);
    ASSERT_NE(b, nullptr) << box;
    b->setText(QString::fromUtf8(text));
    emit b->textEdited(b->text());
  }
  std::string value(KasaWindow& w, const char* box) { return w.box(box)->value(); }
  // Adds an invoice dated yesterday and returns its record number. What is left to pay is value
  // minus paid, so invoice(100, 30) leaves 70.
  uint32_t invoice(double value, double paid, double no = 12) {
    return row("FAKT", {{"nabywca", Value(5, 0)},
                        {"wartosc", Value(value, 2)},
                        {"zaplacono", Value(paid, 2)},
                        {"faktura", Value(no, 0)},
                        {"rok", Value(24)},
                        {"opis", Value("ABC")},
                        {"data", Value(day(-1))}});
  }
};

TEST_F(KasaWindowTest, OpeningRollsTheTillsForwardOnceADay) {
  // The last working day is yesterday, so opening has one day to roll over: akt_day moves to today
  // and STK holds nine rows.
  cx_.vars->set("akt_day", Value(day(-1)));
  KasaWindow w(cx_);
  ASSERT_TRUE(w.opened());
  EXPECT_EQ(cx_.vars->get("akt_day").date(), today());
  EXPECT_EQ(s().reccount("STK"), 9u);
  // A second window on the same day must add no further STK rows.
  KasaWindow again(cx_);
  EXPECT_EQ(s().reccount("STK"), 9u);
  auto* pgf = w.findChild<ui::PageFrame*>("pgf");
  // Tab indexes count from zero, so index 3 is page 4.
  EXPECT_FALSE(pgf->isTabEnabled(3)) << "page 4 is the administrator's";
  EXPECT_FALSE(pgf->isTabEnabled(4)) << "page 5 is nobody's";
}

TEST_F(KasaWindowTest, KindsCycleAndTheCessionOfReturns) {
  KasaWindow w(cx_);
  w.open_modeless();
  auto* cession = w.findChild<ui::OptionGroup*>("opc_form")->option(4);
  std::vector<std::string> seen;
  // Four clicks go through four different kinds and end on FAK, which the label and list checks
  // after the loop rely on.
  for (int i = 0; i < 4; ++i) {
    QTest::mouseClick(w.findChild<QPushButton*>("bt_zakr"), Qt::LeftButton);
    seen.push_back(w.kind());
    // isVisibleTo() asks whether the control would show within the window, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_EQ(cession->isVisibleTo(&w), w.kind() == "NEW") << w.kind();
    EXPECT_EQ(w.findChild<QCheckBox*>("ch_fak")->isVisibleTo(&w),
              w.kind() == "BLK" || w.kind() == "NEW");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"ZAK", "BLK", "NEW", "FAK"}));
  EXPECT_EQ(w.findChild<QLabel*>("lab_zal")->text(), "Nierozliczone faktury");
  EXPECT_EQ(w.list()->item(0, 2)->text(), "brak wpisów w tej kategorii");
  // An empty list still has one row, the notice. Choosing it must not enable registration, as
  // there is no invoice behind it.
  w.choose_row(1);
  EXPECT_FALSE(w.findChild<QPushButton*>("comm_rej")->isEnabled());
}

TEST_F(KasaWindowTest, ChoosingAnInvoiceAndTheShortfall) {
  invoice(100, 30);
  KasaWindow w(cx_);
  w.open_modeless();
  w.rebuild_list();
  w.choose_row(1);
  EXPECT_TRUE(w.findChild<QPushButton*>("comm_rej")->isEnabled());
  EXPECT_EQ(value(w, "pole_wart1"), "100.00");
  // 100 less the 30 paid leaves 70, and the whole 70 is first proposed as cash, with nothing on
  // the card.
  EXPECT_EQ(value(w, "pole_wart2"), "70.00");
  EXPECT_EQ(value(w, "pole_rabat"), "30.00");
  EXPECT_EQ(value(w, "pole_wplata"), "70.00");
  EXPECT_EQ(value(w, "pole_karta"), "0.00");
  EXPECT_EQ(value(w, "pole_info"), "12/24/ABC " + text::dtoc(day(-1)));
  type(w, "pole_wplata", "50,5");
  // 70 - 50.50 cash - 0 card = 19.50, padded to ten characters.
  EXPECT_EQ(value(w, "pole_brak"), "     19.50");
  EXPECT_TRUE(w.findChild<QLabel*>("lab_brak")->isVisibleTo(&w));
  type(w, "pole_karta", "19.50");
  // Once cash and card cover the 70, the box is emptied rather than showing 0.00, and its label is
  // hidden.
  EXPECT_EQ(value(w, "pole_brak"), "");
  EXPECT_FALSE(w.findChild<QLabel*>("lab_brak")->isVisibleTo(&w));
  // The second form of payment puts the full 70 on the card and drops the split typed before.
  w.findChild<ui::OptionGroup*>("opc_form")->option(2)->click();
  EXPECT_EQ(value(w, "pole_wplata"), "0.00");
  EXPECT_EQ(value(w, "pole_karta"), "70.00");
}

TEST(InvoiceDate, TenDaysBackThreeAhead) {
  // Both limits are inclusive. From 2024.03.05, 24 February and 8 March pass, while 23 February
  // and 9 March do not; the leap day counts.
  const Date working = *Date::from_ymd(2024, 3, 5);
  for (const auto& [offset, ok] : std::vector<std::pair<int, bool>>{
           {-11, false}, {-10, true}, {0, true}, {3, true}, {4, false}})
    EXPECT_EQ(invoice_date_ok(working.plus_days(offset), working), ok) << offset;
  // An empty date is refused too.
  EXPECT_FALSE(invoice_date_ok(Date(), working));
  EXPECT_EQ(shortfall(70, 50.5, 0), 19.5);
}

TEST_F(KasaWindowTest, RegistrationThroughTheWindow) {
  const uint32_t fv = invoice(100, 30);
  KasaWindow w(cx_);
  w.open_modeless();
  w.rebuild_list();
  w.choose_row(1);
  // Eleven days back is one day too old, so the registration must stop before it writes to the
  // invoice.
  w.findChild<ui::TextBox*>("pole_dataf")->set_value(text::dtoc(day(-11)));
  w.rejestracja();
  EXPECT_EQ(shown_texts().back(), "Data faktury jest zbyt nieelegencka");
  // num() reads the current record, so the test goes back to the invoice after each registration.
  s().go(fv, "FAKT");
  EXPECT_EQ(num("FAKT", "doplata"), 0);

  // "zakres" after the choice: the payment is still that of the invoice.
  w.zakres();
  w.findChild<ui::TextBox*>("pole_dataf")->set_value(text::dtoc(day(-10)));
  // Queued ahead, because rejestracja() asks its question before it returns.
  dialogs_->answer(ui::Answer::Yes);
  w.rejestracja();
  s().go(fv, "FAKT");
  EXPECT_EQ(num("FAKT", "doplata"), 70);
  // A finished registration drops the choice, so the same invoice cannot be registered again by a
  // second press.
  EXPECT_FALSE(w.findChild<QPushButton*>("comm_rej")->isEnabled());
  EXPECT_EQ(value(w, "pole_wart2"), "0.00");
}

TEST_F(KasaWindowTest, DuplicateOfACardPaymentAndShowingItsDay) {
  // A card receipt on till 3: WN reads as KP, karta "T" adds KARTA and 12.5 prints as 12.50 in the
  // question's title.
  row("OPK", {{"kasa", Value(3)},
              {"data", Value(today())},
              {"strona", Value("WN")},
              {"kwota", Value(12.5, 2)},
              {"numer", Value(9)},
              {"karta", Value("T")}});
  KasaWindow w(cx_);
  w.open_modeless();
  w.show_day(3, QString::fromStdString(text::dtoc(today())));
  // Rows of the day list are numbered from 1 here.
  w.day_row_highlighted(1);
  EXPECT_TRUE(w.findChild<QLabel*>("lab_oper")->text().endsWith(" (nieznany)"))
      << "the registering user is not in KODY";
  dialogs_->answer(ui::Answer::No);
  w.day_row_duplicate(1);
  EXPECT_EQ(dialogs_->last().title, text::dtoc(today()) + "  KP-KARTA kwota: 12.50 zł");
  // to_kart is set even though the question was answered No.
  EXPECT_TRUE(cx_.vars->get("to_kart").logical());
  w.pokaz();  // the highlighted operation's till and day
  EXPECT_EQ(w.box("pole_kasa")->value(), "3");
  // Till 5 has no operations yesterday, which leaves pokaz() nothing highlighted to follow.
  w.show_day(5, QString::fromStdString(text::dtoc(day(-1))));
  EXPECT_EQ(cx_.vars->get("glob_kasa").number(), 5) << "a till from 1 to 9 becomes the working one";
  w.pokaz();  // after a day without operations: the working date and till
  EXPECT_EQ(w.box("pole_kasa")->value(), "5");
  w.show_day(10, QString::fromStdString(text::dtoc(today())));
  EXPECT_EQ(cx_.vars->get("glob_kasa").number(), 5) << "till 10 changes only the view";
  // Till 10 is the upper end: a step up from it stays there.
  w.till_step(1);
  EXPECT_EQ(w.box("pole_kasa")->value(), "10");
}

TEST_F(KasaWindowTest, MainKasaOpensTheWindowOnceForACashier) {
  // Both checks at the start are made to pass, so that the till number alone decides whether the
  // window opens.
  cx_.registry().add("check_ver", [](Context&, const Args&) { return Value(true); });
  cx_.registry().add("get_user", [](Context&, const Args&) { return Value(true); });
  cx_.vars->set("has_kasa", Value(12));
  call("main_kasa", {});
  EXPECT_EQ(shown_texts().back(), "Wciśnij ENTER i poproś o przydzielenie numeru kasy");
  // The window registry may not exist until a first window has been opened, hence the null test.
  ASSERT_TRUE(!cx_.windows || !cx_.windows->is_open("kas_obj"));
  cx_.vars->set("has_kasa", Value(2));
  call("main_kasa", {});
  ASSERT_TRUE(cx_.windows && cx_.windows->is_open("kas_obj"));
  EXPECT_EQ(cx_.vars->get("glob_kasa").number(), 2);
  // Kept to compare by address: later starts must return this very window, not an equal one.
  QWidget* first = cx_.windows->find("kas_obj");
  call("main_kasa", {});
  EXPECT_EQ(cx_.windows->find("kas_obj"), first) << "a second start finds the open window";
  // Started again from behind another window: the cash desk comes forward on its end button.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  call("main_kasa", {});
  // Activation and focus changes arrive as events, so they are processed before the checks.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), first);
  EXPECT_EQ(QApplication::focusWidget(), first->findChild<QWidget*>("bt_end"));
}

TEST_F(KasaWindowTest, LogOutToAUserWithoutRightsCloses) {
  KasaWindow w(cx_);
  w.open_modeless();
  // Changed while the window is open, as if another user had logged in; wyloguj() must test the
  // new status, not the one found at opening.
  cx_.vars->set("has_status", Value("S"));
  w.wyloguj();
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(shown_texts().back(), "Wciśnij ENTER i...");
}

TEST_F(KasaWindowTest, ArchiveGridAndExportPage) {
  // Only the row at index 3 is negative, so the colours can be told apart: red for it, green for
  // its neighbour at index 4.
  for (int i = 0; i < 25; ++i)
    row("FAKTZ", {{"faktura", Value(i + 1)},
                  {"rok", Value(24)},
                  {"opis", Value("ZAL")},
                  {"data", Value(day(-30 + i))},
                  {"wartosc", Value(i == 3 ? -300.0 : 123.0, 2)},
                  {"vat_23", Value(i == 3 ? -56.1 : 23.0, 2)}});
  KasaWindow w(cx_);
  w.open_modeless();
  w.ust_arch();
  QTableWidget* g = w.archive();
  EXPECT_EQ(g->rowCount(), 25);
  // With 25 rows the 16th from the end has index 25 - 16 = 9.
  EXPECT_EQ(g->currentRow(), 9) << "the 16th row from the end";
  EXPECT_EQ(g->item(3, 2)->foreground().color(), QColor(200, 30, 10));
  EXPECT_EQ(g->item(4, 2)->foreground().color(), QColor(30, 200, 10));
  EXPECT_EQ(g->item(4, 3)->text(), "23.00");
  // The count is compared because the last text alone could not show that nothing new was said.
  const size_t before = shown_texts().size();
  w.usun_fakture();  // not an administrator: nothing at all
  EXPECT_EQ(shown_texts().size(), before);
  EXPECT_EQ(s().reccount("FAKTZ"), 25u);
  w.storno();
  EXPECT_EQ(shown_texts().back(), "Raczej zrób zwrot zaliczki...");

  row("OPK", {{"kasa", Value(1)},
              {"data", Value(today())},
              {"strona", Value("WN")},
              {"kwota", Value(5.0, 2)}});
  // Without a folder the export does nothing and shows no message.
  w.findChild<ui::TextBox*>("pole_folder")->set_value("");
  const size_t shown_before = shown_texts().size();
  w.wyslij();
  EXPECT_EQ(shown_texts().size(), shown_before);
  w.findChild<ui::TextBox*>("pole_folder")->set_value((dir_.path() / "raporty").string());
  w.wyslij();
  EXPECT_EQ(shown_texts().back(), "Gotowe...");
  // The file name carries the period, here from 1 March 2024 to today; the test leaves the period
  // boxes as the window filled them.
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "raporty" /
                                      ("RAP_KAS_" + shell::lib::dat8(*Date::from_ymd(2024, 3, 1)) +
                                       "_" + shell::lib::dat8(today()) + ".XLS")));
}

// A date is typed into the period of the sales register, the period of the
// cash report and the day of an opening balance as into every date box: the
// digits alone, the dots supplied.
TEST_F(KasaWindowTest, DatesAreTypedAsDigits) {
  // The page at index 3 is closed to status K, so its date box needs the administrator's status.
  cx_.vars->set("has_status", Value("AK"));
  KasaWindow w(cx_);
  w.open_modeless();
  auto* pgf = w.findChild<ui::PageFrame*>("pgf");
  struct Case {
    int page;
    const char* opens;  // the button that shows the box, if any
    const char* box;
  } cases[] = {{2, nullptr, "pole_od"},
               {2, nullptr, "pole_do"},
               {3, nullptr, "pole_od4"},
               {1, "bt_ust", "pole_dnia"}};
  for (const Case& c : cases) {
    pgf->setCurrentIndex(c.page);
    // The box must be shown before it can take the focus.
    if (c.opens) w.findChild<QPushButton*>(c.opens)->click();
    // testkit::type() is given no box, so the keys go to whatever has the focus.
    ASSERT_TRUE(testkit::focus(w.box(c.box))) << c.box;
    testkit::type("20240305");
    EXPECT_EQ(w.box(c.box)->text().toStdString(), "2024.03.05") << c.box;
    testkit::press(Qt::Key_Tab);
    EXPECT_FALSE(w.box(c.box)->hasFocus()) << c.box << ": a whole date lets the box go";
  }
}

// "Odbiorcy" and "Dostawcy" open the contractor file for look-up with no
// contractor chosen; one still open takes the focus into its search field.
TEST_F(KasaWindowTest, TheContractorFilesOpenOnceAndTakeTheSearch) {
  std::vector<std::string> calls;
  ui::Window* file = nullptr;
  ui::TextBox* seek = nullptr;
  // Stands in for the contractor file. It notes the kind asked for and the values of glob_odb and
  // glob_pth at the moment of the call, then opens a small window under get_kl_obj, the name by
  // which an open file can be found.
  cx_.registry().add("get_ktr", [&](Context& cx, const Args& a) {
    calls.push_back(a.text(1) + "|" + text::number_text(cx.vars->get("glob_odb").number(), 0) +
                    "|" + cx.vars->get("glob_pth").text());
    file = new ui::Window;
    // Closing deletes the window, so the last click has to open a new one.
    file->setAttribute(Qt::WA_DeleteOnClose);
    seek = new ui::TextBox(file);
    seek->setObjectName("pole_seek");
    // A second box, so that the focus can be moved away from the search field.
    new ui::TextBox(file);
    cx.windows->open("get_kl_obj", [&] { return file; });
    return Value(true);
  });
  if (!cx_.windows) cx_.windows = std::make_shared<ui::WindowRegistry>();
  // Leftovers of an earlier choice. The button must clear both before the call, which is why the
  // record reads "O|0|" and not 17 with a path.
  cx_.vars->set("glob_odb", Value(17));
  cx_.vars->set("glob_pth", Value("C:\\X"));
  KasaWindow w(cx_);
  w.open_modeless();
  auto* odb = w.findChild<QPushButton*>("bt_odb");
  auto* dst = w.findChild<QPushButton*>("bt_dst");
  odb->click();
  ASSERT_EQ(calls, std::vector<std::string>{"O|0|"});
  // the clerk moved on in the file, then asks for the suppliers
  file->findChildren<ui::TextBox*>().back()->setFocus();
  QApplication::setActiveWindow(&w);
  QCoreApplication::processEvents();
  // The file is still open for customers, so this click only brings the focus to its search field
  // and makes no second call.
  dst->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(calls.size(), 1u) << "no second file";
  EXPECT_EQ(QApplication::focusWidget(), seek);
  file->close();
  QCoreApplication::processEvents();
  // With the file closed the same button calls again, now with kind D for the suppliers.
  dst->click();
  EXPECT_EQ(calls.back(), "D|0|");
}

}  // namespace
}  // namespace qel::pos
