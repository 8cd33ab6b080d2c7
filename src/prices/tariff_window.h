// get_tr: the customs tariffs, browsed, picked and corrected; the work is
// tariffs'.
#pragma once
#include <QPushButton>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window.h"
#include "prices/list_options.h"

namespace qel {
class Context;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::prices {

class TariffWindow : public ui::Window {
  Q_OBJECT
 public:
  explicit TariffWindow(Context& cx, QWidget* parent = nullptr);
  // Defined in the source file, where the type owned by source_ is complete.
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
  // True opens the boxes for typing, false locks them; both the boxes and the buttons must exist
  // by then.
  void mode(bool edit);
  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> source_;
  // Stays null when CLA is not open, so callers of grid() must test it.
  ui::GridView* grid_ = nullptr;
  // Filled once in the constructor; box() gives null for a name not in it.
  std::map<std::string, ui::TextBox*> boxes_;
  std::map<std::string, QPushButton*> buttons_;
};

}  // namespace qel::prices
