// Pictures for docs/ taken off a real X server. tools/screenshots/take.sh runs
// the screenshot tests under Xvfb with the xcb platform; there the windows are
// shown for real and the screen is captured with ImageMagick's `import`, so a
// popup appears as the server draws it over its window. Other platforms keep
// grabbing the widgets.
#pragma once
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace qel::testshots {

inline bool on_x_server() {
  return QGuiApplication::platformName() == "xcb";
}

// Lets the event loop run for `settle_ms` so that every window is drawn, then
// writes the screen's `area` (global coordinates) to `file`. False when
// `import` is missing, fails or hangs.
inline bool capture_screen(const QRect& area, const QString& file, int settle_ms = 400) {
  QEventLoop loop;
  QTimer::singleShot(settle_ms, &loop, &QEventLoop::quit);
  loop.exec();
  const QString crop = QStringLiteral("%1x%2+%3+%4")
                           .arg(area.width())
                           .arg(area.height())
                           .arg(area.x())
                           .arg(area.y());
  QProcess import;
  import.start("import", {"-window", "root", "-crop", crop, "+repage", file});
  if (!import.waitForFinished(30000)) {
    import.kill();
    import.waitForFinished();
    return false;
  }
  return import.exitStatus() == QProcess::NormalExit && import.exitCode() == 0;
}

}  // namespace qel::testshots
