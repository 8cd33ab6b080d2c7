#include "platform/ui/qt_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "platform/ui/line_dialog.h"
#include "platform/ui/notice_window.h"
#include "platform/ui/printer_dialog.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window.h"

namespace qel::ui {

namespace {

QWidget* owner() {
  return QApplication::activeWindow();
}

QMessageBox::Icon icon_of(Icon i) {
  switch (i) {
    case Icon::None:
      return QMessageBox::NoIcon;
    case Icon::Stop:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Exclamation:
      return QMessageBox::Warning;
    case Icon::Information:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton button_of(Answer a) {
  switch (a) {
    case Answer::Ok:
      return QMessageBox::Ok;
    case Answer::Cancel:
      return QMessageBox::Cancel;
    case Answer::Abort:
      return QMessageBox::Abort;
    case Answer::Retry:
      return QMessageBox::Retry;
    case Answer::Ignore:
      return QMessageBox::Ignore;
    case Answer::Yes:
      return QMessageBox::Yes;
    case Answer::No:
      return QMessageBox::No;
    case Answer::TimedOut:
      break;
  }
  return QMessageBox::NoButton;
}

// Polish captions; the standard ones would follow the desktop's language.
QString caption_of(Answer a) {
  switch (a) {
    case Answer::Ok:
      return QStringLiteral("OK");
    case Answer::Cancel:
      return QStringLiteral("Anuluj");
    case Answer::Abort:
      return QStringLiteral("Przerwij");
    case Answer::Retry:
      return QStringLiteral("Ponów");
    case Answer::Ignore:
      return QStringLiteral("Ignoruj");
    case Answer::Yes:
      return QStringLiteral("Tak");
    case Answer::No:
      return QStringLiteral("Nie");
    case Answer::TimedOut:
      break;
  }
  return {};
}

std::filesystem::path path_of(const QString& s) {
  return std::filesystem::path(s.toStdString());
}

// A wait notice stands on top of every window: while a box of ours waits
// for an answer the notices step aside, so that none covers its buttons.
class NoticesAside {
 public:
  NoticesAside() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* n = qobject_cast<NoticeWindow*>(w); n && n->isVisible()) {
        n->hide();
        hidden_.emplace_back(n);
      }
  }
  ~NoticesAside() {
    for (auto& n : hidden_)
      if (n) n->show_now();
  }
  NoticesAside(const NoticesAside&) = delete;
  NoticesAside& operator=(const NoticesAside&) = delete;

 private:
  std::vector<QPointer<NoticeWindow>> hidden_;
};

// A text taller than the screen (a long list of codes read from a file)
// scrolls inside the box, so that its buttons stay in sight.
void fit_text_to_screen(QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  if (!label || !screen || !box.layout()) return;
  const int room = screen->availableGeometry().height() * 3 / 5;
  const QSize want = label->sizeHint();
  if (want.height() <= room) return;
  auto* scroll = new QScrollArea(&box);
  scroll->setObjectName(QStringLiteral("qel_message_scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  delete box.layout()->replaceWidget(label, scroll);  // the label's old item
  scroll->setWidget(label);
  scroll->setWidgetResizable(true);
  const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
  const int width = std::min(want.width() + bar + 4, screen->availableGeometry().width() * 4 / 5);
  scroll->setMinimumSize(width, room);
  scroll->setMaximumHeight(room);
}

// The box is as wide as its title, which names what the box is about
// ("Dostępne typy to: S-standard, P-pilne, E-ekspres"): Qt's own allowance
// leaves too little for a window manager's bold title and its buttons, which
// then cut the middle of the title out.
void fit_title(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  if (!grid || !screen || box.windowTitle().isEmpty()) return;
  // Qt's message box never grows past this on its own.
  const int screen_width = screen->availableGeometry().width();
  const int limit = screen_width <= 1024 ? screen_width : std::min(screen_width - 480, 1000);
  const int want =
      std::min(title_bar_width(box, box.windowTitle()), limit);
  auto* room = new QSpacerItem(want, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
  grid->addItem(room, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}

}  // namespace

Answer QtDialogs::message(const MessageRequest& r) {
  NoticesAside aside;
  QMessageBox box(icon_of(r.icon), q(r.title), q(r.text), QMessageBox::NoButton, owner());
  box.setObjectName(QStringLiteral("qel_message"));
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto answers = answers_of(r.buttons);
  std::vector<QPushButton*> buttons;
  for (Answer a : answers) {
    QPushButton* b = box.addButton(button_of(a));
    b->setText(caption_of(a));
    buttons.push_back(b);
  }
  int def = r.default_button - 1;
  box.setDefaultButton(buttons[def >= 0 && def < static_cast<int>(buttons.size()) ? def : 0]);
  fit_text_to_screen(box);
  fit_title(box);

  bool timed_out = false;
  Clock::TimerId timer = 0;
  QPointer<QMessageBox> alive(&box);
  if (r.timeout_ms > 0) {
    timer = cx_.clock().start_timer(r.timeout_ms, false, [&timed_out, alive] {
      if (!alive) return;
      timed_out = true;
      alive->done(QDialog::Rejected);
    });
  }
  box.exec();
  if (timer && !timed_out) cx_.clock().stop_timer(timer);
  if (timed_out) return r.timeout_answer;
  QAbstractButton* clicked = box.clickedButton();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] == clicked) return answers[i];
  return default_answer(r);
}

Notice QtDialogs::notice(const std::string& text, int timeout_ms) {
  auto state = std::make_shared<NoticeState>();
  auto* w = new NoticeWindow(q(text));
  // Shared with the hooks below; emptied once the window is being destroyed.
  auto view = std::make_shared<QPointer<QWidget>>(w);
  Clock& clock = cx_.clock();
  Clock::TimerId timer = 0;
  if (timeout_ms > 0) {
    std::weak_ptr<NoticeState> weak = state;
    timer = clock.start_timer(timeout_ms, false, [weak] {
      if (auto s = weak.lock()) s->close();
    });
  }
  state->on_close = [view, &clock, timer] {
    if (timer) clock.stop_timer(timer);
    if (QWidget* v = *view) v->close();
  };
  // A click on the notice closes it: the handle learns of it.
  QObject::connect(w, &QObject::destroyed, [state, view] {
    *view = nullptr;
    state->close();
  });
  w->show_now();
  return Notice(state, timeout_ms <= 0);
}

std::optional<std::string> QtDialogs::input_line(const InputRequest& r) {
  NoticesAside aside;
  LineDialog d(r, owner());
  d.exec_modal();
  return d.answer();
}

std::optional<std::filesystem::path> QtDialogs::choose_file(const FileRequest& r) {
  NoticesAside aside;
  QString start = q(r.start.string());
  if (r.file_label.empty() && r.accept_label.empty()) {
    QString chosen = r.for_saving
                         ? QFileDialog::getSaveFileName(owner(), q(r.title), start, q(r.filter))
                         : QFileDialog::getOpenFileName(owner(), q(r.title), start, q(r.filter));
    if (chosen.isEmpty()) return std::nullopt;
    return path_of(chosen);
  }
  // Captions of its own need the toolkit's dialog: a native one keeps its own.
  QFileDialog d(owner(), q(r.title), start, q(r.filter));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(r.for_saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(r.for_saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!r.file_label.empty()) d.setLabelText(QFileDialog::FileName, q(r.file_label));
  if (!r.accept_label.empty()) d.setLabelText(QFileDialog::Accept, q(r.accept_label));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return path_of(d.selectedFiles().front());
}

std::optional<std::filesystem::path> QtDialogs::choose_folder(const std::string& title,
                                                              const std::filesystem::path& start) {
  NoticesAside aside;
  QString chosen = QFileDialog::getExistingDirectory(owner(), q(title), q(start.string()));
  if (chosen.isEmpty()) return std::nullopt;
  return path_of(chosen);
}

std::optional<std::string> QtDialogs::choose_printer(const PrinterRequest& r) {
  NoticesAside aside;
  auto ask_pdf = [this]() -> std::optional<std::filesystem::path> {
    FileRequest f;
    f.title = "Zapisz wydruk w pliku PDF";
    f.start = path_of(QDir::home().filePath(QStringLiteral("wydruk.pdf")));
    f.filter = "Pliki PDF (*.pdf)";
    f.for_saving = true;
    auto file = choose_file(f);
    if (file && file->extension().empty()) file->replace_extension(".pdf");
    return file;
  };
  PrinterDialog d(r, ask_pdf, {}, owner());
  d.exec_modal();
  if (auto a = d.answer()) return a;
  // A printout not sent anywhere is said so, with the two other ways out.
  if (!r.offer_file || r.names.empty()) return std::nullopt;
  PrinterRequest again = r;
  again.names.clear();
  PrinterDialog told(again, ask_pdf, cancelled_note(), owner());
  told.exec_modal();
  return told.answer();
}

}  // namespace qel::ui
