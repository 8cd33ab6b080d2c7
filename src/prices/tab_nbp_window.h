// tab_nbp ("Tabela kursów NBP"): the central bank's tables, listed from a
// work cursor filled from TAB_KUR newest first; the work is nbp_rates'.
#pragma once
#include <QPushButton>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window.h"
#include "prices/nbp_rates.h"

class QLabel;

namespace qel {
class Context;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::prices {

class NbpWindow : public ui::Window {
  Q_OBJECT
 public:
  explicit NbpWindow(Context& cx, QWidget* parent = nullptr);
  ~NbpWindow() override;
  NbpRates& rates() { return rates_; }
  QPushButton* currency_button(int k) const { return buttons_[k - 1]; }
  ui::GridView* grid() const { return grid_; }
  ui::TextBox* from_box() const { return from_; }
  ui::TextBox* to_box() const { return to_; }
  Q_INVOKABLE void wybierz(int k);
  Q_INVOKABLE void odswiez();
  Q_INVOKABLE void eksport();
  Q_INVOKABLE void wiersz();

 private:
  void label_buttons();
  // The list: one currency's rows, or every currency's ("" ), newest first.
  void fill(const std::string& symbol);
  Context& cx_;
  NbpRates rates_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  std::array<QPushButton*, kCurrencyButtons> buttons_{};
  ui::TextBox* from_ = nullptr;
  ui::TextBox* to_ = nullptr;
  QPushButton* export_ = nullptr;
  std::map<std::string, QLabel*> details_;
};

}  // namespace qel::prices
