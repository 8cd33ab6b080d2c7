#include "platform/ui/windowless.h"

#include <QApplication>
#include <QVariant>

namespace qel::ui {

namespace {
constexpr const char* kProperty = "qel_windowless";
}

void set_windowless(bool on) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(kProperty, on);
}

bool windowless() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!qobject_cast<QApplication*>(app)) return true;
  return app->property(kProperty).toBool();
}

}  // namespace qel::ui
