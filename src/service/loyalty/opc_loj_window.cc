/*
 * Shows the loyalty discounts for editing and the NISP list in a grid, and leaves the rules and
 * the storage to the functions of loyalty_tiers. The constructor fills the controls once from
 * read_loyalty, and form() collects them again for saving. The import takes just the folder from
 * its box, reports through the two labels and ends with a grid refresh, because the grid reads the
 * list by alias and the window holds no copy of it. Registration adds the window class and a
 * procedure of the same name that forwards to it.
 */
#include "service/loyalty/opc_loj_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
QString u(const char* s) {
  return QString::fromUtf8(s);
}

// The object name equals the variable's name, so loj_u3 is both the third service box and its
// setting. The number is formatted to a width of five and then trimmed, so 7.5 appears without
// leading blanks.
QLineEdit* percent_box(QWidget* parent, const std::string& name, double v) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(q(name));
  ui::number_box(e, 5, 1, false);
  ui::comma_is_point(e);
  e->setText(q(text::alltrim(text::str(v, 5, 1))));
  e->setMaximumWidth(60);
  return e;
}

}  // namespace

OpcLojWindow::OpcLojWindow(Context& cx) : ui::Window(nullptr, {}), cx_(cx) {
  setObjectName("opc_loj");
  setWindowTitle(u("Rabaty programu lojalnościowego"));
  set_escape_closes(true);
  // The form is read before any control is made, because the boxes take their first text from it
  // as they are built.
  const LoyaltyForm f = read_loyalty(cx_);
  auto* lay = new QHBoxLayout(this);
  auto* left = new QGridLayout;
  left->addWidget(new QLabel("Lata", this), 0, 0);
  // Each discount takes two grid columns, the box and its percent sign, so the heading spans both.
  left->addWidget(new QLabel(u("Rab.usługi"), this), 0, 1, 1, 2);
  left->addWidget(new QLabel("Rab.towary", this), 0, 3, 1, 2);
  for (int i = 0; i < 10; ++i) {
    // Grid row 0 holds the headings, so entry i sits in row i + 1. Entries 0 to 8 are labelled 1
    // to 9 and the tenth gets ">".
    left->addWidget(new QLabel(i < 9 ? QString::number(i + 1) : QString(">"), this), i + 1, 0);
    uslugi_[i] = percent_box(this, "loj_u" + std::to_string(i + 1), f.uslugi[i]);
    towary_[i] = percent_box(this, "loj_t" + std::to_string(i + 1), f.towary[i]);
    left->addWidget(uslugi_[i], i + 1, 1);
    left->addWidget(new QLabel("%", this), i + 1, 2);
    left->addWidget(towary_[i], i + 1, 3);
    left->addWidget(new QLabel("%", this), i + 1, 4);
  }
  lay->addLayout(left);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(u("W programie uwzględnij usługi zawierające tekst:"), this));
  auto* texts = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    teksty_[i] = new QLineEdit(q(f.teksty[i]), this);
    teksty_[i]->setObjectName(q("loj_tekst" + std::to_string(i + 1)));
    if (i) texts->addWidget(new QLabel("lub", this));
    texts->addWidget(teksty_[i]);
  }
  right->addLayout(texts);
  right->addWidget(new QLabel(u("W programie uwzględnij towary::"), this));
  auto* opts = new QHBoxLayout;
  all_ = new QRadioButton("wszystkie", this);
  all_->setObjectName("opt_wszystkie");
  list_ = new QRadioButton(u("według poniższej listy"), this);
  list_->setObjectName("opt_lista");
  random_ = new QRadioButton("przypadkowe", this);
  random_->setObjectName("opt_przypadkowe");
  // The three buttons have the same parent, so Qt lets one of them be checked at a time; the
  // handler below depends on that.
  for (QRadioButton* r : {all_, list_, random_}) opts->addWidget(r);
  (f.lista == "N" ? all_ : list_)->setChecked(true);
  // The third choice cannot stay selected: checking it moves the mark to the list button, which
  // clears it again. That clearing fires toggled with false, and the test on `on` keeps the
  // handler from acting twice.
  connect(random_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) list_->setChecked(true);
  });
  right->addLayout(opts);
  // The grid takes the source by reference, so the source is created first and kept in a member.
  src_ = std::make_unique<ui::AliasGridSource>(cx_, "NISP");
  grid_ = new ui::GridView(*src_, this);
  grid_->setObjectName("grid_nisp");
  show_list();
  right->addWidget(grid_);
  auto* edit = new QHBoxLayout;
  for (auto [name, caption] :
       {std::pair{"bt_dodaj", "dodaj do listy"}, std::pair{"bt_usun", "usuń z listy"}}) {
    auto* b = new QPushButton(u(caption), this);
    b->setObjectName(name);
    b->setEnabled(false);
    edit->addWidget(b);
  }
  right->addLayout(edit);
  right->addWidget(new QLabel(u("Listę części pobierz z foldera:"), this));
  auto* from = new QHBoxLayout;
  pth_ = new QLineEdit(q(f.pth), this);
  pth_->setObjectName("pole_pth");
  from->addWidget(pth_);
  from->addWidget(new QLabel("(plik QX_PAR.dbf)", this));
  auto* pobierz = new QPushButton("Pobierz", this);
  pobierz->setObjectName("bt_pobierz");
  from->addWidget(pobierz);
  right->addLayout(from);
  postep_ = new QLabel(this);
  postep_->setObjectName("lbl_postep");
  wynik_ = new QLabel(this);
  wynik_->setObjectName("lbl_wynik");
  auto* labels = new QHBoxLayout;
  labels->addWidget(postep_);
  labels->addWidget(wynik_);
  right->addLayout(labels);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("Zapisz rabaty", this);
  save->setObjectName("bt_zapisz");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  right->addLayout(buttons);
  lay->addLayout(right);
  connect(save, &QPushButton::clicked, this, [this] { bt_zapisz(); });
  connect(pobierz, &QPushButton::clicked, this, [this] { bt_pobierz(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  set_front_control(teksty_[0]);
}

// Defined here because the header only declares AliasGridSource, and the unique_ptr needs the full
// type to delete it.
OpcLojWindow::~OpcLojWindow() = default;

// The columns name fields of the NISP list. They are set once, at construction; later changes of
// the list need no more than a refresh.
void OpcLojWindow::show_list() {
  auto& s = *src_;
  grid_->set_columns({s.column("PARTNR", "Oznaczenie", 140), s.column("SERVTYPE", "Kat.", 50),
                      s.column("INDEKS", "Indeks", 70)});
  grid_->refresh();
}

// Takes the controls as they stand, saved or not. The three texts and the folder are passed on
// untrimmed.
LoyaltyForm OpcLojWindow::form() const {
  LoyaltyForm f;
  for (int i = 0; i < 10; ++i) {
    f.uslugi[i] = ui::typed_number(uslugi_[i]);
    f.towary[i] = ui::typed_number(towary_[i]);
  }
  for (int i = 0; i < 3; ++i) f.teksty[i] = teksty_[i]->text().toStdString();
  // "N" comes from the first button alone; any other state gives "T", matching how read_loyalty
  // treats the setting.
  f.lista = all_->isChecked() ? "N" : "T";
  f.pth = pth_->text().toStdString();
  return f;
}

// The window stays open after saving, and save_loyalty itself tells the user about success or a
// missing right.
void OpcLojWindow::bt_zapisz() {
  save_loyalty(cx_, form());
}

void OpcLojWindow::bt_pobierz() {
  // The folder comes from the box, so it need not have been saved before. The callback runs inside
  // the import, once for each row and before that row is appended.
  const ImportResult r = import_loyalty_list(cx_, pth_->text().toStdString(), [this](int left) {
    postep_->setText(u("pozostało"));
    wynik_->setText(QString::number(left));
  });
  // NotReopened still carries a matched count, which is 0 if the list was never refilled. After
  // the other steps the labels keep what they showed before.
  if (r.step == ImportResult::Step::Imported || r.step == ImportResult::Step::NotReopened) {
    postep_->setText(u("pozycji zgodnych"));
    wynik_->setText(QString::number(r.matched));
  }
  // Done after every outcome, since the import may have closed, emptied and reopened the area
  // behind the grid.
  grid_->refresh();
}

void register_opc_loj(Registry& r) {
  ui::add_window_class(r, "opc_loj", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new OpcLojWindow(cx);
  });
  // The class entry is looked up at call time and gets the caller's arguments unchanged; without
  // an entry the procedure returns false.
  r.add("opc_loj", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("opc_loj"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
