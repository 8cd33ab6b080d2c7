/*
 * Shows the nine folder texts in edit boxes and writes them back together on "Gotowe". The texts
 * are read once, when the window is built, and nothing is stored before the button, so Esc simply
 * drops the edits.
 */
#include "crm/folders/crm_folders_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_class.h"

namespace qel::crm {

CrmFoldersWindow::CrmFoldersWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("crm_par");
  setWindowTitle("CRM - Katalogi pobierania danych ");
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(
      new QLabel(QString::fromUtf8("Określ katalogi do systemów generujących dane dla CRM"), this));
  const CrmFolders f = load_crm_folders(cx_);
  const std::string here = current_folder(cx_);
  for (size_t i = 0; i < boxes_.size(); ++i) {
    auto* e = new QLineEdit(QString::fromStdString(f[i]), this);
    e->setObjectName(QString("pole_pth%1").arg(i + 1));
    e->setMinimumWidth(420);
    // A box naming the folder the program itself runs in cannot be edited. Trailing slashes were
    // cut from `here` but not from the box's text, so "/data/" in a box does not equal "/data". An
    // empty `here` locks no box.
    e->setReadOnly(!here.empty() && text::alltrim(f[i]) == here);
    boxes_[i] = e;
    lay->addWidget(e);
  }
  auto* done = new QPushButton("Gotowe", this);
  done->setObjectName("bt_gotowe");
  lay->addWidget(done, 0, Qt::AlignRight);
  connect(done, &QPushButton::clicked, this, [this] { gotowe(); });
  set_escape_closes(true);
  set_front_control(boxes_[0]);
}

void CrmFoldersWindow::gotowe() {
  CrmFolders f;
  // Read-only boxes are collected too, since the file is saved with all nine.
  for (size_t i = 0; i < boxes_.size(); ++i) f[i] = boxes_[i]->text().toStdString();
  // When the lock was not had, the window stays open with the typed texts, ready for another try.
  if (save_crm_folders(cx_, f)) close();
}

void register_crm_folders(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "crm_par",
                       [](Context& cx, A) -> QWidget* { return new CrmFoldersWindow(cx); });
  ui::add_window_procedure(r, "crm_par");
}

}  // namespace qel::crm
