/*
 * Shows a FiskDod in text boxes and hands the clicks to the functions of fiscal_events. An edit of
 * a price, quantity or rate runs pole_licz, which reads the fields into f_, has them checked and
 * writes the gross texts, the total and the state of the bt_fisk button back. A row's number boxes
 * stay read-only until its description is filled. The mode in fisk_opc decides at construction
 * which buttons and fields can be used.
 */
#include "pos/counter/fisk_dod_window.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <cstdio>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "trade/trade_env.h"
#include "ui_fisk_dod_window.h"

namespace qel::pos {
namespace {

// The order is fixed by FiskDod::forma, which is the index here plus 1: ch_kred at index 2 stands
// for 3.
const char* const kForms[] = {"ch_got", "ch_kart", "ch_kred", "ch_inna"};

std::string ymd(Date d) {
  char b[32];
  std::snprintf(b, sizeof b, "%04d.%02d.%02d", d.year(), d.month(), d.day());
  return b;
}

// Gives def when the text does not hold three numbers, as in "2024.02", or when they form no date.
Date from_ymd(const std::string& t, Date def) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(t.c_str(), "%d.%d.%d", &y, &m, &d) != 3) return def;
  auto v = Date::from_ymd(y, m, d);
  return v ? *v : def;
}

// A decimal comma is turned into a point first, so "12,50" is read as 12.50.
double number_of(const ui::TextBox* b) {
  std::string t = b->value();
  for (char& c : t)
    if (c == ',') c = '.';
  return text::val(t);
}

std::string k_name(const char* base, int k) {
  return base + std::to_string(k);
}

}  // namespace

FiskDodWindow::FiskDodWindow(Context& cx, QWidget* parent)
    : MalyForm(parent),
      cx_(cx),
      ui_(std::make_unique<Ui::FiskDodWindow>()),
      f_(fisk_dod_start(cx)) {
  ui_->setupUi(this);
  date_boxes({"pole_od", "pole_do"});
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  box("pole_opis")->set_value(f_.opis_dok);
  for (int k = 1; k <= 3; ++k) {
    box(k_name("pole_netto", k).c_str())->set_value("0.00");
    box(k_name("pole_ilosc", k).c_str())->set_value("0.0");
    box(k_name("pole_vat", k).c_str())->set_value(trade::int_text(f_.ev[k - 1].vat));
    connect(box(k_name("pole_opis", k).c_str()), &QLineEdit::textChanged, this,
            [this, k] { description_typed(k); });
    // Connected only after the row's values were set, so that filling the boxes does not run
    // pole_licz while later rows are still blank.
    for (const char* f : {"pole_netto", "pole_ilosc", "pole_vat"}) {
      ui::TextBox* b = box(k_name(f, k).c_str());
      // The descriptions start empty, so the numbers start locked; description_typed unlocks them.
      b->setReadOnly(true);
      b->installEventFilter(this);
      connect(b, &QLineEdit::textChanged, this, [this] { pole_licz(); });
    }
  }
  box("pole_od")->set_value(ymd(f_.od));
  box("pole_do")->set_value(ymd(f_.do_));
  for (int i = 0; i < 4; ++i) {
    auto* c = findChild<QCheckBox*>(kForms[i]);
    c->setChecked(i == 0);
    connect(c, &QCheckBox::toggled, this, [this, i](bool on) { payment_ticked(i, on); });
  }
  connect(ui_->bt_fisk, &QPushButton::clicked, this, [this] { fiskalizuj(); });
  connect(ui_->bt_esc, &QPushButton::clicked, this, [this] { release(); });
  connect(ui_->bt_dob, &QPushButton::clicked, this, [this] { raport_dobowy(); });
  connect(ui_->bt_okr, &QPushButton::clicked, this, [this] { raport_okresowy(); });
  connect(ui_->bt_wysuw, &QPushButton::clicked, this, [this] { wysuw(); });
  connect(ui_->bt_go, &QPushButton::clicked, this, [this] { go(); });
  // Disabled until a first pole_licz has found the data good.
  ui_->bt_fisk->setEnabled(false);
  set_mode();
  set_front_control(box("pole_opis1"));
}

FiskDodWindow::~FiskDodWindow() = default;

// With a mode other than "T" and "HD" the number boxes are disabled altogether. The payment form
// and the remarks are shown only for "HD", as only the fisk_hd call takes them.
void FiskDodWindow::set_mode() {
  const std::string m = text::alltrim(trade::var_text(cx_, "fisk_opc"));
  const bool t = m == "T", hd = m == "HD";
  for (int k = 1; k <= 3; ++k)
    for (const char* f : {"pole_netto", "pole_ilosc", "pole_vat"})
      box(k_name(f, k).c_str())->setEnabled(t || hd);
  ui_->bt_dob->setEnabled(t);
  ui_->bt_okr->setEnabled(t);
  ui_->bt_wysuw->setEnabled(!t);
  for (const char* c : kForms) findChild<QCheckBox*>(c)->setVisible(hd);
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->lbl_uwagi, ui_->pole_uw1, ui_->pole_uw2})
    w->setVisible(hd);
  ui_->lab_drk->setText(QString::fromStdString(printer_caption(cx_)));
  ui_->lab_drk_rap->setText(QString::fromStdString(report_caption(cx_)));
}

