// A frame of pages (tabs); pages are numbered from 1, as the system counts
// them, and each may have a hook that runs when it becomes the active page.
#pragma once
#include <QTabWidget>
#include <functional>
#include <map>
#include <string>

namespace qel::ui {

class PageFrame : public QTabWidget {
  Q_OBJECT

 public:
  explicit PageFrame(QWidget* parent = nullptr);

  // Adds a page; `name` becomes its objectName. The page is the parent of its controls.
  QWidget* add_page(const std::string& name, const std::string& caption);
  QWidget* page(int n) const { return widget(n - 1); }
  int page_count() const { return count(); }

  int active_page() const { return currentIndex() + 1; }
  void set_active_page(int n) { setCurrentIndex(n - 1); }
  void set_on_activate(int n, std::function<void()> fn) { hooks_[n] = std::move(fn); }

 signals:
  void page_activated(int n);

 private:
  std::map<int, std::function<void()>> hooks_;
};

}  // namespace qel::ui
