// One window per kind, kept under its handle name (`qel_obj`, `spr_obj`, …).
// Asking for a kind that is open brings that window to the front instead of
// making a second one. A window closed and released leaves its name free by
// itself. Handle names ignore letter case, as the system's variables do;
// several kinds may share one handle (then only one of them is open at once).
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qel::ui {

class WindowRegistry {
 public:
  struct Opened {
    QWidget* window = nullptr;
    bool created = false;
  };

  // Registers `w` under `name` (replacing what stood there).
  void put(const std::string& name, QWidget* w);
  // The open window under `name`, or nullptr.
  QWidget* find(const std::string& name) const;
  template <class T>
  T* find_as(const std::string& name) const {
    return qobject_cast<T*>(find(name));
  }
  bool is_open(const std::string& name) const { return find(name) != nullptr; }

  // Shows the open window of `name` on top with its front control focused;
  // false when none is open.
  bool bring_to_front(const std::string& name);
  // The single window of a kind: an open one comes to the front, else
  // `make` builds one, which is registered and shown modeless.
  Opened open(const std::string& name, const std::function<QWidget*()>& make);

  // Closes the window of `name` from code (also one without a close box).
  void close(const std::string& name);
  void close_all();
  // Names of the open windows, in lower case.
  std::vector<std::string> names() const;

 private:
  std::map<std::string, QPointer<QWidget>> windows_;
};

}  // namespace qel::ui
