// The e-mail window `s_mail` "e-mail": a short message handed to the
// desktop's mail program, by default remarks about the program to the
// support address (`qel_support_mail` of the installation). Opened with
// fewer than three texts it proposes its defaults for all three. "Wyślij"
// hands the message over (an empty subject as "bez tytułu") and closes the
// window once the mail program took it; otherwise the window stays open
// with its texts. The sender address can be edited and saved but is
// neither stored nor used.
#pragma once
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

class MailWindow : public ui::Window {
 public:
  // `args`: recipient, subject, message text (m_to, m_ti, m_tx).
  MailWindow(Context& cx, const std::vector<std::string>& args, QWidget* parent = nullptr);

  QLineEdit& recipient() { return *to_; }
  QLineEdit& subject() { return *title_; }
  QPlainTextEdit& message() { return *text_; }
  QLineEdit& sender() { return *from_; }
  QPushButton& send_button() { return *send_; }
  QPushButton& edit_button() { return *edit_; }
  QPushButton& save_button() { return *save_; }
  // The session of the last sending: 1 when the mail program took a message, else 0.
  int session_id() const { return session_; }

  // "Wyślij": true when the message was handed over (the window then closes).
  bool send();
  void edit_sender();
  void save_sender();

 private:
  Context& cx_;
  QLineEdit *to_, *title_, *from_;
  QPlainTextEdit* text_;
  QPushButton *send_, *edit_, *save_;
  int session_ = 0;
};

// The defaults of an opening with fewer than three texts.
std::vector<std::string> mail_defaults(const Context& cx);

// s_mail(m_to, m_ti, m_tx): opens the window modeless.
MailWindow* s_mail(Context& cx, const std::vector<std::string>& args = {});

}  // namespace qel::shell::services
