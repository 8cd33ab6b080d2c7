// The help window `xot_help` "Informacje pomocnicze": one help topic, chosen
// by its key, modeless beside the window that opened it. One help window at
// a time: every opener keeps it under the shared handle `help_obj` and
// closes the one still open before opening its own. A key that matches no
// topic shows an empty title and "Brak informacji na podany temat...".
// Closes through "Koniec" or Esc only (no window menu, no close box).
#pragma once
#include <QLabel>
#include <QPlainTextEdit>
#include <string>
#include <string_view>

#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

inline constexpr std::string_view kNoHelp = "Brak informacji na podany temat...";

class HelpWindow : public ui::Window {
 public:
  HelpWindow(Context& cx, std::string_view key, QWidget* parent = nullptr);

  QLabel& lab_opis() { return *lab_opis_; }
  QPlainTextEdit& pole_info() { return *pole_info_; }
  const std::string& key() const { return key_; }

 private:
  std::string key_;
  QLabel* lab_opis_;
  QPlainTextEdit* pole_info_;
};

// xot_help(key): closes the help window of help_obj, if any, and opens a new one.
HelpWindow* xot_help(Context& cx, std::string_view key);

}  // namespace qel::shell::services
