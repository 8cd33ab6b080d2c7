// Windows whose layers open them through procedures of their own (SYS_KODY,
// def_mags, imp_dat, com_line, the games …): their classes, so that a script
// can create and drive them (CREATEOBJECT, DO name). Each entry builds the
// window as its procedure does, without the procedure's waiting.
#include <QPlainTextEdit>

#include "data/console/com_line.h"
#include "data/legacy_import/imp_qel.h"
#include "data/warehouses/def_mags_window.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "program/register.h"
#include "shell/services/games.h"
#include "shell/settings/installation.h"
#include "shell/users/comm_line_form.h"
#include "shell/users/get_user_window.h"
#include "shell/users/get_users_window.h"
#include "shell/users/short_info.h"

namespace qel::program {

namespace {

std::string text_arg(const std::vector<Value>& args, size_t i) {
  return i < args.size() ? args[i].text() : std::string();
}

template <class W>
void simple(Registry& r, const char* name) {
  ui::add_window_class(r, name, [](Context& cx, std::vector<Value>&) { return new W(cx); });
}

}  // namespace

void register_window_classes(Registry& r, const std::filesystem::path& installation_file) {
  using A = std::vector<Value>&;
  // Argument 1: the caption's suffix (SYS_KODY's). No window when KODY cannot be opened.
  ui::add_window_class(r, "get_users", [](Context& cx, A a) -> QWidget* {
    auto* w = new shell::users::GetUsersWindow(cx, text_arg(a, 0));
    if (w->opened()) return w;
    delete w;
    return nullptr;
  });
  ui::add_window_class(r, "get_user", [installation_file](Context& cx, A) {
    return new shell::users::GetUserWindow(
        cx, [installation_file] { return shell::settings::installation_key(installation_file); });
  });
  simple<data::DefMagsWindow>(r, "def_mags");
  ui::add_window_class(r, "imp_qel", [](Context& cx, A) {
    auto* w = new data::ImpQelWindow(cx);
    w->setWindowTitle("Import danych do WIN_QEL");
    return w;
  });
  simple<data::ComLineWindow>(r, "com_line");
  simple<shell::users::CommLineForm>(r, "comm_line");
  ui::add_window_class(r, "hist_zam", [](Context&, A) { return new shell::users::HistZam(); });
  // Argument 1: the text shown.
  ui::add_window_class(r, "short_info", [](Context& cx, A a) {
    auto* w = new shell::users::ShortInfo(cx);
    w->text_box()->setPlainText(QString::fromStdString(text_arg(a, 0)));
    return w;
  });
  simple<shell::services::Games1>(r, "games1");
  simple<shell::services::Games2>(r, "games2");
}

}  // namespace qel::program
