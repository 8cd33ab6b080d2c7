// gr_rab: one customer's discount and mark-up groups, over a work cursor
// filled from the shared table; the work is discount_groups'.
#pragma once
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

}  // namespace qel::prices
