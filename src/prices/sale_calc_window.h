// def_cen: the sale-price calculation of one document's goods; the work is
// sale_calc's.
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window.h"
#include "prices/customer_prices.h"
#include "prices/discount_groups.h"
#include "prices/sale_calc.h"

namespace qel {
// A forward declaration is enough, as the class holds only a reference to the context.
class Context;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::prices {

class SaleCalcWindow : public ui::Window {
  Q_OBJECT
 public:
  SaleCalcWindow(Context& cx, const std::string& kr, QWidget* parent = nullptr);
  // Defined out of line because source_ owns a type that is incomplete here; its deleter needs the
  // full definition.
  ~SaleCalcWindow() override;
  // Hands out the window's own calculation by reference, so the reference ends with the window.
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
  // Held by reference, so the context has to outlive the window.
  Context& cx_;
  SaleCalc calc_;
  // The source is owned here, while the grid and the boxes are plain pointers.
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  std::map<std::string, ui::TextBox*> boxes_;
  std::map<std::string, QPushButton*> buttons_;
  std::map<std::string, QLabel*> labels_;
  QCheckBox* gross_ = nullptr;
  bool filling_ = false;
};

}  // namespace qel::prices
