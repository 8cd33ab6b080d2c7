// The service issue window ser_rw ("RW serwisowe" / "RW produkcyjne"):
// modal, no close box; "Koniec" closes it. The widgets and their wiring;
// the list is ServiceIssue and registering is register_issue.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/issue/issue_lines.h"
#include "service/issue/registration.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace Ui {
class SerRwWindow;
}

class QPushButton;

namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::service {

class SerRwWindow : public ui::Window {
  Q_OBJECT

 public:
  SerRwWindow(Context& cx, std::vector<Value>& args);
  ~SerRwWindow() override;

  ServiceIssue& issue() { return issue_; }
  const IssueResult& last() const { return last_; }
  ui::GridView* grid() const { return grid_; }
  QPushButton* button(const char* name) const;

  void bt_rw();
  void bt_zmien();
  void mechanic_typed();
  void show_row();

 protected:
  void activated() override;

 private:
  void refresh();
  int64_t row() const;

  Context& cx_;
  ServiceIssue issue_;
  IssueResult last_;
  std::unique_ptr<Ui::SerRwWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
};

void register_ser_rw(Registry& r);

}  // namespace qel::service
