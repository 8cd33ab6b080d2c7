/*
 * Builds the four-page cash-desk window over the generated form and ties its buttons, boxes and
 * list to the methods below. The day view runs in one direction: show_day has pos::ref_rapkas work
 * out a till's day, and fill_day copies the resulting variables and the array tbrpk into the
 * widgets. The row methods go back the other way, turning a list row into an OPK record number
 * through the array tbrr. A second timer repeats show_day for the till and day in the boxes and is
 * stopped while a report runs. Methods that change money or numbers test the user's rights
 * themselves, whatever state their buttons are in.
 */
#include "legacy/cash_desk_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/option_group.h"
#include "platform/ui/page_frame.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/value_text.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_lists.h"
#include "pos/cashdesk/cash_print.h"
#include "pos/cashdesk/kasa_kpw_window.h"
#include "pos/common/library_procs.h"
#include "shell/lib/dates.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_cash_desk_window.h"

namespace qel::legacy {
namespace {

using ui::q;

// Period of the timer that redraws the day view. Both reports stop that timer and start it again
// with this interval.
constexpr int kRefreshMs = 20000;

// Options are numbered from 1 in caption order, so a group's value is the position of its caption:
// opc_dok with value 2 is "faktura VAT". The choice is set last, when the options exist.
void options(ui::OptionGroup* g, std::initializer_list<const char*> captions, int chosen) {
  int n = 0;
  for (const char* c : captions) g->add_option("Option" + std::to_string(++n), c);
  g->set_value(chosen);
}

void bold(QLabel* l, bool on) {
  QFont f = l->font();
  f.setBold(on);
  l->setFont(f);
}

std::string money(double v) {
  return text::number_text(v, 2);
}

// Every record of OPK with all its fields; a cell edited is written to its
// field under the record's lock.
class RawTableView : public ui::Window {
 public:
  // Fills the grid once from a scan of OPK. When OPK is not open the grid stays empty and no edit
  // handler is connected.
  RawTableView(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
    setObjectName("raw_opk");
    setWindowTitle("OPER_KAS");
    set_escape_closes(true);
    date_boxes({"pole_data", "pole_dnia", "pole_od4", "pole_do4"});
    set_release_on_close(true);
    table_ = new QTableWidget(this);
    table_->setObjectName("raw_grid");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(table_);
    store::Session& s = *cx_.session;
    store::WorkArea* wa = s.area("OPK");
    if (!wa) return;
    fields_ = wa->table->fields();
    table_->setColumnCount(static_cast<int>(fields_.size()));
    QStringList heads;
    for (const auto& f : fields_) heads << q(f.name);
    table_->setHorizontalHeaderLabels(heads);
    // The scan moves OPK's record pointer, which is shared with the rest of the program, so the
    // position is kept here and restored after the scan.
    const uint32_t back = s.recno("OPK");
    s.scan(*wa, [&] {
      const int r = table_->rowCount();
      table_->insertRow(r);
      for (size_t c = 0; c < fields_.size(); ++c) {
        auto* it = new QTableWidgetItem(ui::value_text(trade::val(s, "OPK", fields_[c].name)));
        // Each cell carries its record number, so write finds the record from the cell alone,
        // without relying on the row's position.
        it->setData(Qt::UserRole, static_cast<qulonglong>(s.recno("OPK")));
        table_->setItem(r, static_cast<int>(c), it);
      }
      return true;
    });
    if (back > 0) s.go(back, "OPK");
    // Connected only after the fill, because setItem also raises itemChanged and each loaded cell
    // would otherwise be written back to the table.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) { write(it); });
  }

 private:
  // Writes one edited cell. Nothing is written when the record cannot be reached or its lock is
  // not held. OPK stays on the edited record afterwards, so code that needs another row must
  // position it again.
  void write(QTableWidgetItem* it) {
    store::Session& s = *cx_.session;
    const auto rec = static_cast<uint32_t>(it->data(Qt::UserRole).toULongLong());
    const std::string& name = fields_[static_cast<size_t>(it->column())].name;
    if (!s.go(rec, "OPK")) return;
    // The lock is taken after the move to the record and lives to the end of the method, so both
    // the replace and the flush happen under it.
    trade::RecordLock lock(s, "OPK");
    if (!lock.held()) return;
    // The field's present value goes in beside the typed text, as the text alone does not tell the
    // type of the field.
    const Value v = ui::box_value(trade::val(s, "OPK", name), it->text());
    s.replace("OPK", {{name, v}});
    s.flush();
  }

