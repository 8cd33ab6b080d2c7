// The program-information box `info_prg`: modeless, without a title bar,
// closing itself 10 seconds after it opened (on the context's clock). It
// shows the description it was given, the program's name, version and
// date, the maker's three lines under "AUTOR" (installation settings), the
// data folder, the firm's header lines and a button that opens the maker's
// web page (disabled when the installation names none). "zmień" asks for
// the data folder again, writes WIN_QEL.MEM into the start folder and ends
// the program, so that the next start uses the new folder.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <string>

#include "platform/ui/clock_timer.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::shell::startup {

inline constexpr const char* kInfoHandle = "info_obj";
inline constexpr int kInfoCloseMs = 10000;

class InfoBox : public ui::Window {
  Q_OBJECT

 public:
  InfoBox(Context& cx, const std::string& description, QWidget* parent = nullptr);

  QPushButton& web_button() { return *www_; }
  void open_web_page();
  void change_folder();

 private:
  Context& cx_;
  QPushButton* www_;
  ui::ClockTimer close_timer_;
};

// Opens the box (brings an open one to the front); false without windows.
bool info_prg(Context& cx, const std::string& description);
// The menu's "Informacje o programie".
bool sys_info(Context& cx);

}  // namespace qel::shell::startup
