// The contractor category dictionary get_ktrg ("KATEGORIE - FIRMY" for kind
// F, "KATEGORIE - LUDZIE" for C): KATEGOR (alias KTRG) filtered to the kind
// while the window is open, new and corrected categories for users with D
// or A, and the chosen code in glob_kat (0 when nothing was chosen). Built
// in code; modal.
#pragma once
#include <memory>
#include <string>

#include "platform/ui/window.h"

class QPushButton;

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::contractors {

class GetKtrgWindow : public ui::Window {
  Q_OBJECT

 public:
  GetKtrgWindow(Context& cx, const std::string& kind, QWidget* parent = nullptr);
  ~GetKtrgWindow() override;
  ui::GridView* grid() const { return grid_; }

  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void nowa();
  Q_INVOKABLE void popraw();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void ok();
  Q_INVOKABLE void wybierz();  // a double click: also a category of code 0

  void done(int r) override;

 private:
  bool may_edit() const;
  void entry();

  Context& cx_;
  std::string kind_;
  bool is_new_ = false;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

void register_get_ktrg(Registry& r);

}  // namespace qel::contractors
