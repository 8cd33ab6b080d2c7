/*
 * Shows a registered document in a form and turns its clicks into calls of the archive functions,
 * which work on the shared context and model_. Opening the model fills ROB; the grid is then built
 * over that alias, and header, totals and mode are shown from the model's fields. After an action
 * the window is redrawn from the model's last totals. Starting a correction keeps the same window
 * and switches its columns, fields and buttons through show_mode. The flags registered_, reversal_
 * and first_original_ carry what has happened since opening and decide what may be typed, pressed
 * and printed as an original.
 */
#include "archive/pok_dok_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <vector>

#include "archive/correction_edit.h"
#include "archive/correction_post.h"
#include "archive/correction_print.h"
#include "archive/reprint.h"
#include "archive/view_detail.h"
#include "archive/view_upkeep.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/left_box.h"
#include "platform/ui/window_class.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_pok_dok.h"

namespace qel::archive {

namespace {

// std::string text is taken as UTF-8 here, so text from the tables must have been converted before
// it reaches this helper.
QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// The picture sets the grouping and the two decimals; the blanks it may leave in front of a short
// number are trimmed, so a label can align the text itself.
QString money(double v, const char* pic = "999,999,999.99") {
  return q(text::transform(Value(v), pic)).trimmed();
}

}  // namespace

// The order matters: the model is opened and shown first and the handlers are connected
// afterwards, so setting boxes and texts during the first fill runs none of the handlers below.
PokDokWindow::PokDokWindow(Context& cx, ViewArgs args)
    : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
      cx_(cx),
      model_(cx, args),
      ui_(std::make_unique<Ui::PokDok>()) {
  ui_->setupUi(this);
  date_boxes({"pole_dat"});
  // The totals' hidden copies: other code reads them, the clerk never types there.
  for (QWidget* w : {ui_->p_n, ui_->p_v, ui_->p_b}) w->hide();
  setObjectName("pok_dok");
  set_escape_closes(true);
  // In a dialog, Qt lets Enter press an auto-default button. With both properties off, Enter in
  // one of the number fields cannot set off a button such as the registration.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  // Fills ROB and the fields, so it must come before build_grid, which reads that alias, and
  // before the show_ calls, which read the model.
  model_.open();
  build_grid();
  show_header();
  show_totals();
  connect(ui_->Command1, &QPushButton::clicked, this, [this] { close(); });
  connect(ui_->bt_v, &QPushButton::clicked, this, [this] { model_.vat_structure(); });
  connect(ui_->bt_opc, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "xml_opc"); });
  connect(ui_->bt_st, &QPushButton::clicked, this, [this] { start("S"); });
  connect(ui_->bt_kr, &QPushButton::clicked, this, [this] { start("K"); });
  // The four typed figures are read before popraw runs, and show_totals then refills the same
  // fields from the current row through show_row.
  connect(ui_->bt_pop, &QPushButton::clicked, this, [this] {
    popraw(cx_, model_, ui::typed_number(ui_->pole_il2), ui::typed_number(ui_->pole_cr2),
           ui::typed_number(ui_->pole_ct2), ui::typed_number(ui_->pole_vt2));
    show_totals();
  });
  connect(ui_->bt_del, &QPushButton::clicked, this, [this] {
    remove_row(cx_, model_);
    show_totals();
  });
  connect(ui_->bt_del_all, &QPushButton::clicked, this, [this] {
    if (remove_unchanged(cx_, model_)) show_totals();
  });
  connect(ui_->bt_rej, &QPushButton::clicked, this, [this] { rejestruj(); });
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
    toggle_mark(cx_, model_);
    show_totals();
  });
  connect(grid_, &ui::GridView::row_changed, this, [this](qint64) { show_row(); });
  ui::on_left(ui_->pole_rabat, this, [this] {
    if (discount(cx_, model_, ui::typed_number(ui_->pole_rabat), model_.fields().kurs))
      show_totals();
  });
  for (QLineEdit* e : {ui_->pole_il2, ui_->pole_cr2, ui_->pole_ct2, ui_->pole_vt2, ui_->pole_rabat})
    ui::comma_is_point(e);
  connect(ui_->bt_dr, &QPushButton::clicked, this, [this] { drukuj(1); });
  // A right click does not raise clicked, so the printing of an original is caught in eventFilter.
  ui_->bt_dr->installEventFilter(this);
  connect(ui_->bt_ex, &QPushButton::clicked, this, [this] {
    shell::lib::run_or_tell(cx_, "exp_fakt", {Value(!model_.fields().pole_kor.empty())});
  });
  connect(ui_->bt_odb, &QPushButton::clicked, this, [this] {
    if (auto who = pick_contact(cx_, model_, ui_->pole_odbiera->text().toStdString()))
      ui_->pole_odbiera->setText(q(*who));
  });
  // The price choices belong to ch_wz and are seen only while it is ticked; their values still go
  // into options() when they are hidden.
  connect(ui_->ch_wz, &QCheckBox::toggled, this, [this](bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->opc_cen_1, ui_->opc_cen_2, ui_->opc_cen_3})
      w->setVisible(on);
  });
  ui_->pole_uwagi->installEventFilter(this);
  connect(ui_->bt_knot, &QPushButton::clicked, this, [this] {
    if (choose_contract(cx_, model_)) refresh();
  });
  connect(ui_->Command2, &QPushButton::clicked, this, [this] {
    copy_to_buffer(cx_, model_);
    refresh();
  });
  connect(ui_->bt_cen, &QPushButton::clicked, this, [this] { price_calculation(cx_); });
  // The box ends up showing what check_stamp returns, not what was clicked: if the clerk ticks it
  // and the call returns false, the tick is taken off again. The blocker keeps that setChecked
  // from raising further signals.
  connect(ui_->ch_ch, &QCheckBox::clicked, this, [this](bool on) {
    const QSignalBlocker block(ui_->ch_ch);
    ui_->ch_ch->setChecked(check_stamp(cx_, model_, on));
  });
  // Ticking the box opens the currency, rate and value for typing, and clearing it locks them. The
  // box itself is disabled by show_header until eventFilter enables it on a right click.
  connect(ui_->ch_wal, &QCheckBox::clicked, this, [this](bool on) {
    for (QLineEdit* e : {ui_->pole_wal, ui_->pole_krs, ui_->pole_wt}) e->setReadOnly(!on);
  });
  // textEdited is raised by typing and not by setText, so writing the capitals back does not call
  // this handler again.
  connect(ui_->pole_wal, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) ui_->pole_wal->setText(t.toUpper());
  });
  // Leaving the value field is what stores all three currency fields, so currency and rate are to
  // be typed before it. When the field is locked, leaving it stores nothing.
  ui::on_left(ui_->pole_wt, this, [this] {
    if (ui_->pole_wt->isReadOnly()) return;
    const bool ticked =
        store_currency(cx_, model_, ui_->pole_wal->text().toStdString(),
                       ui::typed_number(ui_->pole_krs), ui::typed_number(ui_->pole_wt));
    // After storing, the fields, the box and its bold font go back to the locked state; another
    // edit needs a new right click. The setChecked below does not raise clicked, so it cannot
    // unlock the fields again.
    for (QLineEdit* e : {ui_->pole_wal, ui_->pole_krs, ui_->pole_wt}) e->setReadOnly(true);
    ui_->ch_wal->setEnabled(false);
    QFont f = ui_->ch_wal->font();
    f.setBold(false);
    ui_->ch_wal->setFont(f);
    ui_->ch_wal->setChecked(ticked);
  });
  ui::comma_is_point(ui_->pole_krs);
  ui::comma_is_point(ui_->pole_wt);
  ui_->ch_wal->installEventFilter(this);
  // Makes each named button, check boxes and radio buttons included, callable as a window method
  // under its object name, so renaming one in the form changes what callers must use. click() does
  // nothing on a disabled button, yet the method still returns true.
  for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
    const std::string name = b->objectName().toStdString();
    if (name.empty()) continue;
    add_method(name, [b](std::vector<Value>&) {
      b->click();
      return Value(true);
    });
  }
  // Runs after show_header because it overrides some of the states set there, and it is needed at
  // opening too, since the document shown may itself be a correction.
  show_mode();
  set_front_control(grid_);
}

