// Builds a menu bar from its table. Each bar runs its procedure through the
// context's registry (an unknown name reports err::kUnknownFunction) or its
// function. Keyboard shortcuts act without their text beside the prompt;
// where several items name one shortcut, the first defined keeps it (pads
// first, with their Alt+access letters).
#pragma once
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/ui/menu_table.h"

namespace qel::ui {

// The built bar, by the names of its table.
class Menu {
 public:
  QMenu* popup(const std::string& name) const;
  QAction* pad(const std::string& name) const;
  // Item `n` (1-based, separators counted) of popup `name`.
  QAction* item(const std::string& popup, int n) const;

 private:
  friend class MenuBuilder;
  std::map<std::string, QMenu*> popups_;
  std::map<std::string, QAction*> pads_;
  std::map<std::string, std::vector<QAction*>> items_;
};

class MenuBuilder {
 public:
  MenuBuilder(QMenuBar& bar, Context& cx) : bar_(bar), cx_(cx) {}
  Menu build(const MenuTable& table);

 private:
  QMenu* popup(const std::string& name, QWidget* parent, int depth);
  QAction* add_item(QMenu& menu, const std::string& popup_name, const MenuItem& item, int depth);
  void bind_key(const std::string& key, QAction* action);

  QMenuBar& bar_;
  Context& cx_;
  const MenuTable* table_ = nullptr;
  Menu menu_;
  std::vector<std::string> taken_keys_;
};

// Runs one item's function or procedure, as choosing it does.
void run_item(Context& cx, const MenuItem& item);

// Convenience: MenuBuilder(bar, cx).build(table).
inline Menu build_menu(QMenuBar& bar, const MenuTable& table, Context& cx) {
  return MenuBuilder(bar, cx).build(table);
}

}  // namespace qel::ui
