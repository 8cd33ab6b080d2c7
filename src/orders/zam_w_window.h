// zam_w "WYDANIA WZ": the goods-issue notes of every warehouse over the work
// of issue_notes.h; modeless under the handle zamw_obj, from zam_w.ui.
#pragma once
#include <memory>
#include <vector>

#include "orders/issue_notes.h"
#include "platform/ui/window.h"

class QPushButton;

namespace Ui {
class ZamW;
}
namespace qel {
class Registry;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::orders {

class ZamWWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit ZamWWindow(Context& cx, QWidget* parent = nullptr);
  ~ZamWWindow() override;

  IssueNotes& work() { return m_; }
  ui::GridView* list() const { return list_; }
  ui::GridView* lines() const { return lines_; }

  Q_INVOKABLE void pole_ref();
  Q_INVOKABLE void pole_pok();
  Q_INVOKABLE void pole_mag_c(int mg);
  Q_INVOKABLE void pole_druk();
  Q_INVOKABLE void popraw();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build_warehouses();
  void colour_buttons();
  void set_list_columns();
  void show_head();
  void show_line();
  void customer_left();

  Context& cx_;
  IssueNotes m_;
  std::unique_ptr<Ui::ZamW> ui_;
  std::unique_ptr<ui::AliasGridSource> head_src_, line_src_;
  ui::GridView* list_ = nullptr;
  ui::GridView* lines_ = nullptr;
  std::vector<QPushButton*> mag_buttons_;
  bool showing_ = false;  // fields being filled: their reactions stay still
};

// zam_w, its class and the procedure of its name.
void register_zam_w(Registry& r);

}  // namespace qel::orders
