// The kit definition window def_zest: the components of one kit on five
// pages of 20 rows, the production cost add-on of a kit of type P, the
// printout of the stored definitions and the import of a folder's kit
// definitions. The layout is kit_definition_window.ui; the rows are made
// here (the same six controls twenty times a page); the work is
// kit_definition.h's, kit_import.h's and kit_print.h's.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "kits/definition/kit_definition.h"
#include "platform/ui/window.h"

class QPushButton;

namespace Ui {
class KitDefinitionWindow;
}
namespace qel {
class Registry;
}
namespace qel::ui {
class TextBox;
}

namespace qel::kits {

class KitDefinitionWindow : public ui::Window {
  Q_OBJECT

 public:
  KitDefinitionWindow(Context& cx, double kit, QWidget* parent = nullptr);
  ~KitDefinitionWindow() override;

  // The controls of component place 1..100 (row n of page p is 20 x (p - 1) + n).
  ui::TextBox* index_box(int place) const { return rows_[place - 1].ind; }
  ui::TextBox* name_box(int place) const { return rows_[place - 1].naz; }
  ui::TextBox* quantity_box(int place) const { return rows_[place - 1].szt; }
  ui::TextBox* unit_box(int place) const { return rows_[place - 1].jm; }
  ui::TextBox* stock_box(int place) const { return rows_[place - 1].st; }
  QPushButton* pick_button(int place) const { return rows_[place - 1].bt; }

  // "Zapisz", "Wydrukuj", "importuj definicję zestawów" and a row's "?".
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void wydrukuj();
  Q_INVOKABLE void importuj();
  Q_INVOKABLE void wybierz(int place);

 private:
  struct Row {
    ui::TextBox* ind = nullptr;
    ui::TextBox* naz = nullptr;
    ui::TextBox* szt = nullptr;
    ui::TextBox* jm = nullptr;
    ui::TextBox* st = nullptr;
    QPushButton* bt = nullptr;
  };
  void make_rows();
  void show_row(int place, const ComponentRow& r, bool with_quantity);
  void index_typed(int place);
  void folder_typed();

  Context& cx_;
  std::unique_ptr<Ui::KitDefinitionWindow> ui_;
  KitDefinition def_;
  std::array<Row, kKitPlaces> rows_{};
  std::vector<ComponentRow> shown_;  // what each place holds
};

void register_kit_definition(Registry& r);

}  // namespace qel::kits
