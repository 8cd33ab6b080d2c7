// pok_zam: the choice of a customer's open order lines or issue-note lines
// over the caller's ROBZ, modal, built in code; the work open_lines_pick.h's.
#pragma once
#include <memory>

#include "orders/open_lines_pick.h"
#include "platform/ui/window.h"

namespace qel {
class Registry;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::orders {

class PokZamWindow : public ui::Window {
  Q_OBJECT

 public:
  PokZamWindow(Context& cx, const std::string& tpz, double ktr, QWidget* parent = nullptr);
  ~PokZamWindow() override;

  ui::GridView* grid() const { return grid_; }
  OpenLinesPick& work() { return m_; }
  Q_INVOKABLE void pobierz();
  Q_INVOKABLE void rezygnacja();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  uint32_t current_record() const;

  Context& cx_;
  OpenLinesPick m_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
};

void register_pok_zam(Registry& r);

}  // namespace qel::orders
