// The product picker get_tow, "Wskaż towar": the list of the catalogue (or
// of the bill of materials DF) with the search field, the six order
// buttons, the panel of the current item and its two substitute lists.
// The layout is get_tow_window.ui; the work is PickerCore's. Open under the
// handle get_tw_obj, which the hot keys ALT+1 .. ALT+6 address.
#pragma once
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/picker/picker_core.h"
#include "platform/ui/window.h"

class QPushButton;

namespace Ui {
class GetTowWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class ClockTimer;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::catalogue {

class GetTowWindow : public ui::Window {
  Q_OBJECT

 public:
  // `args`: tp, typ_zap [, typ_get].
  GetTowWindow(Context& cx, const std::vector<Value>& args, QWidget* parent = nullptr);
  ~GetTowWindow() override;

  PickerCore& core() { return core_; }
  ui::GridView* grid() const { return grid_; }
  ui::GridView* closure_grid() const { return closure_; }
  ui::GridView* reverse_grid() const { return reverse_; }
  ui::TextBox* search_box() const;
  ui::ClockTimer* scanner_timer() const { return timer_; }
  bool search_red() const { return red_; }

  // Reached by name from scripts too (o.szukaj("ABC"), o.ok()).
  Q_INVOKABLE void szukaj(const QString& text);
  Q_INVOKABLE void ok();
  Q_INVOKABLE void rezygnacja();
  Q_INVOKABLE void odswiez(int kind);
  Q_INVOKABLE void skaner();
  // A double click on the current row of the closure list (1) or the
  // reverse list (2).
  Q_INVOKABLE void zamiennik(int list);

  void done(int r) override;

 protected:
  void activated() override;
  void deactivated() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  void build_grids();
  void fit_widths();
  void connect_controls();
  void apply_language();
  void show_highlight();
  void order_clicked(int order);
  void header_clicked(int column);
  void header_double_clicked(int column);
  void substitute_chosen(const char* alias, int kind);
  void run_search(const std::string& text);
  void show_panel(const PanelData& p);
  void after_child(bool stock_view);
  void open_card();
  void open_new();
  void open_stock_view();
  void open_nonzero();
  void open_price_list();
  void finish();

  Context& cx_;
  PickerCore core_;
  std::unique_ptr<Ui::GetTowWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_, closure_src_, reverse_src_;
  ui::GridView* grid_ = nullptr;
  ui::GridView* closure_ = nullptr;
  ui::GridView* reverse_ = nullptr;
  ui::ClockTimer* timer_ = nullptr;
  bool quiet_ = false;       // the program changes the search text: no search
  bool stock_back_ = false;  // the next activation follows the stock view
  bool red_ = false;
  bool finished_ = false;
};

// The class get_tow and the procedure of the same name.
void register_get_tow(Registry& r);

}  // namespace qel::catalogue
