/*
 * Builds the modal filter dialog around one OrderFilter, f_, which holds the state while the
 * widgets mirror it. A click on a check box goes through f_.set and the boxes are then redrawn
 * from f_, so the rules linking them stay out of the window. The delivery code and the two day
 * limits are read from their widgets only when ustaw runs. ustaw hands f_ to apply_filter and
 * closes unless nothing matched; rezygnacja reports the cancelling before it closes.
 */
#include "orders/zam_filt_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "orders/customer_text.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::orders {

using ui::q;

namespace {

// The position in the table is the enum's value, so a new FilterBox needs its name at the same
// place. The constructor names the boxes with it and show_boxes finds them by it.
const char* box_name(FilterBox b) {
  static const char* kNames[kFilterBoxes] = {
      "ch_wszyscy",   "ch_wybrany", "ch_wszystkie_zam", "ch_zreal", "ch_niezreal",
      "ch_wszystkie", "ch_gotowe",  "ch_pelne",         "ch_moje",  "ch_zadnych"};
  return kNames[static_cast<size_t>(b)];
}

}  // namespace

ZamFiltWindow::ZamFiltWindow(Context& cx, int mag, double ktr, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx) {
  setObjectName("zam_filt");
  setWindowTitle(q("Filtr zamówień od odbiorców"));
  // Escape goes through rezygnacja, not a plain close, so that filter_cancelled runs on this way
  // out too.
  set_escape([this] { rezygnacja(); });
  f_.kontrahent = ktr;
  auto* lay = new QGridLayout(this);
  lay->addWidget(new QLabel(q("Magazyn:"), this), 0, 0);
  auto* pole_mag = new ui::TextBox(this);
  pole_mag->setObjectName("pole_mag");
  pole_mag->setReadOnly(true);
  pole_mag->set_value(trade::int_text(mag));
  lay->addWidget(pole_mag, 0, 1);
  auto* pole_ktr = new ui::TextBox(this);
  pole_ktr->setObjectName("pole_ktr");
  pole_ktr->setReadOnly(true);
  lay->addWidget(new QLabel(q("Odbiorca:"), this), 1, 0);
  lay->addWidget(pole_ktr, 1, 1);
  auto* pick = new QPushButton("?", this);
  pick->setObjectName("bt_ktr");
  pick->setAutoDefault(false);
  lay->addWidget(pick, 1, 2);
  auto* opis = new QLabel(this);
  opis->setObjectName("lbl_opis");
  lay->addWidget(opis, 2, 0, 1, 3);
  int row = 3;
  for (size_t i = 0; i < kFilterBoxes; ++i) {
    const auto b = static_cast<FilterBox>(i);
    auto* c = new QCheckBox(q(filter_box_caption(b)), this);
    c->setObjectName(box_name(b));
    lay->addWidget(c, row++, 0, 1, 3);
    // A click is the user's: the others follow; set from code they do not.
    connect(c, &QCheckBox::clicked, this, [this, b](bool on) {
      f_.set(b, on);
      show_boxes();
    });
  }
  lay->addWidget(new QLabel(q("Sposób dostawy"), this), row, 0);
  auto* dost = new QComboBox(this);
  dost->setObjectName("cb_dost");
  dost->setEditable(true);
  for (const char* code :
       {"???", "EXW", "FCA", "FAS", "FOB", "CFR", "CIF", "CPT", "DAT", "DAP", "DDP"})
    dost->addItem(code);
  dost->lineEdit()->setMaxLength(3);
  // textEdited is emitted for typing but not for setText, so putting the upper-case text back does
  // not call this handler again.
  connect(dost->lineEdit(), &QLineEdit::textEdited, dost, [dost](const QString& t) {
    if (t != t.toUpper()) dost->lineEdit()->setText(t.toUpper());
  });
  lay->addWidget(dost, row, 1);
  lay->addWidget(new QLabel(q("(??? - wszystkie)"), this), row++, 2);
  struct Days {
    const char* caption;
    const char* name;
    int width;
    int value;
  } days[] = {{"Starsze niż", "pole_starsze", 4, f_.starsze},
              {"Młodsze niż", "pole_mlodsze", 5, f_.mlodsze}};
  for (const Days& d : days) {
    lay->addWidget(new QLabel(q(d.caption), this), row, 0);
    auto* b = new ui::TextBox(this);
    b->setObjectName(d.name);
    ui::number_box(b, d.width, 0, false);
    b->set_value(std::to_string(d.value));
    lay->addWidget(b, row, 1);
    lay->addWidget(new QLabel(q("dni"), this), row++, 2);
  }
  auto* set = new QPushButton(q("Ustaw filtr"), this);
  set->setObjectName("bt_filtr");
  set->setAutoDefault(false);
  auto* cancel = new QPushButton(q("Rezygnacja"), this);
  cancel->setObjectName("bt_rezygnacja");
  cancel->setAutoDefault(false);
  lay->addWidget(set, row, 0);
  lay->addWidget(cancel, row, 1);
  connect(set, &QPushButton::clicked, this, [this] { ustaw(); });
  connect(cancel, &QPushButton::clicked, this, [this] { rezygnacja(); });
  connect(pick, &QPushButton::clicked, this, [this] { pick_customer(); });
  show_boxes();
  show_customer();
  set_front_control(check("ch_wszyscy"));
}

