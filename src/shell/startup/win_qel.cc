#include "shell/startup/win_qel.h"

#include <QMenuBar>
#include <initializer_list>
#include <map>
#include <string_view>
#include <system_error>

#include "data/errors/err_handle.h"
#include "data/maintenance/check_sys.h"
#include "data/rebuild/folders.h"
#include "data/runtime.h"
#include "data/tables/environment.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/settings/akt_day.h"
#include "shell/settings/comm_ini.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/installation.h"
#include "shell/settings/loader.h"
#include "shell/settings/program_vars.h"
#include "shell/startup/blocked_nips.h"
#include "shell/startup/data_folder.h"
#include "shell/startup/frame_captions.h"
#include "shell/startup/main_frame.h"
#include "shell/startup/splash_window.h"
#include "shell/startup/start_switch.h"
#include "shell/startup/sys_dir_window.h"
#include "shell/startup/sys_menu.h"

namespace qel::shell::startup {

namespace {

namespace fs = std::filesystem;
using settings::load_step;

// A procedure of another module, when it is registered.
Value call(Context& cx, const char* name, std::vector<Value> args = {}) {
  const Procedure* p = cx.registry().find(name);
  return p ? (*p)(cx, args) : Value();
}

void tell(Context& cx, const std::string& text, const std::string& title) {
  if (cx.dialogs) cx.dialogs->tell(text, title);
}

// Steps 2-8: state, error handler, environment, the frame and its menu bar.
void prepare(Context& cx, MainFrame* frame) {
  if (!cx.vars) vars::attach_vars(cx);
  if (!cx.session) store::attach_session(cx);
  settings::declare_start_values(cx);
  data::install_error_handler(cx);
  data::all_sets(cx);
  cx.session->decimals = 4;  // computed numbers are shown with 4 places
  if (!frame) return;
  if (cx.windows) cx.windows->put(kFrameHandle, frame);
  frame->to_corner();
  sys_menu(cx, *frame->menuBar());
}

// Opens the data-folder dialog over the start folder; true on "Gotowe".
bool ask_data_folder(Context& cx, const fs::path& start, MainFrame* frame) {
  if (frame) frame->show();
  cx.set_data_dir(start);  // the working folder until the data folder is known
  return get_sys_dir(cx, start.string());
}

// Steps 9-13; false when the program has no data folder and ends. A folder
// of WIN_QEL.MEM that cannot hold the data is not used: the user is told
// why and asked again (the dialog keeps only a folder that can).
bool settle_data_folder(Context& cx, const StartUp& s, MainFrame* frame) {
  vars::VarStore& v = *cx.vars;
  const fs::path start = fs::absolute(s.start_dir).lexically_normal();
  v.set("cur_dir", Value(start.string()));
  v.set("sys_dir", Value(""));
  if (read_win_qel(cx, start).empty()) ask_data_folder(cx, start, frame);
  std::string sys_dir = text::alltrim(v.get("sys_dir").text());
  fs::path data = data_folder_of(cx, sys_dir, start);
  if (!sys_dir.empty()) {
    const std::string problem = data_folder_problem(data, sys_dir);
    if (!problem.empty()) {
      tell(cx, problem, std::string(kDataFolderTitle));
      if (!ask_data_folder(cx, start, frame)) v.set("sys_dir", Value(""));
      sys_dir = text::alltrim(v.get("sys_dir").text());
      data = data_folder_of(cx, sys_dir, start);
    }
  }
  if (sys_dir.empty()) {
    tell(cx, "Wcisnij ENTER...", "Niezdefiniowany folder podstawowy systemu WIN_QEL");
    data::end_program(cx);
    return false;
  }
  std::error_code ec;
  cx.set_data_dir(fs::absolute(data, ec));
  v.set("p_main", Value(cx.data_dir().string()));
  return true;
}

// Where the settings' drive letters lie (drive c: by default beside qel.ini).
void declare_drives(Context& cx, const settings::Installation& inst) {
  for (const auto& [letter, folder] : inst.drives)
    cx.vars->declare(settings::drive_variable(letter), Value(folder.string()));
}

bool database_complete(const Context& cx) {
  for (const char* f : {"QEL.DBC", "QEL.DCT", "QEL.DCX"})
    if (!settings::marker_exists(cx, f)) return false;
  return true;
}

// Folders of the data folder, made when missing in any letter case. The
// warehouse and document folders are spelled as the structure verification
// spells the ones it makes (MAG_nn, DOKS), so that a data folder looks the
// same whichever made them first.
void make_folders(Context& cx, std::initializer_list<std::string_view> names) {
  std::error_code ec;
  for (std::string_view f : names) {
    const fs::path p = settings::file_in(cx.data_dir(), f);
    if (!fs::is_directory(p, ec)) fs::create_directories(cx.data_dir() / f, ec);
  }
}

std::string warehouse1_folder() {
  std::string f = data::warehouse_folder(1);
  f.pop_back();  // its trailing "\"
  return f;
}

// Steps 14-39: the splash, the common initialisation and every settings group.
void initialise(Context& cx, const settings::Installation& inst, MainFrame* frame) {
  if (frame && settings::marker_exists(cx, "QEL.DBC")) {
    frame->hide();
    starter(cx);
    frame->show();
  }
  const settings::FrameLayout layout = settings::comm_ini(cx, inst);
  if (frame) frame->apply_layout(layout);
  settings::declare_user_defaults(cx);
  load_step(cx, 17);
  load_step(cx, 18);
  load_step(cx, 19);
  settings::declare_workstation_values(cx);
  make_folders(cx, {warehouse1_folder()});  // before step 21 makes it under its own spelling
  load_step(cx, 21);
  make_folders(cx, {"notes", "DOKS", "zam_ser"});
  settings::declare_print_flags(cx);
  load_step(cx, 24);
  settings::declare_picker_defaults(cx);
  if (frame) frame->set_caption(first_caption(cx));
  if (!database_complete(cx))
    tell(cx, "Zacznij od opcji 'weryfikacja struktur'...", "System wymaga weryfikacji");
  settings::declare_colours(cx);
  load_step(cx, 28);
  load_step(cx, 29);
  settings::declare_work_arrays(cx);
  load_blocked_nips(cx);
  settings::declare_result_table(cx);
  load_step(cx, 33);
  load_step(cx, 34);
  settings::declare_late_values(cx);
  if (frame) frame->set_caption(final_caption(cx));
  settings::update_akt_day(cx);
  call(cx, "init_vat");
  settings::declare_lists(cx);
}

// Main loop steps 1-3: the switch acts once. False when the program has ended.
bool act_on_switch(Context& cx, StartSwitch sw) {
  switch (sw) {
    case StartSwitch::Indexes:
      data::check_sys(cx, 11);
      data::end_program(cx);  // the rebuild returned: the main database is missing
      return false;
    case StartSwitch::CounterSale:
      call(cx, "main_lada");
      break;
    case StartSwitch::Normal:
      break;
  }
  return !data::runtime(cx).ended;
}

}  // namespace

bool win_qel(Context& cx, const StartUp& s, MainFrame* frame) {
  const StartSwitch sw = parse_switch(s.start_switch);
  prepare(cx, frame);
  const settings::Installation inst = settings::installation_beside(s.installation_file);
  declare_drives(cx, inst);
  if (!settle_data_folder(cx, s, frame)) return false;
  initialise(cx, inst, frame);
  if (data::runtime(cx).ended) return false;
  if (frame) frame->limit_and_show();
  call(cx, "stop_sys", {Value("QEL")});
  if (data::runtime(cx).ended) return false;
  return act_on_switch(cx, sw);
}

}  // namespace qel::shell::startup
