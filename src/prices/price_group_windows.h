// The windows over one customer's terms and one document's prices: the
// discount and mark-up groups gr_rab, the special prices ceny_spec and the
// sale-price calculation def_cen. Their lists show work cursors filled from
// the shared tables (the tables themselves are never restricted); the work
// is discount_groups', customer_prices' and sale_calc's.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window.h"
#include "prices/discount_groups.h"
#include "prices/sale_calc.h"
#include "prices/customer_prices.h"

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

class GroupsWindow : public ui::Window {
  Q_OBJECT
 public:
  GroupsWindow(Context& cx, const std::string& tp, double kto, QWidget* parent = nullptr);
  ~GroupsWindow() override;
  ui::TextBox* box(const std::string& name) const;
  QPushButton* button(const std::string& name) const;
  ui::GridView* grid() const { return grid_; }
  Q_INVOKABLE void dodaj();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void eksportuj();
  Q_INVOKABLE void importuj();
  Q_INVOKABLE void wiersz();

 private:
  void fill();
  Context& cx_;
  std::string tp_;
  DiscountGroups groups_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  std::map<std::string, ui::TextBox*> boxes_;
  std::map<std::string, QPushButton*> buttons_;
};

class SpecialWindow : public ui::Window {
  Q_OBJECT
 public:
  SpecialWindow(Context& cx, double ktr, QWidget* parent = nullptr);
  ~SpecialWindow() override;
  SpecialPrices& prices() { return prices_; }
  ui::TextBox* box(const std::string& name) const;
  QComboBox* currency() const { return waluta_; }
  ui::GridView* grid() const { return grid_; }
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
  int order_ = 1;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  std::map<std::string, ui::TextBox*> boxes_;
  QComboBox* waluta_ = nullptr;
  QPushButton* klient_ = nullptr;
};

class SaleCalcWindow : public ui::Window {
  Q_OBJECT
 public:
  SaleCalcWindow(Context& cx, const std::string& kr, QWidget* parent = nullptr);
  ~SaleCalcWindow() override;
  SaleCalc& calc() { return calc_; }
  ui::TextBox* box(const std::string& name) const;
  QCheckBox* gross_box() const { return gross_; }
  QPushButton* button(const std::string& name) const;
  ui::GridView* grid() const { return grid_; }
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void zmiana(double percent);
  Q_INVOKABLE void wiersz();

 private:
  void show_row();
  void typed();
  Context& cx_;
  SaleCalc calc_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  std::map<std::string, ui::TextBox*> boxes_;
  std::map<std::string, QPushButton*> buttons_;
  std::map<std::string, QLabel*> labels_;
  QCheckBox* gross_ = nullptr;
  bool filling_ = false;
};

void register_group_windows(Registry& r);

}  // namespace qel::prices
