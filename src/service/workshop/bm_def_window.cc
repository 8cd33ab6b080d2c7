/*
 * Shows the model-code pairs as a grid of text boxes and writes them back on "Gotowe". The
 * constructor loads the pairs and gives each box an object name; form() later finds the boxes by
 * those same names, so no pointers to them are kept. Edits live only in the boxes until
 * bt_gotowe() passes them to save_model_pairs.
 */
#include "service/workshop/bm_def_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"

namespace qel::service {

namespace {

// Numbers boxes from 1 with two digits: prefix "bmz" with i = 0 gives "bmz_01". The constructor
// and form() must both use it, as form() does not check that a box was found.
QString name_of(const char* prefix, int i) {
  return QString("%1_%2").arg(prefix).arg(i + 1, 2, 10, QChar('0'));
}

}  // namespace

BmDefWindow::BmDefWindow(Context& cx)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false}), cx_(cx) {
  setObjectName("bm_def");
  setWindowTitle(QString::fromUtf8("Przedefiniowanie baumusterów"));
  const ModelPairs p = model_pairs(cx_);
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // The mask "999999": digits, a position left empty stays blank.
  auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9 ]{0,6}"), this);
  for (int i = 0; i < kModelPairs; ++i) {
    int col = 0;
    // One row per pair: the first code goes to a "bmz" box in column 0, the second to a "bmn" box
    // in column 1.
    for (const auto& [prefix, value] : {std::pair{"bmz", p[i].first}, {"bmn", p[i].second}}) {
      auto* e = new ui::TextBox(this);
      e->setObjectName(name_of(prefix, i));
      e->set_width_chars(6);
      e->setValidator(digits);
      // Trailing blanks are cut so that they do not use up the six characters the validator
      // allows.
      e->setText(QString::fromStdString(text::rtrim(value)));
      grid->addWidget(e, i, col++);
    }
  }
  lay->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("Gotowe", this);
  ok->setObjectName("bt_gotowe");
  auto* end = new QPushButton("Rezygnacja", this);
  end->setObjectName("bt_end");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(end);
  lay->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { bt_gotowe(); });
  connect(end, &QPushButton::clicked, this, [this] { close(); });
}

// Returns the texts as typed, without trimming or padding them.
ModelPairs BmDefWindow::form() const {
  ModelPairs p;
  for (int i = 0; i < kModelPairs; ++i)
    p[i] = {findChild<QLineEdit*>(name_of("bmz", i))->text().toStdString(),
            findChild<QLineEdit*>(name_of("bmn", i))->text().toStdString()};
  return p;
}

void BmDefWindow::bt_gotowe() {
  save_model_pairs(cx_, form());
  close();
}

void register_bm_def(Registry& r) {
  ui::add_window_class(
      r, "bm_def", [](Context& cx, std::vector<Value>&) -> QWidget* { return new BmDefWindow(cx); },
      false);
  // The plain name forwards to the window's class entry, looked up at each call, and gives false
  // when that entry is not registered.
  r.add("bm_def", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("bm_def"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
