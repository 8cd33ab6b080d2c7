#include "data/errors/err_handle.h"

#include "data/errors/napraw.h"
#include "data/errors/reactions.h"
#include "data/errors/report_block.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"

namespace qel::data {

namespace {

constexpr int kMaxSilentClashes = 10;

ui::Answer show(Context& cx, const ui::MessageRequest& r) {
  return cx.dialogs ? cx.dialogs->message(r) : ui::Answer::Cancel;
}

void tell(Context& cx, std::string text, std::string_view title, int seconds,
          ui::Icon icon = ui::Icon::None) {
  ui::MessageRequest r;
  r.text = std::move(text);
  r.title = std::string(title);
  r.icon = icon;
  r.timeout_ms = seconds * 1000;
  show(cx, r);
}

void alias_clash(Context& cx, const Reaction& r) {
  double n = number_var(cx, "glob_elp");
  if (n < kMaxSilentClashes) {
    set_number_var(cx, "glob_elp", n + 1);
    return;
  }
  tell(cx, std::string(r.text) + text_var(cx, "err_info") + "/" + text_var(cx, "glob_file") + ")",
       r.title, r.seconds);
}

std::string report_box_text(Context& cx, const ErrorEvent& ev, const Reaction& r) {
  return "Error number: " + ev.message + "\n" + std::string(r.text) + report_block(cx, ev);
}

// The read-only box: Retry runs the statement again, Cancel gives it up.
ErrorAction read_only(Context& cx, const ErrorEvent& ev, const Reaction& r) {
  ui::MessageRequest box;
  box.text = report_box_text(cx, ev, r);
  box.icon = ui::Icon::Exclamation;
  box.buttons = ui::Buttons::RetryCancel;
  if (show(cx, box) != ui::Answer::Retry) return ErrorAction::Continue;
  runtime(cx).retry = true;
  return ErrorAction::Retry;
}

// Inside a statement of this layer the repair waits until the statement has
// returned, since the failing command still holds the damaged table.
void repair(Context& cx, const ErrorEvent& ev, const Reaction& r) {
  Runtime& rt = runtime(cx);
  auto run = [&cx, message = ev.message, r] {
    napraw(cx, message);
    tell(cx, std::string(r.text), r.title, r.seconds);
    runtime(cx).handler_on = false;
    end_from_handler(cx);
  };
  if (rt.statements > 0 && !rt.after_statement)
    rt.after_statement = run;
  else
    run();
}

}  // namespace

void install_error_handler(Context& cx) {
  declare_run_state(cx);
  runtime(cx).handler_on = true;
  cx.errors().set_handler([&cx](const ErrorEvent& ev) { return P_ErrHandle(cx, ev); });
}

void fatal_end(Context& cx, const ErrorEvent& ev) {
  tell(cx, "Error number: " + std::to_string(ev.number) + "\n" + ev.message + report_block(cx, ev),
       "Uruchom program ponownie...", 9);
  runtime(cx).handler_on = false;
  end_from_handler(cx);
}

ErrorAction P_ErrHandle(Context& cx, const ErrorEvent& ev) {
  if (!runtime(cx).handler_on) return ErrorAction::Continue;
  Reaction r = reaction_for(ev.number, flag(cx, "glob_err"));
  switch (r.effect) {
    case Effect::Nothing:
      break;
    case Effect::RepThis:
      set_flag(cx, "rep_this", true);
      break;
    case Effect::WasErr:
      set_flag(cx, "was_err", true);
      break;
    case Effect::MailFailed:
      set_flag(cx, "glob_out", false);
      break;
    case Effect::AliasClash:
      alias_clash(cx, r);
      break;
    case Effect::Message:
      tell(cx, std::string(r.text), r.title, r.seconds);
      break;
    case Effect::LockedMessage:
      tell(cx, std::string(r.text), r.title, r.seconds);
      set_flag(cx, "was_err", true);
      break;
    case Effect::ReportBox:
      tell(cx, report_box_text(cx, ev, r), {}, 0, ui::Icon::Exclamation);
      break;
    case Effect::ReadOnlyBox:
      return read_only(cx, ev, r);
    case Effect::MissingOperand:
      tell(cx, std::string(r.text) + text_var(cx, "glob_er_ops"), {}, 0);
      set_text_var(cx, "glob_er_ops", "error 1231");
      break;
    case Effect::AccessNotice:
      if (cx.dialogs)
        cx.dialogs->notice(std::string(r.text) + text_var(cx, "glob_file") + "]", r.seconds * 1000);
      break;
    case Effect::Repair:
      repair(cx, ev, r);
      break;
    case Effect::Fatal:
      fatal_end(cx, ev);
      break;
  }
  return ErrorAction::Continue;
}

}  // namespace qel::data
