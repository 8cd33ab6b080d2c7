/*
 * Builds the modal import form in code and passes the job to import_contractors. The kind given to
 * the constructor chooses the title and the file name shown, and is kept for the start of the
 * import. The folder box is the one entry read back, looked up by its object name when the start
 * button is clicked, so that name must stay the same in both methods.
 */
#include "contractors/pickers/imp_ktr_window.h"

#include <QGridLayout>
#include <QLabel>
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

ImpKtrWindow::ImpKtrWindow(Context& cx, Kind k, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), kind_(k) {
  setObjectName("imp_ktr");
  setWindowTitle(q(k == Kind::Customers ? "Import danych do kartoteki ODBIORCÓW"
                                        : "Import danych do kartoteki DOSTAWCÓW"));
  auto* lay = new QGridLayout(this);
  add_box(this, lay, 0, "pole_folder", q("Dane do zaimportowania pobierz z katalogu:"), 120)
      ->set_value("c:\\import");
  ui::TextBox* file = add_box(this, lay, 1, "pole_plik", q("Z pliku:"), 8);
  file->set_value(import_file_name(k));
  file->setReadOnly(true);
  lay->addWidget(new QLabel(".DBF", this), 1, 2);
  lay->addWidget(new QLabel(q("zapisanego w stronie kodowej"), this), 2, 0);
  // Both code page buttons are disabled and neither is kept or read later: they only tell the user
  // that the file is taken to be in 852.
  auto* dos = new QRadioButton("852 (dos)", this);
  auto* win = new QRadioButton("1250 (windows)", this);
  dos->setChecked(true);
  dos->setEnabled(false);
  win->setEnabled(false);
  lay->addWidget(dos, 2, 1);
  lay->addWidget(win, 2, 2);
  auto* start = add_button(this, lay, 3, 0, "bt_start", "Start import");
  auto* cancel = add_button(this, lay, 3, 1, "bt_rezygnacja", "Rezygnacja");
  connect(start, &QPushButton::clicked, this, [this] { start_import(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  set_escape_closes(true);
}

// Does not close the window itself, so after an import the user leaves by "Rezygnacja" or Escape.
void ImpKtrWindow::start_import() {
  import_contractors(cx_, kind_, box("pole_folder")->value());
}

}  // namespace qel::contractors
