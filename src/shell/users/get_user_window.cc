#include "shell/users/get_user_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"
#include "shell/users/maly_form.h"
#include "shell/users/users_table.h"

namespace qel::shell::users {

namespace {

ui::TextBox* masked_box(QWidget* parent, const char* name) {
  auto* b = new ui::TextBox(parent);
  b->setObjectName(name);
  b->set_masked(true);
  return b;
}

std::string system_code(const Context& cx) {
  const Value* v = cx.vars ? cx.vars->find("glob_sys") : nullptr;
  return v && v->is_text() && !v->text().empty() ? v->text() : std::string("QEL");
}

}  // namespace

GetUserWindow::GetUserWindow(Context& cx, std::function<std::string()> key, QWidget* parent)
    : ui::Window(parent, {.close_box = false, .always_on_top = true}), login_(cx, std::move(key)) {
  setObjectName("get_user");
  setWindowTitle(QString::fromUtf8("Logowanie użytkownika systemu ") +
                 QString::fromStdString(system_code(cx)));
  build();
  login_.open();
  if (login_.prefilled()) login_box_->set_value(*login_.prefilled());
  show_view();
}

void GetUserWindow::build() {
  login_box_ = masked_box(this, "pole_login");
  login_box_->set_upper(true);
  login_box_->set_width_chars(static_cast<int>(kLoginWidth));
  password_box_ = masked_box(this, "pole_haslo");
  repeat_box_ = masked_box(this, "pole_powtorz");
  name_line_ = new QLabel(this);
  name_line_->setObjectName("lbl_nazwa");
  repeat_label_ = new QLabel(QString::fromUtf8("Powtórz hasło"), this);
  repeat_label_->setObjectName("lbl_powtorz");
  auto* ok = new QPushButton(QString::fromUtf8("Zatwierdź..."), this);
  ok->setObjectName("bt_ok");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_cancel");
  connect(login_box_, &ui::TextBox::left, this, [this] {
    login_.leave_login(login_box_->value());
    show_view();
  });
  connect(ok, &QPushButton::clicked, this, [this] { zatwierdz(); });
  connect(cancel, &QPushButton::clicked, this, [this] { rezygnacja(); });
  set_escape([this] { rezygnacja(); });
  set_key_preview([this](QKeyEvent& k) { return backspace_on_empty(k); });

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Login", this), 0, 0);
  grid->addWidget(login_box_, 0, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("Hasło"), this), 1, 0);
  grid->addWidget(password_box_, 1, 1);
  grid->addWidget(name_line_, 2, 0, 1, 2);
  grid->addWidget(ok, 3, 0, 1, 2);
  grid->addWidget(repeat_label_, 4, 0);
  grid->addWidget(repeat_box_, 4, 1);
  grid->addWidget(cancel, 5, 0, 1, 2);
  set_front_control(login_box_);
  resize(340, sizeHint().height());
}

bool GetUserWindow::backspace_on_empty(QKeyEvent& k) {
  if (k.key() != Qt::Key_Backspace) return false;
  auto* box = qobject_cast<ui::TextBox*>(QApplication::focusWidget());
  if (!box || !box->text().isEmpty()) return false;
  if (box != login_box_ && box != password_box_ && box != repeat_box_) return false;
  focusNextChild();
  return true;
}

void GetUserWindow::showEvent(QShowEvent* e) {
  ui::Window::showEvent(e);
  centre_on_screen(*this);
  if (login_.view().closed)
    QMetaObject::invokeMethod(
        this, [this] { show_view(); }, Qt::QueuedConnection);
}

void GetUserWindow::zatwierdz() {
  login_.confirm(login_box_->value(), password_box_->value(), repeat_box_->value());
  show_view();
}

void GetUserWindow::rezygnacja() {
  login_.cancel();
  show_view();
}

void GetUserWindow::show_view() {
  const LoginView v = login_.take_requests();
  name_line_->setText(QString::fromStdString(v.name_line));
  repeat_label_->setVisible(v.repeat_visible);
  repeat_box_->setVisible(v.repeat_visible);
  if (v.empty_boxes) {
    login_box_->clear();
    password_box_->clear();
  }
  if (v.empty_boxes || v.empty_repeat) repeat_box_->clear();
  if (v.focus == LoginView::Focus::Login) login_box_->setFocus(Qt::OtherFocusReason);
  if (v.focus == LoginView::Focus::Repeat) repeat_box_->setFocus(Qt::OtherFocusReason);
  if (v.closed && isVisible()) done(v.confirmed ? Accepted : Rejected);
}

bool get_user(Context& cx, std::function<std::string()> key) {
  if (!data::has_windows()) return false;
  GetUserWindow form(cx, std::move(key));
  if (!form.login().view().closed) form.exec_modal();
  return form.login().view().confirmed;
}

}  // namespace qel::shell::users
