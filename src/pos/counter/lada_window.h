// The counter sale lada: two top-level windows opened and closed together.
// The sale window "Sprzedaż paragonowa" (lada_window.ui, handle lada_obj)
// holds the search field, the basket over LDA, the quantity, discount and
// amount; the information window "Informacje pomocnicze"
// (lada_info_window.ui, no close box) the goods list over CN and the day's
// turnover. The work is counter_sale.h's; the windows hand it the keys and
// show what it holds.
#pragma once
#include <memory>
#include <string>

#include "platform/ui/window.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class LadaWindow;
class LadaInfoWindow;
}  // namespace Ui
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

namespace qel::pos {

class LadaWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit LadaWindow(Context& cx, QWidget* parent = nullptr);
  ~LadaWindow() override;

  // False when the opening failed (the window is not shown).
  bool opened() const { return opened_; }
  ui::Window* info() const { return info_; }
  ui::TextBox* search() const;
  ui::GridView* basket_grid() const { return basket_; }
  ui::GridView* goods_grid() const { return goods_; }
  // Shows the information window beside this one.
  void open_info();

  Q_INVOKABLE void nowy();
  Q_INVOKABLE void dodaj();
  Q_INVOKABLE void szukaj();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void rejestruj();
  Q_INVOKABLE void koniec();
  Q_INVOKABLE void reset();

 protected:
  void activated() override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build_grids();
  void connect_controls();
  void bind_keys();
  // An Alt letter of either window; B and I go to the sale window's fields.
  void jump(const std::string& letter);
  bool key(QKeyEvent& e, bool info);
  void tick();
  void typed(const QString& text);
  void search_left();
  // Applies a "+"/"-" text of the search field; false when it holds none.
  bool take_sign();
  void search_enter();
  void goods_enter();
  void set_search(const std::string& text);
  void paint_search();
  void paint_szukaj();
  void show_selected();
  void show_totals();
  void show_turnover();
  void refresh_basket(int keep_row = -1);
  void place();

  Context& cx_;
  std::unique_ptr<Ui::LadaWindow> ui_;
  std::unique_ptr<Ui::LadaInfoWindow> info_ui_;
  ui::Window* info_ = nullptr;
  std::unique_ptr<ui::AliasGridSource> basket_src_, goods_src_;
  ui::GridView* basket_ = nullptr;
  ui::GridView* goods_ = nullptr;
  ui::ClockTimer* clock_ = nullptr;
  ui::ClockTimer* reset_timer_ = nullptr;
  bool opened_ = false;
  bool closing_ = false;
};

// "lada": the window pair under lada_obj; without a widget application the
// opening alone.
void register_lada(Registry& r);

}  // namespace qel::pos
