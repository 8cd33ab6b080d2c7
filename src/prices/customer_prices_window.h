// ceny_spec: one customer's special prices, over a work cursor filled from
// the shared table; the work is customer_prices'.
#pragma once
#include <QComboBox>
#include <QPushButton>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window.h"
#include "prices/customer_prices.h"
#include "prices/discount_groups.h"
#include "prices/sale_calc.h"

namespace qel {
class Context;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::prices {

class SpecialWindow : public ui::Window {
  Q_OBJECT
 public:
  SpecialWindow(Context& cx, double ktr, QWidget* parent = nullptr);
  ~SpecialWindow() override;
  SpecialPrices& prices() { return prices_; }
  // Null when no box has that name.
  ui::TextBox* box(const std::string& name) const;
  QComboBox* currency() const { return waluta_; }
  ui::GridView* grid() const { return grid_; }
  // Q_INVOKABLE lets these methods be called by name through Qt's meta-object system, so renaming
  // one breaks such callers.
  Q_INVOKABLE void klient();
  Q_INVOKABLE void towar();
  Q_INVOKABLE void indeks_wpisany();
  Q_INVOKABLE void dodaj();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void eksport();
  Q_INVOKABLE void ustaw_klienta(double code);

 private:
  void fill();
  void show_customer();
  void show_item(const ItemShown& it);
  Context& cx_;
  SpecialPrices prices_;
  // The order passed to rows() and export_file(): 1 sorts by customer and then item, 2 by item and
  // then customer.
  int order_ = 1;
  std::unique_ptr<ui::AliasGridSource> source_;
  // A child of the window, so Qt deletes it.
  ui::GridView* grid_ = nullptr;
  // Keyed by the box's name, such as pole_od, for which box() searches.
  std::map<std::string, ui::TextBox*> boxes_;
  QComboBox* waluta_ = nullptr;
  QPushButton* klient_ = nullptr;
};

}  // namespace qel::prices
