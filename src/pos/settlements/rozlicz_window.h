// The window rozlicz ("Rozliczenia"), modal and without a close box, laid
// out in rozlicz_window.ui: the sources, the kind and the scope with the
// contractor picker, the spreadsheet folder, the list over ROZL with its
// two sums, and the order switch and print. The work is rozlicz.h's.
#pragma once
#include <memory>

#include "shell/users/maly_form.h"

namespace Ui {
class RozliczWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::pos {

class RozliczWindow : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit RozliczWindow(Context& cx, QWidget* parent = nullptr);
  ~RozliczWindow() override;

  ui::GridView* grid() const { return grid_; }

  Q_INVOKABLE void kind(bool suppliers);
  Q_INVOKABLE void scope(bool one);
  Q_INVOKABLE void pick();
  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void kolejnosc();
  Q_INVOKABLE void drukuj();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void drop();
  void sync();
  void build_grid();

  Context& cx_;
  std::unique_ptr<Ui::RozliczWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  bool syncing_ = false;
};

// The class "rozlicz" and the procedure that opens it modally; its hidden
// steps (pole_del, pole_licz, pole_fill, fak_qel, fak_vud, zak_qel) are
// routines of the open window.
void register_rozlicz(Registry& r);

}  // namespace qel::pos
