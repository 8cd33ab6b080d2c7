// The dialog service of tests: answers from a script and records every box,
// notice and dialog shown. Nothing is displayed and nothing blocks.
//
// A box with a time-out that the script does not answer (or answers with
// `let_time_out`) waits its time out on the context's clock: under a
// TestClock the clock moves on by the time-out, firing what falls due, and
// the box gives its time-out answer. A box without time-out and without a
// scripted answer gives its default button and counts as unanswered.
#pragma once
#include <deque>
#include <variant>

#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"

namespace qel::ui {

// One thing the service was asked to show, with what it answered.
struct Shown {
  enum class Kind { Message, Notice, Input, File, Folder, Printer };
  Kind kind = Kind::Message;
  std::string text;  // message, notice text or input prompt
  std::string title;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
  int default_button = 1;
  int timeout_ms = 0;
  bool masked = false;
  std::vector<std::string> choices;  // printers offered
  Answer answer = Answer::Ok;        // for boxes
  std::string reply;                 // text, path or printer given back ("" when cancelled)
  bool scripted = false;             // answered by the script
  bool timed_out = false;
  Notice notice;  // for notices: the handle given out
};

class ScriptedDialogs : public DialogService {
 public:
  explicit ScriptedDialogs(Context& cx) : cx_(cx) {}

  // The script, consumed in order by the boxes and dialogs that follow.
  ScriptedDialogs& answer(Answer a);         // a box's button
  ScriptedDialogs& let_time_out();           // a box waits until it closes by itself
  ScriptedDialogs& reply(std::string text);  // a line, a path or a printer name
  ScriptedDialogs& cancel();                 // a dialog (or a box: its Esc answer) cancelled

  const std::vector<Shown>& shown() const { return shown_; }
  const Shown& last() const;
  size_t script_left() const { return script_.size(); }
  int unanswered() const { return unanswered_; }
  int misfits() const { return misfits_; }  // script entries of the wrong kind
  void clear();

  Answer message(const MessageRequest& r) override;
  Notice notice(const std::string& text, int timeout_ms = 0) override;
  std::optional<std::string> input_line(const InputRequest& r) override;
  std::optional<std::filesystem::path> choose_file(const FileRequest& r) override;
  std::optional<std::filesystem::path> choose_folder(const std::string& title,
                                                     const std::filesystem::path& start) override;
  std::optional<std::string> choose_printer(const PrinterRequest& r) override;

 private:
  struct TimeOut {};
  struct Cancel {};
  using Step = std::variant<Answer, TimeOut, std::string, Cancel>;

  std::optional<Step> next();
  std::optional<std::string> text_reply(Shown& s);
  void wait(int ms);

  Context& cx_;
  std::deque<Step> script_;
  std::vector<Shown> shown_;
  int unanswered_ = 0;
  int misfits_ = 0;
};

}  // namespace qel::ui
