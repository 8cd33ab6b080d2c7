#include "platform/ui/dialog_service.h"

namespace qel::ui {

std::vector<Answer> answers_of(Buttons b) {
  switch (b) {
    case Buttons::Ok:
      return {Answer::Ok};
    case Buttons::OkCancel:
      return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
      return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel:
      return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo:
      return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel:
      return {Answer::Retry, Answer::Cancel};
  }
  return {Answer::Ok};
}

Answer default_answer(const MessageRequest& r) {
  auto all = answers_of(r.buttons);
  int i = r.default_button - 1;
  return i >= 0 && i < static_cast<int>(all.size()) ? all[i] : all.front();
}

void NoticeState::close() {
  if (!open) return;
  open = false;
  // Taken out first: the hook may drop the last other reference to us.
  auto hook = std::move(on_close);
  on_close = nullptr;
  if (hook) hook();
}

void DialogService::tell(std::string text, std::string title, int seconds, Icon icon) {
  MessageRequest r;
  r.text = std::move(text);
  r.title = std::move(title);
  r.icon = icon;
  r.timeout_ms = seconds * 1000;
  message(r);
}

bool DialogService::ask_yes_no(std::string text, std::string title, Icon icon) {
  MessageRequest r;
  r.text = std::move(text);
  r.title = std::move(title);
  r.icon = icon;
  r.buttons = Buttons::YesNo;
  return message(r) == Answer::Yes;
}

}  // namespace qel::ui
