#include "platform/ui/scripted_dialogs.h"

#include "platform/ui/print_destination.h"

#include <algorithm>

namespace qel::ui {

namespace {

// The answer a box gives when it is closed by Esc: Cancel where it has one.
Answer escape_answer(const MessageRequest& r) {
  auto all = answers_of(r.buttons);
  if (std::find(all.begin(), all.end(), Answer::Cancel) != all.end()) return Answer::Cancel;
  if (r.buttons == Buttons::Ok) return Answer::Ok;
  return default_answer(r);
}

// Keeps the first `chars` characters of UTF-8 text, as a field of that width would.
void cut_chars(std::string& s, int chars) {
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (n++ == chars) {
      s.resize(i);
      return;
    }
  }
}

bool offers(Buttons b, Answer a) {
  auto all = answers_of(b);
  return std::find(all.begin(), all.end(), a) != all.end();
}

}  // namespace

ScriptedDialogs& ScriptedDialogs::answer(Answer a) {
  script_.push_back(a);
  return *this;
}

ScriptedDialogs& ScriptedDialogs::let_time_out() {
  script_.push_back(TimeOut{});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::reply(std::string text) {
  script_.push_back(std::move(text));
  return *this;
}

ScriptedDialogs& ScriptedDialogs::cancel() {
  script_.push_back(Cancel{});
  return *this;
}

const Shown& ScriptedDialogs::last() const {
  static const Shown none;
  return shown_.empty() ? none : shown_.back();
}

void ScriptedDialogs::clear() {
  script_.clear();
  shown_.clear();
  unanswered_ = misfits_ = 0;
}

std::optional<ScriptedDialogs::Step> ScriptedDialogs::next() {
  if (script_.empty()) return std::nullopt;
  Step s = std::move(script_.front());
  script_.pop_front();
  return s;
}

void ScriptedDialogs::wait(int ms) {
  if (auto* test = dynamic_cast<TestClock*>(&cx_.clock())) test->advance(ms);
}

Answer ScriptedDialogs::message(const MessageRequest& r) {
  Shown s;
  s.kind = Shown::Kind::Message;
  s.text = r.text;
  s.title = r.title;
  s.icon = r.icon;
  s.buttons = r.buttons;
  s.default_button = r.default_button;
  s.timeout_ms = r.timeout_ms;
  // Recorded before waiting, so that what runs during the wait sees it.
  size_t at = shown_.size();
  shown_.push_back(s);

  auto step = next();
  Answer a = default_answer(r);
  bool scripted = false, timed_out = false;
  if (step && std::holds_alternative<Answer>(*step) && offers(r.buttons, std::get<Answer>(*step))) {
    a = std::get<Answer>(*step);
    scripted = true;
  } else if (step && std::holds_alternative<Cancel>(*step)) {
    a = escape_answer(r);
    scripted = true;
  } else if (r.timeout_ms > 0 && (!step || std::holds_alternative<TimeOut>(*step))) {
    wait(r.timeout_ms);
    a = r.timeout_answer;
    scripted = step.has_value();
    timed_out = true;
  } else {
    ++(step ? misfits_ : unanswered_);
  }
  shown_[at].answer = a;
  shown_[at].scripted = scripted;
  shown_[at].timed_out = timed_out;
  return a;
}

Notice ScriptedDialogs::notice(const std::string& text, int timeout_ms) {
  auto state = std::make_shared<NoticeState>();
  if (timeout_ms > 0) {
    Clock& clock = cx_.clock();
    std::weak_ptr<NoticeState> weak = state;
    Clock::TimerId id = clock.start_timer(timeout_ms, false, [weak] {
      if (auto s = weak.lock()) s->close();
    });
    state->on_close = [&clock, id] { clock.stop_timer(id); };
  }
  Shown s;
  s.kind = Shown::Kind::Notice;
  s.text = text;
  s.timeout_ms = timeout_ms;
  s.notice = Notice(state);
  shown_.push_back(std::move(s));
  return Notice(state, timeout_ms <= 0);
}

std::optional<std::string> ScriptedDialogs::text_reply(Shown& s) {
  auto step = next();
  std::optional<std::string> out;
  if (step && std::holds_alternative<std::string>(*step)) {
    out = std::get<std::string>(*step);
    s.scripted = true;
  } else if (step && std::holds_alternative<Cancel>(*step)) {
    s.scripted = true;
  } else if (step) {
    ++misfits_;
  } else {
    ++unanswered_;
  }
  s.reply = out.value_or("");
  shown_.push_back(s);
  return out;
}

std::optional<std::string> ScriptedDialogs::input_line(const InputRequest& r) {
  Shown s;
  s.kind = Shown::Kind::Input;
  s.text = r.prompt;
  s.title = r.title;
  s.masked = r.masked;
  auto out = text_reply(s);
  if (out && r.max_length > 0) {
    cut_chars(*out, r.max_length);
    shown_.back().reply = *out;
  }
  return out;
}

std::optional<std::filesystem::path> ScriptedDialogs::choose_file(const FileRequest& r) {
  Shown s;
  s.kind = Shown::Kind::File;
  s.title = r.title;
  s.text = r.start.string();
  auto out = text_reply(s);
  if (!out) return std::nullopt;
  return std::filesystem::path(*out);
}

std::optional<std::filesystem::path> ScriptedDialogs::choose_folder(
    const std::string& title, const std::filesystem::path& start) {
  Shown s;
  s.kind = Shown::Kind::Folder;
  s.title = title;
  s.text = start.string();
  auto out = text_reply(s);
  if (!out) return std::nullopt;
  return std::filesystem::path(*out);
}

std::optional<std::string> ScriptedDialogs::choose_printer(const PrinterRequest& r) {
  Shown s;
  s.kind = Shown::Kind::Printer;
  s.title = r.title;
  s.text = r.current;
  s.choices = r.names;
  auto out = text_reply(s);
  const bool offered = out && ((r.offer_file && is_file_destination(*out)) ||
                               std::find(r.names.begin(), r.names.end(), *out) != r.names.end());
  if (out && !offered) {
    // A printer that is not offered cannot be chosen.
    ++misfits_;
    shown_.back().reply.clear();
    return std::nullopt;
  }
  return out;
}

}  // namespace qel::ui