void PokDokWindow::start(const char* mode) {
  // Read before start_correction, because pole_kor tells the kind of the shown document only until
  // a new correction takes its place.
  const bool shown_correction = !model_.fields().pole_kor.empty();
  if (!start_correction(cx_, model_, mode)) return;
  // Set only once the start has succeeded. A plain invoice gives false; a correction that is shown
  // and then started again gives true, which locks the row fields in show_mode.
  reversal_ = shown_correction;
  ui_->bt_st->setEnabled(false);
  ui_->bt_kr->setEnabled(false);
  show_mode();
  show_totals();
}

// The buttons and fields of the mode the view is in (the mode switch).
void PokDokWindow::show_mode() {
  const ViewFields& f = model_.fields();
  const bool on = !f.pole_kor.empty();
  // A correction still being made: pole_init is N and it has not been registered in this window.
  // Editing and registering need this state, and printing needs its opposite.
  const bool fresh = f.pole_init == "N" && !registered_;
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui_->lab_il2, ui_->pole_il2, ui_->lab_cr2, ui_->pole_cr2, ui_->lab_vt2, ui_->pole_vt2,
           ui_->lab_ct2, ui_->pole_ct2, ui_->lab_pds, ui_->pole_pds})
    w->setVisible(on);
  const bool k = f.pole_kor == "K";
  ui_->lab_rabat->setVisible(on && k);
  ui_->pole_rabat->setVisible(on && k);
  const bool pz = f.pole_rodz == "PZ";
  ui_->lab_dat->setVisible(on && pz);
  ui_->pole_dat->setVisible(on && pz);
  // For PZ the recipient field takes the source document's number, so it is shown here even though
  // show_header may have hidden it, and the contact picker is taken away.
  if (on && pz) {
    ui_->lab_odb->setVisible(true);
    ui_->pole_odbiera->setVisible(true);
    ui_->bt_odb->setVisible(false);
  }
  ui_->lab_kind->setText(q(model_.shape().kind_caption));
  // Outside a correction the states from show_header and the columns from build_grid stay as they
  // are. Past this line the grid gets the correction columns, and this class has no step that puts
  // the first ones back.
  if (!on) return;
  correction_columns();
  ui_->bt_ex->setEnabled(true);
  ui_->bt_del->setEnabled(!registered_);
  ui_->bt_kr->setEnabled(false);
  ui_->bt_cen->setEnabled(false);
  ui_->bt_pop->setEnabled(fresh);
  ui_->bt_rej->setEnabled(fresh);
  ui_->bt_dr->setEnabled(!fresh);
  // A correction opened with pole_init T can be reversed: bt_st is enabled, and pressing it runs
  // start with pole_kor already filled, so reversal_ becomes true.
  if (!fresh && !registered_ && f.pole_init == "T") ui_->bt_st->setEnabled(true);
  ui_->bt_del_all->setToolTip(q(k ? "Usuwa wszystkie nieskorygowane pozycje"
                                  : "Usuwa wszystkie niezaznaczone podwójnym kliknięciem pozycje"));
  // As fresh already requires N, this comes down to fresh and not a reversal. A new K correction
  // opens quantity, price and rate; a new S opens the quantity only; a reversal opens none of the
  // three.
  const bool editable = fresh && !(f.pole_init == "N" && reversal_);
  ui_->pole_il2->setReadOnly(!editable);
  ui_->pole_cr2->setReadOnly(!editable || !k);
  ui_->pole_vt2->setReadOnly(!editable || !k);
  // A reversal of a sales correction carries the shown reason; one of a
  // purchase correction has none stored, so its reason is typed.
  const bool sales = text::left(f.pole_rodz, 1) == "F";
  ui_->pole_pds->setReadOnly(registered_ || f.pole_init == "T" || (reversal_ && sales));
  ui_->lab_il2->setText(q(k ? "Ilość korygowana" : "Ilość"));
}

