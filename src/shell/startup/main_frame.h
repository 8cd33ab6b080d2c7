// The main frame: the program's small outer window that carries the menu
// bar and a status line for the items' messages. Module windows float
// beside it, so it stays small. Kept in the window registry as `qel_frame`.
// It has no close box and refuses the window system's close: the program
// ends through its menu, whose end of work saves the frame's geometry.
#pragma once
#include <QMainWindow>
#include <string>

namespace qel::shell::settings {
struct FrameLayout;
}

namespace qel::shell::startup {

inline constexpr const char* kFrameHandle = "qel_frame";
inline constexpr int kFrameMaxHeight = 50;
inline constexpr int kFrameMaxWidth = 800;

class MainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainFrame(QWidget* parent = nullptr);

  // Top left corner (10, 10), as small as it goes.
  void to_corner();
  // The geometry and smallest size the common initialisation found.
  void apply_layout(const settings::FrameLayout& f);
  void set_caption(const std::string& caption);
  // At most 50 high and 800 wide, then shown.
  void limit_and_show();

 protected:
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace qel::shell::startup
