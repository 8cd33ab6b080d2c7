// The data-folder dialog `get_sys_dir` "Parametry początkowe": the field
// shows `sys_dir`, or the given folder with "\dane" when it is empty;
// "Przeglądaj..." puts the folder picker's choice into the field (a
// cancelled choice empties it); "Gotowe" sets `sys_dir` to the field and
// writes WIN_QEL.MEM into the given folder, or into the data folder when
// none was given, once the field's folder exists (it is created) and takes
// files; otherwise the user is told why and the dialog stays open.
// "Rezygnacja" changes nothing.
#pragma once
#include <QPushButton>
#include <filesystem>
#include <string>

#include "platform/ui/text_box.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::shell::startup {

class SysDirDialog : public ui::Window {
  Q_OBJECT

 public:
  SysDirDialog(Context& cx, std::string folder, QWidget* parent = nullptr);

  ui::TextBox& field() { return *field_; }
  void browse();
  void done();

 private:
  // Where a relative data folder starts: the start folder, as at start-up.
  std::filesystem::path start() const;

  Context& cx_;
  std::string folder_;  // the given folder, without its trailing separator
  ui::TextBox* field_;
};

// Shows the dialog modally; true when "Gotowe" closed it. Without windows
// it does nothing and gives false.
bool get_sys_dir(Context& cx, const std::string& folder);

}  // namespace qel::shell::startup
