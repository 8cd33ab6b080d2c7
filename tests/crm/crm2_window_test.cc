/*
 * Drives the main CRM window as a user does, by buttons, boxes and keys, and checks the task
 * records behind it. The window shows the record kCrm stands on, so a test moves that cursor, has
 * the window redrawn, presses something and reads the table again. Windows are opened through
 * open_crm2 and found by name in the window registry that the context holds. The list of one
 * client's tasks, opened from here under the name obj_flt, is followed as well, including its
 * effect on this window when it closes.
 */
#include "crm/desk/crm2_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "crm/records/task_text.h"
#include "crm/register_crm.h"
#include "crm_fixture.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "shell/services/register_shell_services.h"

namespace qel::crm {
namespace {

class Crm2WindowTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    // The services and the CRM functions are registered before a window opens, since its buttons
    // reach other parts by name through this registry: the export is announced below as crm_exp.
    shell::services::register_shell_services(cx_.registry());
    register_crm(cx_.registry());
    if (!cx_.windows) cx_.windows = std::make_shared<ui::WindowRegistry>();
  }
  void TearDown() override {
    // Open windows go first, so that none is left working on the context while the base class
    // takes its part down.
    cx_.windows->close_all();
    CrmTest::TearDown();
  }

  // Opens through the same function as the program and then looks the window up by name; an empty
  // day asks for no particular position. TearDown closes the window, so a test must not delete it.
  Crm2Window* open(Date day = Date()) {
    EXPECT_TRUE(open_crm2(cx_, day).logical());
    return cx_.windows->find_as<Crm2Window>("crm_obj");
  }
  QPushButton* bt(Crm2Window* w, const char* name) { return w->findChild<QPushButton*>(name); }
  // Puts a chosen task in the panel without touching the list. The move has to come before the
  // redraw, which shows the current record.
  void show(Crm2Window* w, uint32_t rec) {
    s().go(rec, kCrm);
    w->redraw();
  }
  // Types a text into a box as the keyboard gives it.
  static void type(QWidget* box, const QString& text) {
    box->setFocus();
    for (QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  // Space goes to the button through the keyboard, so a disabled button does nothing, as for a
  // user.
  static void press(QPushButton* b) {
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
  }
  Date day(int d) { return *Date::from_ymd(2024, 3, d); }
};

TEST_F(Crm2WindowTest, ButtonsFollowStatusAuthorAndCategory) {
  struct Case {
    const char* status;
    const char* author;
    int kategoria;
    bool take, realise, correct, remove;
  };
  // Taking needs just the status NEW and is open to others; realising needs AKT. Correction and
  // deletion need the user JK as author and a task not yet closed, and an empty author does not
  // count as one's own. Category 5 shows the two apart: it can be corrected but not deleted.
  const Case cases[] = {
      {"NEW", "JK", 2, true, false, true, true},    {"AKT", "JK", 2, false, true, true, true},
      {"NEW", "AB", 2, true, false, false, false},  {"NEW", "", 2, true, false, false, false},
      {"OLD", "JK", 2, false, false, false, false}, {"DEL", "JK", 2, false, false, false, false},
      {"NEW", "JK", 5, true, false, true, false},
  };
  std::vector<uint32_t> recs;
  for (const Case& c : cases)
    recs.push_back(task({{"status", Value(c.status)},
                         {"user_rej", Value(c.author)},
                         {"kategoria", Value(c.kategoria)},
                         {"termin", Value(day(5))}}));
  Crm2Window* w = open();
  ASSERT_NE(w, nullptr);
  // No transfer has been recorded, so the version is empty and both times are the text of an empty
  // DateTime.
  EXPECT_EQ(w->windowTitle().toStdString(),
            "Relacje z klientami - ostatnia akutalizacja: "
            "QEL_TRANSFER v., start: " +
                text::ttoc(DateTime()) + ", stop: " + text::ttoc(DateTime()));
  for (size_t i = 0; i < recs.size(); ++i) {
    const Case& c = cases[i];
    show(w, recs[i]);
    SCOPED_TRACE(std::string(c.status) + " " + c.author + " " + std::to_string(c.kategoria));
    EXPECT_EQ(bt(w, "bt_pobierz")->isEnabled(), c.take);
    EXPECT_EQ(bt(w, "bt_zrealizowano")->isEnabled(), c.realise);
    EXPECT_EQ(bt(w, "bt_popraw")->isEnabled(), c.correct);
    EXPECT_EQ(bt(w, "bt_skasuj")->isEnabled(), c.remove);
    // The comment is written when a task is taken, so the box is open for NEW and locked for the
    // other statuses.
    EXPECT_EQ(w->findChild<QPlainTextEdit*>("pole_akt")->isReadOnly(),
              std::string(c.status) != "NEW");
  }
  EXPECT_FALSE(bt(w, "bt_email")->isEnabled());
  // The export belongs to a later part of the program: a notice, not an error.
  press(bt(w, "bt_eksport"));
  EXPECT_NE(dialogs_->last().text.find("(crm_exp)"), std::string::npos) << dialogs_->last().text;
}

TEST_F(Crm2WindowTest, TakingByKeyboardNeedsAComment) {
  const uint32_t r = task({{"status", Value("NEW")}, {"termin", Value(day(5))}});
  Crm2Window* w = open();
  show(w, r);
  auto* akt = w->findChild<QPlainTextEdit*>("pole_akt");
  EXPECT_EQ(akt->toPlainText().toStdString(), "Imię Nazwisko") << "the user's name proposed";
  // The proposed name would count as a comment, so it is removed to reach the refusal.
  akt->clear();
  press(bt(w, "bt_pobierz"));
  EXPECT_EQ(dialogs_->last().text, "Powinieneś wpisać jakiś komentarz...");
  EXPECT_EQ(at(r, "status"), "NEW");
  // Focus should return to the box that needs filling. A platform that gives the test window no
  // focus reports no focus widget at all, and that is accepted too.
  EXPECT_TRUE(akt->hasFocus() || QApplication::focusWidget() == nullptr);
  show(w, r);
  // The redraw can propose the name again; clearing keeps it out of the text that is compared
  // below.
  akt->clear();
  type(akt, QString::fromUtf8("dzwonię, żółć"));
  press(bt(w, "bt_pobierz"));
  EXPECT_EQ(at(r, "status"), "AKT");
  EXPECT_EQ(at(r, "tresc_akt"), "dzwonię, żółć");
  EXPECT_EQ(at(r, "stamp_upd"), stamp_of(clock_->now()));
  // The cursor is put on the task again before the panel is refreshed, so the button checked next
  // speaks of this task.
  s().go(r, kCrm);
  w->refresh_panel();
  EXPECT_TRUE(bt(w, "bt_zrealizowano")->isEnabled());
}

TEST_F(Crm2WindowTest, DeletionAsksAndRestoresTheOldPredecessor) {
  // One moment in time_next of the old task and in time_prev of the new one marks them as
  // predecessor and successor.
  const DateTime link = moment(2024, 3, 1, 8, 0, 0);
  const uint32_t p = task({{"status", Value("OLD")},
                           {"pracownik", Value(12)},
                           {"tresc_akt", Value("X")},
                           {"time_next", Value(link)},
                           {"termin", Value(day(1))}});
  const uint32_t f = task({{"status", Value("NEW")},
                           {"user_rej", Value("JK")},
                           {"time_prev", Value(link)},
                           {"termin", Value(day(6))}});
  Crm2Window* w = open();
  show(w, f);
  // Refusal is tried first: the question is the same, but the task must stay NEW. The second round
  // then starts from an unchanged record.
  dialogs_->answer(ui::Answer::No);
  press(bt(w, "bt_skasuj"));
  EXPECT_NE(dialogs_->last().text.find("Spowoduje to przywrócenie statusu 'w toku'"),
            std::string::npos);
  EXPECT_EQ(dialogs_->last().title, "KASOWANIE ZAPISU");
  EXPECT_EQ(at(f, "status"), "NEW");
  show(w, f);
  dialogs_->answer(ui::Answer::Yes);
  press(bt(w, "bt_skasuj"));
  // The full list includes deleted tasks, so the record can stay current although its status is
  // now DEL.
  EXPECT_EQ(s().recno(kCrm), f) << "the deleted task stays current";
  EXPECT_EQ(w->desk().order(), 4) << "the list keeps its order";
  EXPECT_EQ(at(f, "status"), "DEL");
  EXPECT_EQ(at(p, "status"), "AKT");
}

TEST_F(Crm2WindowTest, ReadOnlyBoxShowsItsWholeTextLarger) {
  const uint32_t r = task({{"status", Value("AKT")}, {"tresc_akt", Value("długi tekst w toku")}});
  Crm2Window* w = open();
  w->resize(1200, 700);
  // Focus moves between widgets only in an active window, and the popup is closed by the loss of
  // focus.
  QApplication::setActiveWindow(w);
  show(w, r);
  auto* popup = w->findChild<QPlainTextEdit*>("pole_info_duzy");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->isVisible());
  // The click goes to the viewport, the inner widget where a QPlainTextEdit receives the mouse.
  QTest::mouseClick(w->findChild<QPlainTextEdit*>("pole_akt")->viewport(), Qt::LeftButton);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->toPlainText().toStdString(), "długi tekst w toku");
  EXPECT_GT(popup->width(), w->findChild<QPlainTextEdit*>("pole_akt")->width());
  w->grid()->setFocus();
  EXPECT_FALSE(popup->isVisible()) << "gone when it loses the focus";
}

