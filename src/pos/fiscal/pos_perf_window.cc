/*
 * Drives the register panel by mirroring its boxes in the program's variables. A button handler
 * normally goes through run(): to_vars copies the boxes out, a register_link function works on the
 * variables, and from_vars shows the result. A box and its variable are paired by the widget's
 * object name, so renaming a box in the layout breaks the pair without any compile error. The
 * printouts and the goods picker go through run_or_tell instead and do not copy the boxes first.
 * The port is read from the COM option at the moment of each call.
 */
#include "pos/fiscal/pos_perf_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/option_group.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "pos/fiscal/register_link.h"
#include "pos/fiscal/register_panel.h"
#include "shell/lib/not_built.h"
#include "shell/lib/text.h"
#include "ui_pos_perf_window.h"

namespace qel::pos {
namespace {

// The panel's fields that hold numbers; the others hold text.
constexpr const char* kNumbers[] = {
    "pole_indeks", "pole_cena", "pole_ilosc", "pole_wartosc", "pole_next", "pole_vat", "pole_stv1",
    "pole_stv2",   "pole_stv3", "pole_stv4",  "pole_stv5",    "pole_stv6", "pole_stv7"};

bool is_number_field(const std::string& n) {
  for (const char* f : kNumbers)
    if (n == f) return true;
  return false;
}

// Used both for the number boxes and for display, so that what can be typed and what is shown have
// the same number of places.
int decimals(const std::string& name) {
  return name == "pole_cena" || name == "pole_wartosc" ? 2 : name == "pole_ilosc" ? 3 : 0;
}

// The format follows the type of the value, not the field: a number field whose variable holds
// text shows that text as it is.
std::string shown(const Value& v, const std::string& name) {
  if (v.is_number()) return text::number_text(v.number(), decimals(name));
  if (v.is_date()) return text::dtoc(v.date());
  return v.text();
}

}  // namespace

PosPerfWindow::PosPerfWindow(Context& cx, QWidget* parent)
    : MalyForm(parent), cx_(cx), ui_(std::make_unique<Ui::PosPerfWindow>()) {
  ui_->setupUi(this);
  date_boxes({"pole_data"});
  setObjectName("fsk_obj");
  setWindowTitle(QString::fromUtf8("Panel komunikacji z kasą fiskalną POSNET PERFEKT"));
  set_escape_closes(true);
  ui_->opc_com->add_option("Option1", "COM1");
  ui_->opc_com->add_option("Option2", "COM2");
  ui_->opc_com->set_value(1);
  ui_->opc_hier->add_option("Option1", "wg indeksów (PLU)");
  ui_->opc_hier->add_option("Option2", "wg nazw towarów");
  ui_->opc_hier->set_value(1);
  ui_->pole_stawka->set_upper(true);
  ui_->pole_klawisz->set_upper(true);
  ui_->pole_klawisz->setMaxLength(1);
  ui_->bt_kat->setEnabled(false);
  // Number boxes refuse letters; the decimals are those the panel shows.
  for (ui::TextBox* b : findChildren<ui::TextBox*>()) {
    const std::string n = b->objectName().toStdString();
    // pole_indeks is left out because it gets its own limit below.
    if (is_number_field(n) && b != ui_->pole_indeks) ui::number_box(b, 0, decimals(n));
  }
  // A goods record's number: at most four digits.
  ui::number_box(ui_->pole_indeks, 4, 0, false);
  // The date has to be in its variable before from_vars, which fills the boxes from the variables.
  // init_sc_fisk also comes first, so that what it sets is shown.
  cx_.vars->set("pole_data", Value(cx_.clock().today()));
  init_sc_fisk(cx_);
  from_vars();
  connect(ui_->bt_test, &QPushButton::clicked, this, [this] { status(); });
  connect(ui_->opc_com, &ui::OptionGroup::changed, this, [this](int) {
    // The boxes are not copied out before this, so edits no operation has taken over yet can be
    // replaced by the variables' values.
    init_sc_fisk(cx_);
    from_vars();
  });
  // textEdited reports the user's typing but not setText. That matters because index_changed ends
  // in from_vars, which may write to this same box.
  connect(ui_->pole_indeks, &QLineEdit::textEdited, this, [this] { index_changed(); });
  connect(ui_->bt_next, &QPushButton::clicked, this, [this] { next(); });
  connect(ui_->bt_kat, &QPushButton::clicked, this, [this] { from_catalogue(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { write_record(); });
  connect(ui_->bt_usun, &QPushButton::clicked, this, [this] { delete_record(); });
  connect(ui_->bt_klaw, &QPushButton::clicked, this, [this] { write_key(); });
  connect(ui_->bt_pobierz, &QPushButton::clicked, this, [this] { download(); });
  connect(ui_->bt_pick, &QPushButton::clicked, this, [this] { pick(); });
  connect(ui_->bt_drk_tow, &QPushButton::clicked, this, [this] {
    // The second argument is the chosen order, by index or by name.
    shell::lib::run_or_tell(cx_, "drk_towk", {Value(port()), Value(ui_->opc_hier->value())});
  });
  connect(ui_->bt_drk_klw, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "drk_klwk", {Value(port())}); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { release(); });
  ui_->pole_wynik->hide();
  ui_->pole_wynik2->hide();
  ui_->pole_ilosc->installEventFilter(this);
  ui_->bt_test->installEventFilter(this);
  // A click leaves the focus be: the plain read puts it in the PLU field,
  // the diagnostic one leaves it where it was.
  ui_->bt_test->setFocusPolicy(Qt::TabFocus);
}

bool PosPerfWindow::eventFilter(QObject* watched, QEvent* e) {
  // The cast is reached only for a mouse press, since the type test comes first.
  const bool right = e->type() == QEvent::MouseButtonPress &&
                     static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
  if (right && watched == ui_->pole_ilosc) {
    // Only the administrator may correct what the register counted.
    if (cx_.vars->get("has_status").text().find('A') != std::string::npos) {
      ui_->pole_ilosc->setReadOnly(false);
      ui_->pole_wartosc->setReadOnly(false);
    }
    // The press is consumed for users without the right as well, so for them a right click here
    // does nothing.
    return true;
  }
  if (right && watched == ui_->bt_test) {
    ui_->pole_wynik->show();
    ui_->pole_wynik2->show();
    // from_vars at the end of run() would overwrite both boxes, so their texts are kept and put
    // back. Only the boxes are restored; the variables keep what the read left in them until the
    // next to_vars.
    const std::string cennik = ui_->pole_cennik->value(), vat = ui_->pole_vat->value();
    run([this] { check_dr_fisk(cx_, port()); });
    ui_->pole_cennik->set_value(cennik);
    ui_->pole_vat->set_value(vat);
    return true;
  }
  return MalyForm::eventFilter(watched, e);
}

// Defined here because unique_ptr needs the complete Ui::PosPerfWindow to delete it, and the
// header only declares that class.
PosPerfWindow::~PosPerfWindow() = default;

int PosPerfWindow::port() const {
  // Any option value other than 2 means port 1.
  return ui_->opc_com->value() == 2 ? 2 : 1;
}

void PosPerfWindow::to_vars() {
  for (ui::TextBox* b : findChildren<ui::TextBox*>()) {
    const std::string n = b->objectName().toStdString();
    // A text that is not a date is stored as an empty Date, so the variable keeps its type.
    if (n == "pole_data")
      cx_.vars->set(n, Value(text::ctod(b->value()).value_or(Date())));
    else if (is_number_field(n))
      cx_.vars->set(n, Value(shell::lib::vals(b->value())));
    else
      cx_.vars->set(n, Value(b->value()));
  }
  cx_.vars->set("ch_fix", Value(ui_->ch_fix->isChecked() ? 1 : 0));
  cx_.vars->set("ch_int", Value(ui_->ch_int->isChecked() ? 1 : 0));
  cx_.vars->set("lab_stat", Value(ui_->lab_stat->text().toStdString()));
}

void PosPerfWindow::from_vars() {
  for (ui::TextBox* b : findChildren<ui::TextBox*>()) {
    const std::string n = b->objectName().toStdString();
    // A box without a variable keeps its contents instead of being cleared.
    if (!cx_.vars->exists(n)) continue;
    const Value v = cx_.vars->get(n);
    // The box being typed keeps its text while it reads as the value ("15." for 15).
    const bool as_typed = b->hasFocus() && (is_number_field(n) && v.is_number()
                                                ? shell::lib::vals(b->value()) == v.number()
                                                : b->value() == shown(v, n));
    if (!as_typed) b->set_value(shown(v, n));
  }
  ui_->ch_fix->setChecked(cx_.vars->get("ch_fix").number() != 0);
  ui_->ch_int->setChecked(cx_.vars->get("ch_int").number() != 0);
  ui_->lab_stat->setText(QString::fromStdString(cx_.vars->get("lab_stat").text()));
  // This state goes one way: the link functions decide it through bt_kat_enabled, and to_vars does
  // not write it back.
  ui_->bt_kat->setEnabled(cx_.vars->get("bt_kat_enabled").logical());
}

template <typename Fn>
void PosPerfWindow::run(Fn fn) {
  // fn must leave its results in the variables: text it put straight into a box would be replaced
  // by from_vars wherever a variable of that name exists.
  to_vars();
  fn();
  from_vars();
}

void PosPerfWindow::status() {
  ui_->pole_wynik->hide();
  ui_->pole_wynik2->hide();
  // Cleared before run(), so that to_vars passes on blanks and not the previous reading.
  ui_->pole_cennik->set_value("");
  ui_->pole_vat->set_value("");
  ui_->bt_test->setEnabled(false);
  run([this] { check_dr_fisk(cx_, port()); });
  ui_->bt_test->setEnabled(true);
  ui_->pole_indeks->setFocus();
}

void PosPerfWindow::index_changed() {
  run([this] { index_typed(cx_); });
}

void PosPerfWindow::next() {
  // Disabled during the call so that the operation cannot be started again from within itself.
  ui_->bt_next->setEnabled(false);
  run([this] { nastepny(cx_, port()); });
  ui_->bt_next->setEnabled(true);
}

void PosPerfWindow::from_catalogue() {
  run([this] { z_katalogu(cx_); });
}

void PosPerfWindow::write_record() {
  run([this] { upd_rekt_fisk(cx_, port()); });
}

void PosPerfWindow::delete_record() {
  run([this] { usun_z_kasy(cx_, port()); });
}

void PosPerfWindow::write_key() {
  run([this] { upd_rekk_fisk(cx_, port()); });
}

void PosPerfWindow::download() {
  ui_->bt_pobierz->setEnabled(false);
  // to_vars takes the day once, at the start of run(). The box is locked meanwhile so that it goes
  // on showing the day being fetched.
  ui_->pole_data->setReadOnly(true);
  run([this] { pobierz_sprzedaz(cx_, port()); });
  ui_->pole_data->setReadOnly(false);
  ui_->bt_pobierz->setEnabled(true);
}

void PosPerfWindow::pick() {
  ui_->bt_pick->setEnabled(false);
  // The typed number goes in through glob_indeks and the chosen one comes back in the same
  // variable. Zero afterwards counts as no choice and leaves the boxes alone.
  cx_.vars->set("glob_indeks", Value(shell::lib::vals(ui_->pole_indeks->value())));
  shell::lib::run_or_tell(cx_, "get_tow", {Value(1), Value("X")});
  const double ind = cx_.vars->get("glob_indeks").number();
  if (ind != 0) {
    // Only the boxes change here; the panel's variables follow at the next run().
    ui_->pole_indeks->set_value(text::number_text(ind, 0));
    ui_->pole_vat->set_value(text::number_text(cx_.vars->get("glob_vat").number(), 0));
    ui_->pole_ilosc->setFocus();
  }
  ui_->bt_pick->setEnabled(true);
}

void register_pos_perf(Registry& r) {
  // The arguments of the opening call are not used, and the window is created without a parent.
  ui::add_window_class(r, "pos_perf_form", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new PosPerfWindow(cx);
  });
}

}  // namespace qel::pos
