// Message boxes, notices and the small standard dialogs, all behind one
// service held by the context (`cx.dialogs`). The program uses the Qt one;
// tests use the scripted one, which answers from a queue and records what
// was shown, so no test ever waits on a modal window.
//
// Boxes that close by themselves wait on the context's clock, never on a
// timer of their own, so that a test clock drives them.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel::ui {

enum class Icon { None, Stop, Question, Exclamation, Information };

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// The values the platform's message function returns; -1 when the box closed by itself.
enum class Answer {
  TimedOut = -1,
  Ok = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7
};

// The answers a button set offers, in the order the buttons stand.
std::vector<Answer> answers_of(Buttons b);

struct MessageRequest {
  std::string text{};
  std::string title{};  // empty: the box has no title of its own
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
  int default_button = 1;  // 1-based position among the buttons
  int timeout_ms = 0;      // 0: stays until answered
  Answer timeout_answer = Answer::TimedOut;
};

// The answer of the default button of `r` (what Enter gives).
Answer default_answer(const MessageRequest& r);

// Shared state of one notice; the service that shows it fills `on_close`.
struct NoticeState {
  bool open = true;
  std::function<void()> on_close;
  void close();
};

// Handle of a notice: closing it removes the notice. A wait notice (one
// that does not close by itself) also closes when the last copy of the
// handle its service gave is dropped, so that no caller can leave it
// standing over the windows once its work is over; a notice that closes by
// itself may be shown and forgotten.
class Notice {
 public:
  Notice() = default;
  // `closes_when_dropped`: the handle (and its copies) own the notice.
  explicit Notice(std::shared_ptr<NoticeState> s, bool closes_when_dropped = false)
      : s_(std::move(s)) {
    if (closes_when_dropped && s_) owner_ = std::make_shared<Owner>(s_);
  }
  bool is_open() const { return s_ && s_->open; }
  void close() {
    if (s_) s_->close();
  }

 private:
  struct Owner {
    explicit Owner(const std::shared_ptr<NoticeState>& s) : s(s) {}
    ~Owner() {
      if (auto kept = s.lock()) kept->close();
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    std::weak_ptr<NoticeState> s;
  };
  std::shared_ptr<NoticeState> s_;
  std::shared_ptr<Owner> owner_;  // shared by the copies
};

struct InputRequest {
  std::string prompt{};
  std::string title{};
  std::string initial{};
  bool masked = false;  // shows "*" for every character typed
  bool upper = false;   // turns input to upper case
  int max_length = 0;   // 0: no limit
};

struct FileRequest {
  std::string title{};
  std::filesystem::path start{};  // folder or file to start in
  std::string filter{};           // e.g. "Tabele (*.dbf);;Wszystkie (*)"
  bool for_saving = false;
  // The file-name caption and the confirming button; empty: the dialog's own.
  std::string file_label{};
  std::string accept_label{};
};

struct PrinterRequest {
  std::string title{};
  std::vector<std::string> names{};  // the printers offered
  std::string current{};             // preselected when among the names
  // A printout's choice: the preview and a PDF file are offered too, also
  // when no printer is installed (print_destination.h names them).
  bool offer_file = false;
};

class DialogService {
 public:
  virtual ~DialogService() = default;

  // Shows a box and waits for an answer or for its time-out.
  virtual Answer message(const MessageRequest& r) = 0;
  // Shows a notice without buttons and returns at once; it closes after
  // `timeout_ms` (0: when the handle or the user closes it).
  virtual Notice notice(const std::string& text, int timeout_ms = 0) = 0;
  // A line typed by the user; nullopt when cancelled.
  virtual std::optional<std::string> input_line(const InputRequest& r) = 0;
  virtual std::optional<std::filesystem::path> choose_file(const FileRequest& r) = 0;
  virtual std::optional<std::filesystem::path> choose_folder(
      const std::string& title, const std::filesystem::path& start) = 0;
  // One of the names handed in; nullopt when cancelled.
  virtual std::optional<std::string> choose_printer(const PrinterRequest& r) = 0;

  // The common shapes: an OK box, closing after `seconds` when not 0,
  // and a Yes/No question that is true for Yes.
  void tell(std::string text, std::string title = {}, int seconds = 0, Icon icon = Icon::None);
  bool ask_yes_no(std::string text, std::string title = {}, Icon icon = Icon::Question);
};

}  // namespace qel::ui