// The correction layout: both sides of each row and the change of value.
void PokDokWindow::correction_columns() {
  // Columns are right-aligned by default here but left-aligned in build_grid, so a column copied
  // from one list to the other needs its last argument checked.
  auto col = [](const char* header, int width, std::function<Value(const ui::GridRow&)> fn,
                bool right = true) {
    ui::GridColumn c{.header = QString::fromUtf8(header), .width = width};
    c.compute = std::move(fn);
    c.align = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    return c;
  };
  auto pic = [](double v, const char* p) { return Value(text::transform(Value(v), p)); };
  grid_->set_columns({
      col(
          "", 16, [](const ui::GridRow& r) { return Value(r.number("SUBKONTO") != 0 ? "X" : ""); },
          false),
      col("Indeks", 70,
          [](const ui::GridRow& r) { return Value(trade::int_text(r.number("INDEKS"))); }),
      col(
          "Opis towaru / usługi, oznaczenie katalogowe", 300,
          [](const ui::GridRow& r) {
            return Value(text::alltrim(r.text("NAZWA")) + "..." +
                         text::alltrim(r.text("KOD_PROD")));
          },
          false),
      col("Cena realiz.", 86,
          [pic](const ui::GridRow& r) { return pic(r.number("CENAR"), "99,999,999.99"); }),
      col("Ilość", 76,
          [pic](const ui::GridRow& r) { return pic(r.number("ILOSC"), "999,999.99"); }),
      col("VAT %", 40, [](const ui::GridRow& r) { return Value(rate_text(r.number("VAT"))); }),
      col(
          "Jedn.m", 44, [](const ui::GridRow& r) { return Value(r.text("JEDN_MIARY")); }, false),
      col("Cena nowa", 86,
          [pic](const ui::GridRow& r) { return pic(r.number("N_CENAR"), "99,999,999.99"); }),
      col("Ilość nowa", 76,
          [pic](const ui::GridRow& r) { return pic(r.number("N_ILOSC"), "999,999.99"); }),
      col("VAT nowy", 50, [](const ui::GridRow& r) { return Value(rate_text(r.number("N_VAT"))); }),
      col("Zmiana zł", 86,
          [pic](const ui::GridRow& r) {
            // The products are added, not subtracted, because an unchanged row has opposite
            // quantities at the same price. With -10 at 5.00 and 10 at 5.00 the change is 0.00;
            // with -10 at 5.00 and 10 at 4.00 it is -50 + 40 = -10.00.
            return pic(
                r.number("ILOSC") * r.number("CENAR") + r.number("N_ILOSC") * r.number("N_CENAR"),
                "999,999.99");
          }),
  });
}

