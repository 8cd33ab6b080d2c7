/*
 * Shows the deposits of alias DPZ in a grid beside a panel with the fields of one deposit. The
 * model holds the form and the mode: 'S' locks the panel, 'N' is a new entry, and other modes
 * correct an existing one. Data runs in a circle: show_panel writes the form into the boxes, and
 * take_panel must bring typed text back before a save or before a picker whose result redraws the
 * panel. Commands that move or change the list end in after_list_move, which redraws grid and
 * panel together.
 */
#include "service/deposits/dep_mag_window.h"

#include <algorithm>

#include <QLineEdit>
#include <QPlainTextEdit>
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
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_dep_mag_window.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
std::string t(const QLineEdit* e) {
  return e->text().toStdString();
}
QString number(double v, int dec) {
  return q(text::alltrim(text::str(v, 16, dec)));
}
// Text that ctod cannot read, an empty box included, gives a default Date and no error.
Date date_of(const QLineEdit* e) {
  const auto d = text::ctod(t(e));
  return d ? *d : Date();
}
QString date_text(Date d) {
  return d.empty() ? QString() : q(text::dtoc(d));
}

}  // namespace

DepMagWindow::DepMagWindow(Context& cx)
    : ui::Window(nullptr, {}), cx_(cx), model_(cx), ui_(std::make_unique<Ui::DepMagWindow>()) {
  ui_->setupUi(this);
  set_escape_closes(true);
  // The status text sits in the form's columns: as wide as its longest text,
  // so the boxes do not shift when a deposit changes status.
  int widest = 0;
  for (const char* st : {"0", "A", "Z", "S"})
    widest = std::max(widest, ui_->lbl_status_txt->fontMetrics().horizontalAdvance(
                                  q(status_text(st))));
  ui_->lbl_status_txt->setMinimumWidth(widest);
  src_ = std::make_unique<ui::AliasGridSource>(cx_, "DPZ");
  grid_ = new ui::GridView(*src_, ui_->grid_box);
  grid_->setObjectName("Grid1");
  auto* box = new QVBoxLayout(ui_->grid_box);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(grid_);
  // The last argument names the sort order tied to the column; columns that pass none get an empty
  // one.
  auto col = [&](const char* field, const char* header, int width, const char* order = "") {
    ui::GridColumn c = src_->column(field, QString::fromUtf8(header), width);
    c.order = order;
    return c;
  };
  ui::GridColumn indeks = col("INDEKS", "Indeks", 65);
  indeks.format = [](const Value& v) {
    return v.number() == 0 ? QString() : number(v.number(), 0);
  };
  grid_->set_columns({col("NUM_EWID", "Num.ewid", 60), col("DATA", "Data", 75, "depoz_1"),
                      col("KONTRAH", "Ktr.ID", 55, "depoz_3"),
                      col("KONTR_NAZ", "Ktr.Nazwa", 180, "depoz_4"),
                      col("KOD_PROD", "Oznaczenie", 110, "depoz_5"), col("ILOSC", "Ilość", 55),
                      col("TERMIN", "Termin", 75), col("LOKAL", "Lokalizacja", 90),
                      col("MAGAZYN", "Magazyn", 55, "depoz_6"), indeks,
                      col("UWAGI_1", "Uwagi - 1", 150), col("UWAGI_2", "Uwagi - 2", 150)});
  grid_->set_row_style([](const ui::GridRow& r) {
    ui::RowStyle st;
    st.background = ui::rgb_colour(status_colour(r.text("STATUS")));
    return st;
  });
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  ui::number_box(ui_->pole_ktr, 6, 0, false);
  ui::date_box(ui_->pole_data);
  ui::date_box(ui_->pole_termin);
  ui::number_box(ui_->pole_ilosc, 7, 1, false);
  ui::number_box(ui_->pole_wart, 7, 1, false);
  ui::number_box(ui_->pole_cenas, 7, 2, false);
  for (QLineEdit* e : {ui_->pole_ilosc, ui_->pole_wart, ui_->pole_cenas}) ui::comma_is_point(e);
  QLineEdit* depths[5] = {ui_->pole_b1, ui_->pole_b2, ui_->pole_b3, ui_->pole_b4, ui_->pole_b5};
  for (QLineEdit* e : depths) ui::number_box(e, 2, 0, false);
  ui_->bt_wydruk->setEnabled(false);

  connect(ui_->bt_nowy, &QPushButton::clicked, this, [this] { bt_nowy(); });
  connect(ui_->bt_popraw, &QPushButton::clicked, this, [this] { bt_popraw(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { bt_zapisz(); });
  // Confirming can change the row's status, and with it the colour, the panel and the enabled
  // buttons, so grid and panel are both redrawn.
  connect(ui_->bt_potwierdz, &QPushButton::clicked, this, [this] {
    model_.bt_potwierdz();
    after_list_move();
  });
  connect(ui_->bt_zwrot, &QPushButton::clicked, this, [this] {
    model_.bt_zwrot();
    after_list_move();
  });
  connect(ui_->bt_drukuj, &QPushButton::clicked, this, [this] {
    model_.print();
    grid_->setFocus();
  });
  connect(ui_->bt_koniec, &QPushButton::clicked, this, [this] { close(); });
  connect(ui_->bt_ktr, &QPushButton::clicked, this, [this] { bt_ktr(); });
  connect(ui_->bt_tow, &QPushButton::clicked, this, [this] { bt_tow(); });
  // The season goes straight into the form and its own label. A full show_panel here would
  // overwrite boxes typed in but not yet taken over.
  connect(ui_->bt_rodzaj, &QPushButton::clicked, this, [this] {
    model_.form.rodzaj = next_season(model_.form.rodzaj);
    ui_->lbl_rodzaj->setText(q(model_.form.rodzaj));
  });
  // bt_f counts lines from 1, so button index 0 calls it with 1.
  QPushButton* rims[5] = {ui_->bt_f1, ui_->bt_f2, ui_->bt_f3, ui_->bt_f4, ui_->bt_f5};
  for (int i = 0; i < 5; ++i)
    connect(rims[i], &QPushButton::clicked, this, [this, i] { bt_f(i + 1); });
  for (auto [b, st] :
       {std::pair{ui_->bt_a, "A"}, std::pair{ui_->bt_z, "Z"}, std::pair{ui_->bt_0, "0"}})
    connect(b, &QPushButton::clicked, this, [this, st = std::string(st)] {
      model_.status_list(st);
      after_list_move();
    });
  // textEdited fires for typing but not for setText, so a redraw by show_panel does not set off a
  // customer lookup. Only the four name boxes are rewritten, which leaves the cursor and the other
  // unsaved entries alone.
  connect(ui_->pole_ktr, &QLineEdit::textEdited, this, [this](const QString& s) {
    model_.customer_typed(text::val(s.toStdString()));
    for (int i = 0; i < 4; ++i)
      findChild<QLineEdit*>(("pole_n" + std::to_string(i + 1)).c_str())
          ->setText(q(model_.form.nazwy[i]));
  });
  // after_list_move puts the focus on the grid, so it must be given back here; without that the
  // second letter typed would go to the grid and not to the search.
  connect(ui_->pole_szukaj, &QLineEdit::textEdited, this, [this](const QString& s) {
    model_.search(s.toUpper().toStdString());
    after_list_move();
    ui_->pole_szukaj->setFocus();
  });
  connect(ui_->bt_wyslij, &QPushButton::clicked, this, [this] {
    model_.export_to(t(ui_->pole_eksport), ui_->opt_xls->isChecked());
    grid_->setFocus();
  });
  // While after_list_move refreshes the grid this is skipped, because the form already holds what
  // the model wants shown.
  connect(grid_, &ui::GridView::row_changed, this, [this](qint64) {
    if (showing_) return;
    model_.show_current();
    show_panel();
  });
  connect(grid_, &ui::GridView::row_activated, this, [this](qint64) {
    model_.double_click();
    after_list_move();
  });
  // The clicked row is made current first, so that the model acts on the row under the pointer. A
  // negative row means no row was hit, and the current one stays.
  connect(grid_, &ui::GridView::right_clicked, this, [this](qint64 row) {
    if (row >= 0) grid_->go_to_row(row);
    model_.right_click();
    after_list_move();
  });
  connect(grid_, &ui::GridView::header_clicked, this, [this](int) {
    // the order changes; an entry in the panel stays open
    grid_->refresh();
  });
  show_panel();
  set_front_control(ui_->bt_koniec);
}

// Defined here because the header's smart pointers need the complete types to delete what they
// hold.
DepMagWindow::~DepMagWindow() = default;

// A filter lasts only while the window is active. The early return spares the refresh when no
// condition is set.
void DepMagWindow::deactivated() {
  if (model_.filter_conditions() == 0) return;
  model_.drop_filter();
  grid_->refresh();
}

// To be called after a model command that has already filled the form: the form is not reloaded
// here. showing_ silences row_changed while the grid refreshes and moves to the current row, so
// the panel is drawn once, at the end, and not from a half-finished move. The focus ends on the
// grid, and a caller wanting it elsewhere must set it afterwards.
void DepMagWindow::after_list_move() {
  showing_ = true;
  grid_->refresh();
  grid_->show_current();
  showing_ = false;
  show_panel();
  grid_->setFocus();
}

// Overwrites every entry box from the form, so text typed since the last take_panel is lost.
void DepMagWindow::show_panel() {
  const DepositForm& f = model_.form;
  ui_->pole_ktr->setText(f.kontrah == 0 && model_.mode() != 'S' ? "0" : number(f.kontrah, 0));
  QLineEdit* names[4] = {ui_->pole_n1, ui_->pole_n2, ui_->pole_n3, ui_->pole_n4};
  for (int i = 0; i < 4; ++i) names[i]->setText(q(f.nazwy[i]));
  ui_->lbl_status->setText(q(f.status));
  ui_->lbl_status_txt->setText(q(status_text(f.status)));
  ui_->pole_data->setText(date_text(f.data));
  // Only hours and minutes are shown: "08:15:42" appears as "08:15". take_panel relies on this
  // same cut to tell whether the time was edited.
  ui_->pole_godz->setText(q(text::left(f.godzina, 5)));
  ui_->pole_termin->setText(date_text(f.termin));
  ui_->pole_data_zwr->setText(date_text(f.data_zwr));
  ui_->pole_godz_zwr->setText(q(text::left(f.godz_zwr, 5)));
  ui_->pole_nazwa->setText(q(f.nazwa));
  ui_->pole_kod->setText(q(f.kod_prod));
  ui_->pole_ilosc->setText(number(f.ilosc, 1));
  ui_->pole_jm->setText(q(f.jedn_miary));
  ui_->pole_wart->setText(number(f.wartosc, 1));
  ui_->pole_cenas->setText(number(f.cenas, 2));
  ui_->pole_mag->setText(q(f.magazyn));
  ui_->pole_lok->setText(q(f.lokal));
  ui_->pole_uw1->setPlainText(q(f.uwagi_1));
  ui_->pole_uw2->setPlainText(q(f.uwagi_2));
  ui_->lbl_rodzaj->setText(q(f.rodzaj));
  QLineEdit* o[5] = {ui_->pole_o1, ui_->pole_o2, ui_->pole_o3, ui_->pole_o4, ui_->pole_o5};
  QLineEdit* fl[5] = {ui_->pole_f1, ui_->pole_f2, ui_->pole_f3, ui_->pole_f4, ui_->pole_f5};
  QLineEdit* b[5] = {ui_->pole_b1, ui_->pole_b2, ui_->pole_b3, ui_->pole_b4, ui_->pole_b5};
  // The form keeps five tyre lines, and index i here belongs to the boxes numbered i + 1.
  for (int i = 0; i < 5; ++i) {
    o[i]->setText(q(f.opony[i].opis));
    fl[i]->setText(q(f.opony[i].felga));
    b[i]->setText(QString::number(f.opony[i].bieznik));
  }
  QLabel* st[5] = {ui_->lbl_stamp1, ui_->lbl_stamp2, ui_->lbl_stamp3, ui_->lbl_stamp4,
                   ui_->lbl_stamp5};
  for (int i = 0; i < 5; ++i) st[i]->setText(q(f.stamps[i]));
  // Locks and buttons follow each redraw, so code that changes the mode needs to call only
  // show_panel.
  set_controls();
}

// Derives what may be edited or clicked from the model's mode; confirming and returning are
// decided by the model itself.
void DepMagWindow::set_controls() {
  const char m = model_.mode();
  const bool edit = m != 'S';
  ui_->bt_zapisz->setEnabled(edit);
  ui_->bt_nowy->setEnabled(!edit);
  ui_->bt_popraw->setEnabled(!edit);
  ui_->bt_potwierdz->setEnabled(model_.may_confirm());
  ui_->bt_zwrot->setEnabled(model_.may_return());
  // The name and rim boxes are not switched here, and take_panel does not read them: names follow
  // the customer number, and rims change through bt_f1 to bt_f5.
  for (QLineEdit* e :
       {ui_->pole_ktr, ui_->pole_termin, ui_->pole_nazwa, ui_->pole_kod, ui_->pole_ilosc,
        ui_->pole_jm,  ui_->pole_wart,   ui_->pole_cenas, ui_->pole_mag, ui_->pole_lok,
        ui_->pole_o1,  ui_->pole_o2,     ui_->pole_o3,    ui_->pole_o4,  ui_->pole_o5,
        ui_->pole_b1,  ui_->pole_b2,     ui_->pole_b3,    ui_->pole_b4,  ui_->pole_b5})
    e->setReadOnly(!edit);
  ui_->pole_uw1->setReadOnly(!edit);
  ui_->pole_uw2->setReadOnly(!edit);
  // A correction keeps the acceptance date and time: their boxes open only for a new entry.
  ui_->pole_data->setReadOnly(m != 'N');
  ui_->pole_godz->setReadOnly(m != 'N');
  for (QPushButton* b :
       {ui_->bt_f1, ui_->bt_f2, ui_->bt_f3, ui_->bt_f4, ui_->bt_f5, ui_->bt_rodzaj})
    b->setEnabled(edit);
}

// The reverse of show_panel for the typed boxes. The season, the rims, the customer names and the
// goods index are not read back, since their own handlers or the model write them into the form.
void DepMagWindow::take_panel() {
  DepositForm& f = model_.form;
  f.kontrah = text::val(t(ui_->pole_ktr));
  // Only a new entry may set the acceptance date and time; in a correction the form's values stay
  // untouched.
  if (model_.mode() == 'N') {
    f.data = date_of(ui_->pole_data);
    const std::string g = text::alltrim(t(ui_->pole_godz));
    // The box has no seconds, so an unchanged time must not be written back. With "08:15:42" in
    // the form, a box still reading "08:15" keeps the 42 seconds, while "09:30" becomes
    // "09:30:00".
    if (g != text::left(f.godzina, 5)) f.godzina = text::left(g, 5) + ":00";
  }
  f.termin = date_of(ui_->pole_termin);
  f.nazwa = t(ui_->pole_nazwa);
  f.kod_prod = t(ui_->pole_kod);
  f.ilosc = ui::typed_number(ui_->pole_ilosc);
  f.jedn_miary = t(ui_->pole_jm);
  f.wartosc = ui::typed_number(ui_->pole_wart);
  f.cenas = ui::typed_number(ui_->pole_cenas);
  f.magazyn = text::upper(t(ui_->pole_mag));
  f.lokal = t(ui_->pole_lok);
  f.uwagi_1 = ui_->pole_uw1->toPlainText().toStdString();
  f.uwagi_2 = ui_->pole_uw2->toPlainText().toStdString();
  QLineEdit* o[5] = {ui_->pole_o1, ui_->pole_o2, ui_->pole_o3, ui_->pole_o4, ui_->pole_o5};
  QLineEdit* b[5] = {ui_->pole_b1, ui_->pole_b2, ui_->pole_b3, ui_->pole_b4, ui_->pole_b5};
  for (int i = 0; i < 5; ++i) {
    f.opony[i].opis = t(o[i]);
    f.opony[i].bieznik = static_cast<int>(text::val(t(b[i])));
  }
}

// The order matters: the model changes the mode, show_panel then unlocks the boxes, and only after
// that does the cursor go to the customer.
void DepMagWindow::bt_nowy() {
  model_.bt_nowy();
  show_panel();
  ui_->pole_ktr->setFocus();
}

void DepMagWindow::bt_popraw() {
  model_.bt_popraw();
  // The panel reads the mode afresh, so the boxes open only if the model has really left 'S'.
  show_panel();
  ui_->pole_ktr->setFocus();
}

// The model saves from its form, so the boxes must be taken over first. Without a customer the
// cursor goes to that box. Any result other than Saved skips the redraw, which leaves the typed
// entries and the mode on screen.
void DepMagWindow::bt_zapisz() {
  if (model_.mode() == 'S') return;
  take_panel();
  const DepositSave r = model_.bt_zapisz();
  if (r == DepositSave::NoCustomer) {
    ui_->pole_ktr->setFocus();
    return;
  }
  if (r == DepositSave::Saved) after_list_move();
}

// line runs from 1 to 5 and maps to opony[line - 1]; other values are ignored, as is a call in
// mode 'S'. take_panel does not touch the rim, so next_rim steps on from the value last set here
// or loaded, and only that one box is rewritten.
void DepMagWindow::bt_f(int line) {
  if (model_.mode() == 'S' || line < 1 || line > 5) return;
  take_panel();
  TyreLine& tl = model_.form.opony[line - 1];
  tl.felga = next_rim(tl.felga);
  findChild<QLineEdit*>(("pole_f" + std::to_string(line)).c_str())->setText(q(tl.felga));
}

// Works in both modes. In 'S' the chosen customer goes to the model to act on the list, with 0
// passed when nothing was confirmed; while editing it fills the customer of the open entry.
// glob_odb carries the number into get_ktr and back out.
void DepMagWindow::bt_ktr() {
  // Typed text is saved into the form first, or the show_panel at the end would wipe it.
  take_panel();
  ui_->bt_ktr->setEnabled(false);
  trade::set_var(cx_, "glob_odb", Value(model_.form.kontrah, 0));
  const double before = model_.form.kontrah;
  const Value shown = shell::lib::run_or_tell(cx_, "get_ktr", {Value(1), Value("O")});
  ui_->bt_ktr->setEnabled(true);
  const double chosen = trade::var_num(cx_, "glob_odb");
  // The type is checked before the value is read, so a result that is not logical counts as not
  // confirmed.
  const bool confirmed = shown.is_logical() && shown.logical();
  if (model_.mode() == 'S') {
    model_.customer_chosen(confirmed ? chosen : 0);
    after_list_move();
    return;
  }
  // A cancelled choice while editing must leave no trace. If the form has customer 120 and the
  // picker leaves 450 in glob_odb unconfirmed, the variable goes back to 120 and neither form nor
  // panel changes.
  if (!confirmed || chosen == 0) {
    trade::set_var(cx_, "glob_odb", Value(before, 0));
    return;
  }
  model_.customer_chosen(chosen);
  show_panel();
}

// Works while editing only. glob_indeks takes the present goods index into get_tow and brings the
// chosen one back. The boxes are taken over first so that they survive the redraw; an unconfirmed
// choice returns with the form's index as it was.
void DepMagWindow::bt_tow() {
  if (model_.mode() == 'S') return;
  take_panel();
  trade::set_var(cx_, "glob_indeks", Value(model_.form.indeks, 0));
  const Value shown = shell::lib::run_or_tell(cx_, "get_tow", {Value(1), Value("")});
  if (!shown.is_logical() || !shown.logical()) return;
  model_.goods_chosen(trade::var_num(cx_, "glob_indeks"));
  show_panel();
}

void register_dep_mag(Registry& r) {
  ui::add_window_class(
      r, "dep_mag",
      [](Context& cx, std::vector<Value>&) -> QWidget* { return new DepMagWindow(cx); }, false);
  // Opens the window through the registry of open windows, which is created on first use, under
  // the key "dep_obj" and not under the procedure's own name. The result tells only whether there
  // is a window, not whether anything was saved in it.
  r.add("dep_mag", [](Context& cx, std::vector<Value>&) {
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    auto opened = cx.windows->open("dep_obj", [&]() -> QWidget* {
      auto* w = new DepMagWindow(cx);
      // Qt deletes the window when it closes, so no pointer to it may be kept beyond that.
      w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
    return Value(opened.window != nullptr);
  });
}

}  // namespace qel::service
