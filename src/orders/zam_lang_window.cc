/*
 * Lays out one labelled box for each entry of print_texts and, on saving, collects the boxes in
 * that same order for save_print_texts. The order is the only link between a value and its text,
 * so loading and saving must both walk print_texts. The window closes when the save succeeds and
 * otherwise stays open with what was typed.
 */
#include "orders/zam_lang_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "orders/print_texts.h"
#include "platform/ui/text_box.h"

namespace qel::orders {

using ui::q;

namespace {

// Two columns keep the 35 rows within a 768-pixel screen.
constexpr int kRowsPerColumn = 18;

// Cuts the prefix by its length without comparing it: "dr_zam_abc" gives "pole_abc". A name
// shorter than the prefix would make substr throw.
QString box_name(const PrintText& t) {
  return "pole_" + q(std::string(t.name).substr(std::string("dr_zam_").size()));
}

}  // namespace

ZamLangWindow::ZamLangWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("zam_lang");
  setWindowTitle(q("Definicja formularza"));
  set_escape_closes(true);
  auto* lay = new QGridLayout(this);
  const std::vector<std::string> values = current_print_texts(cx_);
  const auto texts = print_texts();
  for (size_t i = 0; i < texts.size(); ++i) {
    // Each text column takes two grid columns, label and box: text 17 lands in row 17, column 0,
    // and text 18 in row 0, column 2.
    const int row = static_cast<int>(i) % kRowsPerColumn;
    const int col = static_cast<int>(i) / kRowsPerColumn * 2;
    auto* label = new QLabel(q(texts[i].label), this);
    auto* box = new ui::TextBox(this);
    box->setObjectName(box_name(texts[i]));
    box->set_value(values[i]);
    label->setBuddy(box);
    lay->addWidget(label, row, col);
    lay->addWidget(box, row, col + 1);
    if (i == 0) set_front_control(box);
  }
  auto* save = new QPushButton(q("Zapisz"), this);
  save->setObjectName("bt_zapisz");
  save->setAutoDefault(false);
  auto* cancel = new QPushButton(q("Rezygnacja"), this);
  cancel->setObjectName("bt_rezygnacja");
  cancel->setAutoDefault(false);
  lay->addWidget(save, kRowsPerColumn, 1);
  lay->addWidget(cancel, kRowsPerColumn, 3);
  connect(save, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void ZamLangWindow::zapisz() {
  std::vector<std::string> values;
  for (const PrintText& t : print_texts())
    values.push_back(box(box_name(t).toStdString())->value());
  if (save_print_texts(cx_, values)) accept();
}

}  // namespace qel::orders