// Runs on a change of row and at the end of show_totals. It is more than display: the last call
// can write the contract to the goods' record, so merely moving through the grid may change data.
void PokDokWindow::show_row() {
  const LineDetail d = line_detail(cx_, model_);
  auto n = [](double v, int dec) { return q(text::number_text(v, dec)); };
  ui_->pole_ind->setText(q(d.ind));
  ui_->pole_naz->setText(q(d.naz));
  ui_->pole_kdp->setText(q(d.kdp));
  ui_->pole_jm->setText(q(d.jm));
  ui_->pole_il->setText(n(d.il, 3));
  ui_->pole_cr->setText(n(d.cr, 2));
  ui_->pole_ct->setText(n(d.ct, 2));
  ui_->pole_vt->setText(q(rate_text(d.vt)));
  // bt_pop reads these entry fields back. Since they are refilled whenever the row is shown,
  // figures typed but not yet applied are replaced by those of the row.
  ui_->pole_il2->setText(n(d.il2, 3));
  ui_->pole_cr2->setText(n(d.cr2, 2));
  ui_->pole_ct2->setText(n(d.ct2, 2));
  // Shown as a plain number, unlike pole_vt, because it is read back with typed_number, and a text
  // such as "zw" is not a number.
  ui_->pole_vt2->setText(n(d.vt2, 0));
  ui_->pole_knot->setText(q(d.knot));
  ui_->pole_knot_dt->setText(q(d.knot_dt));
  ui_->pole_knot_nr->setText(n(d.knot_nr, 0));
  ui_->pole_rekord->setText(n(d.rekord, 0));
  // A contract shown for a row becomes the goods' first category when it has none.
  contract_to_goods(cx_, text::val(d.ind), d.knot);
}

