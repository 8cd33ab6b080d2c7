// The program's own text viewer: a read-only window with a text file in a
// fixed-pitch font, as RAPORT.TXT is shown after a printout to file. The
// file holds the printer's bytes: its letters are read in the letter set
// `pd_tppl` names, and printer control sequences (PCL, ESC/P) are left out.
#pragma once
#include <QPlainTextEdit>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

// The text of printer bytes as the viewer shows it: control sequences
// dropped, a page eject shown as a line of dashes.
std::string viewer_text(std::string_view bytes, std::string_view letter_set);

class TextViewer : public ui::Window {
 public:
  TextViewer(const std::filesystem::path& file, const std::string& text, QWidget* parent = nullptr);
  QPlainTextEdit& view() { return *view_; }

 private:
  QPlainTextEdit* view_;
};

// Opens the viewer on `file` modeless under the handle `raport_obj`
// (replacing a viewer already open).
TextViewer* open_text_viewer(Context& cx, const std::filesystem::path& file);

}  // namespace qel::shell::services
