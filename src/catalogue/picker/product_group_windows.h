// Two small windows about groups of goods and one product's work orders:
// def_grup "Definiowanie grup towarowych" (groups, their index ranges and
// the goods list of one group) and lista_zlp "Zlecenia produkcyjne -
// indeks: ..." (the work-order positions that received the product, with
// its print and export). Both are modal, without a close box.
#pragma once
#include <memory>
#include <string>

#include "platform/ui/window.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class TextBox;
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
  ui::TextBox* box(const char* name) const;
  QPushButton* button(const char* name) const;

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

class ListaZlpWindow : public ui::Window {
  Q_OBJECT

 public:
  ListaZlpWindow(Context& cx, double ind, QWidget* parent = nullptr);
  ~ListaZlpWindow() override;

  ui::GridView* grid() const { return grid_; }

  Q_INVOKABLE void wydruk();
  Q_INVOKABLE void eksport();

 private:
  Context& cx_;
  double ind_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

// def_grup, def_grup_lista(group), lista_zlp(index).
void register_group_windows(Registry& r);

}  // namespace qel::catalogue
