// The class comm_line: a second command console on maly_form that no
// procedure of the system creates (the live console is the data layer's,
// opened by the procedure comm_line). Creating it closes every database and
// asks the console's confirmation code ("Obsługa wiersza polecenia"); without
// the code it closes at its first activation. "Wykonaj" appends the typed
// statement to the history and runs it through the store's interpreter;
// "Koniec" closes; destroying it closes every database again.
#pragma once
#include <memory>
#include <string>

#include "shell/users/maly_form.h"

class QLineEdit;
class QPlainTextEdit;

namespace qel {
class Context;
}
namespace qel::interp {
class Interpreter;
}

namespace qel::shell::users {

class CommLineForm : public MalyForm {
  Q_OBJECT

 public:
  explicit CommLineForm(Context& cx, QWidget* parent = nullptr);
  ~CommLineForm() override;

  bool confirmed() const { return confirmed_; }
  QLineEdit* command() const { return command_; }
  QPlainTextEdit* history() const { return history_; }
  void wykonaj();

 protected:
  void activated() override;

 private:
  Context& cx_;
  bool confirmed_ = false;
  QPlainTextEdit* history_;
  QLineEdit* command_;
  std::unique_ptr<interp::Interpreter> interp_;
};

}  // namespace qel::shell::users
