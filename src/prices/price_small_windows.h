// The small windows of the prices subsystem, built in code: the price-list
// settings cen_zew_opc, the price-type picker get_cen, the VAT windows
// vat_zmien and vat_stw, and the customs tariffs get_tr. Each one's work is
// in the logic beside it (list_options, price_type, vat_rates, tariffs).
#pragma once
#include <QCheckBox>
#include <QPushButton>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window.h"
#include "prices/list_options.h"

class QProgressBar;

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

class ListOptionsWindow : public ui::Window {
  Q_OBJECT
 public:
  explicit ListOptionsWindow(Context& cx, QWidget* parent = nullptr);
  ui::TextBox* box(const std::string& name) const;
  QCheckBox* main_box(int n) const { return main_[n - 1]; }
  Q_INVOKABLE void gotowe();

 private:
  void format_typed(int n);
  Context& cx_;
  ListOptions options_;
  std::map<std::string, ui::TextBox*> boxes_;
  std::array<QCheckBox*, 4> main_{};
};

class PriceTypeWindow : public ui::Window {
  Q_OBJECT
 public:
  PriceTypeWindow(Context& cx, int bt, int bl, double odb, double nbc, QWidget* parent = nullptr);
  QPushButton* button(const std::string& caption) const;
  Q_INVOKABLE void wybierz(const QString& caption);

 private:
  Context& cx_;
  std::map<std::string, QPushButton*> buttons_;
};

class VatChangeWindow : public ui::Window {
  Q_OBJECT
 public:
  explicit VatChangeWindow(Context& cx, QWidget* parent = nullptr);
  Q_INVOKABLE void wykonaj();
  QCheckBox* towary = nullptr;
  QCheckBox* uslugi = nullptr;
  ui::TextBox* z_stawki = nullptr;
  ui::TextBox* na_stawke = nullptr;

 private:
  Context& cx_;
  QProgressBar* bar_ = nullptr;
};

class VatShownWindow : public ui::Window {
  Q_OBJECT
 public:
  explicit VatShownWindow(Context& cx, QWidget* parent = nullptr);
  QCheckBox* rate_box(size_t i) const { return boxes_[i]; }
  Q_INVOKABLE void zapisz();

 private:
  Context& cx_;
  std::array<QCheckBox*, 16> boxes_{};
};

class TariffWindow : public ui::Window {
  Q_OBJECT
 public:
  explicit TariffWindow(Context& cx, QWidget* parent = nullptr);
  ~TariffWindow() override;
  ui::TextBox* box(const std::string& name) const;
  QPushButton* button(const std::string& name) const;
  ui::GridView* grid() const { return grid_; }
  Q_INVOKABLE void nowy_wpis();
  Q_INVOKABLE void skoryguj();
  Q_INVOKABLE void zapamietaj();
  Q_INVOKABLE void wybierz();
  Q_INVOKABLE void przegladaj();

 private:
  void mode(bool edit);
  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  std::map<std::string, ui::TextBox*> boxes_;
  std::map<std::string, QPushButton*> buttons_;
};

void register_small_windows(Registry& r);

}  // namespace qel::prices
