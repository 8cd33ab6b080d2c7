// The filtered list crm_flt, modeless under obj_flt: the tasks of TCRM in a
// grid with the panel of the current row, the status boxes, "Nowe zadanie"
// and "Zamknij". Its current row moves CRM and redraws the CRM window.
#pragma once
#include <memory>
#include <string>

#include "crm/filter/task_filter.h"
#include "platform/ui/window.h"

class QCheckBox;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::crm {

class FilterWindow : public ui::Window {
  Q_OBJECT

 public:
  FilterWindow(Context& cx, TaskFilter f, QWidget* parent = nullptr);
  ~FilterWindow() override;

  const TaskFilter& filter() const { return f_; }
  ui::GridView* grid() const { return grid_; }
  Q_INVOKABLE void rebuild();
  Q_INVOKABLE void refresh_panel();
  Q_INVOKABLE void nowe();
  Q_INVOKABLE void zamknij();

 protected:
  void activated() override;
  // However it closes (Zamknij, Esc, the close box, its opener), CRM stays on
  // the last row's task and the CRM window is redrawn.
  void closeEvent(QCloseEvent* e) override;

 private:
  void build();
  void tick(int box, bool on);

  Context& cx_;
  TaskFilter f_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  std::array<QCheckBox*, 3> boxes_{};
  bool building_ = false;
};

// crm_flt (mode, key, flags): opens the list under obj_flt.
Value open_crm_flt(Context& cx, const std::string& mode, const std::string& key,
                   const std::string& flags);
void register_filter(Registry& r);

}  // namespace qel::crm
