/*
 * Runs the issue window as a thin layer over ServiceIssue and register_issue. The constructor
 * opens the issue from the call's arguments, sets captions and visible controls from its header
 * and wires the signals. Handlers change issue_, then refresh() redraws the grid and the detail
 * fields of the current row. bt_rw hands the marked lines to register_issue and keeps the outcome
 * in last_, which the print button uses. The grid reads the work area kRwTmp, so the destructor
 * takes these down in a fixed order.
 */
#include "service/issue/ser_rw_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "service/issue/issue_print.h"
#include "service/reservation/line_rules.h"
#include "shell/lib/not_built.h"
#include "trade/documents/lookup_pickers.h"
#include "trade/trade_env.h"
#include "ui_ser_rw_window.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
QString n3(double v) {
  return q(text::alltrim(text::str(v, 12, 3)));
}
QString n2(double v) {
  return q(text::alltrim(text::str(v, 12, 2)));
}

// Callers may pass fewer arguments than the window knows: a missing one reads as an empty Value,
// and the type tests in the constructor then choose the default.
Value arg(std::vector<Value>& a, size_t i) {
  return i < a.size() ? a[i] : Value();
}

// Category as shown in its field, zero-filled to six places: 42 gives "000042".
std::string data_kat(double k) {
  return text::pad_left(trade::int_text(k), 6, '0');
}

// Copies the tick into the font weight. Call it after setChecked, since nothing else updates the
// font.
void bold(QCheckBox* b) {
  QFont f = b->font();
  f.setBold(b->isChecked());
  b->setFont(f);
}

}  // namespace

