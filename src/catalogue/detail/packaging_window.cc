/*
 * Loads the four packaging levels of one product into editable boxes laid out as equations and
 * writes them back as a whole. The constructor fills the boxes and wires the buttons; zapisz reads
 * them all again, hands one PackagingLevels to save_packaging and closes the window. names_ and
 * quantities_ are indexed by level, while the rows on screen start at level 3, so a row number is
 * not a level number.
 */
#include "catalogue/detail/packaging_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "catalogue/detail/packaging.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/utf8.h"

namespace qel::catalogue {
namespace {

using ui::q;

// A typed comma is the decimal point.
double quantity_of(const QLineEdit* e) {
  return text::val(e->text().replace(',', '.').toStdString());
}

}  // namespace

PackagingWindow::PackagingWindow(Context& cx, double ind, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), ind_(ind) {
  setObjectName("def_opak");
  setWindowTitle(q(packaging_caption(cx_, ind_)));
  set_escape_closes(true);
  const PackagingLevels p = load_packaging(cx_, ind_);
  auto* lay = new QGridLayout(this);
  for (int n = 0; n < 4; ++n) {
    names_[n] = new QLineEdit(q(p.nazwa[n]), this);
    names_[n]->setObjectName(QString("pole_nazwa_%1").arg(n));
    names_[n]->setMaxLength(10);
    // Formatted to width 8 with three decimals and then trimmed, so 12 appears as "12.000". The
    // longest text the validator admits, "9999.999", fills exactly those 8 characters.
    quantities_[n] = new QLineEdit(q(text::alltrim(text::str(p.ilosc[n], 8, 3))), this);
    quantities_[n]->setObjectName(QString("pole_ilosc_%1").arg(n));
    // Four integer digits and three decimals, the point typed as either.
    quantities_[n]->setValidator(new QRegularExpressionValidator(
        QRegularExpression(R"(\d{0,4}([.,]\d{0,3})?)"), quantities_[n]));
    quantities_[n]->setMaxLength(8);
  }
  auto* unit = new QLineEdit(q(packaging_unit(cx_, ind_)), this);
  unit->setObjectName("pole_jm");
  unit->setReadOnly(true);
  // A widget can hold only one cell of the grid, so the unit's second place needs its own box;
  // copying the text once is enough because neither box can be edited.
  auto* unit_left = new QLineEdit(unit->text(), this);
  unit_left->setReadOnly(true);
  // Rows 3, 2, 1 of the chain, then the unit of measure over level 0.
  const std::array<std::array<QWidget*, 3>, 4> rows = {{{names_[3], quantities_[3], names_[2]},
                                                        {names_[2], quantities_[2], names_[1]},
                                                        {names_[1], quantities_[1], unit},
                                                        {unit_left, quantities_[0], names_[0]}}};
  for (int r = 0; r < 4; ++r) {
    // A name box stands once in the layout; the chain's repeat is a label kept in step.
    QWidget* left = rows[r][0];
    // Rows 1 and 2 begin with names_[2] and names_[1], which already close the row above, where
    // they stay editable. Both are line edits, which is what makes the cast below valid.
    if (r == 1 || r == 2) {
      auto* echo = new QLabel(this);
      QLineEdit* src = static_cast<QLineEdit*>(left);
      echo->setText(src->text());
      connect(src, &QLineEdit::textChanged, echo, &QLabel::setText);
      left = echo;
    }
    lay->addWidget(left, r, 0);
    lay->addWidget(new QLabel("=", this), r, 1);
    lay->addWidget(rows[r][1], r, 2);
    lay->addWidget(new QLabel("x", this), r, 3);
    lay->addWidget(rows[r][2], r, 4);
  }
  auto* save = new QPushButton("Zapisz", this);
  save->setObjectName("bt_zapisz");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  lay->addWidget(save, 4, 2);
  lay->addWidget(cancel, 4, 4);
  connect(save, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(names_[3]);
}

void PackagingWindow::zapisz() {
  PackagingLevels p;
  for (int n = 0; n < 4; ++n) {
    p.nazwa[n] = names_[n]->text().toStdString();
    p.ilosc[n] = quantity_of(quantities_[n]);
  }
  save_packaging(cx_, ind_, p);
  accept();
}

// The result says that the window was run, not that anything was saved: true comes back after
// "Zapisz" and after "Rezygnacja" alike.
bool def_opak(Context& cx, double ind) {
  if (!cx.session) return false;
  PackagingWindow w(cx, ind);
  w.exec_modal();
  return true;
}

}  // namespace qel::catalogue
