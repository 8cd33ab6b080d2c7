#include "platform/ui/window_registry.h"

#include <cctype>

#include "platform/ui/window.h"

namespace qel::ui {

namespace {
std::string key(const std::string& name) {
  std::string k = name;
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}
}  // namespace

void WindowRegistry::put(const std::string& name, QWidget* w) {
  windows_[key(name)] = w;
}

QWidget* WindowRegistry::find(const std::string& name) const {
  auto it = windows_.find(key(name));
  return it == windows_.end() ? nullptr : it->second.data();
}

bool WindowRegistry::bring_to_front(const std::string& name) {
  QWidget* w = find(name);
  if (!w) return false;
  if (auto* win = qobject_cast<Window*>(w)) {
    win->bring_to_front();
    return true;
  }
  if (!w->isVisible()) w->show();
  w->raise();
  w->activateWindow();
  return true;
}

WindowRegistry::Opened WindowRegistry::open(const std::string& name,
                                            const std::function<QWidget*()>& make) {
  if (bring_to_front(name)) return {find(name), false};
  QWidget* w = make ? make() : nullptr;
  if (!w) return {};
  put(name, w);
  if (auto* win = qobject_cast<Window*>(w))
    win->open_modeless();
  else
    w->show();
  return {w, true};
}

void WindowRegistry::close(const std::string& name) {
  QWidget* w = find(name);
  if (!w) return;
  w->close();
  // A window that is not released on close is dropped from the registry all the same.
  windows_.erase(key(name));
}

void WindowRegistry::close_all() {
  auto all = windows_;
  for (auto& [k, w] : all)
    if (w) w->close();
  windows_.clear();
}

std::vector<std::string> WindowRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [k, w] : windows_)
    if (w) out.push_back(k);
  return out;
}

}  // namespace qel::ui
