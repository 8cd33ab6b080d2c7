// The stock system's main window m_pok_kat, opened once under qel_obj: the
// catalogue grid over CN with the current warehouse's stock, the search
// field and its cascade, the warehouse buttons, the launchers of the other
// windows (called by their registered names), the watchers on the context's
// clock (time, scanner hand-off, part requests, start-up checks) and
// "Fiszka". The layout is main_window.ui; the logic it calls needs no window.
#pragma once
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/main/main_grid.h"
#include "platform/core/value.h"
#include "platform/ui/window.h"

class QAbstractButton;
class QPushButton;

namespace Ui {
class MainWindow;
}
namespace qel {
class Context;
}
namespace qel::ui {
class AliasGridSource;
class ClockTimer;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::catalogue {

class MainWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit MainWindow(Context& cx, QWidget* parent = nullptr);
  ~MainWindow() override;

  // False when the tables could not be opened (the window is not shown).
  bool opened() const { return opened_; }
  ui::GridView* grid() const { return grid_; }
  Layout layout() const { return layout_; }
  bool found() const { return found_; }
  const std::vector<int>& warehouses() const { return warehouses_; }

  // The warehouse-opening routine (the hidden field pole_mag).
  Q_INVOKABLE void pole_mag(int n);
  // The search trigger: the cascade run on a text not shown in the field.
  Q_INVOKABLE void p_seek(const QString& text);
  // A launcher's or warehouse button's right click.
  Q_INVOKABLE void right_click(const QString& control);
  Q_INVOKABLE void delete_item();
  Q_INVOKABLE void szukaj();
  Q_INVOKABLE void dostawca();
  Q_INVOKABLE void fiszka();
  Q_INVOKABLE void relogin();
  // One tick of each watcher (the timers call them too).
  Q_INVOKABLE void tick_clock();
  Q_INVOKABLE void tick_scanner();
  Q_INVOKABLE void tick_requests();
  Q_INVOKABLE void count_releases();
  // The item panel: orders and WZ issues ("?" Command16), service reservations ("?" bt_pok).
  Q_INVOKABLE void panel_orders();
  Q_INVOKABLE void panel_reservations();
  ui::GridView* panel_grid() const { return panel_grid_; }
  void hide_panel();

 protected:
  void activated() override;
  void deactivated() override;

 private:
  void build();
  void connect_controls();
  void connect_launchers();
  void opening();
  void enable_again(QWidget* had);
  void rebuild_grid();
  void colour_warehouse_buttons();
  void user_label();
  void searched();
  void escape();
  bool preview(QKeyEvent& e);
  bool ref_due();
  void card();
  void after_search_field();
  void supplier_off();
  void caption();
  void jump_after_substitutes(bool restore_order);
  bool refused(const std::string& rights);
  bool pending_receipts();
  bool check_vud(bool full, const char* first_message);
  bool check_jux();
  void order_files(const char* kind, bool central);
  void open_single(const char* handle, const char* name, std::vector<Value> args = {});
  void production();
  void crm_task();
  void start_up_checks();

  Context& cx_;
  std::unique_ptr<Ui::MainWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  std::vector<QPushButton*> mag_buttons_;
  std::vector<int> warehouses_;
  std::map<std::string, std::function<void()>> right_;
  Layout layout_ = Layout::Pln;
  bool margin_ = false;
  bool opened_ = false;
  bool found_ = true;
  bool restart_ = true;  // the substring search starts from the top
  bool filling_ = false;
  double before_search_ = 0;          // the item current before the field changed
  double last_release_count_ = -1e9;  // seconds of the clock
  std::unique_ptr<ui::AliasGridSource> panel_source_;
  ui::GridView* panel_grid_ = nullptr;
  using PanelColumns = std::function<std::vector<ui::GridColumn>(ui::AliasGridSource&)>;
  void show_panel(const std::string& title, const PanelColumns& columns);
  std::unique_ptr<ui::ClockTimer> tim_stan_, tim_bc_, timer1_, tim_plk_;
};

// The procedure m_pok_kat: the window under qel_obj (an open one comes to the front).
bool open_main_window(Context& cx);

}  // namespace qel::catalogue
