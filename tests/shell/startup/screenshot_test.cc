// Writes docs/menu_bar.png: the main frame with the System pad open. Only
// when QEL_DOCS_DIR names the folder to write to, so that test runs never
// rewrite the documentation. tools/screenshots/take.sh runs it on an X server,
// where the pad is opened from the menu bar and the screen is captured;
// offscreen the frame and the pad are grabbed and put together:
//   QEL_DOCS_DIR=$PWD/docs build/tests/shell/startup/test_shell_startup
//   --gtest_filter='Screenshot*'
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <cstdlib>

#include "platform/vars/var_store.h"
#include "screen_capture.h"
#include "shell/startup/frame_captions.h"
#include "shell/startup/main_frame.h"
#include "shell/startup/sys_menu.h"
#include "startup_fixture.h"

namespace qel::shell::startup {
namespace {

class Screenshot : public StartupTest {};

constexpr int kMargin = 8;  // white left below the pad, so that its lower edge shows

// The frame with the pad drawn under its title, as the offscreen platform
// gives no screen to capture.
QImage stitched(MainFrame& frame, QMenu& popup, QAction* pad_action) {
  const QRect pad = frame.menuBar()->actionGeometry(pad_action);
  const QPixmap f = frame.grab(), m = popup.grab();
  const QPoint at = frame.menuBar()->mapTo(&frame, QPoint(pad.left(), pad.bottom() + 1));
  QImage shot(std::max(f.width(), at.x() + m.width()), at.y() + m.height() + kMargin,
              QImage::Format_RGB32);
  shot.fill(Qt::white);
  QPainter p(&shot);
  p.drawPixmap(0, 0, f);
  p.drawPixmap(at, m);
  return shot;
}

TEST_F(Screenshot, MenuBarWithTheSystemPadOpen) {
  const char* dir = std::getenv("QEL_DOCS_DIR");
  if (!dir) GTEST_SKIP() << "QEL_DOCS_DIR not set";
  for (auto [n, v] : {std::pair{"ap_name", "Tarmel-QEL"},
                      {"ap_ver", "v.2.72e"},
                      {"line_adr1", "Firma Handlowa"},
                      {"line_adr2", "ul. Długa 1"},
                      {"line_adr3", "00-001 Miasto"}})
    cx.vars->declare(n, Value(v));
  MainFrame frame;
  ui::Menu menu = sys_menu(cx, *frame.menuBar());
  frame.set_caption(final_caption(cx));
  frame.resize(kFrameMaxWidth, kFrameMaxHeight);
  frame.move(kMargin, kMargin);
  frame.show();
  QMenu* popup = menu.popup("sm_start");
  const QString file = QString::fromUtf8(dir) + "/menu_bar.png";
  if (testshots::on_x_server()) {
    frame.activateWindow();
    frame.menuBar()->setActiveAction(menu.pad("sys_m_start"));  // opens the pad as a click does
    ASSERT_TRUE(popup->isVisible());
  } else {
    const QRect pad = frame.menuBar()->actionGeometry(menu.pad("sys_m_start"));
    popup->popup(frame.mapToGlobal(frame.menuBar()->geometry().bottomLeft() + pad.topLeft()));
  }
  popup->setActiveAction(menu.item("sm_start", 2));
  frame.statusBar()->showMessage(menu.item("sm_start", 2)->statusTip());
  QApplication::processEvents();
  if (testshots::on_x_server()) {
    const QRect area = frame.frameGeometry().united(popup->geometry());
    EXPECT_TRUE(testshots::capture_screen(area.adjusted(0, 0, 0, kMargin), file));
  } else {
    EXPECT_TRUE(stitched(frame, *popup, menu.pad("sys_m_start")).save(file));
  }
  popup->hide();
}

}  // namespace
}  // namespace qel::shell::startup
