// The contracts window get_knot ("Kontrakty"): the picker of a contract and
// the one window where contracts are created, changed and deleted. Opened
// modally under knot_obj with the contractor kind, a customer code (which
// only changes the caption), its name text and optionally an item index;
// "OK" or a double click hands the current contract back in glob_knot,
// glob_knot_nr and glob_knot_dt. The layout is get_knot_window.ui; the work
// is contracts.h's.
#pragma once
#include <memory>
#include <string>

#include "contractors/records/contracts.h"
#include "platform/ui/window.h"

class QPushButton;

namespace Ui {
class GetKnotWindow;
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

namespace qel::contractors {

class GetKnotWindow : public ui::Window {
  Q_OBJECT

 public:
  GetKnotWindow(Context& cx, double ktr, const std::string& ktr_op, QWidget* parent = nullptr);
  ~GetKnotWindow() override;

  bool editing() const { return editing_; }
  ui::GridView* grid() const { return grid_; }

  Q_INVOKABLE void nowy();
  Q_INVOKABLE void popraw();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void ok();
  Q_INVOKABLE void pokaz();                     // the current contract into the panel
  Q_INVOKABLE void wybierz_kontrahenta(int n);  // 0 the contractor, 1..4 a participant
  Q_INVOKABLE void szukaj();

 private:
  void build_grid();
  void edit(bool is_new);
  void show_contract(const Contract& c);
  Contract read_panel() const;
  void name_of(int n);

  Context& cx_;
  bool editing_ = false;
  bool is_new_ = false;
  Contract shown_;
  std::unique_ptr<Ui::GetKnotWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

void register_get_knot(Registry& r);

}  // namespace qel::contractors
