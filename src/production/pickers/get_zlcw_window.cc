/*
 * Browses, picks, adds and corrects records of the ZLW work area, either as a picker or, with
 * window set, as a window of its own listed newest first. The grid moves the record and
 * show_current copies it into the fields; choose answers from that record. start_new and correct
 * set the mode and open the fields, and save sends them to save_work_order and returns to
 * browsing. The inner pickers talk through the same global variables the form answers in, so the
 * constructor keeps the caller's values and done puts them back on a cancel.
 */
#include "production/pickers/get_zlcw_window.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/utf8.h"
#include "platform/vars/var_store.h"
#include "production/pickers/descending_tag.h"
#include "production/pickers/work_order_records.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_get_zlcw_window.h"

namespace qel::production {
namespace {

using ui::q;

// The variables kept for the caller at opening and restored on a cancel. A variable that an inner
// picker writes but that is not listed here would keep the inner picker's value after a cancel.
const char* const kAnswers[] = {"glob_odb",     "glob_nazwa_1", "glob_nazwa_2", "glob_nazwa_3",
                                "glob_nazwa_4", "glob_nip",     "glob_forma",   "glob_plt",
                                "glob_termin",  "glob_rabat",   "glob_data",    "glob_knot"};

std::string text_of(const QLineEdit* e) {
  return e->text().toStdString();
}

}  // namespace

GetZlcwForm::GetZlcwForm(Context& cx, bool window, QWidget* parent)
    : shell::users::MalyForm(parent, {.always_on_top = !window}),
      cx_(cx),
      window_(window),
      ui_(std::make_unique<Ui::GetZlcwWindow>()),
      source_(std::make_unique<ui::AliasGridSource>(cx, "ZLW")) {
  ui_->setupUi(this);
  setObjectName("get_zlcw");
  setWindowTitle(window ? q("Zlecenia") : QString());
  if (!window) setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  set_escape_closes(true);
  // Taken before any inner picker can run, so these are still the caller's own values.
  for (const char* n : kAnswers) caller_[n] = cx_.vars->get(n);
  store::Session& s = *cx_.session;
  // The order has to be set before go_top, which then lands on the highest key of tag 1 instead of
  // the lowest. If the tag is not there, the area keeps its order.
  if (window && trade::is_open(s, "ZLW")) set_descending(s, *s.area("ZLW"), 1);
  if (trade::is_open(s, "ZLW")) s.go_top("ZLW");
  grid_ = new ui::GridView(*source_, ui_->grid_box);
  grid_->setObjectName("Grid1");
  auto* lay = new QVBoxLayout(ui_->grid_box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);
  std::vector<ui::GridColumn> cols = {source_->column("zlec_qorv", "Zlecenie", 70),
                                      source_->column("z_dnia", "z dnia", 70),
                                      source_->column("num_zemb", q("Zlec.główne"), 80),
                                      source_->column("dat_zemb", "z dnia", 80),
                                      source_->column("opis", "opis", 120),
                                      source_->column("num_ewid", "ID.", 60)};
  if (window) cols.push_back(source_->column("kontr_kat", "Kontrakt", 60));
  for (auto& c : cols) c.order.clear();
  grid_->set_columns(std::move(cols));
  ui_->pole_rekord->hide();
  ui_->pole_kod->setFocusPolicy(Qt::NoFocus);
  ui_->pole_numer->set_width_chars(10);
  ui_->pole_opis->set_width_chars(40);
  ui_->pole_knot->set_width_chars(7);
  ui_->bt_save->setEnabled(false);
  ui_->bt_kor->setEnabled(false);
  if (!window) ui_->bts_o->setToolTip(q("prawy klawisz - lista rezerwacji do fakturowania"));
  ui_->bts_o->setContextMenuPolicy(Qt::CustomContextMenu);
  // The main order field has no button of its own for its picker; eventFilter opens it on F2 or a
  // double click.
  ui_->pole_kod2->installEventFilter(this);
  connect(grid_, &ui::GridView::row_changed, this, [this] { show_current(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { choose(); });
  connect(ui_->Command4, &QPushButton::clicked, this, [this] { choose(); });
  connect(ui_->Command6, &QPushButton::clicked, this, [this] { reject(); });
  connect(ui_->bt_new, &QPushButton::clicked, this, [this] { start_new(); });
  connect(ui_->bt_kor, &QPushButton::clicked, this, [this] { correct(); });
  connect(ui_->bt_save, &QPushButton::clicked, this, [this] { save(); });
  connect(ui_->bts_o, &QPushButton::clicked, this, [this] { pick_customer(); });
  connect(ui_->bts_o, &QWidget::customContextMenuRequested, this,
          [this] { pick_ready_customer(); });
  connect(ui_->bt_knot, &QPushButton::clicked, this, [this] { pick_contract(); });
  connect(ui_->pole_seek, &QLineEdit::textChanged, this, [this](const QString& t) { search(t); });
  // textEdited fires only when the user types, so filling this field from code starts no lookup.
  // textChanged on pole_ktr fires for changes made by code as well, which is how the customer's
  // name follows the grid, the pickers and start_new.
  connect(ui_->pole_kod2, &QLineEdit::textEdited, this, [this] { main_order_typed(); });
  connect(ui_->pole_ktr, &QLineEdit::textChanged, this, [this] { show_customer(); });
  ui_->Command6->setFocusPolicy(Qt::NoFocus);
  set_front_control(grid_);
  grid_->refresh();
  grid_->show_current();
  show_current();
}

// The newest-first order is the window's own: ZLW is left ascending in that
// tag, so that every later seek of it finds an order it can seek in.
GetZlcwForm::~GetZlcwForm() {
  store::Session& s = *cx_.session;
  store::WorkArea* zlw = s.area("ZLW");
  // Once search has put tag 2 in place, the descending order is already gone and nothing is
  // changed here.
  if (window_ && zlw && zlw->order && !zlw->tag_order()) s.set_order(*zlw, 1);
}

// Qt leads both accept() and reject() through done, so one place covers every such way out. The
// variables are restored before the base class finishes the dialog.
void GetZlcwForm::done(int r) {
  // A cancel gives the caller back what it had, whatever the inner pickers wrote.
  if (r != QDialog::Accepted)
    for (const auto& [n, v] : caller_) cx_.vars->set(n, v);
  MalyForm::done(r);
}

bool GetZlcwForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ui_->pole_kod2) {
    const bool f2 =
        e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2;
    if (f2 || e->type() == QEvent::MouseButtonDblClick) {
      pick_main_order();
      // The event is swallowed, so the field itself does not act on the key or the double click.
      return true;
    }
  }
  return MalyForm::eventFilter(watched, e);
}

// Keeps the record number in a hidden field, from which save reads it back. Record 37 stores "37"
// and enables bt_kor; 0, used for a new order or when there is no row, stores "0" and disables it.
void GetZlcwForm::set_rekord(uint32_t rec) {
  ui_->pole_rekord->set_value(std::to_string(rec));
  ui_->bt_kor->setEnabled(rec != 0);
}

void GetZlcwForm::show_current() {
  store::Session& s = *cx_.session;
  const bool on_row = trade::is_open(s, "ZLW") && !s.eof("ZLW");
  auto date = [&](const char* f) {
    const Value v = on_row ? trade::val(s, "ZLW", f) : Value();
    return v.is_date() ? v.date() : Date();
  };
  // Without a row the helpers yield 0, an empty text and an empty date, so the same lines below
  // also clear the form.
  auto number = [&](const char* f) { return on_row ? trade::num(s, "ZLW", f) : 0.0; };
  auto txt = [&](const char* f) {
    return on_row ? text::rtrim(trade::txt(s, "ZLW", f)) : std::string();
  };
  ui_->pole_kod->set_value(trade::int_text(number("num_ewid")));
  ui_->pole_numer->set_value(txt("zlec_qorv"));
  set_rekord(on_row ? s.recno("ZLW") : 0);
  ui_->pole_data->set_value(date_box_text(date("data")));
  ui_->pole_opis->set_value(txt("opis"));
  ui_->pole_z_dnia->set_value(date_box_text(date("z_dnia")));
  // Changing this text runs show_customer through textChanged, so the customer's name is not set
  // here.
  ui_->pole_ktr->set_value(trade::int_text(number("odbiorca")));
  ui_->pole_knot->set_value(txt("kontr_kat"));
  ui_->pole_kod2->set_value(trade::int_text(number("num_zemb")));
  // The record names its main order by number and date together, so both go into the lookup; a
  // typed or picked number is looked up by the number alone.
  const MainOrderRef m = main_order_by_key(cx_, number("num_zemb"), date("dat_zemb"));
  ui_->pole_zlcg->set_value(m.found ? text::rtrim(m.zlec_zemb) : std::string());
  ui_->pole_z_dnia_zlcg->set_value(m.found ? date_box_text(m.z_dnia) : std::string());
}

void GetZlcwForm::show_customer() {
  ui_->pole_ktro->set_value(customer_name(cx_, text::val(text_of(ui_->pole_ktr))));
}

void GetZlcwForm::show_main_order(double num) {
  const MainOrderRef m = main_order_by_number(cx_, num);
  // An unknown number leaves the shown name and date as they were, as happens with a number that
  // is only half typed.
  if (!m.found) return;
  ui_->pole_zlcg->set_value(text::rtrim(m.zlec_zemb));
  ui_->pole_z_dnia_zlcg->set_value(date_box_text(m.z_dnia));
}

void GetZlcwForm::search(const QString& t) {
  store::Session& s = *cx_.session;
  store::WorkArea* zlw = s.area("ZLW");
  if (!zlw) return;
  // The search needs the area in tag 2, which also replaces the newest-first order of the window.
  // It stays in place after the search text is cleared.
  s.set_order(*zlw, 2);
  s.seek(*zlw, Value(text::alltrim(t.toStdString())));
  grid_->refresh();
  grid_->show_current();
  show_current();
  // Focus goes back to the search field so that the next letter is typed there, since this runs on
  // every change of the text.
  ui_->pole_seek->setFocus();
}

void GetZlcwForm::main_order_typed() {
  show_main_order(text::val(text_of(ui_->pole_kod2)));
}

void GetZlcwForm::pick_main_order() {
  store::AreaGuard guard(*cx_.session);
  // Zeroed first, so that a 0 afterwards means nothing was chosen; otherwise a number left from an
  // earlier pick would be taken for the answer.
  trade::set_var(cx_, "glob_odb", Value(0));
  shell::lib::run_or_tell(cx_, "znajdz_zlec", {Value("T")});
  const double chosen = trade::var_num(cx_, "glob_odb");
  if (chosen == 0 || !main_order_by_number(cx_, chosen).found) return;
  ui_->pole_kod2->set_value(trade::int_text(chosen));
  show_main_order(chosen);
}

void GetZlcwForm::pick_customer() {
  store::AreaGuard guard(*cx_.session);
  trade::set_var(cx_, "glob_odb", Value(0));
  shell::lib::run_or_tell(cx_, "get_ktr", {Value(1), Value("O")});
  const double code = trade::var_num(cx_, "glob_odb");
  // The picker can be opened while browsing, but its answer reaches the field only when the field
  // is open for editing.
  if (code != 0 && !ui_->pole_ktr->isReadOnly()) ui_->pole_ktr->set_value(trade::int_text(code));
}

void GetZlcwForm::pick_ready_customer() {
  // Offered only to the picker form, and only while an order is being entered or corrected.
  if (window_ || mode_ == Mode::Browse) return;
  store::AreaGuard guard(*cx_.session);
  // The customer already in the field is handed over as the starting value, so if the variable is
  // left alone the field gets the same number again.
  trade::set_var(cx_, "glob_odb", Value(text::val(text_of(ui_->pole_ktr)), 0));
  shell::lib::run_or_tell(cx_, "ask_zgot");
  const double code = trade::var_num(cx_, "glob_odb");
  if (code != 0) ui_->pole_ktr->set_value(trade::int_text(code));
}

void GetZlcwForm::pick_contract() {
  store::AreaGuard guard(*cx_.session);
  // Preset with the field's present text, which therefore comes back unchanged, apart from
  // trimming, if the picker writes nothing.
  trade::set_var(cx_, "glob_knot", Value(text_of(ui_->pole_knot)));
  const double code = text::val(text_of(ui_->pole_ktr));
  shell::lib::run_or_tell(
      cx_, "get_knot",
      {Value("O"), Value(code, 0), Value(text::alltrim(text_of(ui_->pole_ktro))), Value(0)});
  ui_->pole_knot->set_value(text::alltrim(trade::var_text(cx_, "glob_knot")));
}

void GetZlcwForm::choose() {
  store::Session& s = *cx_.session;
  const bool on_row = trade::is_open(s, "ZLW") && !s.eof("ZLW");
  const Value d = on_row ? trade::val(s, "ZLW", "data") : Value();
  write_choice(cx_, on_row ? trade::num(s, "ZLW", "num_ewid") : 0,
               on_row ? trade::txt(s, "ZLW", "zlec_qorv") : std::string(),
               d.is_date() ? d.date() : Date());
  // The choice is now the answer, so the kept values are dropped and can no longer be written over
  // it.
  caller_.clear();
  accept();
}

void GetZlcwForm::set_editable(bool on) {
  for (ui::TextBox* b : {ui_->pole_numer, ui_->pole_z_dnia, ui_->pole_opis, ui_->pole_kod2,
                         ui_->pole_ktr, ui_->pole_knot})
    b->setReadOnly(!on);
  // The field 'data' opens only for a new order and stays locked in a correction. This reads
  // mode_, so the mode must be set before set_editable(true) is called; in the other order a new
  // order would find the field still locked.
  ui_->pole_data->setReadOnly(!(on && mode_ == Mode::New));
}

void GetZlcwForm::start_new() {
  mode_ = Mode::New;
  set_editable(true);
  const std::string today = date_box_text(cx_.clock().today());
  // Record 0 marks the entry as new for save and disables bt_kor at the same time.
  set_rekord(0);
  ui_->pole_kod->set_value("0");
  ui_->pole_numer->set_value("");
  ui_->pole_z_dnia->set_value(today);
  ui_->pole_data->set_value(today);
  ui_->pole_opis->set_value("");
  ui_->pole_kod2->set_value("0");
  ui_->pole_zlcg->set_value("");
  ui_->pole_z_dnia_zlcg->set_value("");
  ui_->pole_ktr->set_value("0");
  ui_->pole_knot->set_value("");
  ui_->bt_save->setEnabled(true);
  ui_->bt_new->setEnabled(false);
  ui_->pole_numer->setFocus();
}

void GetZlcwForm::correct() {
  // There is nothing to correct without a record. Otherwise pole_rekord is left as it is, so save
  // sends the number of the record being corrected.
  if (ui_->pole_rekord->value() == "0") return;
  mode_ = Mode::Correct;
  set_editable(true);
  ui_->bt_save->setEnabled(true);
  ui_->bt_new->setEnabled(false);
  ui_->bt_kor->setEnabled(false);
  ui_->pole_numer->setFocus();
}

void GetZlcwForm::end_in_browse() {
  mode_ = Mode::Browse;
  ui_->bt_new->setEnabled(true);
  ui_->bt_save->setEnabled(false);
}

void GetZlcwForm::save() {
  set_editable(false);
  WorkOrderForm f;
  f.rekord = static_cast<uint32_t>(text::val(ui_->pole_rekord->value()));
  f.zlec_qorv = ui_->pole_numer->value();
  f.z_dnia = date_box_value(ui_->pole_z_dnia->value());
  f.data = date_box_value(ui_->pole_data->value());
  f.opis = ui_->pole_opis->value();
  f.num_zemb = text::val(ui_->pole_kod2->value());
  f.odbiorca = text::val(ui_->pole_ktr->value());
  f.kontr_kat = ui_->pole_knot->value();
  const WorkOrderSave r = save_work_order(cx_, f);
  if (!r.written) {
    // A lacking date gives two messages, first its own and then the general one.
    if (r.no_date) cx_.dialogs->tell("Wypełnij pole 'data', możesz dzisiejszą datą", "Błąd danych");
    cx_.dialogs->tell(r.used_up ? kNumbersUsedUp : "Nie założyłem, za mało danych", ":)");
    store::Session& s = *cx_.session;
    if (trade::is_open(s, "ZLW") && !s.eof("ZLW")) {
      ui_->pole_numer->set_value(text::rtrim(trade::txt(s, "ZLW", "zlec_qorv")));
      ui_->pole_kod->set_value(trade::int_text(trade::num(s, "ZLW", "num_ewid")));
    } else {
      for (ui::TextBox* b : {ui_->pole_numer, ui_->pole_z_dnia, ui_->pole_data, ui_->pole_opis})
        b->set_value("");
      ui_->pole_kod->set_value("0");
      ui_->pole_kod2->set_value("0");
    }
  } else {
    // The entry number comes from the save's result; the grid is then reread so that the list and
    // the fields show the stored data.
    ui_->pole_kod->set_value(trade::int_text(r.num_ewid));
    grid_->refresh();
    grid_->show_current();
    show_current();
    grid_->setFocus();
  }
  // Reached after a failed save too, so another attempt begins again with start_new or correct.
  end_in_browse();
}

}  // namespace qel::production
