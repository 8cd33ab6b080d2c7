// def_grup, "Definiowanie grup towarowych": the product groups, their index
// ranges and the list of a group's goods; the work is product_groups'.
#pragma once
#include <memory>

#include "platform/ui/window.h"

class QProgressBar;

namespace qel {
class Context;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::catalogue {

class DefGrupWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit DefGrupWindow(Context& cx, QWidget* parent = nullptr);
  ~DefGrupWindow() override;

  ui::GridView* groups() const { return groups_; }
  ui::GridView* ranges() const { return ranges_; }
  ui::GridView* list() const { return list_; }

  Q_INVOKABLE void wybierz();
  Q_INVOKABLE void zapisz_grupe();
  Q_INVOKABLE void dodaj_grupe();
  Q_INVOKABLE void usun_grupe();
  Q_INVOKABLE void zapisz_zakres();
  Q_INVOKABLE void dodaj_zakres();
  Q_INVOKABLE void usun_zakres();
  Q_INVOKABLE void pokaz_liste();

 private:
  void load_ranges(int group);
  void range_chosen();

  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> group_src_, range_src_, list_src_;
  ui::GridView* groups_ = nullptr;
  ui::GridView* ranges_ = nullptr;
  ui::GridView* list_ = nullptr;
  QProgressBar* progress_ = nullptr;
  int group_ = 0;
  uint32_t range_rec_ = 0;  // 0: a new range
};

}  // namespace qel::catalogue