void PokDokWindow::rejestruj() {
  CorrectionForm form;
  form.reason = ui_->pole_pds->text().toStdString();
  // One field serves two purposes: its text goes into the form both as the source document's
  // number and, below, as the recipient.
  form.source_no = ui_->pole_odbiera->text().toStdString();
  // A text that does not parse as a date leaves source_dt at its default value.
  if (const auto d = text::ctod(ui_->pole_dat->text().toStdString())) form.source_dt = *d;
  form.remarks = ui_->pole_uw->toPlainText().toStdString();
  form.odbiera = ui_->pole_odbiera->text().toStdString();
  form.currency = ui_->pole_wal->text().toStdString();
  form.rate = ui::typed_number(ui_->pole_krs);
  const Refusal r = register_correction(cx_, model_, form);
  // A refusal leaves the flags and buttons untouched, so the clerk can complete the field that
  // gets the focus and press the button again. Other refusals return without moving the focus.
  if (r == Refusal::Reason) ui_->pole_pds->setFocus();
  if (r == Refusal::Source) ui_->pole_odbiera->setFocus();
  if (r != Refusal::None) return;
  // Set before show_totals, which uses it to keep bt_del_all disabled. show_mode is not run again
  // after a registration, so the other buttons are switched by hand below.
  registered_ = true;
  first_original_ = true;
  // When the model holds a reason after the registration, the field shows that one instead of the
  // typed text.
  if (!model_.fields().podstawa.empty()) ui_->pole_pds->setText(q(model_.fields().podstawa));
  for (QPushButton* b : {ui_->bt_rej, ui_->bt_pop, ui_->bt_del, ui_->bt_del_all})
    b->setEnabled(false);
  ui_->bt_dr->setEnabled(true);
  ui_->pole_pds->setReadOnly(true);
  show_totals();
}

PokDokWindow::~PokDokWindow() {
  // The grid is built on *src_, a member that is destroyed before the Qt base class deletes its
  // child widgets. Deleting the grid first means it never outlives its source, and Qt then drops
  // it from its parent, so it is not deleted twice.
  delete grid_;
}

PrintOptions PokDokWindow::options() const {
  // The third price choice is also the result when none of the buttons is checked; show_header
  // starts with the first.
  return print_options(ui_->ch_det->isChecked(), ui_->ch_wz->isChecked(),
                       ui_->opc_cen_1->isChecked()   ? 1
                       : ui_->opc_cen_2->isChecked() ? 2
                                                     : 3);
}

