#include "data/console/com_line_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/console/confirm_code.h"
#include "data/console/has_windows.h"
#include "data/errors/reactions.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/interp/interpreter.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

constexpr const char* kTitle = "Obsługa wiersza polecenia";

// While a typed statement runs, its errors are noted for the history; those
// the handler would end the program for (a typing error among them) stop
// there, since the console is where a technician tries things out.
class StatementErrors {
 public:
  explicit StatementErrors(Context& cx) : cx_(cx), previous_(cx.errors().handler()) {
    cx.errors().set_handler([this](const ErrorEvent& e) {
      seen_.push_back(e);
      if (fatal(e) || !previous_) return ErrorAction::Continue;
      return previous_(e);
    });
  }
  ~StatementErrors() { cx_.errors().set_handler(previous_); }
  StatementErrors(const StatementErrors&) = delete;
  StatementErrors& operator=(const StatementErrors&) = delete;

  const std::vector<ErrorEvent>& seen() const { return seen_; }

 private:
  bool fatal(const ErrorEvent& e) const {
    return reaction_for(e.number, flag(cx_, "glob_err")).effect == Effect::Fatal;
  }

  Context& cx_;
  ErrorHandler previous_;
  std::vector<ErrorEvent> seen_;
};

}  // namespace

ComLineWindow::ComLineWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.always_on_top = true}), cx_(cx) {
  setObjectName("com_line");
  setWindowTitle(QString::fromUtf8("Wiersz poleceń"));
  close_all(cx);
  confirmed_ = ask_code(cx, kTitle, console_code(cx));

  history_ = new QPlainTextEdit(this);
  history_->setObjectName("pole_historia");
  history_->setReadOnly(true);
  input_ = new QComboBox(this);
  input_->setObjectName("pole_komenda");
  input_->setEditable(true);
  input_->setInsertPolicy(QComboBox::NoInsert);
  input_->setEnabled(confirmed_);
  run_ = new QPushButton("Wykonaj", this);
  run_->setObjectName("bt_wykonaj");
  run_->setEnabled(confirmed_);
  auto* end = new QPushButton("Koniec", this);
  end->setObjectName("bt_end");
  // Enter in the input reaches the dialog's default button; the input's own
  // returnPressed stays unconnected, or one Enter would run a line twice.
  run_->setDefault(true);
  connect(run_, &QPushButton::clicked, this, [this] { wykonaj(); });
  connect(end, &QPushButton::clicked, this, [this] { reject(); });
  set_escape_closes(true);

  auto* row = new QHBoxLayout;
  row->addWidget(input_, 1);
  row->addWidget(run_);
  row->addWidget(end);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(history_, 1);
  layout->addLayout(row);
  resize(720, 420);
  set_front_control(input_);

  if (confirmed_)
    interp_ = std::make_unique<interp::Interpreter>(cx, [this](std::string_view out) {
      history_->moveCursor(QTextCursor::End);
      history_->insertPlainText(QString::fromUtf8(out.data(), static_cast<int>(out.size())));
    });
}

ComLineWindow::~ComLineWindow() = default;

void ComLineWindow::showEvent(QShowEvent* e) {
  ui::Window::showEvent(e);
  // Without the code the console goes as soon as it would be shown.
  if (!confirmed_)
    QMetaObject::invokeMethod(
        this, [this] { reject(); }, Qt::QueuedConnection);
}

void ComLineWindow::done(int r) {
  close_all(cx_);
  ui::Window::done(r);
}

void ComLineWindow::wykonaj() {
  if (!confirmed_ || !interp_) return;
  std::string line = input_->currentText().toStdString();
  history_->moveCursor(QTextCursor::End);
  history_->insertPlainText("\n" + QString::fromStdString(line) + "\n");
  {
    StatementErrors errors(cx_);
    interp_->run(line);
    interp_->end_line();
    for (const ErrorEvent& e : errors.seen())
      history_->insertPlainText(QString::fromUtf8("Błąd nr ") + QString::number(e.number) + ": " +
                                QString::fromStdString(e.message) + "\n");
  }
  remember(line);
  input_->setFocus(Qt::OtherFocusReason);
}

void ComLineWindow::remember(const std::string& line) {
  lines_.push_back(line);
  input_->addItem(QString::fromStdString(line));
  input_->setEditText(QString::fromStdString(line));
  input_->lineEdit()->selectAll();  // the next statement typed replaces it
  if (!cx_.vars) vars::attach_vars(cx_);
  cx_.vars->declare_array("tb_line", lines_.size());
  for (size_t i = 0; i < lines_.size(); ++i)
    cx_.vars->array("tb_line")->set_item(i + 1, Value(lines_[i]));
}

void comm_line(Context& cx) {
  close_all(cx);
  if (has_windows()) {
    ComLineWindow w(cx);
    if (w.confirmed()) w.exec_modal();
  }
  close_all(cx);
}

}  // namespace qel::data
