/*
 * Builds a view whose controls are found by object name and whose only enabled button closes it.
 * The constructor does all the work: small lambdas make the labels, buttons and hidden boxes, and
 * fill_code_list() loads the two combo boxes from open tables. Nothing here reads the document
 * itself, so labels and boxes keep their starting texts until something sets them by name.
 */
#include "legacy/correction_view_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/store/field_access.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "shell/lib/areas.h"

namespace qel::legacy {

// Takes the first two fields by position, whatever they are called, so a table's column order
// decides what is shown. Rows are added after those the list already holds. With the alias not
// open, or fewer than two fields, the list stays as it was.
void fill_code_list(Context& cx, QComboBox& list, const char* alias) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(alias);
  if (!wa || wa->table->fields().size() < 2) return;
  const std::string code = wa->table->fields()[0].name, name = wa->table->fields()[1].name;
  // The scan moves the record of an area that others may be using; the guard puts it back when the
  // function returns.
  shell::lib::RecordGuard keep(s, alias);
  s.scan(*wa, [&] {
    // Both parts are trimmed of their field padding: "01 " and "Paliwo   " give "01  Paliwo".
    list.addItem(ui::q(text::alltrim(store::txt(s, alias, code)) + "  " +
                       text::alltrim(store::txt(s, alias, name))));
    return true;
  });
}

CorrectionViewForm::CorrectionViewForm(Context& cx, QWidget* parent)
    : shell::users::MalyForm(parent) {
  setObjectName("pok_doka");
  setWindowTitle("...");
  auto* grid = new QGridLayout(this);
  // A null name is for fixed captions; the labels whose text is to change get an object name to be
  // found by.
  auto label = [&](const char* name, const char* caption, int row, int col) {
    auto* l = new QLabel(QString::fromUtf8(caption), this);
    if (name) l->setObjectName(name);
    grid->addWidget(l, row, col);
    return l;
  };
  label(nullptr, "Dokument:", 0, 0);
  label("lab_dok", "...", 0, 1);
  label(nullptr, "z dnia:", 0, 2);
  label("lab_data", "...", 0, 3);
  label(nullptr, "Dla:", 1, 0);
  label("lab_ktr", "...", 1, 1);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("Grid1");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Keeps Tab and mouse clicks from moving the keyboard focus into the table.
  grid_->setFocusPolicy(Qt::NoFocus);
  grid_->setMinimumSize(640, 220);
  grid->addWidget(grid_, 2, 0, 1, 6);
  int col = 0;
  for (const char* n : {"lab_razem_il", "lab_razem_war", "lab_brutto", "lab_vat"})
    label(n, "0.00", 3, col++);
  auto button = [&](const char* name, const char* caption, int row, int c, bool hidden) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    b->setEnabled(false);
    grid->addWidget(b, row, c);
    if (hidden) b->hide();
    return b;
  };
  button("bt_stor", "Storno faktury", 4, 0, false);
  button("bt_kor", "Korekta faktury", 4, 1, false);
  button("bt_rej", "Zarejestruj", 4, 2, true);
  auto* del = button("bt_del", "Usuń pozycję", 4, 3, false);
  button("bt_zap", "popraw", 4, 4, true);
  button("bt_rep", "zapisz to", 4, 5, false);
  // The table paints its cells on the viewport, so that is the widget to update.
  connect(del, &QPushButton::clicked, this, [this] { grid_->viewport()->update(); });
  auto* klasa = new QComboBox(this);
  klasa->setObjectName("pole_klasa");
  fill_code_list(cx, *klasa, "TPK");
  grid->addWidget(klasa, 5, 0, 1, 2);
  auto* frm = new QComboBox(this);
  frm->setObjectName("pole_frm");
  fill_code_list(cx, *frm, "TPL");
  frm->hide();
  label("lab_frm", "Form.płatn.", 5, 2)->hide();
  // These boxes are in no layout. The form owns them as their parent, and hiding them keeps them
  // from being drawn over its top left corner.
  auto hidden_box = [&](const char* name) {
    auto* b = new ui::TextBox(this);
    if (name) b->setObjectName(name);
    b->hide();
    return b;
  };
  hidden_box("pole_termin");
  label("lab_ter", "Term.płatn.", 5, 3)->hide();
  hidden_box("pole_podstawa");
  label("lab_podstawa", "podstawa:", 5, 4)->hide();
  hidden_box("pole_ilosc")->set_value("0.00");
  hidden_box("pole_cenar")->set_value("0.00");
  hidden_box("pole_vat")->set_value("22");
  for (int i = 1; i <= 4; ++i) {
    auto* b = new ui::TextBox(this);
    b->setObjectName(QString("pole_opis%1").arg(i));
    b->set_width_chars(50);
    // Rows 6 to 9 for pole_opis1 to pole_opis4, which is why "Koniec" stands in row 10.
    grid->addWidget(b, 5 + i, 0, 1, 6);
  }
  for (const char* n : {"pole_data", "pole_faktura", "pole_odb", "pole_forma", "pole_rodzaj"})
    hidden_box(n);
  hidden_box(nullptr);
  hidden_box(nullptr);
  auto* koniec = new QPushButton("Koniec", this);
  koniec->setObjectName("Command1");
  grid->addWidget(koniec, 10, 5);
  connect(koniec, &QPushButton::clicked, this, [this] { accept(); });
  set_front_control(koniec);
}

}  // namespace qel::legacy