// "drukuj": a click a duplicate, a right click an original (D or A).
void PokDokWindow::drukuj(int mode) {
  // Corrections are tested first because their pole_rodz can also begin with F and would otherwise
  // be printed as a plain sales document. What is neither a correction nor an F kind goes to the
  // stock reprint.
  if (!model_.fields().pole_kor.empty()) {
    // The first print after a registration is the original.
    print_correction(cx_, model_, first_original_ ? 2 : mode, options());
    // The flag serves one print: after a registration the first click prints with mode 2 and the
    // next click with mode 1, while a right click still passes 2.
    first_original_ = false;
    return;
  }
  if (text::left(model_.fields().pole_rodz, 1) == "F") {
    // The recipient and the remarks come from the boxes and not from the model, so the print
    // carries the text as it stands in the window.
    reprint_sales(cx_, model_, mode, options(), ui_->pole_odbiera->text().toStdString(),
                  ui_->pole_uwagi->toPlainText().toStdString());
    return;
  }
  reprint_stock(cx_, model_, mode, options());
}

bool PokDokWindow::eventFilter(QObject* o, QEvent* e) {
  if (o == ui_->bt_dr && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    const std::string st = trade::var_text(cx_, "has_status");
    // An event filter sees the press even when the button is disabled, so the state has to be
    // tested here. Without D or A in has_status the press is swallowed and nothing is printed.
    if (ui_->bt_dr->isEnabled() &&
        (st.find('D') != std::string::npos || st.find('A') != std::string::npos))
      drukuj(2);
    return true;
  }
  if (o == ui_->pole_uwagi) {
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
      if (ui_->pole_uwagi->isReadOnly() && unlock_remarks(cx_)) {
        ui_->pole_uwagi->setReadOnly(false);
        ui_->pole_uwagi->setFocus();
      }
      return true;
    }
    // Leaving the unlocked remarks stores them and locks the field again. The event is not
    // consumed, so the editor still handles its own loss of focus.
    if (e->type() == QEvent::FocusOut && !ui_->pole_uwagi->isReadOnly()) {
      store_remarks(cx_, model_, ui_->pole_uwagi->toPlainText().toStdString());
      ui_->pole_uwagi->setReadOnly(true);
    }
  }
  // A right click by a user with D opens the currency data for editing.
  if (o == ui_->ch_wal && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    if (trade::var_text(cx_, "has_status").find('D') != std::string::npos) {
      // The box is disabled at this point, but the filter gets the press before the widget
      // discards it. Enabling it only makes the tick possible; the fields open when it is ticked.
      // The bold font marks the unlocked state.
      ui_->ch_wal->setEnabled(true);
      QFont f = ui_->ch_wal->font();
      f.setBold(true);
      ui_->ch_wal->setFont(f);
    }
    return true;
  }
  return ui::Window::eventFilter(o, e);
}

void PokDokWindow::later(const char* what) {
  shell::lib::run_or_tell(cx_, what);
}

