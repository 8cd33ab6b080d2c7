#include "catalogue/picker/lista_zlp_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/picker/catalogue_print.h"
#include "catalogue/picker/group_window_kit.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "catalogue/picker/product_groups.h"
#include "catalogue/picker/production_parts.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"

namespace qel::catalogue {
namespace {

using ui::q;

}  // namespace

ListaZlpWindow::ListaZlpWindow(Context& cx, double ind, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), ind_(ind) {
  setObjectName("lista_zlp");
  set_escape_closes(true);
  setWindowTitle(q(parts_caption(cx_, ind_)));
  build_parts(cx_, ind_);
  auto* outer = new QVBoxLayout(this);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kPartsList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  std::vector<ui::GridColumn> cols = {
      source_->column("zlec_qorv", "Zlecenie", 90),
      source_->column("num_qorv", "Num.ewid.", 60),
      source_->column("dat_qorv", "z dnia", 80),
      source_->column("il_zam", "Il. zam.", 70),
      source_->column("il_pot", "Il. pot.", 70),
      source_->column("il_pz", "Il. PZ", 70),
      source_->column("il_wyd", "Il. wyd.", 70),
      source_->column("il_zwr", "Il. zwr.", 70),
      source_->column("il_mm1", "Il. MM (z)", 70),
      source_->column("il_mm2", "Il. MM (do)", 70),
      source_->column("il_zab", "Il. wyd.RW ", 70),
      source_->computed("STR(il_pz + il_mm1 + il_mm2 + il_zwr - il_wyd, 12, 3)", "PZ + MM - wyd.",
                        90),
      source_->column("zlec_zemb", "Zlec.baz.", 90)};
  // The balance stands out on white whatever the grid's colour.
  cols[11].background = [](const ui::GridRow&) { return QColor(Qt::white); };
  no_orders(cols);
  grid_->set_columns(std::move(cols));
  grid_->setMinimumSize(900, 260);
  outer->addWidget(grid_, 1);
  auto* row = new QHBoxLayout;
  auto* folder = new QLineEdit(q(kExportFolder), this);
  folder->setObjectName("pole_folder");
  folder->setReadOnly(true);
  row->addWidget(folder);
  auto* print = make_button(this, "bt_wydruk", "Wydruk");
  auto* exp = make_button(this, "bt_eksport", "Eksport");
  auto* end = make_button(this, "bt_rezygnacja", "Rezygnacja");
  row->addWidget(print);
  row->addWidget(exp);
  row->addWidget(end);
  outer->addLayout(row);
  connect(print, &QPushButton::clicked, this, [this] { wydruk(); });
  connect(exp, &QPushButton::clicked, this, [this] { eksport(); });
  connect(end, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(grid_);
}

ListaZlpWindow::~ListaZlpWindow() {
  close_alias(cx_, kPartsList);
}

void ListaZlpWindow::wydruk() {
  print_layout(cx_, "lista_zlp.xml", kPartsList);
  grid_->refresh();
}

void ListaZlpWindow::eksport() {
  export_parts(cx_, ind_);
}

}  // namespace qel::catalogue