TEST_F(Crm2WindowTest, ClientViewReusedForTheSameClientOnly) {
  const uint32_t a =
      task({{"status", Value("NEW")}, {"kontrahent", Value(5)}, {"termin", Value(day(5))}});
  const uint32_t b =
      task({{"status", Value("NEW")}, {"kontrahent", Value(6)}, {"termin", Value(day(4))}});
  Crm2Window* w = open();
  show(w, a);
  // The first press creates the list. Its pointer is kept to tell a reused window from a new one
  // with the same title.
  press(bt(w, "bt_klient"));
  QWidget* first = cx_.windows->find("obj_flt");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->windowTitle().toStdString(), "CRM - filtr: kontrahent 5 -  ");
  show(w, a);
  // The desk is made active again first, so the focus found afterwards on the list's button shows
  // that the second press brought it forward.
  QApplication::setActiveWindow(w);
  press(bt(w, "bt_klient"));
  QApplication::processEvents();
  EXPECT_EQ(cx_.windows->find("obj_flt"), first) << "the same client: the open list";
  EXPECT_EQ(QApplication::focusWidget(), first->findChild<QPushButton*>("bt_zamknij"))
      << "brought forward on its Zamknij";
  show(w, b);
  press(bt(w, "bt_klient"));
  // A window deleted with deleteLater lives until its deferred event is handled, and this call
  // handles it now. The pointer first must not be used from here on.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(cx_.windows->find("obj_flt"), nullptr);
  EXPECT_EQ(cx_.windows->find("obj_flt")->windowTitle().toStdString(),
            "CRM - filtr: kontrahent 6 -  ");
}

