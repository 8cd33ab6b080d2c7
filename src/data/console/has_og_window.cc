#include "data/console/has_og_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

bool test_moto(Context& cx) {
  return cx.vars && cx.vars->get("test_moto").logical();
}

}  // namespace

bool ask_identifier_line(Context& cx) {
  if (test_moto(cx)) return true;
  if (!cx.dialogs) return false;
  if (!general_password_set(cx)) {
    cx.dialogs->tell(std::string(kNoGeneralPassword), "Logowanie");
    return false;
  }
  ui::InputRequest r;
  r.title = "Logowanie";
  r.prompt = "Identyfikator administratora";
  r.masked = true;
  r.upper = true;
  r.max_length = kIdentifierWidth;
  auto typed = cx.dialogs->input_line(r);
  return typed && admin_identifier_ok(cx, *typed);
}

HasOgWindow::HasOgWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false, .always_on_top = true}), cx_(cx) {
  setObjectName("has_og");
  setWindowTitle("Logowanie");
  auto* prompt = new QLabel("Identyfikator administratora", this);
  prompt->setObjectName("lbl_ident");
  // Without a general password no identifier can pass: say where it is set.
  auto* none = new QLabel(
      QString::fromUtf8(kNoGeneralPassword.data(), static_cast<int>(kNoGeneralPassword.size())),
      this);
  none->setObjectName("lbl_brak_hasla");
  none->setWordWrap(true);
  none->setVisible(!general_password_set(cx));
  field_ = new ui::TextBox(this);
  field_->setObjectName("pole_haslo");
  field_->set_upper(true);
  field_->set_masked(true);
  field_->set_width_chars(kIdentifierWidth);
  auto* ok = new QPushButton(QString::fromUtf8("Zatwierdź"), this);
  ok->setObjectName("bt_ok");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_end");
  // The buttons only close: the field has lost the focus to them first.
  connect(ok, &QPushButton::clicked, this, [this] { finish(granted_); });
  connect(cancel, &QPushButton::clicked, this, [this] { finish(granted_); });
  connect(field_, &ui::TextBox::left, this, [this] { check(); });
  set_escape([this] { finish(false); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(field_);
  layout->addWidget(none);
  layout->addLayout(buttons);
  set_front_control(field_);
}

void HasOgWindow::activated() {
  if (test_moto(cx_)) finish(true);
}

void HasOgWindow::check() {
  if (done_) return;
  finish(admin_identifier_ok(cx_, field_->value()));
}

void HasOgWindow::finish(bool granted) {
  if (done_) return;
  done_ = true;
  granted_ = granted;
  if (cx_.vars) cx_.vars->set("is_ok", Value(granted ? "X" : ""));
  done(granted ? Accepted : Rejected);
}

bool has_og_dialog(Context& cx) {
  if (!cx.vars) vars::attach_vars(cx);
  bool granted = false;
  if (test_moto(cx)) {
    granted = true;
  } else if (ui::windowless()) {
    // Nothing shown (qelsh): the identifier comes through the dialog service.
    granted = ask_identifier_line(cx);
  } else {
    HasOgWindow w(cx);
    w.exec_modal();
    granted = w.granted();
  }
  cx.vars->set("is_ok", Value(granted ? "X" : ""));
  return granted;
}

}  // namespace qel::data