// Needs the widgets to exist under their names, hence its place at the end of the constructor.
// setChecked emits no clicked signal, so redrawing does not feed back into f_.
void ZamFiltWindow::show_boxes() {
  for (size_t i = 0; i < kFilterBoxes; ++i) {
    const auto b = static_cast<FilterBox>(i);
    check(box_name(b))->setChecked(f_.on(b));
  }
  button("bt_ktr")->setEnabled(f_.picker_enabled());
}

void ZamFiltWindow::show_customer() {
  box("pole_ktr")->set_value(trade::int_text(f_.kontrahent));
  label("lbl_opis")->setText(q(customer_description(cx_, f_.kontrahent)));
}

// The customer travels through the variable glob_odb: set to the current one before get_ktr runs
// and read back after it. If the picker leaves the variable alone, the filter keeps the customer
// it had.
void ZamFiltWindow::pick_customer() {
  QPushButton* pick = button("bt_ktr");
  // Off while the picker runs, so that a second click cannot open another one.
  pick->setEnabled(false);
  {
    trade::AreaGuard guard(cx_);
    trade::set_var(cx_, "glob_odb", Value(f_.kontrahent, 0));
    shell::lib::run_or_tell(cx_, "get_ktr", {Value(1), Value("O")});
    f_.kontrahent = trade::var_num(cx_, "glob_odb");
  }
  // The filter decides whether the button comes back, by the same rule as in show_boxes.
  pick->setEnabled(f_.picker_enabled());
  show_customer();
}

// Delivery code and day limits enter f_ here. toInt gives 0 for an empty or unreadable box. When
// nothing matched, the boxes are redrawn from f_ and the window stays open for another try.
void ZamFiltWindow::ustaw() {
  const std::string dost = text::upper(child<QComboBox>("cb_dost")->currentText().toStdString());
  f_.dost = dost.empty() ? "???" : dost;
  f_.starsze = box("pole_starsze")->text().toInt();
  f_.mlodsze = box("pole_mlodsze")->text().toInt();
  if (apply_filter(cx_, f_) == FilterOutcome::Nothing) {
    show_boxes();
    return;
  }
  accept();
}

void ZamFiltWindow::rezygnacja() {
  filter_cancelled(cx_);
  reject();
}

// Two entries share the name: the window class and a plain procedure that forwards its arguments
// to the class entry. The entry is looked up at each call, and the procedure returns false if it
// is not there. Missing arguments count as 0.
void register_zam_filt(Registry& r) {
  ui::add_window_class(r, "zam_filt", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    const int mag = a.size() > 0 ? static_cast<int>(a[0].number()) : 0;
    const double ktr = a.size() > 1 ? a[1].number() : 0;
    return new ZamFiltWindow(cx, mag, ktr);
  });
  r.add("zam_filt", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("zam_filt"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::orders