// The filtered list closed by the window manager's close box redraws the CRM
// window as its "Zamknij" does, so a task changed meanwhile shows as it is now.
TEST_F(Crm2WindowTest, TheClientListsCloseBoxRedrawsTheDesk) {
  const uint32_t a = task({{"status", Value("NEW")},
                           {"kontrahent", Value(5)},
                           {"termin", Value(day(5))},
                           {"tresc", Value("przed")}});
  Crm2Window* w = open();
  show(w, a);
  press(bt(w, "bt_klient"));
  QWidget* list = cx_.windows->find("obj_flt");
  ASSERT_NE(list, nullptr);
  s().go(a, kCrm);
  // The table is changed directly and no window is told, so the desk can show the new text only if
  // closing the list redraws it.
  ASSERT_TRUE(s().replace(kCrm, {{"tresc", Value("po zmianie")}}));
  // The event is sent straight to the list, which goes round its own button and takes the path of
  // the close box.
  QCloseEvent closing;
  QApplication::sendEvent(list, &closing);
  EXPECT_TRUE(closing.isAccepted());
  EXPECT_NE(w->findChild<QPlainTextEdit*>("pole_tresc")->toPlainText().indexOf("po zmianie"), -1);
}

TEST_F(Crm2WindowTest, StatusBoxesChooseTheListLatestDueFirst) {
  // The dates do not follow the record order: the tasks fall due on the 1st, 9th, 4th and 20th.
  // Sorting by date and choosing by status can thus both be told from the plain record order.
  const uint32_t a = task({{"status", Value("NEW")}, {"termin", Value(day(1))}});
  const uint32_t b = task({{"status", Value("NEW")}, {"termin", Value(day(9))}});
  const uint32_t c = task({{"status", Value("AKT")}, {"termin", Value(day(4))}});
  const uint32_t d = task({{"status", Value("DEL")}, {"termin", Value(day(20))}});
  Crm2Window* w = open();
  EXPECT_EQ(w->desk().order(), 4);
  EXPECT_EQ(s().recno(kCrm), d) << "all records, deleted ones included, the latest first";
  auto* ch_new = w->findChild<QCheckBox*>("ch_new");
  auto* ch_akt = w->findChild<QCheckBox*>("ch_akt");
  QTest::mouseClick(ch_new, Qt::LeftButton);
  EXPECT_EQ(w->desk().order(), 5);
  EXPECT_EQ(s().recno(kCrm), b);
  // Walking on from the task due on the 9th reaches the one due on the 1st and then the end, so
  // AKT and DEL tasks are left out of this order and not just sorted behind.
  s().skip(1, kCrm);
  EXPECT_EQ(s().recno(kCrm), a);
  s().skip(1, kCrm);
  EXPECT_TRUE(s().eof(kCrm));
  QTest::mouseClick(ch_akt, Qt::LeftButton);
  EXPECT_FALSE(ch_new->isChecked()) << "one box at a time";
  EXPECT_EQ(w->desk().order(), 6);
  EXPECT_EQ(s().recno(kCrm), c);
  // Unticking the last box leaves no status chosen, which means the full list again and not an
  // empty one.
  QTest::mouseClick(ch_akt, Qt::LeftButton);
  EXPECT_EQ(w->desk().order(), 4);
}