  Context& cx_;
  QTableWidget* table_ = nullptr;
  // The fields of OPK in column order: a cell's column number is the index here.
  store::Structure fields_;
};

}  // namespace

// The order matters: build creates the widgets, the boxes then get their till and day, and only
// after that is page 2 made active, since page2 reads both from the boxes.
CashDeskForm::CashDeskForm(Context& cx, QWidget* parent)
    : ui::Window(parent, {.always_on_top = true}),
      cx_(cx),
      ui_(std::make_unique<Ui::LegacyKasa>()) {
  build();
  // The boxes start at the working date, while the header line shows the calendar date of the
  // clock; the two can differ.
  const Date today = pos::sdate(cx_);
  const DateTime now = cx_.clock().now();
  ui_->lab_data->setText(
      q(text::dtoc(now.date()) + " - " + text::rtrim(shell::lib::dzien(now.date())) + " "));
  const int till = static_cast<int>(trade::var_num(cx_, "kas_akt"));
  ui_->pole_data->set_value(text::dtoc(today));
  ui_->pole_kasa->set_value(std::to_string(till));
  ui_->pole_od4->set_value(text::dtoc(today));
  ui_->pole_do4->set_value(text::dtoc(today));
  // Kept within 1 to 9, so a kas_akt of 0 gives till 1 in the report's box.
  ui_->pole_nr_kasy->setValue(std::clamp(till, 1, kTills));
  clock_ = new ui::ClockTimer(cx_.clock(), 6000, this);
  clock_->set_handler([this] { tick(); });
  clock_->start();
  refresh_ = new ui::ClockTimer(cx_.clock(), kRefreshMs, this);
  // Reads the boxes at each run, so the redraw follows the till and day the user has moved to, not
  // those at opening.
  refresh_->set_handler([this] { show_day(shown_till(), shown_day()); });
  refresh_->start();
  user_label();
  ui_->pgf->set_active_page(2);
}

// Defined here because the header only declares Ui::LegacyKasa, and the unique_ptr needs the full
// type to delete it.
CashDeskForm::~CashDeskForm() = default;

// Sets the starting state and makes the connections. The widgets hidden here are those that do not
// belong to a receipt, the document kind chosen at the start; the opc_dok handler shows the
// buyer's fields and the transfer option for an invoice.
void CashDeskForm::build() {
  ui_->setupUi(this);
  setObjectName("kasa");
  setWindowTitle("Form2");
  options(ui_->opc_dok, {"paragon", "faktura VAT"}, 1);
  options(ui_->opc_form, {"gotówka", "karta płatn.", "przelew"}, 1);
  options(ui_->opc_rap, {"Pełny", "Skrócony"}, 1);
  options(ui_->opc_ktr, {"Odbior.", "Dostawcy", "Pracown.", "wszystkie operacje"}, 4);
  for (ui::TextBox* b : {ui_->pole_wplata, ui_->pole_karta, ui_->pole_stan_sp})
    ui::comma_is_point(b);
  auto* grid = new QGridLayout(ui_->numbers);
  for (int t = 1; t <= kTills; ++t) {
    // Tills count from 1 and the arrays from 0: the boxes of till 3 are kp_[2] and kw_[2], in grid
    // row 2.
    const size_t i = static_cast<size_t>(t - 1);
    grid->addWidget(new QLabel(QString::number(t) + ".", ui_->numbers), t - 1, 0);
    kp_[i] = new ui::TextBox(ui_->numbers);
    kw_[i] = new ui::TextBox(ui_->numbers);
    kp_[i]->setObjectName(q("numer_kp_" + std::to_string(t)));
    kw_[i]->setObjectName(q("numer_kw_" + std::to_string(t)));
    for (ui::TextBox* b : {kp_[i], kw_[i]}) b->setMaxLength(5);
    grid->addWidget(kp_[i], t - 1, 1);
    grid->addWidget(kw_[i], t - 1, 2);
  }
  lock_numbers(true);
  ui_->bt_drk_fak->hide();
  ui_->lst_rozl->hide();
  ui_->lab_brak->hide();
  ui_->pole_brak->hide();
  ui_->opc_form->option(3)->hide();
  for (QWidget* w :
       {static_cast<QWidget*>(ui_->lbl_nazwa), static_cast<QWidget*>(ui_->pole_nazwa_1),
        static_cast<QWidget*>(ui_->pole_nazwa_2), static_cast<QWidget*>(ui_->lbl_adres),
        static_cast<QWidget*>(ui_->pole_kod_poczt), static_cast<QWidget*>(ui_->pole_miasto),
        static_cast<QWidget*>(ui_->pole_adres), static_cast<QWidget*>(ui_->lbl_nip),
        static_cast<QWidget*>(ui_->pole_nip), static_cast<QWidget*>(ui_->pole_dni),
        static_cast<QWidget*>(ui_->lbl_dni), static_cast<QWidget*>(ui_->lbl_kropki)})
    w->hide();
  panel(false);
  for (QTableWidget* t : {ui_->List1, ui_->Grid1}) {
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
  }
  ui_->List1->setColumnCount(8);
  ui_->List1->setHorizontalHeaderLabels({"", "Data operacji", "Numer", QString::fromUtf8("Wpłata"),
                                         QString::fromUtf8("Wypłata"), "Ktr.ID", "Kontrahent", ""});
  // The eighth column is filled from the array like the others but is not shown.
  ui_->List1->setColumnHidden(7, true);
  // Two filters for one list: Qt delivers mouse presses to the viewport and key presses to the
  // table itself, and eventFilter tells them apart by the watched object.
  ui_->List1->viewport()->installEventFilter(this);
  ui_->List1->installEventFilter(this);
  ui_->fr_rozl->installEventFilter(this);
  ui_->lst_rozl->viewport()->installEventFilter(this);

  ui_->pgf->set_on_activate(1, [this] {
    const bool invoice = ui_->opc_dok->value() == 2;
    if (invoice) {
      // With its signals blocked the group does not run split(true), so the amounts already in the
      // boxes stay. The bold labels, which split would set, are therefore set by hand.
      const QSignalBlocker quiet(ui_->opc_form);
      ui_->opc_form->set_value(1);
      bold(ui_->lab_got, true);
      bold(ui_->lab_karta, false);
    }
  });
  ui_->pgf->set_on_activate(2, [this] { page2(); });
  ui_->pgf->set_on_activate(3, [this] { page3(); });
  ui_->pgf->set_on_activate(4, [this] { page4(); });

  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { release(); });
  connect(ui_->bt_wyloguj, &QPushButton::clicked, this, [this] { wyloguj(); });
  // Page 1.
  connect(ui_->opc_dok, &ui::OptionGroup::changed, this, [this](int v) {
    const bool invoice = v == 2;
    for (QWidget* w :
         {static_cast<QWidget*>(ui_->lbl_nazwa), static_cast<QWidget*>(ui_->pole_nazwa_1),
          static_cast<QWidget*>(ui_->pole_nazwa_2), static_cast<QWidget*>(ui_->lbl_adres),
          static_cast<QWidget*>(ui_->pole_kod_poczt), static_cast<QWidget*>(ui_->pole_miasto),
          static_cast<QWidget*>(ui_->pole_adres), static_cast<QWidget*>(ui_->lbl_nip),
          static_cast<QWidget*>(ui_->pole_nip), static_cast<QWidget*>(ui_->pole_dni),
          static_cast<QWidget*>(ui_->lbl_dni), static_cast<QWidget*>(ui_->lbl_kropki)})
      w->setVisible(invoice);
    ui_->opc_form->option(3)->setVisible(invoice);
    // A transfer is offered for an invoice only. When the document becomes a receipt while option
    // 3 is chosen, the choice falls back to option 1; the signal is blocked because split is
    // called just below anyway.
    if (!invoice && ui_->opc_form->value() == 3) {
      const QSignalBlocker quiet(ui_->opc_form);
      ui_->opc_form->set_value(1);
    }
    split(false);
  });
  connect(ui_->opc_form, &ui::OptionGroup::changed, this, [this] { split(true); });
  // Qt sends textEdited for typing only, not for text set by code, so split has to call
  // amounts_edited itself.
  connect(ui_->pole_wplata, &QLineEdit::textEdited, this, [this] { amounts_edited(); });
  connect(ui_->pole_karta, &QLineEdit::textEdited, this, [this] { amounts_edited(); });
  connect(ui_->comm_rej, &QPushButton::clicked, this, [this] {
    ui_->comm_rej->hide();
    ui_->comm_rej->show();
  });
  // Page 2.
  connect(ui_->bt_dzien_m, &QPushButton::clicked, this, [this] { day_step(-1); });
  connect(ui_->bt_dzien_p, &QPushButton::clicked, this, [this] { day_step(1); });
  connect(ui_->bt_dzis, &QPushButton::clicked, this, [this] { day_step(0); });
  connect(ui_->bt_kasa_m, &QPushButton::clicked, this, [this] { till_step(-1); });
  connect(ui_->bt_kasa_p, &QPushButton::clicked, this, [this] { till_step(1); });
  // Qt counts rows from 0, the row methods and the arrays behind them from 1.
  connect(ui_->List1, &QTableWidget::currentCellChanged, this,
          [this](int r, int, int, int) { row_chosen(r + 1); });
  connect(ui_->List1, &QTableWidget::cellDoubleClicked, this,
          [this](int r, int) { row_duplicate(r + 1); });
  connect(ui_->bt_kpkw, &QPushButton::clicked, this, [this] { kp_kw(); });
  connect(ui_->bt_ust, &QPushButton::clicked, this, [this] { ustaw_stan(); });
  connect(ui_->bt_zap_sp, &QPushButton::clicked, this, [this] { zapisz_stan(); });
  connect(ui_->bt_rap, &QPushButton::clicked, this, [this] { raport_dzienny(); });
  // Page 3.
  connect(ui_->bt_drk_okres, &QPushButton::clicked, this, [this] { raport_okresowy(); });
  connect(ui_->bt_popraw, &QPushButton::clicked, this, [this] { popraw(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { zapisz_numery(); });
  connect(ui_->bt_niedotykac, &QPushButton::clicked, this, [this] { nie_dotykac(); });
  // Page 4.
  connect(ui_->bt_dane, &QPushButton::clicked, this, [this] { dane_klienta(); });
  // Every leaving locks the buyer again, also one that changed nothing.
  connect(ui_->pole_nip4, &ui::TextBox::left, this, [this] { nip_left(); });
  for (QPushButton* b : {ui_->bt_wyst, ui_->bt_storno})
    connect(b, &QPushButton::clicked, this, [b] {
      b->hide();
      b->show();
    });
}

QTableWidget* CashDeskForm::day_list() const {
  return ui_->List1;
}
// `till` must be 1 to 9: it becomes an array index without a check. The same holds for kw_box.
ui::TextBox* CashDeskForm::kp_box(int till) const {
  return kp_[static_cast<size_t>(till - 1)];
}
ui::TextBox* CashDeskForm::kw_box(int till) const {
  return kw_[static_cast<size_t>(till - 1)];
}

// Reads the user again on activation; otherwise the label is set only at opening and after
// wyloguj.
void CashDeskForm::activated() {
  user_label();
}

// Adds the hour and minute to the header, which the constructor fills with the date and weekday
// only.
void CashDeskForm::tick() {
  const DateTime now = cx_.clock().now();
  char hm[16];
  std::snprintf(hm, sizeof hm, "%02d:%02d", now.hour(), now.minute());
  ui_->lab_data->setText(
      q(text::dtoc(now.date()) + " - " + text::rtrim(shell::lib::dzien(now.date())) + " - " + hm));
}

// The name is red when the trimmed has_status is exactly "A", black for any other status.
void CashDeskForm::user_label() {
  ui_->lab_user->setText(q(text::alltrim(trade::var_text(cx_, "has_imie")) + " " +
                           text::alltrim(trade::var_text(cx_, "has_nazwisko"))));
  ui_->lab_user->setStyleSheet(
      text::alltrim(trade::var_text(cx_, "has_status")) == "A" ? "color: red" : "color: black");
}

// Runs get_user and then looks at the names it left. The window is released only when both the
// first name and the surname are blank; with either one present it stays open under that user.
void CashDeskForm::wyloguj() {
  shell::lib::run_or_tell(cx_, "get_user");
  if (text::alltrim(trade::var_text(cx_, "has_imie")).empty() &&
      text::alltrim(trade::var_text(cx_, "has_nazwisko")).empty()) {
    release();
    return;
  }
  user_label();
}

// --- page 1

void CashDeskForm::split(bool recompute) {
  const int form = ui_->opc_form->value();
  const std::string due = text::number_text(ui::typed_number(ui_->pole_wart2), 2);
  ui_->pole_wplata->set_value(form == 1 ? due : "0.00");
  ui_->pole_karta->set_value(form == 2 ? due : "0.00");
  bold(ui_->lab_got, form == 1);
  bold(ui_->lab_karta, form == 2);
  if (recompute) amounts_edited();
}

// Shows what is still unpaid: 100.00 due with 60.00 in cash and 30.00 by card leaves 10.00. An
// overpayment shows as a negative amount, and the box and its label are hidden at zero.
void CashDeskForm::amounts_edited() {
  // Rounded before the comparison with zero: in doubles 0.30 - 0.10 - 0.20 is not exactly 0, and
  // an unrounded rest would show the box for a fully paid amount.
  const double rest =
      trade::r2(ui::typed_number(ui_->pole_wart2) - ui::typed_number(ui_->pole_wplata) -
                ui::typed_number(ui_->pole_karta));
  ui_->pole_brak->set_value(rest == 0 ? std::string() : text::str(rest, 10, 2));
  ui_->lab_brak->setVisible(rest != 0);
  ui_->pole_brak->setVisible(rest != 0);
}

// --- page 2

int CashDeskForm::shown_till() const {
  const double t = text::val(ui_->pole_kasa->value());
  return t > 0 ? static_cast<int>(t) : static_cast<int>(trade::var_num(cx_, "kas_akt"));
}

// A text that is no date counts as the working date.
Date CashDeskForm::shown_day() const {
  return text::ctod(ui_->pole_data->value()).value_or(pos::sdate(cx_));
}

// Gives the OPK record behind a list row, counted from 1. The result is 0 when the array tbrr is
// absent, has no such element or holds no number there; the callers take 0 as a row without a
// record and do nothing.
uint32_t CashDeskForm::row_record(int row) const {
  const vars::Array* recs = cx_.vars->array("tbrr");
  const Value* v = recs ? recs->at(static_cast<size_t>(row)) : nullptr;
  return v && v->is_number() ? static_cast<uint32_t>(v->number()) : 0;
}

// Sets the buttons by right, A for the start balance and K for the vouchers, then redraws the day.
void CashDeskForm::page2() {
  const bool admin = has_right(cx_, 'A');
  // Stays disabled while the start-balance panel is open. isVisibleTo is used because isVisible
  // would answer false for as long as the window itself is not on screen.
  ui_->bt_ust->setEnabled(admin && !ui_->bt_zap_sp->isVisibleTo(this));
  ui_->bt_zap_sp->setEnabled(admin);
  ui_->bt_kpkw->setEnabled(has_right(cx_, 'K'));
  show_day(shown_till(), shown_day());
}

// An empty day is replaced by the working date. After the call the variables and arrays describe
// this till and day, which row_record depends on.
void CashDeskForm::show_day(int till, Date day) {
  pos::ref_rapkas(cx_, till, day.empty() ? pos::sdate(cx_) : day);
  fill_day();
}

// The day and till boxes are rewritten only when their variables hold a date and a number;
// otherwise they keep their text. The amounts are taken from variables named like the boxes they
// go to.
void CashDeskForm::fill_day() {
  vars::VarStore& v = *cx_.vars;
  if (v.get("pole_data").is_date())
    ui_->pole_data->set_value(text::dtoc(v.get("pole_data").date()));
  if (v.get("pole_kasa").is_number())
    ui_->pole_kasa->set_value(text::number_text(v.get("pole_kasa").number(), 0));
  for (const char* n :
       {"pole_stan_pocz", "pole_kasa_WN", "pole_kasa_MA", "pole_stan_kon", "pole_karty"})
    box(n)->set_value(money(v.get(n).number()));
  ui_->lab_kp->setText(q(v.get("lab_kp").text()));
  ui_->lab_kw->setText(q(v.get("lab_kw").text()));
  ui_->lab_kart->setText(q(v.get("lab_kart").text()));
  QTableWidget* t = ui_->List1;
  // Rebuilding the list can change its current cell, and without the block that would run
  // row_chosen in the middle of the fill.
  const QSignalBlocker quiet(t);
  t->clearContents();
  const vars::Array* a = v.array("tbrpk");
  // At least one row is shown even when tbrp is 0. Without the array the list has no rows at all.
  const int rows = std::max(1, static_cast<int>(trade::var_num(cx_, "tbrp")));
  t->setRowCount(a ? rows : 0);
  if (!a) return;
  // The array counts from 1 and the table from 0: element (1, 8) lands in row 0, column 7, the
  // hidden one.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 8; ++c)
      if (const Value* cell = a->at(static_cast<size_t>(r), static_cast<size_t>(c)))
        t->setItem(r - 1, c - 1, new QTableWidgetItem(q(pos::cell_text(*cell))));
}

// 0 means the working date, other values are steps from the day shown. A step past the working
// date stops at it.
void CashDeskForm::day_step(int days) {
  const Date today = pos::sdate(cx_);
  Date d = days == 0 ? today : shown_day().plus_days(days);
  if (d > today) d = today;
  show_day(shown_till(), d);
}

// Stops at the ends instead of wrapping round: a step up from till 9 stays at 9, a step down from
// till 1 stays at 1.
void CashDeskForm::till_step(int tills) {
  show_day(std::clamp(shown_till() + tills, 1, kTills), shown_day());
}

void CashDeskForm::row_chosen(int row) {
  const uint32_t rec = row_record(row);
  if (rec == 0) return;
  ui_->lab_oper->setText(q(operation_author(cx_, rec)));
}

// Asks, then prints the voucher of the row again.
void CashDeskForm::row_duplicate(int row) {
  const uint32_t rec = row_record(row);
  if (rec == 0 || !cx_.dialogs) return;
  row_chosen(row);
  // operation_title reads OPK's current row and drk_kpw is given no record number, so OPK is
  // positioned before both.
  if (!cx_.session->go(rec, "OPK")) return;
  if (cx_.dialogs->ask_yes_no("Czy wydrukować duplikat wskazanego dokumentu kasowego?",
                              operation_title(cx_)))
    pos::drk_kpw(cx_);
}

// Cancels the row's operation after a question. The right is tested here as well as in
// cancel_operation, so a user without it is not even asked.
void CashDeskForm::row_cancel(int row) {
  const uint32_t rec = row_record(row);
  if (rec == 0 || !has_right(cx_, 'A') || !cx_.dialogs || !cx_.session->go(rec, "OPK")) return;
  if (cx_.dialogs->ask_yes_no("Czy rzeczywiście chcesz anulować ten zapis?!", operation_title(cx_)))
    cancel_operation(cx_, rec);
  // Redrawn after either answer; after a cancellation this brings in the changed amount and
  // balances.
  show_day(shown_till(), shown_day());
}

// Hands the shown till to the voucher window, then redraws the day so that a new voucher appears.
void CashDeskForm::kp_kw() {
  if (!has_right(cx_, 'K')) return;
  pos::rob_kpkw(cx_, shown_till());
  show_day(shown_till(), shown_day());
  cx_.session->flush();
}

// Swaps the day list for the start-balance fields and back. The button that opens the panel is
// disabled while it is open and otherwise needs right A.
void CashDeskForm::panel(bool shown_panel) {
  for (QWidget* w :
       {static_cast<QWidget*>(ui_->lbl_dnia), static_cast<QWidget*>(ui_->pole_dnia),
        static_cast<QWidget*>(ui_->lbl_kasa_sp), static_cast<QWidget*>(ui_->pole_kasa_sp),
        static_cast<QWidget*>(ui_->lbl_stan_sp), static_cast<QWidget*>(ui_->pole_stan_sp),
        static_cast<QWidget*>(ui_->bt_zap_sp)})
    w->setVisible(shown_panel);
  ui_->List1->setVisible(!shown_panel);
  ui_->bt_ust->setEnabled(!shown_panel && has_right(cx_, 'A'));
}

// Opens the panel with the till's earliest balance row from STK as the proposal; STK is only read
// here. If the till has 300.00 on one day and 200.00 two days before it, the earlier day and
// 200.00 are offered. Without a row it is the working date and 0.00.
void CashDeskForm::ustaw_stan() {
  if (!has_right(cx_, 'A')) return;
  const int till = shown_till();
  store::Session& s = *cx_.session;
  Date first;
  double amount = 0;
  if (trade::is_open(s, "STK"))
    s.scan(*s.area("STK"), [&] {
      const Date d = trade::val(s, "STK", "data").date();
      if (static_cast<int>(trade::num(s, "STK", "kasa")) == till && (first.empty() || d < first)) {
        first = d;
        amount = trade::num(s, "STK", "kwota");
      }
      return true;
    });
  ui_->pole_dnia->set_value(text::dtoc(first.empty() ? pos::sdate(cx_) : first));
  ui_->pole_kasa_sp->set_value(std::to_string(till));
  ui_->pole_stan_sp->set_value(money(amount));
  panel(true);
  ui_->pole_dnia->setFocus();
}

// Takes the till from the panel's own box, not from the day view. When save_start_balance refuses,
// the panel stays open with what was typed.
bool CashDeskForm::zapisz_stan() {
  if (!has_right(cx_, 'A')) return false;
  const int till = static_cast<int>(text::val(ui_->pole_kasa_sp->value()));
  // A text that is no date is passed on as an empty date, and the decision is left to
  // save_start_balance.
  const Date day = text::ctod(ui_->pole_dnia->value()).value_or(Date());
  if (!save_start_balance(cx_, till, day, ui::typed_number(ui_->pole_stan_sp))) return false;
  panel(false);
  // Shows the working date, the last day the new balance has been carried to, not the day that was
  // typed.
  show_day(till, pos::sdate(cx_));
  return true;
}

// Prints one day, so it is both the first and the last day of the report. Nothing is printed for a
// till of 0 or less or a day not later than the fixed limit.
void CashDeskForm::raport_dzienny() {
  const Date d = shown_day();
  const int till = shown_till();
  if (d <= *Date::from_ymd(1986, 8, 28) || till <= 0) return;
  // The timer's show_day would otherwise be able to recalculate the day view while the report is
  // still at work.
  refresh_->stop();
  ui_->bt_rap->setEnabled(false);
  // The last argument is the one raport_okresowy fills from opc_rap, so 1 asks for the "Pełny"
  // form.
  pos::drk_rap_kas(cx_, till, d, d, 1);
  ui_->bt_rap->setEnabled(true);
  refresh_->set_interval(kRefreshMs);
  refresh_->start();
}

// --- page 3

void CashDeskForm::page3() {
  const TillNumbers n = read_voucher_numbers(cx_);
  for (size_t i = 0; i < kTills; ++i) {
    kp_[i]->set_value(text::number_text(n[i].kp, 0));
    kw_[i]->set_value(text::number_text(n[i].kw, 0));
  }
  lock_numbers(true);
}

// Exactly one of the two buttons is enabled: the one that unlocks while the boxes are locked, the
// one that saves while they are open.
void CashDeskForm::lock_numbers(bool locked) {
  for (size_t i = 0; i < kTills; ++i) {
    kp_[i]->setReadOnly(locked);
    kw_[i]->setReadOnly(locked);
  }
  ui_->bt_popraw->setEnabled(locked);
  ui_->bt_zapisz->setEnabled(!locked);
}

// Takes its till from the page's spin box, not from the day view. A text that is no date goes on
// as an empty date, and the button is hidden until the report returns.
void CashDeskForm::raport_okresowy() {
  refresh_->stop();
  ui_->bt_drk_okres->hide();
  pos::drk_rap_kas(cx_, ui_->pole_nr_kasy->value(),
                   text::ctod(ui_->pole_od4->value()).value_or(Date()),
                   text::ctod(ui_->pole_do4->value()).value_or(Date()), ui_->opc_rap->value());
  ui_->bt_drk_okres->show();
  refresh_->set_interval(kRefreshMs);
  refresh_->start();
}

void CashDeskForm::popraw() {
  // The numbers are the administrator's: nobody else gets them unlocked.
  if (!numbering_allowed(cx_)) return;
  // The stored numbers are loaded first, so the correction starts from them. page3 also locks the
  // boxes, so the unlocking has to come after it.
  page3();
  lock_numbers(false);
  kp_[0]->setFocus();
}

// Saves the numbers of all nine tills, changed or not. Fractions are cut off, so 12.9 is saved as
// 12. When the save is refused the boxes stay open with the typed text.
bool CashDeskForm::zapisz_numery() {
  TillNumbers n{};
  for (size_t i = 0; i < kTills; ++i)
    n[i] = {std::floor(text::val(kp_[i]->value())), std::floor(text::val(kw_[i]->value()))};
  if (!save_voucher_numbers(cx_, n)) return false;
  lock_numbers(true);
  return true;
}

// Opens the raw view for a user raw_view_allowed accepts; anyone else gets a message, where
// dialogs are available. Nothing opens when OPK is not open.
void CashDeskForm::nie_dotykac() {
  if (!raw_view_allowed(cx_)) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Można pisać 'nie dotykać' a i tak znajdzie się ktoś, kto wciśnie...",
                        "No i co?");
    return;
  }
  if (!trade::is_open(*cx_.session, "OPK")) return;
  auto* view = new RawTableView(cx_, this);
  raw_ = view;
  view->open_modeless();
}

