#include "shell/startup/main_frame.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <algorithm>

#include "shell/settings/comm_ini.h"

namespace qel::shell::startup {

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(kFrameHandle);
  menuBar()->setObjectName("sys_menu");
  statusBar()->setObjectName("status_bar");
  statusBar()->setSizeGripEnabled(false);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint);
}

void MainFrame::to_corner() {
  move(10, 10);
  resize(minimumSizeHint().expandedTo(QSize(1, 1)));
}

void MainFrame::apply_layout(const settings::FrameLayout& f) {
  setMinimumSize(f.min_width, f.min_height);
  move(f.left, f.top);
  resize(std::max(f.width, f.min_width), std::max(f.height, f.min_height));
}

void MainFrame::set_caption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

void MainFrame::limit_and_show() {
  setMinimumSize(std::min(minimumWidth(), kFrameMaxWidth),
                 std::min(minimumHeight(), kFrameMaxHeight));
  resize(std::min(width(), kFrameMaxWidth), std::min(height(), kFrameMaxHeight));
  show();
}

void MainFrame::closeEvent(QCloseEvent* e) {
  // A close from the window system (close box, Alt+F4) is the user's; the
  // program's own close at its end is not spontaneous.
  if (e->spontaneous())
    e->ignore();
  else
    QMainWindow::closeEvent(e);
}

}  // namespace qel::shell::startup
