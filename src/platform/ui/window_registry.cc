#include "platform/ui/window_registry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/text/ascii_case.h"
#include "platform/ui/window.h"
#include "platform/ui/windowless.h"

namespace qel::ui {

namespace {
std::string key(const std::string& name) {
  return text::lower_ascii(name);
}
}  // namespace

void WindowRegistry::put(const std::string& name, QWidget* w) {
  windows_[key(name)] = w;
  adopt(w);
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
  if (windowless()) return true;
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
  else if (!windowless())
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

namespace {
constexpr std::string_view kReference = "(Object) ";
}

void WindowRegistry::adopt(QWidget* w) {
  if (!w) return;
  std::erase_if(adopted_, [w](const Adopted& a) { return !a.window || a.window == w; });
  adopted_.push_back({w, next_id_++});
}

std::string WindowRegistry::reference(QWidget* w) {
  auto it = std::find_if(adopted_.begin(), adopted_.end(),
                         [w](const Adopted& a) { return a.window == w; });
  if (it == adopted_.end()) {
    adopt(w);
    it = adopted_.end() - 1;
  }
  return std::string(kReference) + w->objectName().toStdString() + "#" + std::to_string(it->id);
}

bool WindowRegistry::is_reference(std::string_view text) {
  size_t hash = text.rfind('#');
  return text.substr(0, kReference.size()) == kReference && hash != std::string_view::npos &&
         hash + 1 < text.size() &&
         text.find_first_not_of("0123456789", hash + 1) == std::string_view::npos;
}

QWidget* WindowRegistry::by_reference(std::string_view text) const {
  if (!is_reference(text)) return nullptr;
  int id = std::atoi(std::string(text.substr(text.rfind('#') + 1)).c_str());
  for (const Adopted& a : adopted_)
    if (a.id == id && a.window && is_open_window(a.window)) return a.window;
  return nullptr;
}

QWidget* WindowRegistry::current(const std::string& name) const {
  if (QWidget* w = find(name); w && is_open_window(w)) return w;
  const QString n = QString::fromStdString(name);
  for (auto it = adopted_.rbegin(); it != adopted_.rend(); ++it)
    if (it->window && is_open_window(it->window) &&
        it->window->objectName().compare(n, Qt::CaseInsensitive) == 0)
      return it->window;
  return nullptr;
}

std::vector<QWidget*> WindowRegistry::open_windows() const {
  std::vector<QWidget*> out;
  for (auto it = adopted_.rbegin(); it != adopted_.rend(); ++it)
    if (it->window && is_open_window(it->window)) out.push_back(it->window);
  return out;
}

bool WindowRegistry::is_open_window(const QWidget* w) {
  if (auto* win = qobject_cast<const Window*>(w)) return win->is_open();
  return windowless() || w->isVisible();
}

}  // namespace qel::ui