void FiskDodWindow::read_fields() {
  f_.opis_dok = box("pole_opis")->value();
  for (int k = 1; k <= 3; ++k) {
    FiscalEvent& e = f_.ev[k - 1];
    e.opis = box(k_name("pole_opis", k).c_str())->value();
    e.netto = trade::r2(number_of(box(k_name("pole_netto", k).c_str())));
    e.ilosc = std::round(number_of(box(k_name("pole_ilosc", k).c_str())) * 10) / 10;
    e.vat = static_cast<int>(number_of(box(k_name("pole_vat", k).c_str())));
  }
  // Stays 0 when no box is ticked, which fiskalizuj refuses in mode "HD".
  f_.forma = 0;
  for (int i = 0; i < 4; ++i)
    if (findChild<QCheckBox*>(kForms[i])->isChecked()) f_.forma = i + 1;
  f_.uwagi1 = ui_->pole_uw1->value();
  f_.uwagi2 = ui_->pole_uw2->value();
  f_.od = from_ymd(ui_->pole_od->value(), f_.od);
  f_.do_ = from_ymd(ui_->pole_do->value(), f_.do_);
}

// Writes only pole_brutto and pole_razem, which are not connected to this method, so it does not
// set itself off again.
void FiskDodWindow::pole_licz() {
  read_fields();
  pos::pole_licz(cx_, f_);
  for (int k = 1; k <= 3; ++k) box(k_name("pole_brutto", k).c_str())->set_value(f_.brutto[k - 1]);
  ui_->pole_razem->set_value(f_.razem);
  const std::string m = text::alltrim(trade::var_text(cx_, "fisk_opc"));
  ui_->bt_fisk->setEnabled((m == "T" || m == "HD") && f_.can_fiscalize);
}

void FiskDodWindow::description_typed(int k) {
  const bool empty = text::alltrim(box(k_name("pole_opis", k).c_str())->value()).empty();
  if (empty) {
    // Clearing the description puts the row back to its start values; each text that changes here
    // already runs pole_licz through its signal.
    box(k_name("pole_netto", k).c_str())->set_value("0.00");
    box(k_name("pole_ilosc", k).c_str())->set_value("0.0");
    box(k_name("pole_vat", k).c_str())
        ->set_value(trade::int_text(trade::var_num(cx_, "glob_vat_a", 23)));
  }
  for (const char* f : {"pole_netto", "pole_ilosc", "pole_vat"})
    box(k_name(f, k).c_str())->setReadOnly(empty);
  // Needed even when no number changed, because the description itself decides whether the event
  // qualifies.
  pole_licz();
}

void FiskDodWindow::fiskalizuj() {
  // The remarks, the payment form and the document description do not run pole_licz, so f_ may be
  // behind the fields.
  read_fields();
  // On a No, a refusal or a failed print the window stays open with its values for another try.
  if (pos::fiskalizuj(cx_, f_)) release();
}

void FiskDodWindow::raport_dobowy() {
  pos::raport_dobowy(cx_);
}

void FiskDodWindow::raport_okresowy() {
  read_fields();
  pos::raport_okresowy(cx_, f_.od, f_.do_);
}

void FiskDodWindow::wysuw() {
  wysuw_papieru(cx_);
}

void FiskDodWindow::go() {
  ui_->pole_wynik->set_value(check_line(cx_, ui_->pole_linia->value()));
}

void FiskDodWindow::payment_ticked(int which, bool on) {
  // Ignoring the untick keeps the loop below from setting itself off, and lets the user clear the
  // last box, leaving none ticked.
  if (!on) return;
  for (int i = 0; i < 4; ++i)
    if (i != which) findChild<QCheckBox*>(kForms[i])->setChecked(false);
}

bool FiskDodWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == ",") {
    if (auto* b = qobject_cast<ui::TextBox*>(watched); b && !b->isReadOnly()) b->insert(".");
    // The comma is swallowed in a read-only box too; only the inserted point depends on the box
    // being editable.
    return true;
  }
  return MalyForm::eventFilter(watched, e);
}

void register_fisk_dod(Registry& r) {
  ui::add_window_class(r, "fisk_dod", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new FiskDodWindow(cx);
  });
}

}  // namespace qel::pos
