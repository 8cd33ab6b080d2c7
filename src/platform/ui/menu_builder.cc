#include "platform/ui/menu_builder.h"

#include <QShortcut>
#include <algorithm>

#include "platform/ui/menu_caption.h"

namespace qel::ui {

namespace {
constexpr int kMaxDepth = 8;  // popups opening popups; a cycle in the table stops here

QKeySequence key_sequence(const std::string& key) {
  return QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
}

// The Alt+letter a caption's accelerator gives, in the form keys are compared in.
std::string alt_key_of(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return key_sequence("Alt+" + QString(caption[i + 1]).toUpper().toStdString())
        .toString(QKeySequence::PortableText)
        .toStdString();
  }
  return {};
}
}  // namespace

QMenu* Menu::popup(const std::string& name) const {
  auto it = popups_.find(name);
  return it == popups_.end() ? nullptr : it->second;
}

QAction* Menu::pad(const std::string& name) const {
  auto it = pads_.find(name);
  return it == pads_.end() ? nullptr : it->second;
}

QAction* Menu::item(const std::string& popup, int n) const {
  auto it = items_.find(popup);
  if (it == items_.end() || n < 1 || n > static_cast<int>(it->second.size())) return nullptr;
  return it->second[n - 1];
}

Menu MenuBuilder::build(const MenuTable& table) {
  table_ = &table;
  for (const auto& pad : table.pads) {
    QMenu* m = popup(pad.popup, &bar_, 0);
    if (!m) m = new QMenu(&bar_);
    QString caption = menu_caption(pad.prompt, pad.access);
    m->setTitle(caption);
    QAction* a = bar_.addMenu(m);
    a->setObjectName(QString::fromStdString(pad.name));
    a->setStatusTip(QString::fromStdString(pad.message));
    menu_.pads_[pad.name] = a;
    if (auto k = alt_key_of(caption); !k.empty()) taken_keys_.push_back(k);
  }
  // Shortcuts of the bars after all pads, so that the pads' letters win;
  // then popup by popup in the table's order, so the first defined keeps a key.
  for (const auto& p : table.popups) {
    auto built = menu_.items_.find(p.name);
    if (built == menu_.items_.end()) continue;
    const auto& actions = built->second;
    for (size_t i = 0; i < actions.size() && i < p.items.size(); ++i)
      if (!p.items[i].key.empty()) bind_key(p.items[i].key, actions[i]);
  }
  table_ = nullptr;
  return std::move(menu_);
}

QMenu* MenuBuilder::popup(const std::string& name, QWidget* parent, int depth) {
  if (name.empty() || depth > kMaxDepth) return nullptr;
  if (QMenu* done = menu_.popup(name)) return done;
  auto it = std::find_if(table_->popups.begin(), table_->popups.end(),
                         [&](const MenuPopup& p) { return p.name == name; });
  if (it == table_->popups.end()) return nullptr;
  auto* m = new QMenu(parent);
  m->setObjectName(QString::fromStdString(name));
  menu_.popups_[name] = m;
  auto& actions = menu_.items_[name];
  for (const auto& item : it->items) actions.push_back(add_item(*m, name, item, depth));
  return m;
}

QAction* MenuBuilder::add_item(QMenu& menu, const std::string& popup_name, const MenuItem& item,
                               int depth) {
  int n = static_cast<int>(menu_.items_[popup_name].size()) + 1;
  QAction* a = nullptr;
  if (is_separator(item.prompt)) {
    a = menu.addSeparator();
  } else if (QMenu* sub = popup(item.popup, &menu, depth + 1)) {
    sub->setTitle(menu_caption(item.prompt, item.access));
    a = menu.addMenu(sub);
  } else {
    a = menu.addAction(menu_caption(item.prompt, item.access));
    // The builder is gone by the time the item runs: hold the context only.
    Context* cx = &cx_;
    QObject::connect(a, &QAction::triggered, &bar_, [cx, item] { run_item(*cx, item); });
  }
  a->setObjectName(QString::fromStdString(popup_name + "_" + std::to_string(n)));
  a->setStatusTip(QString::fromStdString(item.message));
  return a;
}

void run_item(Context& cx, const MenuItem& item) {
  if (item.action) {
    item.action();
    return;
  }
  if (item.procedure.empty()) return;
  const Procedure* p = cx.registry().find(item.procedure);
  if (!p) {
    cx.errors().raise(err::kUnknownFunction, {}, item.procedure, "menu");
    return;
  }
  std::vector<Value> args = item.args;
  (*p)(cx, args);
}

void MenuBuilder::bind_key(const std::string& key, QAction* action) {
  QKeySequence seq = key_sequence(key);
  if (seq.isEmpty()) return;
  std::string norm = seq.toString(QKeySequence::PortableText).toStdString();
  if (std::find(taken_keys_.begin(), taken_keys_.end(), norm) != taken_keys_.end()) return;
  taken_keys_.push_back(norm);
  auto* sc = new QShortcut(seq, &bar_);
  sc->setObjectName(action->objectName() + QStringLiteral("_key"));
  sc->setContext(Qt::WindowShortcut);
  if (QMenu* sub = action->menu()) {
    // An item that opens a popup opens it under the bar.
    QMenuBar* bar = &bar_;
    QObject::connect(sc, &QShortcut::activated, sub,
                     [sub, bar] { sub->popup(bar->mapToGlobal(QPoint(0, bar->height()))); });
  } else {
    QObject::connect(sc, &QShortcut::activated, action, &QAction::trigger);
  }
}

}  // namespace qel::ui