// Arguments by position: kind, variant, order number, date, a text and a number. open() has to
// come before the rest, because the captions, visibility and ticks below are all read from
// issue_.header.
SerRwWindow::SerRwWindow(Context& cx, std::vector<Value>& a)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false}),
      cx_(cx),
      issue_(cx),
      ui_(std::make_unique<Ui::SerRwWindow>()) {
  ui_->setupUi(this);
  setObjectName("ser_rw");
  // An absent or non-text kind falls back to "RW" and a variant to "S"; anything but a date in the
  // fourth place becomes an empty date.
  const std::string kind = arg(a, 0).is_text() ? arg(a, 0).text() : "RW";
  const std::string variant = arg(a, 1).is_text() ? arg(a, 1).text() : "S";
  const Value d = arg(a, 3);
  issue_.open(kind, variant, arg(a, 2).number(), d.is_date() ? d.date() : Date(),
              arg(a, 4).is_text() ? arg(a, 4).text() : "", arg(a, 5).number());
  const IssueHeader& h = issue_.header;
  const QString k = q(h.kind);
  setWindowTitle(h.service ? "RW serwisowe" : "RW produkcyjne");
  ui_->pole_zlec->setText(q(trade::int_text(h.zlecenie)));
  ui_->pole_opis->setText(q(h.opis));
  ui_->pole_data->setText(h.data.empty() ? QString() : q(text::dtoc(h.data)));
  ui_->lbl_kind->setText(k);
  ui_->bt_all->setText("zaznacz wszystko do " + k);
  ui_->bt_rw->setText("wystaw " + k + " na zaznaczone");
  ui_->bt_drk->setText("wydrukuj " + k);
  ui_->lbl_ilosc->setText(QString::fromUtf8("Ilość do ") + k);
  ui_->lbl_hint->setText(QString::fromUtf8(
      issue_.is_rwk() ? "zaznacz podwójnym klikiem pozycje do wycofania dokumentem RWK lub:"
                      : "zaznacz podwójnym klikiem pozycje do rozchodowania dokumentem RW lub:"));
  ui_->pole_kat->setText(q(data_kat(h.kategoria)));
  ui_->bt_kat->setEnabled(issue_.may_change_category());
  // The sale/cost pair is shown for a service RW only; an RWK or a production issue hides it.
  const bool status = h.service && h.kind == "RW";
  for (QCheckBox* b : {ui_->ch_sprz, ui_->ch_koszt}) {
    b->setVisible(status);
    b->setEnabled(issue_.may_change_status());
  }
  ui_->ch_sprz->setChecked(h.for_sale);
  ui_->ch_koszt->setChecked(!h.for_sale);
  bold(ui_->ch_sprz);
  bold(ui_->ch_koszt);
  for (QWidget* w :
       {static_cast<QWidget*>(ui_->lbl_mech), static_cast<QWidget*>(ui_->pole_mech),
        static_cast<QWidget*>(ui_->bt_mech), static_cast<QWidget*>(ui_->pole_mech_nazw),
        static_cast<QWidget*>(ui_->ch_pin)})
    w->setVisible(h.service);
  ui_->ch_pin->setChecked(h.pin_required);
  // Visibility is settled once, from the header as opened. Clearing the tick later turns
  // remove_returned off but leaves the box on screen, so it can be ticked again.
  ui_->ch_usun->setVisible(h.remove_returned);
  ui_->ch_usun->setChecked(h.remove_returned);
  ui_->bt_zwr->setVisible(h.service && issue_.is_rwk());
  ui_->bt_drk->setEnabled(false);
  ui::comma_is_point(ui_->pole_ilosc);
  ui::number_box(ui_->pole_mech, 6, 0, false);

  // The source must exist before the grid, which is built on a reference to it.
  src_ = std::make_unique<ui::AliasGridSource>(cx_, kRwTmp);
  grid_ = new ui::GridView(*src_, ui_->grid_box);
  grid_->setObjectName("grid_rw");
  auto col = [this](const char* field, const QString& header, int width) {
    return src_->column(field, header, width);
  };
  // Columns name fields of the work area. The computed one leaves the quantity to issue blank when
  // it is zero, so lines with something to issue stand out.
  grid_->set_columns(
      {col("magazyn", "Magazyn", 50), col("kod_prod", "Oznaczenie", 110),
       col("nazwa", "Nazwa", 170), col("ilosc", QString::fromUtf8("Ilość"), 60),
       col("rezerwacja", "Rezerwacja", 60), col("gotowe", "po RW", 60),
       col("realizacja", "po RW - koszt", 60), col("stan", "Stan", 60),
       col("stan_dp", "Stan dysp.", 60),
       src_->computed("IIF(ilosc_akt = 0, '', ALLTRIM(STR(ilosc_akt, 12, 3)))", "Do " + k, 60),
       col("cenar", "Cena R.", 60), col("indeks", "Indeks", 60), col("opis", "Opis", 180)});
  // Rules are tried in order and the first match wins: a line with ext_op "T" is red even if its
  // stat_il is "G". A stat_il other than G, Y, R or empty falls through to grey.
  grid_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.text("ext_op") == "T" || r.text("stat_il").empty(); },
        QColor(255, 0, 0)},
       {[](const ui::GridRow& r) { return r.text("stat_il") == "G"; }, QColor(0, 255, 0)},
       {[](const ui::GridRow& r) { return r.text("stat_il") == "Y"; }, QColor(255, 255, 0)},
       {[](const ui::GridRow& r) { return r.text("stat_il") == "R"; }, QColor(255, 0, 0)}},
      [](const ui::GridRow&) { return QColor(192, 192, 192); }));
  auto* lay = new QVBoxLayout(ui_->grid_box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);

  connect(grid_, &ui::GridView::row_changed, this, [this] { show_row(); });
  connect(grid_, &ui::GridView::doubleClicked, this, [this] {
    issue_.toggle(static_cast<size_t>(row()));
    refresh();
  });
  connect(ui_->bt_all, &QPushButton::clicked, this, [this] {
    issue_.mark_all();
    refresh();
  });
  connect(ui_->bt_none, &QPushButton::clicked, this, [this] {
    issue_.unmark_all();
    refresh();
  });
  connect(ui_->bt_zmien, &QPushButton::clicked, this, [this] { bt_zmien(); });
  connect(ui_->bt_rw, &QPushButton::clicked, this, [this] { bt_rw(); });
  // The two boxes act as one choice: ticking or clearing either sets the other to the opposite.
  // The signal is clicked, which setChecked does not emit, so the handlers do not set each other
  // off.
  connect(ui_->ch_sprz, &QCheckBox::clicked, this, [this](bool on) {
    issue_.set_for_sale(on);
    ui_->ch_koszt->setChecked(!on);
    bold(ui_->ch_sprz);
    bold(ui_->ch_koszt);
  });
  connect(ui_->ch_koszt, &QCheckBox::clicked, this, [this](bool on) {
    issue_.set_for_sale(!on);
    ui_->ch_sprz->setChecked(!on);
    bold(ui_->ch_sprz);
    bold(ui_->ch_koszt);
  });
  // When set_pin_required refuses the change, the tick is put back so the box agrees with the
  // header.
  connect(ui_->ch_pin, &QCheckBox::clicked, this, [this](bool on) {
    if (!issue_.set_pin_required(on)) ui_->ch_pin->setChecked(true);
  });
  connect(ui_->ch_usun, &QCheckBox::toggled, this,
          [this](bool on) { issue_.header.remove_returned = on; });
  // textChanged also fires for setText, so a code filled in by the bt_mech handler reaches the
  // header the same way as a typed one.
  connect(ui_->pole_mech, &QLineEdit::textChanged, this, [this] { mechanic_typed(); });
  connect(ui_->bt_mech, &QPushButton::clicked, this, [this] {
    shell::lib::run_or_tell(cx_, "get_mech");
    const double code = trade::var_num(cx_, "glob_odb");
    ui_->pole_mech->setText(code == 0 ? QString() : q(trade::int_text(code)));
  });
  // glob_odb is loaded with the present category before the picker runs; if the picker leaves it
  // alone, the same category is read back.
  connect(ui_->bt_kat, &QPushButton::clicked, this, [this] {
    trade::set_var(cx_, "glob_odb", Value(issue_.header.kategoria, 0));
    trade::znajdz_kat(cx_, "RW", "");
    issue_.header.kategoria = trade::var_num(cx_, "glob_odb", issue_.header.kategoria);
    ui_->pole_kat->setText(q(data_kat(issue_.header.kategoria)));
  });
  connect(ui_->bt_drk, &QPushButton::clicked, this, [this] {
    print_rw(cx_, issue_, last_);
    ui_->bt_drk->setStyleSheet("");
  });
  connect(ui_->bt_karta, &QPushButton::clicked, this, [this] { print_km(cx_, issue_); });
  connect(ui_->bt_zwr, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "rej_zwr"); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
  set_front_control(grid_);
  refresh();
}

