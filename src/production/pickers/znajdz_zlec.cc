/*
 * Opens one of the two order pickers modally for a caller, and registers that call together with
 * both pickers as window classes. The picker's answer is not returned: it stays in the shared
 * variables, and the registered call gives true whatever the user did.
 */
#include "production/pickers/znajdz_zlec.h"

#include <QApplication>
#include <memory>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "production/pickers/get_zlct_window.h"
#include "production/pickers/get_zlcw_window.h"
#include "trade/trade_env.h"

namespace qel::production {

void znajdz_zlec(Context& cx, const std::string& tp) {
  // A QCoreApplication without a GUI fails the cast, so a run without windows returns here with
  // nothing changed.
  if (!cx.session || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  const bool work = tp == "W";
  const char* alias = work ? "ZLW" : "ZLT";
  std::unique_ptr<ui::Window> w;
  if (work)
    w = std::make_unique<GetZlcwForm>(cx, false);
  else
    w = std::make_unique<GetZlctForm>(cx);
  w->setWindowTitle(ui::q(std::string("Wskaż zlecenie ") + (work ? "bieżące" : "główne")));
  if (cx.windows) cx.windows->adopt(w.get());
  w->exec_modal();
  // The form is destroyed before the table is selected and ordered, so nothing its destructor does
  // can come after that.
  w.reset();
  store::Session& s = *cx.session;
  if (store::WorkArea* wa = s.area(alias)) {
    s.select(alias);
    s.set_order(*wa, 1);
  }
}

void register_pickers(Registry& r) {
  r.add("znajdz_zlec", [](Context& cx, std::vector<Value>& a) {
    // A missing or non-text argument becomes the empty string, which opens the main orders picker.
    znajdz_zlec(cx, a.empty() || !a[0].is_text() ? std::string() : text::alltrim(a[0].text()));
    return Value(true);
  });
  ui::add_window_class(r, "get_zlct", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new GetZlctForm(cx);
  });
  ui::add_window_class(r, "get_zlcw", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new GetZlcwForm(cx, false);
  });
}

}  // namespace qel::production
