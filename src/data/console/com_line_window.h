// The command console "Wiersz poleceń": statements of the store's command
// interpreter typed one at a time against the data, for repairs that no
// window offers. It is guarded by the console's confirmation code: without
// it the console closes as soon as it would be shown, before any input.
// Opening and closing it closes every table and database.
//
// Controls: the history box pole_historia (every line executed, after a line
// break, and what the statement printed), the input pole_komenda with a
// drop-down list of the lines executed since opening, the buttons
// bt_wykonaj "Wykonaj" and bt_end "Koniec" (Esc too). The lines executed
// are also kept, oldest first, in the public array tb_line. A statement's
// errors are written into the history; the global error handler reacts to
// them as its table says, except that none ends the program from here.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace qel {
class Context;
}
namespace qel::interp {
class Interpreter;
}

namespace qel::data {

class ComLineWindow : public ui::Window {
 public:
  explicit ComLineWindow(Context& cx, QWidget* parent = nullptr);
  ~ComLineWindow() override;

  // False when the confirmation code was not given.
  bool confirmed() const { return confirmed_; }
  QComboBox* input() const { return input_; }
  QPlainTextEdit* history() const { return history_; }

  // "Wykonaj": the input's text executed as one statement.
  void wykonaj();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void remember(const std::string& line);

  Context& cx_;
  bool confirmed_ = false;
  QPlainTextEdit* history_;
  QComboBox* input_;
  QPushButton* run_;
  std::unique_ptr<interp::Interpreter> interp_;
  std::vector<std::string> lines_;
};

// comm_line: closes every table and database, shows the console modally and
// closes them all again when it returns (needs a running application).
void comm_line(Context& cx);

}  // namespace qel::data