// Order matters: the grid refers to the source and the source to the work area, so they go in that
// order and the area is closed last. Deleting the grid here also takes it out of its Qt parent,
// which then won't delete it again.
SerRwWindow::~SerRwWindow() {
  // The work list lasts while the window does.
  delete grid_;
  grid_ = nullptr;
  src_.reset();
  if (int a = cx_.session->area_of(kRwTmp)) cx_.session->close(a);
}

QPushButton* SerRwWindow::button(const char* name) const {
  return findChild<QPushButton*>(name);
}

int64_t SerRwWindow::row() const {
  return grid_->current_row();
}

void SerRwWindow::activated() {
  show_row();
}

void SerRwWindow::refresh() {
  grid_->refresh();
  show_row();
}

// Fills the detail fields from the current row. A row outside 0..count-1, as with an empty list,
// clears them and returns before any line is read.
void SerRwWindow::show_row() {
  const int64_t r = row();
  const bool any = r >= 0 && r < static_cast<int64_t>(issue_.count());
  if (!any) {
    for (QLabel* l : {ui_->pole_indeks, ui_->pole_nazwa, ui_->pole_kod, ui_->pole_il, ui_->pole_rez,
                      ui_->pole_got, ui_->pole_real, ui_->pole_stan, ui_->pole_dysp, ui_->pole_lok,
                      ui_->pole_cenas, ui_->pole_cenar, ui_->pole_cenab, ui_->pole_marza})
      l->clear();
    ui_->pole_ilosc->clear();
    return;
  }
  const IssueLine l = issue_.line(static_cast<size_t>(r));
  ui_->pole_indeks->setText(q(trade::int_text(l.indeks)));
  ui_->pole_nazwa->setText(q(l.nazwa));
  ui_->pole_kod->setText(q(l.kod_prod));
  ui_->pole_il->setText(n3(l.ilosc));
  ui_->pole_rez->setText(n3(l.rezerwacja));
  ui_->pole_got->setText(n3(l.gotowe));
  ui_->pole_real->setText(n3(l.realizacja));
  ui_->pole_stan->setText(n3(l.stan));
  ui_->pole_dysp->setText(n3(l.stan_dp));
  ui_->pole_cenas->setText(n2(l.cenas));
  ui_->pole_rab->setText(q(text::alltrim(text::str(l.rabat, 6, 1)) + "+" +
                           text::alltrim(text::str(l.rabat_dod, 6, 1))));
  ui_->pole_cenar->setText(n2(l.cenar));
  store::Session& s = *cx_.session;
  // Gross price from the CN record's VAT rate. No record counts as 0, and so does a negative rate:
  // 10.00 at 23 shows 12.30, at -1 it stays 10.00.
  const double vat = trade::seek_index(s, "CN", l.indeks) ? trade::num(s, "CN", "vat") : 0;
  ui_->pole_cenab->setText(n2(trade::r2(l.cenar * (100 + std::max(vat, 0.0)) / 100)));
  // System and two-digit warehouse: system 1, warehouse 3 shows "1/03".
  ui_->pole_sysmag->setText(
      q(trade::int_text(l.system) + "/" + text::pad_left(trade::int_text(l.magazyn), 2, '0')));
  // Written only while the box is read-only, so a quantity being typed survives a refresh or a
  // change of row.
  if (ui_->pole_ilosc->isReadOnly()) ui_->pole_ilosc->setText(n3(l.ilosc_akt));
  bool red = false;
  ui_->pole_marza->setText(q(issue_.margin_text(static_cast<size_t>(r), &red)));
  ui_->pole_marza->setStyleSheet(red ? "color: red" : "");
}

