// ser_plik: the part-list import into a service order. Modal; Esc closes it
// like "Rezygnacja".
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/part_lists/part_list_import.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

class QCheckBox;

namespace qel::service {

class SerPlikWindow : public ui::Window {
  Q_OBJECT

 public:
  SerPlikWindow(Context& cx, const PartListOrder& order);
  // Defined in the .cc file, where AliasGridSource is a complete type; the unique_ptr members
  // cannot be destroyed with the forward declaration alone.
  ~SerPlikWindow() override;

  PartListImport& model() { return model_; }
  ui::GridView* files() const { return files_; }
  ui::GridView* preview() const { return preview_; }
  void choose(ListKind kind);
  void bt_wczytaj();

 private:
  void show_kind();
  static std::string trade_text(double v);

  Context& cx_;
  // Built from cx_ and the order, so it stays declared after cx_.
  PartListImport model_;
  std::unique_ptr<ui::AliasGridSource> files_src_, preview_src_;
  // The widgets below are children of the window and deleted by Qt; these pointers own nothing.
  ui::GridView* files_ = nullptr;
  ui::GridView* preview_ = nullptr;
  QPushButton* xfr_ = nullptr;
  QPushButton* rw_ = nullptr;
  QCheckBox* erase_ = nullptr;
};

void register_ser_plik(Registry& r);

}  // namespace qel::service
