// The supplier price-list window cen_zew ("Cennik dostawcy"): the list
// buttons, the search box, the grid over CEN_ZEW with the columns of the
// list's format, the new-goods panel, and the buttons "nowy indeks",
// "zapisz", "import cennika" (bt_import), "aktualizacja cen.wewn."
// (bt_aktual), "opcje", "Grupy narzutów" and "Rezygnacja". No close box,
// always on top, single under cz_obj. What the buttons do is
// PriceListPanel's.
#pragma once
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window.h"
#include "prices/price_list_panel.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::prices {

inline constexpr const char* kPriceListHandle = "cz_obj";

class PriceListWindow : public ui::Window {
  Q_OBJECT

 public:
  PriceListWindow(Context& cx, const std::string& search, bool modal, QWidget* parent = nullptr);
  ~PriceListWindow() override;

  PriceListPanel& panel() { return panel_; }
  QPushButton* button(const std::string& name) const;
  ui::TextBox* box(const std::string& name) const;
  ui::GridView* grid() const { return grid_; }
  QLabel* gross() const { return gross_; }

  Q_INVOKABLE void show_list(int n);
  Q_INVOKABLE void szukaj();
  Q_INVOKABLE void wiersz();
  Q_INVOKABLE void nowy_indeks();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void import_cennika();
  Q_INVOKABLE void aktualizacja();
  Q_INVOKABLE void opcje();
  Q_INVOKABLE void narzuty();
  Q_INVOKABLE void rezygnacja();

 private:
  void build();
  void bind_grid();
  void show_panel();
  void read_panel();
  void enable();
  void net_changed();
  void progress(const std::string& t);

  Context& cx_;
  PriceListPanel panel_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  QVBoxLayout* grid_place_ = nullptr;
  QLabel* currency_ = nullptr;
  QLabel* progress_ = nullptr;
  QLabel* gross_ = nullptr;
  std::map<std::string, QPushButton*> buttons_;
  std::map<std::string, ui::TextBox*> boxes_;
  bool filling_ = false;
};

void register_price_list_window(Registry& r);

}  // namespace qel::prices
