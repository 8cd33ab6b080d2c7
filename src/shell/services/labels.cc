#include "shell/services/labels.h"

#include <cerrno>
#include <cmath>

#include "data/library/text_functions.h"
#include "data/lock_file.h"
#include "platform/core/context.h"
#include "platform/device/handoff_file.h"
#include "platform/device/os_error.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/dates.h"
#include "shell/services/state.h"
#include "shell/settings/folder_settings.h"

namespace qel::shell::services {
namespace {

std::string var_text(const Context& cx, const char* name) {
  return cx.vars ? text::alltrim(cx.vars->get(name).text()) : std::string();
}

constexpr long kSecondsOfDay = 86401;  // rounded, the last second is 86400

std::string seconds_name(long seconds) {
  return std::to_string(seconds) + ".LAB";
}

std::string digits(double n) {
  return text::alltrim(text::str(n, 20, 0));
}

}  // namespace

std::string label_line(const LabelItem& item) {
  return lib::dto_(item.date) + ";" + digits(item.indeks) + ";" + text::alltrim(item.kod_prod) +
         ";" + text::alltrim(item.nazwa) + ";" + text::alltrim(item.lokal) + ";" +
         std::to_string(item.count);
}

std::string label_file_name(Context& cx) {
  return seconds_name(std::lround(cx.clock().now().msecs() / 1000.0));
}

std::optional<std::string> claim_label_file(Context& cx) {
  long seconds = std::lround(cx.clock().now().msecs() / 1000.0);
  for (long tries = 0; tries < kSecondsOfDay; ++tries, seconds = (seconds + 1) % kSecondsOfDay) {
    const std::string name = seconds_name(seconds);
    const data::NewFile made = data::create_new_file(cx.data_dir() / name);
    if (made == data::NewFile::Made) return name;
    if (made == data::NewFile::Failed) break;  // the folder takes no files
  }
  device::report_os_error(cx.errors(), errno, device::OsOp::Create,
                          (cx.data_dir() / seconds_name(seconds)).string(), "WRITE FILE");
  return std::nullopt;
}

std::optional<std::string> write_label_file(Context& cx, const std::vector<LabelItem>& items) {
  std::string bytes;
  for (const LabelItem& i : items) bytes += label_line(i) + "\r\n";
  const std::optional<std::string> name = claim_label_file(cx);
  if (!name) return std::nullopt;
  // Written whole and renamed over the claimed, empty file.
  if (!device::write_whole(cx.data_dir() / *name, bytes, cx.errors())) {
    device::remove_file(cx.data_dir() / *name, cx.errors());
    return std::nullopt;
  }
  return name;
}

std::filesystem::path label_program(Context& cx) {
  const std::string pth = var_text(cx, "std_lab_pth");
  const std::filesystem::path folder =
      pth.empty() ? cx.data_dir() : settings::native_folder(cx, data::fun_pth(pth));
  if (folder.empty()) return {};
  for (std::string_view name : {kLabelProgram, std::string_view("KJ_LAB_PRINT")}) {
    const auto p = settings::file_in(folder, name);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

void tell_no_label_program(Context& cx) {
  if (cx.dialogs)
    cx.dialogs->tell("Zdefiniuj (operacje magazynowe, opcje) położenie programu KJ_LAB_PRINT...",
                     "Brak modułu drukowania etykiet...", 4);
}

bool dymo_lab_dr(Context& cx, std::string_view type, std::string_view file) {
  // The label printer is std_lab_drk; the list's slot 7 is not looked up, as
  // its answer is unused and a preset missing here would only raise a box.
  const std::filesystem::path program = label_program(cx);
  if (!program.empty()) {
    State& st = state(cx);
    device::Command c;
    c.argv = {program.string(), text::alltrim(type), std::string(file),
              var_text(cx, "std_lab_drk")};
    c.work_dir = cx.data_dir();
    st.programs->run(c, st.label_timeout_ms);
  }
  const std::filesystem::path p(std::string{file});
  device::remove_file(p.is_absolute() ? p : cx.data_dir() / p, cx.errors());
  return true;
}

}  // namespace qel::shell::services