// --- page 4

void CashDeskForm::buyer_locked(bool locked) {
  for (ui::TextBox* b : {ui_->pole_nazwa4_1, ui_->pole_nazwa4_2, ui_->pole_kod4, ui_->pole_miasto4,
                         ui_->pole_adres4, ui_->pole_nip4})
    b->setReadOnly(locked);
  for (QPushButton* b : {ui_->bt_dane, ui_->bt_wyst, ui_->bt_storno}) b->setVisible(locked);
}

void CashDeskForm::page4() {
  buyer_locked(true);
  ui_->Grid1->setFocus();
}

void CashDeskForm::dane_klienta() {
  buyer_locked(false);
  ui_->pole_nazwa4_1->setFocus();
}

// A read-only box can still be entered and left, so the lock is renewed only when the fields were
// open.
void CashDeskForm::nip_left() {
  if (!ui_->pole_nip4->isReadOnly()) buyer_locked(true);
}

// Events handled here return true and go no further; all others pass to the base window.
bool CashDeskForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (watched == ui_->List1->viewport() && m->button() == Qt::RightButton) {
      const int r = ui_->List1->rowAt(static_cast<int>(m->position().y()));
      // Uses the row under the pointer, not the selected one. A press below the last row gives -1
      // and cancels nothing, but is still consumed.
      if (r >= 0) row_cancel(r + 1);
      return true;
    }
    // A press on the frame opens the list lst_rozl; a right click inside the list hides it again.
    if (watched == ui_->fr_rozl) {
      ui_->lst_rozl->show();
      return true;
    }
    if (watched == ui_->lst_rozl->viewport() && m->button() == Qt::RightButton) {
      ui_->lst_rozl->hide();
      return true;
    }
  }
  // At the keyboard: Enter asks for the duplicate, Delete for the cancellation.
  if (watched == ui_->List1 && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    const int r = ui_->List1->currentRow();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && r >= 0) {
      row_duplicate(r + 1);
      return true;
    }
    if (key == Qt::Key_Delete && r >= 0) {
      row_cancel(r + 1);
      return true;
    }
  }
  return ui::Window::eventFilter(watched, e);
}

}  // namespace qel::legacy
