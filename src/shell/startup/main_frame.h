// The main frame: the program's small outer window that carries the menu
// bar and a status line for the items' messages. Module windows float
// beside it, so it stays small. Kept in the window registry as `qel_frame`.
// Closing it by its close box ends the program at once.
#pragma once
#include <QMainWindow>
#include <functional>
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
  // Runs when the user closes the frame (the program ends then).
  void set_on_close(std::function<void()> fn) { on_close_ = std::move(fn); }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  std::function<void()> on_close_;
};

}  // namespace qel::shell::startup
