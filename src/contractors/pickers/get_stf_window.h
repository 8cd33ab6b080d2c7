// get_stf: the zone dictionary, modal, built in code; the work is zones.h's.
#pragma once
#include <memory>

#include "platform/ui/window.h"

namespace qel {
class Context;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::contractors {

// "Definicja stref": the choice goes to tmp_stf on "OK" or a double click.
class GetStfWindow : public ui::Window {
  Q_OBJECT

 public:
  GetStfWindow(Context& cx, double code, QWidget* parent = nullptr);
  ~GetStfWindow() override;
  enum class Mode { View, New, Correction };
  Mode mode() const { return mode_; }
  ui::GridView* grid() const { return grid_; }

  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void nowa();
  Q_INVOKABLE void popraw();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void ok();

 private:
  Context& cx_;
  Mode mode_ = Mode::View;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

}  // namespace qel::contractors
