// tab_kur ("Tabela kursów"): rates typed by hand, listed from a work cursor
// filled from TAB_KUR newest first; the work is rate_table's.
#pragma once
#include <QCheckBox>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window.h"

namespace qel {
class Context;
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

}  // namespace qel::prices
