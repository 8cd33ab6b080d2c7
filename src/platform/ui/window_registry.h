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
#include <string_view>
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

  // --- windows as objects of the language (window_objects.h)
  // Keeps `w` among the windows the language reaches (put and open do it too).
  void adopt(QWidget* w);
  // The reference text of an adopted window, "(Object) name#n", given once.
  std::string reference(QWidget* w);
  static bool is_reference(std::string_view text);
  QWidget* by_reference(std::string_view text) const;
  // The current window of a name: the open one under that handle, else the
  // open one opened last whose objectName is the name (letter case aside).
  QWidget* current(const std::string& name) const;
  // The adopted windows still open, the one opened last first.
  std::vector<QWidget*> open_windows() const;
  static bool is_open_window(const QWidget* w);

 private:
  struct Adopted {
    QPointer<QWidget> window;
    int id = 0;
  };
  std::map<std::string, QPointer<QWidget>> windows_;
  std::vector<Adopted> adopted_;  // in the order of opening
  int next_id_ = 1;
};

}  // namespace qel::ui
