#include "platform/ui/qt_dialogs.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/line_dialog.h"
#include "platform/ui/notice_window.h"
#include "platform/ui/printer_dialog.h"
#include "platform/ui/text_box.h"
#include "ui_testkit.h"

namespace qel::ui {
namespace {

using testing::ModalGuard;

class QtDialogsTest : public ::testing::Test {
 protected:
  // Runs `fn` from inside the modal loop the next call opens.
  void when_shown(std::function<void()> fn) { QTimer::singleShot(0, std::move(fn)); }

  std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
  Context cx{clock};
  QtDialogs dialogs{cx};
  ModalGuard guard;
};

QPushButton* button_captioned(QWidget* box, const QString& caption) {
  for (auto* b : box->findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

TEST_F(QtDialogsTest, ASelfClosingBoxClosesOnTheContextClock) {
  bool open_before = false;
  QString title;
  when_shown([&] {
    clock->advance(3999);
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    open_before = box && box->isVisible();
    if (box) title = box->windowTitle();
    clock->advance(1);
  });
  Answer a = dialogs.message({.text = "Drobny błąd ale chyba bez znaczenia...",
                              .title = "Są problemy...",
                              .timeout_ms = 4000});
  EXPECT_TRUE(open_before);
  EXPECT_EQ(title, QString::fromUtf8("Są problemy..."));
  EXPECT_EQ(a, Answer::TimedOut);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(QtDialogsTest, AClickedAnswerStopsTheWait) {
  QString text;
  when_shown([&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    text = static_cast<QMessageBox*>(box)->text();
    QPushButton* yes = button_captioned(box, "Tak");
    ASSERT_NE(yes, nullptr);
    yes->click();
  });
  Answer a = dialogs.message({.text = "Czy mam spróbować dokonać naprawy?",
                              .icon = Icon::Question,
                              .buttons = Buttons::YesNo,
                              .default_button = 2,
                              .timeout_ms = 10000});
  EXPECT_EQ(a, Answer::Yes);
  EXPECT_EQ(text, QString::fromUtf8("Czy mam spróbować dokonać naprawy?"));
  EXPECT_EQ(clock->pending_timers(), 0);
}

// A list of thousands of lines scrolls in the box: the box and its buttons
// stay on the screen.
TEST_F(QtDialogsTest, ATextTallerThanTheScreenScrollsAndKeepsTheButtonsInSight) {
  std::string list;
  for (int i = 1; i <= 3000; ++i) list += std::to_string(i) + ".   ZZ-" + std::to_string(i) + "\n";
  bool fits = false, scrolls = false, button_on_screen = false;
  when_shown([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    const QRect screen = box->screen()->availableGeometry();
    fits = box->frameGeometry().height() <= screen.height();
    scrolls = box->findChild<QScrollArea*>("qel_message_scroll") != nullptr;
    QPushButton* no = button_captioned(box, "Nie");
    ASSERT_NE(no, nullptr);
    button_on_screen = screen.contains(QRect(no->mapToGlobal(QPoint(0, 0)), no->size()));
    no->click();
  });
  Answer a = dialogs.message({.text = "W pliku pojawiły się nieznane oznaczenia\n" + list +
                                      "\nWczytać mimo to?",
                              .icon = Icon::Question,
                              .buttons = Buttons::YesNo});
  EXPECT_EQ(a, Answer::No);
  EXPECT_TRUE(fits);
  EXPECT_TRUE(scrolls);
  EXPECT_TRUE(button_on_screen);
}

// A title longer than the text widens the box, so that the title bar has
// room for all of it.
TEST_F(QtDialogsTest, ABoxIsAsWideAsItsTitle) {
  const QString title = QString::fromUtf8("Dostępne typy to: S-standard, P-pilne, E-ekspres");
  int width = 0, title_width = 0;
  when_shown([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QFont bold = box->font();
    bold.setBold(true);
    title_width = QFontMetrics(bold).horizontalAdvance(title);
    width = box->width();
    button_captioned(box, "OK")->click();
  });
  dialogs.message({.text = "Określ typ zamówienia...", .title = title.toStdString()});
  EXPECT_GT(title_width, 0);
  EXPECT_GE(width, title_width + 100);
}

TEST_F(QtDialogsTest, ANoticeShowsWithoutBlockingAndClosesOnTheClock) {
  Notice n = dialogs.notice("C Z E K A J . . . trwa synchronizacja danych", 1000);
  NoticeWindow* w = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* nw = qobject_cast<NoticeWindow*>(top); nw && nw->isVisible()) w = nw;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->text(), QString::fromUtf8("C Z E K A J . . . trwa synchronizacja danych"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QPointer<NoticeWindow> alive(w);
  clock->advance(1000);
  EXPECT_FALSE(n.is_open());
  EXPECT_FALSE(w->isVisible());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

// The caller works on without going back to the event loop: the notice is
// painted before notice() returns, and so again once a message box that
// put it aside is answered.
TEST_F(QtDialogsTest, ANoticeIsPaintedBeforeTheCallerWorksOn) {
  struct Paints : QObject {
    int seen = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint && qobject_cast<NoticeWindow*>(o)) ++seen;
      return false;
    }
  } paints;
  qApp->installEventFilter(&paints);
  Notice n = dialogs.notice("C Z E K A J . . .");
  EXPECT_GT(paints.seen, 0) << "painted when shown";
  paints.seen = 0;
  when_shown([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    button_captioned(box, "OK")->click();
  });
  dialogs.message({.text = "Uwaga", .title = "Nic z tego..."});
  EXPECT_GT(paints.seen, 0) << "painted when back from aside";
  qApp->removeEventFilter(&paints);
  n.close();
}

TEST_F(QtDialogsTest, ANoticeDismissedByAClickTellsItsHandle) {
  Notice n = dialogs.notice("C Z E K A J . . .");
  NoticeWindow* w = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* nw = qobject_cast<NoticeWindow*>(top); nw && nw->isVisible()) w = nw;
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(n.is_open());
}

TEST_F(QtDialogsTest, AnInputLineIsTypedInUpperCaseAndConfirmed) {
  QString shown;
  when_shown([&] {
    auto* d = qobject_cast<LineDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    TextBox* field = testing::child<TextBox>(d, "pole_tekst");
    testing::type_text(field, QString::fromUtf8("żółw"));
    shown = field->displayText();
    testing::child<QPushButton>(d, "bt_ok")->click();
  });
  auto line = dialogs.input_line({.prompt = "Kod:", .masked = true, .upper = true});
  EXPECT_EQ(line, "ŻÓŁW");
  EXPECT_EQ(shown, "****");
}

TEST_F(QtDialogsTest, ACancelledInputGivesNothing) {
  when_shown([&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    testing::child<QPushButton>(d, "bt_cancel")->click();
  });
  EXPECT_EQ(dialogs.input_line({.prompt = "Kod:", .initial = "ABC"}), std::nullopt);
}

// A file dialog named with its own captions shows them; the file chosen comes back.
TEST_F(QtDialogsTest, AFileDialogShowsItsOwnCaptions) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("qel_file_dialog_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "zdjecie.jpg";
  { std::ofstream(file) << "x"; }
  when_shown([&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->labelText(QFileDialog::FileName), "Nazwa pliku:");
    EXPECT_EQ(d->labelText(QFileDialog::Accept), "To ten plik");
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Wyszukiwanie pliku ze zdjęciem"));
    d->selectFile(QString::fromStdString(file.string()));
    QMetaObject::invokeMethod(d, "accept");
  });
  const auto got = dialogs.choose_file({.title = "Wyszukiwanie pliku ze zdjęciem",
                                        .start = dir,
                                        .filter = "JPG (*.jpg)",
                                        .file_label = "Nazwa pliku:",
                                        .accept_label = "To ten plik"});
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->filename(), "zdjecie.jpg");
  std::filesystem::remove_all(dir);
}

TEST_F(QtDialogsTest, APrinterIsChosenFromTheNamesHandedIn) {
  int preselected = -1;
  when_shown([&] {
    auto* d = qobject_cast<PrinterDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    preselected = d->list()->currentRow();
    d->list()->setCurrentRow(2);
    testing::child<QPushButton>(d, "bt_ok")->click();
  });
  auto p = dialogs.choose_printer({.names = {"HP", "OKI", "ZEBRA"}, .current = "OKI"});
  EXPECT_EQ(preselected, 1);
  EXPECT_EQ(p, "ZEBRA");
}

}  // namespace
}  // namespace qel::ui
