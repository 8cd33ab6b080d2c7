// The window "Archiwum dokumentów" over the model of arch_dok.h: modeless
// under the handle arch_obj (modal and centred with the argument 1), its
// list Grid1 a live view of the register drawn row by row.
#pragma once
#include <map>
#include <memory>

#include "archive/admin_edits.h"
#include "archive/arch_dok.h"
#include "platform/ui/window.h"

namespace qel {
class Registry;
}

namespace Ui {
class ArchDok;
}

namespace qel::ui {
class GridView;
class AliasGridSource;
}  // namespace qel::ui

namespace qel::archive {

class ArchiveRows;

class ArchDokWindow : public ui::Window {
  Q_OBJECT

 public:
  ArchDokWindow(Context& cx, int type);
  ~ArchDokWindow() override;

  Archive& model() { return model_; }
  ui::GridView* grid() { return grid_; }
  // The list drawn again; the detail panel of the current entry refreshed.
  void pole_ref();

 protected:
  void activated() override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void build_grids();
  void connect_controls();
  void connect_edits();
  void show_detail();
  void show_search_buttons();
  void rebuild_list();
  void search(Search kind);
  void pokaz();

  Context& cx_;
  Archive model_;
  std::unique_ptr<Ui::ArchDok> ui_;
  std::unique_ptr<ArchiveRows> rows_;
  std::unique_ptr<ui::AliasGridSource> lines_src_;
  ui::GridView* grid_ = nullptr;
  ui::GridView* lines_ = nullptr;
  bool closed_ = false;
  std::map<QObject*, EntryField> edits_;
  bool left_out_right_ = false;
};

void register_arch_dok(Registry& r);

}  // namespace qel::archive
