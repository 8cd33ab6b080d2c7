// The language's objects over the Qt windows: the window kit's ObjectSpace
// (expr/objects.h). A window and its controls are QObjects whose objectName
// is the system's own name, so members are found by objectName (letter
// case aside, at any depth), and the properties the system's scripts use map
// onto the Qt controls:
//   Value    line edits and text boxes (text; setting it runs the box's
//            reactions to typing), check boxes and checkable buttons
//            (.T./.F.), combo boxes (text), spin boxes (number), option
//            groups (number of the option), plain text edits (text)
//   Caption  the window's title, a button's, label's or group box's text
//   Enabled, Visible, Name, ReadOnly (line edits), ListIndex (combo boxes,
//            from 1), ActiveRow (grids, from 1; read-only)
//   any other Qt property by its name
// Methods: Click() (buttons), KeyPress(code [, shift-alt-ctrl]) (the
// platform's key codes: 13 Enter, 27 Esc, 9 Tab, 28 F1, -1..-9 F2..F10 …;
// the window's key preview sees the key first), SetFocus(), Activate() /
// Show() (without a display: an activation), Hide(), Release() (as Esc or
// the close button would, then closed), Refresh(); then the routines the window registered
// (Window::add_method); then the slots and Q_INVOKABLE methods of the
// system's own classes (not Qt's), with text, number and logical arguments.
#pragma once
#include "platform/expr/objects.h"

namespace qel {
class Context;
}

namespace qel::ui {

class WindowObjects : public expr::ObjectSpace {
 public:
  explicit WindowObjects(Context& cx) : cx_(cx) {}

  bool is_reference(std::string_view text) const override;
  bool names_object(std::string_view name) const override;
  bool create(std::string_view class_name, std::vector<Value>& args, Value& out,
              expr::Failure& why) override;
  bool get(std::span<const std::string> path, Value& out, expr::Failure& why) override;
  bool set(std::span<const std::string> path, const Value& v, expr::Failure& why) override;
  bool call(std::span<const std::string> path, std::vector<Value>& args, Value& out,
            expr::Failure& why) override;
  bool run_named(std::string_view name, std::vector<Value>& args, expr::Failure& why,
                 bool& found) override;
  bool run_window_routine(std::string_view name, std::vector<Value>& args, expr::Failure& why,
                          bool& found) override;

 private:
  Context& cx_;
};

// Installs the window objects into `cx` (its registry), with a window
// registry when it has none.
void attach_objects(Context& cx);

}  // namespace qel::ui
