// A window class registered by name. One entry serves three callers: the
// procedure "class:<name>" that shows it (a modal one waits until it closes,
// a modeless one stays open under its name), CREATEOBJECT("name"), and
// DO name (window_objects.h). `make` is the class's opening (Load/Init):
// it builds the window from the opener's arguments, or gives nullptr when
// the opening refuses (it has told the user why).
#pragma once
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::ui {

struct WindowClass {
  using Make = std::function<QWidget*(Context& cx, std::vector<Value>& args)>;

  std::string name;
  Make make;
  bool modal = true;

  // The procedure: .T. when the window was shown, .F. when it could not be
  // (no widget application, or the opening refused).
  Value operator()(Context& cx, std::vector<Value>& args) const;
};

// The registry name of a class's entry: "class:" + name.
std::string class_entry(const std::string& name);
void add_window_class(Registry& r, const std::string& name, WindowClass::Make make,
                      bool modal = true);
// A modeless class of a window made from the context alone whose opening
// may refuse (`W::opened()` false after its construction): no window then.
template <class W>
void add_modeless_window_class(Registry& r, const std::string& name) {
  add_window_class(
      r, name,
      [](Context& cx, std::vector<Value>&) -> QWidget* {
        auto* w = new W(cx);
        if (w->opened()) return w;
        delete w;
        return nullptr;
      },
      false);
}
const WindowClass* find_window_class(const Registry& r, const std::string& name);
// A procedure of the class's own name that shows it as "class:<name>" does,
// for the callers that reach the window as a procedure by that name.
void add_window_procedure(Registry& r, const std::string& name);

}  // namespace qel::ui