void PokDokWindow::build_grid() {
  // The source must exist before the grid that takes a reference to it. This runs once, as it also
  // puts a layout on grid_host.
  src_ = std::make_unique<ui::AliasGridSource>(cx_, "ROB");
  grid_ = new ui::GridView(*src_, ui_->grid_host);
  grid_->setObjectName("Grid1");
  auto col = [](const char* header, int width, std::function<Value(const ui::GridRow&)> fn,
                bool right = false) {
    ui::GridColumn c{.header = QString::fromUtf8(header), .width = width};
    c.compute = std::move(fn);
    c.align = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    return c;
  };
  auto pic = [](const ui::GridRow& r, double v, const char* p) {
    (void)r;
    return Value(text::transform(Value(v), p));
  };
  grid_->set_columns({
      col("", 16, [](const ui::GridRow& r) { return Value(r.number("SUBKONTO") != 0 ? "X" : ""); }),
      col(
          "Indeks", 70,
          [](const ui::GridRow& r) { return Value(trade::int_text(r.number("INDEKS"))); }, true),
      col("Opis towaru / usługi, oznaczenie katalogowe", 330,
          [](const ui::GridRow& r) {
            // An empty part keeps its dots, so name A, product code B, no supplier code and PKWIU
            // C read "A...B......C".
            return Value(
                text::alltrim(r.text("NAZWA")) + "..." + text::alltrim(r.text("KOD_PROD")) + "..." +
                text::alltrim(r.text("KOD_DOSTAW")) + "..." + text::alltrim(r.text("PKWIU")));
          }),
      col(
          "Cena det.", 86,
          [pic](const ui::GridRow& r) { return pic(r, r.number("CENAS"), "99,999,999.99"); }, true),
      col(
          "Ilość", 76,
          [pic](const ui::GridRow& r) { return pic(r, r.number("ILOSC"), "999,999.99"); }, true),
      col(
          "Wartość netto", 90,
          [pic](const ui::GridRow& r) {
            return pic(r, r.number("ILOSC") * r.number("CENAR"), "99,999,999.99");
          },
          true),
      col(
          "VAT %", 40, [](const ui::GridRow& r) { return Value(rate_text(r.number("VAT"))); },
          true),
      col("Jedn.m", 44, [](const ui::GridRow& r) { return Value(r.text("JEDN_MIARY")); }),
      col(
          "Stan 'po'", 70,
          [pic](const ui::GridRow& r) { return pic(r, r.number("ILOSC_2"), "999,999.99"); }, true),
      col("Kontrakt", 60, [](const ui::GridRow& r) { return Value(r.text("KONTR_KAT")); }),
      col("Certyfikat", 90, [](const ui::GridRow& r) { return Value(r.text("CERTYFIKAT")); }),
      col("Komentarz", 200,
          [](const ui::GridRow& r) {
            return Value(text::alltrim(r.text("NAZWA_BRD")) + " " +
                         text::alltrim(r.text("KOMENT")));
          }),
  });
  grid_->set_row_style([](const ui::GridRow& r) {
    ui::RowStyle st;
    // A SUBKONTO other than zero is the mark of a row: it gives the yellow background here and the
    // X in the first column of both layouts.
    st.background = r.number("SUBKONTO") != 0 ? QColor(255, 255, 0) : QColor(240, 240, 240);
    return st;
  });
  auto* lay = new QVBoxLayout(ui_->grid_host);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);
}