TEST_F(Crm2WindowTest, OpeningMergesTheInboxAndPositionsAtTheDay) {
  // A waiting record in C_READ. Opening the window must take it over and leave the inbox empty.
  row("C_READ", {{"nowy", Value("T")},
                 {"stamp_ins", Value("20240301000000")},
                 {"status", Value("NEW")},
                 {"stamp_rej", Value("20240301090000")},
                 {"stamp_upd", Value("20240301090000")},
                 {"termin", Value(day(7))},
                 {"tresc", Value("z serwisu")}});
  task({{"status", Value("NEW")}, {"termin", Value(day(2))}});
  const uint32_t on_day = task({{"status", Value("NEW")}, {"termin", Value(day(3))}});
  // Day 3 has a task of its own, so the list must start there and not at the top, where the latest
  // date stands.
  Crm2Window* w = open(day(3));
  EXPECT_EQ(count("C_READ"), 0u);
  EXPECT_EQ(s().recno(kCrm), on_day);
  EXPECT_EQ(w->findChild<QPushButton*>("bt_dzien")->text().toStdString(), "dzień: (24.03.03)");
  EXPECT_EQ(w->findChild<QPushButton*>("bt_dzis")->text().toStdString(), "dziś (24.03.05)");
  // The menu's second opening empties the day: the list starts from the top again.
  w->findChild<QLineEdit*>("pole_dzien")->clear();
  // With the latest date first, the merged task due on the 7th stands before the one due on the
  // 3rd, so a list back at its top cannot be on on_day.
  EXPECT_NE(s().recno(kCrm), on_day);
}

}  // namespace
}  // namespace qel::crm
