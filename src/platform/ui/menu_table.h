// The menu bar as data: pads in order, each opening a popup; popups hold
// bars (items), which run a procedure by name (through the context's
// registry, with fixed arguments), a function, or open a further popup.
// Texts are UTF-8. A prompt marks its access letter with "\<", or names it
// in `access`; "\-" as a prompt is a separator line.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace qel::ui {

struct MenuPad {
  std::string name{};  // objectName of the pad
  std::string prompt{};
  std::string access{};   // access letter when the prompt has no "\<"
  std::string message{};  // status-bar text while highlighted
  std::string popup{};    // the popup it opens
};

struct MenuItem {
  std::string prompt{};
  std::string access{};
  std::string key{};  // keyboard shortcut ("ALT+L"); none shown beside the prompt
  std::string message{};
  std::string procedure{};         // run through the registry
  std::vector<Value> args{};       // handed to the procedure
  std::function<void()> action{};  // run instead of a procedure
  std::string popup{};             // opens this popup instead
};

struct MenuPopup {
  std::string name{};
  std::vector<MenuItem> items{};
};

struct MenuTable {
  std::vector<MenuPad> pads{};
  std::vector<MenuPopup> popups{};
};

}  // namespace qel::ui
