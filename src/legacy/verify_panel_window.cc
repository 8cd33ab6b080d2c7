/*
 * Lays out three labelled text boxes, each at least 40 average characters wide, and leaves them
 * empty; the object names Text1 to Text3 are how other code can find them, as no pointers are
 * kept.
 */
#include "legacy/verify_panel_window.h"

#include <QFormLayout>
#include <QLabel>

#include "platform/ui/text_box.h"

namespace qel::legacy {

VerifyPanelForm::VerifyPanelForm(QWidget* parent) : ui::Window(parent, {}) {
  setObjectName("test_struc");
  setWindowTitle("Weryfikacja danych");
  auto* form = new QFormLayout(this);
  const char* names[] = {"Text1", "Text2", "Text3"};
  const char* labels[] = {"Pozycja listy", "Plik danych", "Plik wskaźnikowy"};
  for (int i = 0; i < 3; ++i) {
    auto* box = new ui::TextBox(this);
    box->setObjectName(names[i]);
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 40);
    form->addRow(new QLabel(QString::fromUtf8(labels[i]), this), box);
  }
}

}  // namespace qel::legacy
