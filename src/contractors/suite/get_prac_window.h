// The employee picker get_prac ("Pracownicy - kartoteka centralna"), always
// modal, over the staff table PRAC: the list coloured by employment state,
// the search as typed by code or short name, the choice written to the
// glob_* results, and a new employee with surname, first name and short
// name. The layout is get_prac_window.ui; the work on the table is in
// staff_file.h.
#pragma once
#include <memory>

#include "contractors/suite/kli_file.h"
#include "platform/ui/window.h"

class QPushButton;

namespace Ui {
class GetPracWindow;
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

namespace qel::contractors::suite {

class GetPracWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit GetPracWindow(Context& cx, QWidget* parent = nullptr);
  ~GetPracWindow() override;

  bool entering() const { return entering_; }
  ui::GridView* grid() const { return grid_; }
  bool marked(const char* box) const;

  Q_INVOKABLE void ok();
  Q_INVOKABLE void enter();  // Enter or a double click in the list
  Q_INVOKABLE void rezygnacja();
  Q_INVOKABLE void zaloz_nowego();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void odswiez();
  Q_INVOKABLE void szukaj_wpisany();
  Q_INVOKABLE void order_by(int tag);

 protected:
  void activated() override;

 private:
  void build_grid();
  void connect_controls();
  void redraw();
  void set_marks(Hit h);

  Context& cx_;
  bool entering_ = false;
  bool drawing_ = false;
  std::unique_ptr<Ui::GetPracWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

// get_prac (procedure and window class), shown modally under get_kl_obj.
void register_get_prac(Registry& r);

}  // namespace qel::contractors::suite