void PokDokWindow::show_header() {
  const ViewShape& sh = model_.shape();
  const ViewFields& f = model_.fields();
  setWindowTitle(q(sh.caption));
  ui_->lab_kind->setText(q(sh.kind_caption));
  ui_->bt_st->setEnabled(sh.st_kr);
  ui_->bt_kr->setEnabled(sh.st_kr);
  // Off until show_mode or show_totals finds a correction that may be worked on.
  for (QPushButton* b : {ui_->bt_pop, ui_->bt_del, ui_->bt_del_all, ui_->bt_rej})
    b->setEnabled(false);
  ui_->bt_opc->setVisible(sh.opcje);
  ui_->lab_fold->setVisible(sh.opcje);
  ui_->lab_fold->setText(q(sh.lab_fold));
  ui_->bt_cen->setEnabled(sh.cennik);
  ui_->bt_gen->setVisible(false);
  ui_->ch_wal->setVisible(sh.wal_shown);
  ui_->ch_wal->setText(q(sh.wal_caption));
  ui_->ch_wal->setChecked(sh.wal_checked);
  ui_->ch_wal->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->pole_wal, ui_->pole_krs, ui_->pole_wt,
                                                    ui_->lab_krs, ui_->lab_wt})
    w->setVisible(sh.wal_shown);
  ui_->pole_wal->setText(q(f.waluta));
  ui_->pole_krs->setText(q(text::number_text(f.kurs, 4)));
  ui_->pole_wt->setText(q(text::number_text(f.wart, 2)));
  ui_->ch_oo->setVisible(sh.oo_shown);
  ui_->ch_oo->setChecked(sh.oo_checked);
  ui_->ch_oo->setEnabled(false);
  ui_->lab_rc->setVisible(sh.rc_shown);
  ui_->lab_vat->setVisible(!sh.rc_shown);
  ui_->lab_vat_c->setVisible(!sh.rc_shown);
  ui_->ch_det->setEnabled(sh.print_box);
  ui_->ch_det->setText(q(sh.print_caption));
  ui_->lab_odb->setText(q(sh.odbiera_label));
  // For PZ and ZW the field holds the source document and shows only in a correction.
  ui_->lab_odb->setVisible(sh.odbiera_shown);
  ui_->pole_odbiera->setVisible(sh.odbiera_shown);
  ui_->bt_odb->setVisible(sh.odbiera_shown);
  ui_->pole_odbiera->setText(q(text::alltrim(f.odbiera)));
  ui_->pole_info->setPlainText(q(f.info));
  ui_->pole_uwagi->setPlainText(q(f.uwagi));
  ui_->ch_wz->setVisible(sh.wz);
  ui_->ch_wz->setChecked(false);
  // Hidden directly, because the handler that ties these to ch_wz is not connected yet when the
  // constructor calls this.
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->opc_cen_1, ui_->opc_cen_2, ui_->opc_cen_3})
    w->setVisible(false);
  ui_->opc_cen_1->setChecked(true);
  ui_->pole_pds->setText(q(text::alltrim(f.podstawa)));
  ui_->ch_ch->setEnabled(trade::var_text(cx_, "has_status").find('K') != std::string::npos);
  {
    store::Session& s = *cx_.session;
    // REJ is tested first, so time_chk is read only from an open table. The box is ticked when
    // that stamp is not empty, and is left clear when REJ is closed.
    ui_->ch_ch->setChecked(trade::is_open(s, "REJ") &&
                           !trade::val(s, "REJ", "time_chk").datetime().empty());
  }
}

// Displays the model's last totals without working them out, so whatever changes ROB must have
// model_.totals() run before this; refresh does both.
void PokDokWindow::show_totals() {
  // Needs a correction not yet registered and at least one marked row, so it is decided anew each
  // time the totals are shown.
  ui_->bt_del_all->setEnabled(!registered_ && model_.fields().pole_init == "N" &&
                              model_.last_totals().any_marked);
  const ViewTotals& t = model_.last_totals();
  ui_->lab_il->setText(money(t.qty, "999,999.99"));
  ui_->lab_net->setText(money(t.net));
  ui_->lab_vat->setText(money(t.vat));
  ui_->lab_brutto->setText(money(t.gross));
  ui_->p_n->setText(q(text::number_text(t.net, 2)));
  ui_->p_v->setText(q(text::number_text(t.vat, 2)));
  ui_->p_b->setText(q(text::number_text(t.gross, 2)));
  grid_->refresh();
  grid_->show_current();
  // Called directly so the detail fields are refilled even when the current row stays the same and
  // row_changed has nothing to report.
  show_row();
}

// For actions after which the window itself has to work out the totals, such as choosing a
// contract or copying to the buffer.
void PokDokWindow::refresh() {
  model_.totals();
  show_totals();
}

void register_pok_dok(Registry& r) {
  ui::add_window_class(r, "pok_dok", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    ViewArgs v;
    // Arguments are taken by position and may stop early: with only one given, the record is set
    // and ne, the date, the time and fakt_rec keep their defaults.
    if (a.size() > 0) v.rec = static_cast<uint32_t>(a[0].number());
    if (a.size() > 1) v.ne = a[1].number();
    if (a.size() > 2) v.dt = a[2].date();
    if (a.size() > 3) v.tm = a[3].datetime();
    if (a.size() > 4) v.fakt_rec = static_cast<uint32_t>(a[4].number());
    auto* w = new PokDokWindow(cx, v);
    // Closing destroys the window and with it model_, whose end gives back the header sets of an
    // open workstation. Without this attribute a closed window would keep them.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
}

}  // namespace qel::archive
