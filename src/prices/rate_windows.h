// The rate windows: tab_kur ("Tabela kursów", rates typed by hand) and
// tab_nbp ("Tabela kursów NBP", the central bank's tables). Their lists
// show work cursors filled from TAB_KUR newest first, so that the shared
// table itself is never restricted; the work is rate_table's and nbp_rates'.
#pragma once
#include <QCheckBox>
#include <QPushButton>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window.h"
#include "prices/nbp_rates.h"

class QDateEdit;
class QLabel;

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

class RateWindow : public ui::Window {
  Q_OBJECT
 public:
  explicit RateWindow(Context& cx, QWidget* parent = nullptr);
  ~RateWindow() override;
  ui::TextBox* box(const std::string& name) const;
  ui::GridView* grid() const { return grid_; }
  QCheckBox* auto_box() const { return auto_; }
  QCheckBox* price_box() const { return cennik_; }
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void pelna_tabela();
  Q_INVOKABLE void wiersz();
  Q_INVOKABLE void koniec();

 private:
  void fill(bool by_currency);
  // The closing's work: tb_wal rebuilt, the list's cursor closed.
  void finish();
  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  std::map<std::string, ui::TextBox*> boxes_;
  QCheckBox* auto_ = nullptr;
  QCheckBox* cennik_ = nullptr;
  double kp_ = 0, sp_ = 0;
  bool all_ = false;
  bool closed_ = false;
};

class NbpWindow : public ui::Window {
  Q_OBJECT
 public:
  explicit NbpWindow(Context& cx, QWidget* parent = nullptr);
  ~NbpWindow() override;
  NbpRates& rates() { return rates_; }
  QPushButton* currency_button(int k) const { return buttons_[k - 1]; }
  ui::GridView* grid() const { return grid_; }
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
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QPushButton* export_ = nullptr;
  std::map<std::string, QLabel*> details_;
};

void register_rate_windows(Registry& r);

}  // namespace qel::prices