// One button with two states, told apart by the box's read-only flag: the first press opens the
// box for typing, the second stores the number.
void SerRwWindow::bt_zmien() {
  if (ui_->pole_ilosc->isReadOnly()) {
    ui_->pole_ilosc->setReadOnly(false);
    ui_->bt_zmien->setText("zapisz");
    ui_->pole_ilosc->setFocus();
    ui_->pole_ilosc->selectAll();
    return;
  }
  // A refused quantity leaves the box open with the typed text, ready to be corrected.
  if (!issue_.set_quantity(static_cast<size_t>(row()), ui::typed_number(ui_->pole_ilosc))) {
    ui_->pole_ilosc->setFocus();
    return;
  }
  // Read-only has to be restored before refresh(), or show_row would skip the box and not show the
  // stored quantity.
  ui_->pole_ilosc->setReadOnly(true);
  ui_->bt_zmien->setText(QString::fromUtf8("zmień"));
  refresh();
}

void SerRwWindow::mechanic_typed() {
  const double code = ui::typed_number(ui_->pole_mech);
  issue_.header.mechanic = code;
  ui_->pole_mech_nazw->setText(q(issue_.mechanic_name(code)));
}

void SerRwWindow::bt_rw() {
  Context& cx = cx_;
  // The PIN counts as confirmed only when get_pin returns a logical true; any other type of answer
  // is a refusal.
  last_ = register_issue(cx_, issue_, [&cx](double code) {
    const Value ok = shell::lib::run_or_tell(cx, "get_pin", {Value(code, 0)});
    return ok.is_logical() && ok.logical();
  });
  // Printing opens once documents were attempted, even if no line was posted; green marks a run
  // that posted at least one.
  if (last_.ran) {
    ui_->bt_drk->setEnabled(true);
    ui_->bt_drk->setStyleSheet(last_.posted > 0 ? "background-color: rgb(0,255,0)" : "");
  }
  // Registration changes the lines' states, so the list is redrawn first; then focus moves to
  // whatever the refused registration lacked.
  refresh();
  switch (last_.missing) {
    case IssueResult::Missing::lines:
      grid_->setFocus();
      break;
    case IssueResult::Missing::category:
      ui_->bt_kat->setFocus();
      break;
    case IssueResult::Missing::mechanic:
      ui_->bt_mech->setFocus();
      break;
    case IssueResult::Missing::nothing:
      break;
  }
}

void register_ser_rw(Registry& r) {
  ui::add_window_class(r, "ser_rw", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    return new SerRwWindow(cx, a);
  });
  // The plain name forwards to the window class entry, looked up at call time, and returns false
  // when that entry is not registered.
  r.add("ser_rw", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("ser_rw"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
