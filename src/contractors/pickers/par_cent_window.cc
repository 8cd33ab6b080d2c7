/*
 * Shows and saves where the customer, supplier and staff files are kept. The constructor reads the
 * settings and builds three like groups from a table, each with two options and a folder box.
 * follow_options and zapisz find these widgets again by object names made from the group's short
 * name. zapisz gathers the choices into a new FileSettings, saves it and closes the window.
 */
#include "contractors/pickers/par_cent_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "contractors/pickers/picker_kit.h"
#include "contractors/records/contractor_files_import.h"
#include "contractors/records/file_settings.h"
#include "contractors/records/zones.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {

using ui::q;

ParCentWindow::ParCentWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx) {
  setObjectName("par_cent");
  setWindowTitle(q("Parametry kartotek kontrahentów"));
  auto* lay = new QGridLayout(this);
  const FileSettings f = read_file_settings(cx_);
  // `name` becomes part of the object names, such as op_odb_1, op_odb_2 and pole_odb. Changing it
  // here means changing the lookups in the methods below.
  struct Group {
    const char* caption;
    const char* one;
    const char* name;
    int option;
    std::string folder;
  } groups[] = {{"Położenie i typ kartoteki odbiorców", "QEL - lokalna", "odb", f.customers,
                 f.customers_folder},
                {"Położenie i typ kartoteki dostawców", "QEL - lokalna", "dst", f.suppliers,
                 f.suppliers_folder},
                {"Położenie i typ kartoteki pracowników", "YOP", "prc", f.staff, f.staff_folder}};
  int row = 0;
  for (const Group& g : groups) {
    auto* box = new QGroupBox(q(g.caption), this);
    auto* gl = new QGridLayout(box);
    // The two buttons exclude each other because they share the group box as parent; other groups
    // are not affected.
    auto* one = new QRadioButton(q(g.one), box);
    one->setObjectName(QString("op_%1_1").arg(g.name));
    auto* two = new QRadioButton("XOT", box);
    two->setObjectName(QString("op_%1_2").arg(g.name));
    (g.option == 2 ? two : one)->setChecked(true);
    auto* folder = new ui::TextBox(box);
    folder->setObjectName(QString("pole_%1").arg(g.name));
    // A customer or supplier folder is shown only for option 2, otherwise the box starts empty.
    // The staff folder is shown for both options.
    folder->set_value(g.option == 2 || std::string(g.name) == "prc" ? g.folder : "");
    gl->addWidget(one, 0, 0);
    gl->addWidget(two, 0, 1);
    gl->addWidget(folder, 1, 0, 1, 2);
    // One connection is enough, since choosing either button toggles the first. It is made after
    // the initial check, so follow_options does not run while later groups are still unbuilt; the
    // call at the end of the constructor sets the first state.
    connect(one, &QRadioButton::toggled, this, [this] { follow_options(); });
    lay->addWidget(box, row++, 0, 1, 2);
  }
  auto* save = add_button(this, lay, row, 0, "bt_zapisz", "Zapisz");
  auto* cancel = add_button(this, lay, row, 1, "bt_rezygnacja", "Rezygnacja");
  connect(save, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  set_escape_closes(true);
  follow_options();
}

// Only the customer and supplier folders depend on the option; the staff folder can be edited
// under both.
void ParCentWindow::follow_options() {
  box("pole_odb")->setReadOnly(!option("op_odb_2")->isChecked());
  box("pole_dst")->setReadOnly(!option("op_dst_2")->isChecked());
}

void ParCentWindow::zapisz() {
  FileSettings f;
  // Only 1 or 2 is written: a setting read as 0 shows as the first option and is saved as 1.
  // Folders are taken from the boxes as they stand, read-only ones too.
  f.customers = option("op_odb_2")->isChecked() ? 2 : 1;
  f.suppliers = option("op_dst_2")->isChecked() ? 2 : 1;
  f.staff = option("op_prc_2")->isChecked() ? 2 : 1;
  f.customers_folder = box("pole_odb")->value();
  f.suppliers_folder = box("pole_dst")->value();
  f.staff_folder = box("pole_prc")->value();
  save_file_settings(cx_, f);
  accept();
}

}  // namespace qel::contractors
