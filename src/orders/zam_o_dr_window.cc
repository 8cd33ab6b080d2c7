/*
 * Edits an OrderPrintForm, f_, and prints it on demand. The widgets and f_ are kept in step by a
 * pair of methods: read_form takes over what the user changed, show_form puts the result back. A
 * handler that changes f_ reads first, changes, then shows, since showing without reading would
 * undo the user's ticks. drukuj reads once more, so print_order_form gets what is on screen.
 */
#include "orders/zam_o_dr_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "orders/customer_text.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "trade/trade_env.h"

namespace qel::orders {

using ui::q;

namespace {

// Read-only boxes: their contents come from f_ or from code, which is why read_form skips them.
ui::TextBox* shown_box(QWidget* parent, const char* name, const std::string& v) {
  auto* b = new ui::TextBox(parent);
  b->setObjectName(name);
  b->setReadOnly(true);
  b->set_value(v);
  return b;
}

QPushButton* small_button(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

ZamODrWindow::ZamODrWindow(Context& cx, const OrderPrintForm& form, QWidget* parent)
    : ui::Window(parent), cx_(cx), f_(form) {
  setObjectName("zam_o_dr");
  setWindowTitle(q(order_print_caption(cx_)));
  set_escape_closes(true);
  auto* lay = new QGridLayout(this);
  lay->addWidget(new QLabel(q("Klient:"), this), 0, 0);
  lay->addWidget(shown_box(this, "pole_ktr", trade::int_text(f_.kontrahent)), 0, 1);
  auto* opis = new QLabel(q(customer_description(cx_, f_.kontrahent)), this);
  opis->setObjectName("lbl_opis");
  lay->addWidget(opis, 0, 2, 2, 3);
  lay->addWidget(new QLabel(q("Data"), this), 2, 0);
  lay->addWidget(shown_box(this, "pole_data", text::dtoc(f_.data)), 2, 1);
  lay->addWidget(new QLabel(q("zamów."), this), 2, 2);
  lay->addWidget(shown_box(this, "pole_numer", f_.numer), 2, 3);
  lay->addWidget(new QLabel(q("według"), this), 3, 0);
  lay->addWidget(shown_box(this, "pole_wedlug", f_.wedlug), 3, 1, 1, 3);
  auto* group = new QGroupBox(q("Drukuj jako:"), this);
  group->setObjectName("opc_jako");
  auto* gl = new QVBoxLayout(group);
  auto* buttons = new QButtonGroup(this);
  const char* forms[] = {"Potwierdzenie zamówienia", "Oferta", "Faktura proforma",
                         "Lista wysyłkowa"};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(q(forms[i]), group);
    r->setObjectName(QString("opc_jako%1").arg(i + 1));
    // The ids run from 1 to 4 to match f_.jako, and the same number ends the object name, so form
    // 2 is "opc_jako2". show_form and read_form rely on both.
    buttons->addButton(r, i + 1);
    gl->addWidget(r);
  }
  lay->addWidget(group, 4, 0, 4, 2);
  // A form chosen by hand sets the two boxes; the user may change them after.
  connect(buttons, &QButtonGroup::idClicked, this, [this](int id) {
    // Reading comes first so that the settings choose_form makes afterwards are not overwritten by
    // the old ticks.
    read_form();
    choose_form(f_, id);
    show_form();
  });
  lay->addWidget(new QLabel(q("Uwagi:"), this), 4, 2);
  auto* uwagi = new QPlainTextEdit(q(f_.uwagi), this);
  uwagi->setObjectName("pole_uwagi");
  uwagi->setTabChangesFocus(true);
  lay->addWidget(uwagi, 5, 2, 3, 3);
  // The two date rows differ only in caption, names and the field they fill, so a pointer to
  // member lets one loop build both. The buttons come out as bt_t3, bt_t7, bt_t14 and bt_r3,
  // bt_r7, bt_r14.
  struct DateRow {
    const char* caption;
    const char* box;
    const char* prefix;
    Date OrderPrintForm::*field;
  } dates[] = {{"Planowany termin realizacji", "pole_termin", "bt_t", &OrderPrintForm::termin},
               {"Rezerwacje ważne do dnia", "pole_rez", "bt_r", &OrderPrintForm::data_rez}};
  int row = 8;
  for (const DateRow& d : dates) {
    lay->addWidget(new QLabel(q(d.caption), this), row, 0);
    lay->addWidget(shown_box(this, d.box, ""), row, 1);
    int col = 2;
    for (int days : {3, 7, 14}) {
      auto* b = small_button(this, QString("%1%2").arg(d.prefix).arg(days), QString::number(days));
      lay->addWidget(b, row, col++);
      // The field pointer and the day count are captured by value, because the table and the loop
      // variables are gone when the button is clicked.
      connect(b, &QPushButton::clicked, this, [this, days, field = d.field] {
        read_form();
        // With an order of 10 March, the button 7 gives 17 March. Pressing it again gives the same
        // day, as the count does not start from the field's own value.
        f_.*field = f_.data.plus_days(days);  // from the order's date, not today
        show_form();
      });
    }
    ++row;
  }
  auto* rez = new QCheckBox(q("drukuj tylko pozycje potwierdzone rezerwacją"), this);
  rez->setObjectName("ch_rez");
  auto* blok = new QCheckBox(q("zablokuj automatyczne rezerwacje przy zakupie"), this);
  blok->setObjectName("ch_blok");
  lay->addWidget(rez, row++, 0, 1, 5);
  lay->addWidget(blok, row++, 0, 1, 5);
  auto* print = small_button(this, "bt_drukuj", q("Drukuj"));
  auto* cancel = small_button(this, "bt_rezygnacja", q("Rezygnacja"));
  lay->addWidget(print, row, 0);
  lay->addWidget(cancel, row, 1);
  connect(print, &QPushButton::clicked, this, [this] { drukuj(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  // Fills the date boxes left empty above and sets the options, so it has to follow the creation
  // of all these widgets.
  show_form();
  set_front_control(group);
}

// f_.jako must be from 1 to 4, as the option is found by that number. The remarks are not written
// back, so the text and cursor in the editor stay untouched when a form or date is chosen.
void ZamODrWindow::show_form() {
  option(QString("opc_jako%1").arg(f_.jako).toStdString())->setChecked(true);
  box("pole_termin")->set_value(text::dtoc(f_.termin));
  box("pole_rez")->set_value(text::dtoc(f_.data_rez));
  check("ch_rez")->setChecked(f_.tylko_rez);
  check("ch_blok")->setChecked(f_.blokuj);
}

// The dates are left out: their boxes are read-only and f_ already holds the values. If no option
// is checked, f_.jako keeps its former value.
void ZamODrWindow::read_form() {
  f_.uwagi = child<QPlainTextEdit>("pole_uwagi")->toPlainText().toStdString();
  f_.tylko_rez = check("ch_rez")->isChecked();
  f_.blokuj = check("ch_blok")->isChecked();
  for (int i = 1; i <= 4; ++i)
    if (option(QString("opc_jako%1").arg(i).toStdString())->isChecked()) f_.jako = i;
}

// Returns what print_order_form reports and does not close, so the same order can be printed again
// in another form.
bool ZamODrWindow::drukuj(const std::string& pdf) {
  read_form();
  return print_order_form(cx_, f_, pdf);
}

// A missing argument is passed on as an empty Value, and open_order_print makes the whole form
// before the window exists. The plain procedure of the same name forwards to the class entry, or
// returns false when there is none.
void register_zam_o_dr(Registry& r) {
  ui::add_window_class(r, "zam_o_dr", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : Value(); };
    return new ZamODrWindow(cx, open_order_print(cx, arg(0).date(), arg(1).number(), arg(2).text(),
                                                 arg(3).text(), arg(4).text()));
  });
  r.add("zam_o_dr", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("zam_o_dr"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::orders
