#include "shell/services/mail_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "shell/services/mail.h"

namespace qel::shell::services {
namespace {

std::string var(const Context& cx, const char* name) {
  return cx.vars ? text::alltrim(cx.vars->get(name).text()) : std::string();
}

// Several recipients may be given, separated by ";" or ",".
std::vector<std::string> recipients(const std::string& box) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : box + ";") {
    if (c == ';' || c == ',') {
      if (!text::alltrim(cur).empty()) out.push_back(text::alltrim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

QPushButton* make_button(QWidget* parent, const char* text, const char* name) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

std::vector<std::string> mail_defaults(const Context& cx) {
  return {var(cx, "qel_support_mail"),
          "Uwagi do programu: " + var(cx, "ap_name") + " " + var(cx, "ap_ver") + " " +
              var(cx, "ver_dat"),
          ""};
}

MailWindow::MailWindow(Context& cx, const std::vector<std::string>& args, QWidget* parent)
    : ui::Window(parent), cx_(cx) {
  setObjectName("s_mail");
  setWindowTitle("e-mail");
  set_release_on_close(true);
  const std::vector<std::string> t = args.size() >= 3 ? args : mail_defaults(cx);
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  to_ = new QLineEdit(QString::fromStdString(t[0]), this);
  to_->setObjectName("pole_to");
  title_ = new QLineEdit(QString::fromStdString(t[1]), this);
  title_->setObjectName("pole_ti");
  text_ = new QPlainTextEdit(QString::fromStdString(t[2]), this);
  text_->setObjectName("pole_tx");
  from_ = new QLineEdit(this);
  from_->setObjectName("pole_from");
  from_->setReadOnly(true);
  form->addRow("Adres e-mail", to_);
  form->addRow("Tytuł e-maila", title_);
  form->addRow("Treść e-maila", text_);
  form->addRow("Wysyłaj z adresu:", from_);
  lay->addLayout(form);
  auto* row = new QHBoxLayout;
  send_ = make_button(this, "Wyślij", "bt_wyslij");
  edit_ = make_button(this, "Edytuj", "bt_edytuj");
  save_ = make_button(this, "Zapisz", "bt_zapisz");
  auto* end = make_button(this, "Koniec", "bt_koniec");
  for (QPushButton* b : {send_, edit_, save_, end}) row->addWidget(b);
  lay->addLayout(row);
  save_->setEnabled(false);
  send_->setEnabled(to_->text().contains('@'));
  set_front_control(to_);

  QObject::connect(send_, &QPushButton::clicked, this, [this] { send(); });
  QObject::connect(edit_, &QPushButton::clicked, this, [this] { edit_sender(); });
  QObject::connect(save_, &QPushButton::clicked, this, [this] { save_sender(); });
  QObject::connect(end, &QPushButton::clicked, this, [this] { close(); });
  QObject::connect(to_, &QLineEdit::textEdited, this, [this](const QString& s) {
    if (s.contains('@')) send_->setEnabled(true);
  });
  // Esc in the recipient box is "Koniec"; elsewhere it does nothing.
  set_key_preview([this](QKeyEvent& e) {
    if (e.key() == Qt::Key_Escape && to_->hasFocus()) {
      close();
      return true;
    }
    return false;
  });
  resize(560, 420);
}

bool MailWindow::send() {
  MailMessage m;
  m.to = recipients(text::alltrim(to_->text().toStdString()));
  m.subject = title_->text().toStdString();
  if (text::alltrim(m.subject).empty()) m.subject = "bez tytułu";
  m.body = text_->toPlainText().toStdString();
  const bool sent = send_mail(cx_, m);
  session_ = sent ? 1 : 0;
  to_->setFocus();
  if (sent) close();
  return sent;
}

void MailWindow::edit_sender() {
  from_->setReadOnly(false);
  save_->setEnabled(true);
  send_->setEnabled(false);
  edit_->setEnabled(false);
}

void MailWindow::save_sender() {
  from_->setReadOnly(true);
  save_->setEnabled(false);
  send_->setEnabled(true);
  edit_->setEnabled(true);
}

MailWindow* s_mail(Context& cx, const std::vector<std::string>& args) {
  auto* w = new MailWindow(cx, args);
  w->open_modeless();
  return w;
}

}  // namespace qel::shell::services
