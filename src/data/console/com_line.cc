#include "data/console/com_line.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/console/confirm_code.h"
#include "data/console/has_windows.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/interp/interpreter.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {
constexpr const char* kTitle = "Obsługa wiersza polecenia";
}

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
  connect(run_, &QPushButton::clicked, this, [this] { wykonaj(); });
  connect(input_->lineEdit(), &QLineEdit::returnPressed, this, [this] { wykonaj(); });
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
  interp_->run(line);
  interp_->end_line();
  remember(line);
  input_->setFocus(Qt::OtherFocusReason);
}

void ComLineWindow::remember(const std::string& line) {
  lines_.push_back(line);
  input_->addItem(QString::fromStdString(line));
  input_->setEditText(QString::fromStdString(line));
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
