/*
 * Runs the till window: settling open invoices, purchases and advances on page 1, the operations
 * of one till and day on page 2, the archive of advance invoices on page 3, and period reports and
 * export on page 4. Procedures such as ref_zlkas, show_kas_zlc and ref_rapkas work through
 * variables and arrays in cx_.vars, and the window then copies these into its boxes and tables.
 * The session's record positions are shared state too: picking a row moves FAKT, DOST, WPL, OPK or
 * FAKTZ, and later steps read from where it stands. Controls are connected only after the form is
 * built and open_cash_window has succeeded, so a window that failed to open reacts to nothing.
 */
#include "pos/cashdesk/kasa_window.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/option_group.h"
#include "platform/ui/page_frame.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_export.h"
#include "pos/cashdesk/cash_lists.h"
#include "pos/cashdesk/cash_payments.h"
#include "pos/cashdesk/cash_print.h"
#include "pos/cashdesk/cash_start.h"
#include "pos/cashdesk/kasa_kpw_window.h"
#include "pos/common/library_procs.h"
#include "shell/lib/dates.h"
#include "shell/lib/firm_header.h"
#include "shell/lib/not_built.h"
#include "shell/lib/text.h"
#include "shell/users/tak_nie_window.h"
#include "trade/trade_env.h"
#include "ui_kasa_window.h"

namespace qel::pos {
namespace {

// The order matters: zakres() walks through this list with a modulo of 4, so a new kind means
// changing that number as well.
constexpr const char* kKinds[] = {"FAK", "ZAK", "BLK", "NEW"};

using ui::q;

// BLK has no test of its own; it gets the last caption, as would any unknown kind.
std::string caption_of(const std::string& kind) {
  if (kind == "FAK") return "Nierozliczone faktury";
  if (kind == "ZAK") return "Nierozliczone zakupy";
  if (kind == "NEW") return "Zaliczki do zwrotu";
  return "Zaliczki do wpłaty";
}

void bold(QLabel* l, bool on) {
  QFont f = l->font();
  f.setBold(on);
  l->setFont(f);
}

// has_status is a string of right letters, and the letter may stand anywhere in it.
bool has_right(Context& cx, char r) {
  return trade::var_text(cx, "has_status").find(r) != std::string::npos;
}

// A two-character number with its padding blanks turned into zeros, for the year part of document
// numbers: 5 gives " 5" and then "05".
std::string zero2(double v) {
  std::string s = text::str(v, 2);
  for (char& c : s)
    if (c == ' ') c = '0';
  return s;
}

// The rows of an array into a table's cells, the last column hidden.
void fill_table(QTableWidget* t, const vars::Array* a, int rows) {
  // clearContents also deletes the old items, so a missing array leaves empty cells and no stale
  // rows from the last list.
  t->clearContents();
  if (!a) return;
  const int cols = static_cast<int>(a->cols());
  t->setColumnCount(cols);
  // The table keeps at least one row even when the count is 0, and the loop then still asks the
  // array for its first row. Array cells count from 1 and table cells from 0, hence the r - 1 and
  // c - 1 below.
  t->setRowCount(std::max(rows, 1));
  for (int r = 1; r <= std::max(rows, 1); ++r)
    for (int c = 1; c <= cols; ++c)
      if (const Value* v = a->at(static_cast<size_t>(r), static_cast<size_t>(c)))
        t->setItem(r - 1, c - 1, new QTableWidgetItem(q(cell_text(*v))));
  t->setColumnHidden(cols - 1, true);
}

}  // namespace

// Accepts an invoice date from ten days before the working date to three days after it, both ends
// included. With a working date of the 15th, the 5th and the 18th pass, the 4th and the 19th do
// not. An empty date, which is what box_date returns for unreadable text, is refused.
bool invoice_date_ok(Date invoice, Date working) {
  return !invoice.empty() && invoice.jdn() >= working.jdn() - 10 &&
         invoice.jdn() <= working.jdn() + 3;
}

// What is still missing from a payment: due 100, cash 60 and card 30 give 10. Paying too much
// gives a negative result, so 120 in cash for the same sum gives -20. The rounding lets
// amounts_edited compare the result with exactly 0.
double shortfall(double due, double cash, double card) {
  return trade::r2(due - cash - card);
}

KasaWindow::KasaWindow(Context& cx, QWidget* parent)
    : ui::Window(parent), cx_(cx), ui_(std::make_unique<Ui::KasaWindow>()) {
  setObjectName("kasa");
  build();
  // From here on opened_ tells whether the window is usable; activated() tests it as well, so a
  // failed opening loads no lists.
  opened_ = open_cash_window(cx_);
  if (!opened_) return;
  connect_controls();
  cx_.vars->set("glob_zal", Value("FAK"));
  box("pole_dataf")->set_value(text::dtoc(sdate(cx_)));
  box("pole_data")->set_value(text::dtoc(sdate(cx_)));
  box("pole_folder")->set_value("c:\\raporty");
  int y = 0, m = 0, d = 0;
  sdate(cx_).ymd(y, m, d);
  // Both periods, on pages 3 and 4, start as the first day of the working month up to the working
  // date.
  const std::string first = text::dtoc(*Date::from_ymd(y, m, 1));
  box("pole_od")->set_value(first);
  box("pole_do")->set_value(text::dtoc(sdate(cx_)));
  box("pole_od4")->set_value(first);
  box("pole_do4")->set_value(text::dtoc(sdate(cx_)));
  rebuild_list();
  header_labels();
  auto* clock = new ui::ClockTimer(cx_.clock(), 6000, this);
  clock->set_handler([this] { tick(); });
  clock->start();
}

// Only the time comes from the clock; the date is the working date, which may differ from the
// calendar. The colour that header_labels() gave the label is left alone.
void KasaWindow::tick() {
  const DateTime now = cx_.clock().now();
  char hm[32];
  std::snprintf(hm, sizeof hm, "%02d:%02d", now.hour(), now.minute());
  const Date today = sdate(cx_);
  ui_->lab_data->setText(
      q(text::dtoc(today) + " - " + text::rtrim(shell::lib::dzien(today)) + " - " + hm));
}

// Defined here, where Ui::KasaWindow is a complete type, because the unique_ptr needs that to
// delete the form.
KasaWindow::~KasaWindow() = default;

void KasaWindow::build() {
  ui_->setupUi(this);
  // Every box a date is typed into: the invoice date, the payment date, the
  // day of a till's opening balance, and the periods of pages 3 and 4.
  date_boxes({"pole_dataf", "pole_data", "pole_dnia", "pole_od", "pole_do", "pole_od4",
              "pole_do4"});
  // Page 2 names its controls as the procedures do; page 1 has the same names.
  ui_->List2->setObjectName("List1");
  // From now on two boxes answer to the name pole_data. Code that means one of them has to go
  // through its ui_ pointer or search below Page2, as box_date() and fill_day() do.
  ui_->pole_dzien->setObjectName("pole_data");
  ui_->lab_kart2->setObjectName("lab_kart");
  for (const char* o : {"gotówka", "karta płatn.", "przelew", "cesja bezg."})
    ui_->opc_form->add_option(std::string("Option") + std::to_string(ui_->opc_form->count() + 1),
                              o);
  // Form numbers follow the order in which the options were added: 1 cash, 2 card, 3 transfer, 4
  // cession. form_chosen() and rejestracja() depend on these numbers. Nothing is connected yet, so
  // setting the value does not run form_chosen().
  ui_->opc_form->set_value(1);
  for (const char* o : {"Pełny", "Skrócony"})
    ui_->opc_rap->add_option("Option" + std::to_string(ui_->opc_rap->count() + 1), o);
  ui_->opc_rap->set_value(1);
  for (const char* o : {"XLS", "DBF"})
    ui_->opc_format->add_option("Option" + std::to_string(ui_->opc_format->count() + 1), o);
  ui_->opc_format->set_value(1);
  for (const char* o : {"1250", "852"})
    ui_->opc_strkod->add_option("Option" + std::to_string(ui_->opc_strkod->count() + 1), o);
  ui_->opc_strkod->set_value(1);
  for (const char* o : {"sprzedaż", "zakupy", "pozostałe operacje", "Całość"})
    ui_->opc_zakres->add_option("Option" + std::to_string(ui_->opc_zakres->count() + 1), o);
  // The fourth option, "Całość", is fixed, since the group is disabled right after.
  ui_->opc_zakres->set_value(4);
  ui_->opc_zakres->setEnabled(false);
  ui_->ch_fak->setChecked(true);
  ui_->ch_fak->setEnabled(false);
  for (QWidget* w : {static_cast<QWidget*>(ui_->bt_vud), static_cast<QWidget*>(ui_->bt_yop),
                     static_cast<QWidget*>(ui_->bt_yem)})
    w->setEnabled(false);
  ui_->comm_rej->setEnabled(false);
  // Tab indexes count from 0, so this is the fifth tab; header_labels() uses index 3 for the
  // fourth.
  ui_->pgf->setTabEnabled(4, false);
  // The boxes for a till's opening balance stay hidden until ustaw_stan() shows them;
  // zapisz_stan() hides the same seven again, so the three lists have to stay alike.
  for (QWidget* w :
       {static_cast<QWidget*>(ui_->lbl_dnia), static_cast<QWidget*>(ui_->pole_dnia),
        static_cast<QWidget*>(ui_->lbl_kasa_sp), static_cast<QWidget*>(ui_->pole_kasa_sp),
        static_cast<QWidget*>(ui_->lbl_stan_sp), static_cast<QWidget*>(ui_->pole_stan_sp),
        static_cast<QWidget*>(ui_->bt_zap_sp)})
    w->hide();
  for (QTableWidget* t : {ui_->List1, ui_->List2, ui_->Grid1}) {
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
  }
  ui_->List2->setColumnCount(8);
  ui_->List2->setHorizontalHeaderLabels(
      {"", "Data operacji", "Numer", "Wpłata", "Wypłata", "Ktr.ID", "Kontrahent", ""});
  ui_->Grid1->setColumnCount(6);
  ui_->Grid1->setHorizontalHeaderLabels(
      {"Data", "Numer", QString::fromUtf8("Wartość"), "Kwota VAT", "Platnik", "Opis"});
  // Mouse events of a table arrive at its viewport, not at the table widget, so the filter has to
  // sit there for eventFilter() to see the right button.
  ui_->Grid1->viewport()->installEventFilter(this);
  ui_->List1->viewport()->installEventFilter(this);
  ui_->bt_dupl->installEventFilter(this);
}

void KasaWindow::connect_controls() {
  connect(ui_->bt_zakr, &QPushButton::clicked, this, [this] { zakres(); });
  connect(ui_->bt_qel, &QPushButton::clicked, this, [this] { system_qel(); });
  // Qt counts rows from 0; the row handlers of this window take them from 1, like the arrays they
  // look into.
  connect(ui_->List1, &QTableWidget::cellClicked, this, [this](int r, int) { choose_row(r + 1); });
  connect(ui_->opc_form, &ui::OptionGroup::changed, this, [this](int v) { form_chosen(v); });
  // textEdited comes only from the user's typing, not from values set by code, so filling the two
  // amounts does not recalculate the shortfall. form_chosen() therefore calls amounts_edited()
  // itself.
  connect(ui_->pole_wplata, &QLineEdit::textEdited, this, [this] { amounts_edited(); });
  connect(ui_->pole_karta, &QLineEdit::textEdited, this, [this] { amounts_edited(); });
  connect(ui_->comm_rej, &QPushButton::clicked, this, [this] { rejestracja(); });
  connect(ui_->bt_wyloguj, &QPushButton::clicked, this, [this] { wyloguj(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { release(); });
  connect(ui_->SALON, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "main_qel"); });
  connect(ui_->bt_dzien_m, &QPushButton::clicked, this, [this] { day_step(-1); });
  connect(ui_->bt_dzien_p, &QPushButton::clicked, this, [this] { day_step(1); });
  connect(ui_->bt_kasa_m, &QPushButton::clicked, this, [this] { till_step(-1); });
  connect(ui_->bt_kasa_p, &QPushButton::clicked, this, [this] { till_step(1); });
  connect(ui_->bt_dzis, &QPushButton::clicked, this, [this] { day_step(0); });
  connect(ui_->bt_kpkw, &QPushButton::clicked, this, [this] { kp_kw(); });
  connect(ui_->bt_ust, &QPushButton::clicked, this, [this] { ustaw_stan(); });
  connect(ui_->bt_zap_sp, &QPushButton::clicked, this, [this] { zapisz_stan(); });
  // When the table loses its current cell Qt reports row -1, which becomes 0 here; archive_row()
  // finds no item for it and returns.
  connect(ui_->Grid1, &QTableWidget::currentCellChanged, this,
          [this](int r, int, int, int) { archive_row(r + 1); });
  connect(ui_->bt_dupl, &QPushButton::clicked, this, [this] { duplikat(false); });
  connect(ui_->bt_storno, &QPushButton::clicked, this, [this] { storno(); });
  connect(ui_->bt_rap, &QPushButton::clicked, this, [this] {
    // The daily report covers the day shown on page 2, as both start and end of the period; an
    // unreadable date falls back to the working date. The final 1 is the report kind that page 4
    // takes from opc_rap, where 1 is "Pełny".
    const Date d = text::ctod(ui_->pole_dzien->value()).value_or(sdate(cx_));
    drk_rap_kas(cx_, text::val(ui_->pole_kasa->value()), d, d, 1);
  });
  connect(ui_->bt_drk_okres, &QPushButton::clicked, this, [this] {
    // The button is out of reach while the report runs, so a second click cannot start it again;
    // the other report buttons are disabled for the same reason.
    ui_->bt_drk_okres->hide();
    drk_rap_kas(cx_, ui_->pole_nr_kasy->value(),
                text::ctod(ui_->pole_od4->value()).value_or(Date()),
                text::ctod(ui_->pole_do4->value()).value_or(Date()), ui_->opc_rap->value());
    ui_->bt_drk_okres->show();
  });
  connect(ui_->bt_rej, &QPushButton::clicked, this, [this] {
    ui_->bt_rej->setEnabled(false);
    print_sales_register(cx_, text::ctod(ui_->pole_od->value()).value_or(Date()),
                         text::ctod(ui_->pole_do->value()).value_or(Date()));
    ui_->bt_rej->setEnabled(true);
  });
  connect(ui_->bt_drk_zal, &QPushButton::clicked, this, [this] {
    ui_->bt_drk_zal->setEnabled(false);
    print_settled_advances(cx_);
    ui_->bt_drk_zal->setEnabled(true);
  });
  connect(ui_->bt_pokaz, &QPushButton::clicked, this, [this] { pokaz(); });
  connect(ui_->List2, &QTableWidget::cellClicked, this,
          [this](int r, int) { day_row_highlighted(r + 1); });
  connect(ui_->List2, &QTableWidget::cellDoubleClicked, this,
          [this](int r, int) { day_row_duplicate(r + 1); });
  connect(ui_->bt_wyslij, &QPushButton::clicked, this, [this] { wyslij(); });
  connect(ui_->bt_odb, &QPushButton::clicked, this, [this] { contractors("O"); });
  connect(ui_->bt_dst, &QPushButton::clicked, this, [this] { contractors("D"); });
}

// The contractor file for look-up; one still open takes the typing in its search.
void KasaWindow::contractors(const char* kind) {
  // With the look-up already open, the kind asked for is not applied: the window just comes
  // forward as it is.
  if (QWidget* open = cx_.windows ? cx_.windows->find("get_kl_obj") : nullptr) {
    cx_.windows->bring_to_front("get_kl_obj");
    if (QWidget* seek = open->findChild<QWidget*>("pole_seek")) seek->setFocus();
    return;
  }
  // Both variables are reset before get_ktr runs, so a choice left from an earlier look-up is not
  // taken for a new one.
  cx_.vars->set("glob_odb", Value(0));
  cx_.vars->set("glob_pth", Value(""));
  shell::lib::run_or_tell(cx_, "get_ktr", {Value(0), Value(kind)});
}

QTableWidget* KasaWindow::list() const {
  return ui_->List1;
}
QTableWidget* KasaWindow::day_list() const {
  return ui_->List2;
}
QTableWidget* KasaWindow::archive() const {
  return ui_->Grid1;
}

// Gives an empty Date for unreadable text or an unknown box, so callers test empty() instead of
// handling an error. pole_data is taken from the ui_ pointer because page 2 has a box of the same
// name.
Date KasaWindow::box_date(const char* name) const {
  const ui::TextBox* b = name == std::string("pole_data") ? ui_->pole_data : box(name);
  return b ? text::ctod(b->value()).value_or(Date()) : Date();
}

void KasaWindow::header_labels() {
  const Date today = sdate(cx_);
  const Date calendar = cx_.clock().today();
  ui_->lab_data->setText(q(text::dtoc(today) + " - " + text::rtrim(shell::lib::dzien(today))));
  // Black when the working date is the calendar date, green when it lies before it, red when it
  // lies ahead.
  ui_->lab_data->setStyleSheet(today == calendar  ? "color: black"
                               : today < calendar ? "color: green"
                                                  : "color: red");
  ui_->lab_user->setText(q(text::alltrim(trade::var_text(cx_, "has_imie")) + " " +
                           text::alltrim(trade::var_text(cx_, "has_nazwisko"))));
  ui_->lab_user->setStyleSheet(
      text::left(trade::var_text(cx_, "has_status"), 1) == "A" ? "color: red" : "color: black");
  ui_->lab_kasa->setText(q(text::number_text(trade::var_num(cx_, "glob_kasa"), 0)));
  // The right 'A' may stand anywhere in has_status here, while the red user name above needs it as
  // the first letter.
  ui_->pgf->setTabEnabled(3, has_right(cx_, 'A'));
}

// Reloads the archive and the day list, which also puts page 2 back on the working date and the
// till in glob_kasa, whatever day was shown before.
void KasaWindow::activated() {
  if (!opened_) return;
  setWindowTitle(q("Tarmel-QEL v.2.72e" + shell::lib::firm_header(cx_) +
                   "  - Moduł kasowy i fakturowanie zaliczek"));
  ust_arch();
  show_day(static_cast<int>(trade::var_num(cx_, "glob_kasa")), q(text::dtoc(sdate(cx_))));
}

// --- page 1

void KasaWindow::zakres() {
  // Steps to the next kind and wraps round: FAK, ZAK, BLK, NEW, then (3 + 1) % 4 = 0 and FAK
  // again.
  const auto* it = std::find(std::begin(kKinds), std::end(kKinds), kind_);
  const size_t at = it == std::end(kKinds) ? 0 : static_cast<size_t>(it - std::begin(kKinds));
  kind_ = kKinds[(at + 1) % 4];
  cx_.vars->set("glob_zal", Value(kind_));
  rebuild_list();
}

void KasaWindow::system_qel() {
  ui_->bt_qel->setStyleSheet("background: green");
  kind_ = "FAK";
  rebuild_list();
}

// Fits page 1 to kind_ and reloads its list. The choice in the panel is not touched, so a document
// picked earlier can stay there while the list already shows another kind; chosen_kind_ remembers
// which kind it was.
void KasaWindow::rebuild_list() {
  const bool advance = kind_ == "BLK" || kind_ == "NEW";
  ui_->ch_fak->setVisible(advance);
  ui_->lab_zal->setText(q(caption_of(kind_)));
  // The fourth form of payment, cession, is offered only for advances to be returned.
  ui_->opc_form->option(4)->setVisible(kind_ == "NEW");
  ui_->lbl_rabat->setVisible(kind_ == "FAK");
  ui_->pole_rabat->setVisible(kind_ == "FAK");
  ui_->pole_zakres->set_value(kind_);
  ui_->pole_system->set_value("QEL");
  // Has to come before fill_table(), which draws the list from the array tbsz and the row count
  // tblp.
  ref_zlkas(cx_, "QEL", kind_);
  fill_table(ui_->List1, cx_.vars->array("tbsz"), static_cast<int>(trade::var_num(cx_, "tblp")));
}

// Takes the clicked document into the payment panel. The row, counted from 1, is looked up in
// tbsr, which holds record numbers beside the visible rows of tbsz; a missing or zero number means
// a row without a document, and the click is ignored.
void KasaWindow::choose_row(int row) {
  const vars::Array* recs = cx_.vars->array("tbsr");
  const Value* v = recs ? recs->at(static_cast<size_t>(row)) : nullptr;
  const uint32_t rec = v && v->is_number() ? static_cast<uint32_t>(v->number()) : 0;
  if (rec == 0) return;
  for (const char* n : {"pole_uw1", "pole_uw2", "pole_uw3"}) box(n)->set_value("");
  cx_.vars->set("glob_zal", Value(kind_));
  store::Session& s = *cx_.session;
  // The kind decides the table: FAK is read from FAKT, ZAK from DOST, and both advance kinds from
  // WPL.
  const char* alias = kind_ == "FAK" ? "FAKT" : kind_ == "ZAK" ? "DOST" : "WPL";
  if (store::WorkArea* wa = s.area(alias)) {
    if (std::string(alias) == "WPL") s.set_order(*wa, 2);
    s.set_filter(*wa, {}, {});
  }
  // If the record cannot be reached, the method ends before chosen_rec_ changes, so a record is
  // never registered that was not found.
  if (!s.go(rec, alias)) return;
  chosen_rec_ = rec;
  chosen_kind_ = kind_;
  ui_->pole_rekord->set_value(std::to_string(rec));
  std::string info;
  using trade::num;
  using trade::txt;
  if (kind_ == "FAK") {
    // Builds the document number and date, for example number 123, year 5 and suffix A as
    // "123/05/A" followed by the date.
    info = text::alltrim(text::str(num(s, "FAKT", "faktura"), 6) + "/" +
                         zero2(num(s, "FAKT", "rok")) + "/" + txt(s, "FAKT", "opis") + " " +
                         text::dtoc(trade::val(s, "FAKT", "data").date()));
  } else if (kind_ == "ZAK") {
    info = text::alltrim(txt(s, "DOST", "dokument")) +
           "   z dnia:" + text::dtoc(trade::val(s, "DOST", "z_dnia").date());
  } else {
    // An advance without an invoice number yet leaves the info box empty.
    if (num(s, "WPL", "f_zal_nr") != 0)
      info = text::alltrim(text::str(num(s, "WPL", "f_zal_nr"), 6) + "/" +
                           zero2(num(s, "WPL", "f_zal_rk")) + "/" + txt(s, "WPL", "f_zal_op") +
                           " " + text::dtoc(trade::val(s, "WPL", "f_zal_dt").date()));
    const std::string op1 = text::alltrim(txt(s, "WPL", "f_zal_op_1"));
    const std::string op2 = text::alltrim(txt(s, "WPL", "f_zal_op_2"));
    // The description stored for the invoice wins; if it is blank, the general description of the
    // payment is offered.
    box("pole_opis_1")->set_value(op1.empty() ? text::alltrim(txt(s, "WPL", "opis")) : op1);
    if (!op2.empty()) box("pole_opis_2")->set_value(op2);
  }
  box("pole_info")->set_value(info);
  ui_->comm_rej->setEnabled(true);
  // The kind and the form of payment are passed as variables, so they must be set before
  // show_kas_zlc(); fill_panel() then reads the amounts and contractor data from variables.
  cx_.vars->set("pole_zakres", Value(kind_));
  cx_.vars->set("opc_form", Value(ui_->opc_form->value()));
  show_kas_zlc(cx_);
  fill_panel();
  ui_->pole_brak->set_value("");
  ui_->lab_brak->hide();
}

// Each box takes the variable of its own name, so a box renamed in the form has to be renamed here
// and in the variables too.
void KasaWindow::fill_panel() {
  for (const char* n : {"pole_time_rej", "pole_klient", "pole_nazwa_1", "pole_nazwa_2",
                        "pole_kod_poczt", "pole_miasto", "pole_adres", "pole_nip", "pole_wart1",
                        "pole_wart2", "pole_rabat", "pole_wplata", "pole_karta"})
    box(n)->set_value(text::rtrim(cell_text(cx_.vars->get(n))));
  const bool card = ui_->opc_form->value() == 2;
  bold(ui_->lab_kart, card);
  bold(ui_->lab_got, !card);
}

// Puts the whole sum due where the chosen form expects it. With 250.00 due, forms 1 and 3 fill
// pole_wplata, form 2 fills pole_karta, and form 4 sets both to 0.00 and locks them. Form 3 locks
// the card box, because its first box then stands for the amount paid in.
void KasaWindow::form_chosen(int form) {
  const std::string due = box("pole_wart2")->value();
  ui_->lab_got->setText(form == 3 ? QString::fromUtf8("Wpłata:") : QString::fromUtf8("Gotówka:"));
  ui_->lab_kart->setText(form == 3 ? "..." : "Karta:");
  ui_->pole_wplata->setReadOnly(form == 4);
  ui_->pole_karta->setReadOnly(form == 3 || form == 4);
  ui_->pole_wplata->set_value(form == 1 || form == 3 ? due : "0.00");
  ui_->pole_karta->set_value(form == 2 ? due : "0.00");
  bold(ui_->lab_got, form == 1 || form == 4);
  bold(ui_->lab_kart, form == 2);
  // Form 4 takes neither cash nor card, so the shortfall is not worked out; it would come out as
  // the whole sum due.
  if (form != 4) amounts_edited();
}

// Shows what is missing while the user types. The label appears for any difference, so an
// overpayment shows as a negative amount. The result is only displayed; rejestracja() does not
// test it.
void KasaWindow::amounts_edited() {
  const double rest = shortfall(shell::lib::vals(box("pole_wart2")->value()),
                                shell::lib::vals(ui_->pole_wplata->value()),
                                shell::lib::vals(ui_->pole_karta->value()));
  ui_->pole_brak->set_value(rest == 0 ? std::string() : text::str(rest, 10, 2));
  ui_->lab_brak->setVisible(rest != 0);
}

void KasaWindow::clear_choice() {
  ui_->comm_rej->setEnabled(false);
  for (const char* n : {"pole_wart1", "pole_rabat", "pole_wart2", "pole_wplata", "pole_karta"})
    box(n)->set_value("0.00");
  for (const char* n : {"pole_time_rej", "pole_info", "pole_klient", "pole_nazwa_1", "pole_nazwa_2",
                        "pole_kod_poczt", "pole_miasto", "pole_adres", "pole_nip", "pole_uw1",
                        "pole_uw2", "pole_uw3", "pole_opis_1", "pole_opis_2"})
    box(n)->set_value("");
  // A zero here is what makes rejestracja() return at once until another row is chosen.
  chosen_rec_ = 0;
}

// Records the payment of the chosen document. The amounts, remarks and payment date go into fak_
// variables first, the rest goes to rej_sprz() as arguments. A refused date or a "no" leaves the
// choice in the panel; the flush and the reload of the list follow in every case.
void KasaWindow::rejestracja() {
  if (chosen_rec_ == 0) return;
  ui_->pole_dataf->setReadOnly(true);
  const int form = ui_->opc_form->value();
  vars::VarStore& v = *cx_.vars;
  v.set("fak_gotowka", Value(shell::lib::vals(ui_->pole_wplata->value()), 2));
  v.set("fak_karta", Value(shell::lib::vals(ui_->pole_karta->value()), 2));
  v.set("fak_uwaga_1", Value(box("pole_uw1")->value()));
  v.set("fak_uwaga_2", Value(box("pole_uw2")->value()));
  v.set("fak_uwaga_3", Value(box("pole_uw3")->value()));
  v.set("fak_uwaga_4", Value(""));
  v.set("fak_uwaga_5", Value(""));
  const Date paid = box_date("pole_data");
  // Only a transfer may carry a payment date typed by the user; other forms, and a transfer with
  // an unreadable date, get the working date.
  v.set("fak_dat_zapl", Value(form == 3 && !paid.empty() ? paid : sdate(cx_)));
  const Date invoice = box_date("pole_dataf");
  if (!invoice_date_ok(invoice, sdate(cx_))) {
    if (cx_.dialogs) cx_.dialogs->tell("Data faktury jest zbyt nieelegencka", "Popraw");
  } else if (cx_.dialogs && cx_.dialogs->ask_yes_no("Czy jesteś pewien, że już można?",
                                                    "POMYŚL CZY NA PEWNO...")) {
    // zakres() may have changed glob_zal since the document was picked, so the kind is set back to
    // that of the document before it is registered.
    v.set("glob_zal", Value(chosen_kind_));
    rej_sprz(cx_, chosen_rec_, form, invoice, box("pole_opis_1")->value(),
             box("pole_opis_2")->value());
    clear_choice();
  }
  cx_.session->flush();
  rebuild_list();
}

// --- header

void KasaWindow::wyloguj() {
  // Login runs again in place; both names blank afterwards means that nobody logged in, and the
  // window closes.
  shell::lib::run_or_tell(cx_, "get_user", {Value("KASA")});
  const bool nobody = text::alltrim(trade::var_text(cx_, "has_imie")).empty() &&
                      text::alltrim(trade::var_text(cx_, "has_nazwisko")).empty();
  // Whoever logs in now works this till: the start's tests hold for them too.
  if (nobody || !cashier_allowed(cx_)) {
    release();
    return;
  }
  // The till follows the new user, so later operations go to that person's till and not to the
  // previous one's.
  cx_.vars->set("glob_kasa", Value(trade::var_num(cx_, "has_kasa"), 0));
  header_labels();
}

// --- page 2

void KasaWindow::show_day(int till, const QString& day) {
  const Date d = text::ctod(day.toStdString()).value_or(sdate(cx_));
  if (till >= 1 && till <= 9) {
    cx_.vars->set("glob_kasa", Value(till));
    ui_->lab_kasa->setText(QString::number(till));
  }
  // Must run before fill_day(), which takes the day, the balances and the rows from variables and
  // arrays.
  ref_rapkas(cx_, till, d);
  fill_day();
}

void KasaWindow::fill_day() {
  // Searched below Page2 because page 1 has a pole_data too, and a search from the window could
  // find that one.
  auto* day = findChild<QWidget*>("Page2")->findChild<ui::TextBox*>("pole_data");
  day->set_value(text::dtoc(cx_.vars->get("pole_data").date()));
  ui_->pole_kasa->set_value(text::number_text(cx_.vars->get("pole_kasa").number(), 0));
  for (const char* n :
       {"pole_stan_pocz", "pole_kasa_WN", "pole_kasa_MA", "pole_stan_kon", "pole_karty"})
    box(n)->set_value(cell_text(cx_.vars->get(n)));
  ui_->lab_kp->setText(q(cx_.vars->get("lab_kp").text()));
  ui_->lab_kw->setText(q(cx_.vars->get("lab_kw").text()));
  ui_->lab_kart2->setText(q(cx_.vars->get("lab_kart").text()));
  fill_table(ui_->List2, cx_.vars->array("tbrpk"), static_cast<int>(trade::var_num(cx_, "tbrp")));
}

// Moves the shown day by the given number of days, with 0 meaning the working date. Later days are
// cut back: if the working date is the 10th and the 10th is shown, a step of 1 gives the 11th and
// then the 10th again.
void KasaWindow::day_step(int days) {
  const Date today = sdate(cx_);
  Date d = text::ctod(ui_->pole_dzien->value()).value_or(today);
  d = days == 0 ? today : d.plus_days(days);
  if (d > today) d = today;
  const double till = text::val(ui_->pole_kasa->value());
  show_day(till > 0 ? static_cast<int>(till) : static_cast<int>(trade::var_num(cx_, "glob_kasa")),
           q(text::dtoc(d)));
}

void KasaWindow::till_step(int tills) {
  const double shown_till = text::val(ui_->pole_kasa->value());
  int till = shown_till > 0 ? static_cast<int>(shown_till)
                            : static_cast<int>(trade::var_num(cx_, "glob_kasa"));
  // Stays within 1 and 10: a step back from till 1 gives 0 and is raised to 1. Till 10 can be
  // looked at, but show_day() does not make it the current till.
  till = std::clamp(till + tills, 1, 10);
  show_day(till, q(ui_->pole_dzien->value()));
}

// Shows the day and till of the operation on which OPK stands. If either is missing, both are
// replaced by the current till and the working date, so the two never come from different sources.
void KasaWindow::pokaz() {
  store::Session& s = *cx_.session;
  int till = 0;
  Date d;
  if (trade::is_open(s, "OPK") && !s.eof("OPK") && s.recno("OPK") > 0) {
    till = static_cast<int>(trade::num(s, "OPK", "kasa"));
    d = trade::val(s, "OPK", "data").date();
  }
  if (till == 0 || d.empty()) {
    till = static_cast<int>(trade::var_num(cx_, "glob_kasa"));
    d = sdate(cx_);
  }
  show_day(till, q(text::dtoc(d)));
}

// Tells when and by whom the operation in the row was entered. Record numbers come from tbrr, row
// for row; a row without one leaves the label as it was.
void KasaWindow::day_row_highlighted(int row) {
  const vars::Array* recs = cx_.vars->array("tbrr");
  const Value* v = recs ? recs->at(static_cast<size_t>(row)) : nullptr;
  const uint32_t rec = v && v->is_number() ? static_cast<uint32_t>(v->number()) : 0;
  store::Session& s = *cx_.session;
  if (rec == 0 || !s.go(rec, "OPK")) return;
  const std::string when = text::left(cell_text(trade::val(s, "OPK", "time_rej")), 16);
  const std::string login = text::rtrim(trade::txt(s, "OPK", "user"));
  std::string who = "(nieznany)";
  if (trade::is_open(s, "KODY"))
    s.scan(*s.area("KODY"), [&] {
      // Returning true goes on with the scan and false ends it at the first match. Trailing blanks
      // are cut on both sides, as fields may be padded to their width.
      if (text::rtrim(trade::txt(s, "KODY", "kod")) != login) return true;
      // Only the initial is shown, so "Anna" becomes "A."; a login not found in KODY stays
      // "(nieznany)".
      who = text::left(text::alltrim(trade::txt(s, "KODY", "imie")), 1) + ".";
      return false;
    });
  ui_->lab_oper->setText(q(when + " " + who));
}

// Offers to reprint the voucher of the double-clicked row. drk_kpw() is handed only the context,
// so the operation is passed on through the position of OPK and the variable to_kart; both are set
// before the question is asked.
void KasaWindow::day_row_duplicate(int row) {
  const vars::Array* recs = cx_.vars->array("tbrr");
  const Value* v = recs ? recs->at(static_cast<size_t>(row)) : nullptr;
  const uint32_t rec = v && v->is_number() ? static_cast<uint32_t>(v->number()) : 0;
  store::Session& s = *cx_.session;
  if (rec == 0 || !s.go(rec, "OPK") || !cx_.dialogs) return;
  const bool card = text::left(trade::txt(s, "OPK", "karta"), 1) == "T";
  cx_.vars->set("to_kart", Value(card));
  // Side WN reads as KP and any other as KW, so cash operation 17 on side WN appears as "KP-17"; a
  // card operation shows "KARTA" in place of its number.
  const std::string title =
      text::dtoc(trade::val(s, "OPK", "data").date()) + "  K" +
      (trade::txt(s, "OPK", "strona") == "WN" ? "P" : "W") + "-" +
      (card ? std::string("KARTA") : text::number_text(trade::num(s, "OPK", "numer"), 0)) +
      " kwota: " + text::number_text(trade::num(s, "OPK", "kwota"), 2) + " zł";
  if (cx_.dialogs->ask_yes_no("Czy wydrukować duplikat wskazanego dokumentu kasowego?", title))
    drk_kpw(cx_);
}

void KasaWindow::kp_kw() {
  // The dialog is modal, so the day is reloaded only after it has closed and a new operation can
  // already be in the list.
  rob_kpkw(cx_, static_cast<int>(text::val(ui_->pole_kasa->value())));
  day_step(text::ctod(ui_->pole_dzien->value()) ? 0 : 0);
}

// Switches page 2 to entering the opening balance of a till, filled with what is stored now. The
// till of the current OPK record is preferred if it lies between 1 and 9, otherwise glob_kasa is
// used.
void KasaWindow::ustaw_stan() {
  ui_->bt_ust->hide();
  ui_->List2->hide();
  int till = static_cast<int>(trade::var_num(cx_, "glob_kasa"));
  store::Session& s = *cx_.session;
  if (!s.eof("OPK") && s.recno("OPK") > 0) {
    const int t = static_cast<int>(trade::num(s, "OPK", "kasa"));
    if (t >= 1 && t <= 9) till = t;
  }
  Date first;
  double amount = 0;
  // Goes through the whole of STK, since its order is not relied on, and keeps the earliest entry
  // of this till. Without any entry the boxes start with the working date and a balance of 0.
  s.scan(*s.area("STK"), [&] {
    const Date d = trade::val(s, "STK", "data").date();
    if (static_cast<int>(trade::num(s, "STK", "kasa")) == till && (first.empty() || d < first)) {
      first = d;
      amount = trade::num(s, "STK", "kwota");
    }
    return true;
  });
  ui_->pole_dnia->set_value(text::dtoc(first.empty() ? sdate(cx_) : first));
  ui_->pole_kasa_sp->set_value(std::to_string(till));
  ui_->pole_stan_sp->set_value(text::number_text(amount, 2));
  for (QWidget* w :
       {static_cast<QWidget*>(ui_->lbl_dnia), static_cast<QWidget*>(ui_->pole_dnia),
        static_cast<QWidget*>(ui_->lbl_kasa_sp), static_cast<QWidget*>(ui_->pole_kasa_sp),
        static_cast<QWidget*>(ui_->lbl_stan_sp), static_cast<QWidget*>(ui_->pole_stan_sp),
        static_cast<QWidget*>(ui_->bt_zap_sp)})
    w->show();
  show_day(till, q(ui_->pole_dzien->value()));
}

// Stores the opening balance. On refusal the boxes stay open with what was typed, so it can be
// corrected; only success brings the list and the button back. An unreadable date is passed on as
// an empty one, which leaves the decision to set_opening_balance().
bool KasaWindow::zapisz_stan() {
  const int till = static_cast<int>(text::val(ui_->pole_kasa_sp->value()));
  const Date day = text::ctod(ui_->pole_dnia->value()).value_or(Date());
  if (!set_opening_balance(cx_, till, day, shell::lib::vals(ui_->pole_stan_sp->value())))
    return false;
  for (QWidget* w :
       {static_cast<QWidget*>(ui_->lbl_dnia), static_cast<QWidget*>(ui_->pole_dnia),
        static_cast<QWidget*>(ui_->lbl_kasa_sp), static_cast<QWidget*>(ui_->pole_kasa_sp),
        static_cast<QWidget*>(ui_->lbl_stan_sp), static_cast<QWidget*>(ui_->pole_stan_sp),
        static_cast<QWidget*>(ui_->bt_zap_sp)})
    w->hide();
  ui_->bt_ust->show();
  ui_->List2->show();
  show_day(till, q(text::dtoc(sdate(cx_))));
  return true;
}

// --- page 3

void KasaWindow::ust_arch() {
  store::Session& s = *cx_.session;
  QTableWidget* g = ui_->Grid1;
  // Filling the table and setting the current cell would otherwise emit currentCellChanged and run
  // archive_row() on a half-built list; the row is shown once by hand at the end instead.
  const QSignalBlocker quiet(g);
  g->setRowCount(0);
  if (!trade::is_open(s, "FAKTZ")) return;
  // Record numbers are gathered first and the records read afterwards, so the scan is not
  // disturbed by go() moving the same table.
  std::vector<uint32_t> recs;
  s.scan(*s.area("FAKTZ"), [&] {
    recs.push_back(s.recno("FAKTZ"));
    return true;
  });
  g->setRowCount(static_cast<int>(recs.size()));
  const QColor red(200, 30, 10), green(30, 200, 10);
  for (size_t i = 0; i < recs.size(); ++i) {
    s.go(recs[i], "FAKTZ");
    using trade::num;
    const double value = num(s, "FAKTZ", "wartosc");
    const double vat = num(s, "FAKTZ", "vat_24") + num(s, "FAKTZ", "vat_23") +
                       num(s, "FAKTZ", "vat_22") + num(s, "FAKTZ", "vat_9") +
                       num(s, "FAKTZ", "vat_8") + num(s, "FAKTZ", "vat_7");
    const std::string cells[] = {text::dtoc(trade::val(s, "FAKTZ", "data").date()),
                                 text::str(num(s, "FAKTZ", "faktura"), 6) + "/" +
                                     zero2(num(s, "FAKTZ", "rok")) + "/" +
                                     trade::txt(s, "FAKTZ", "opis"),
                                 text::number_text(value, 2),
                                 text::number_text(trade::r2(vat), 2),
                                 text::number_text(num(s, "FAKTZ", "platnik"), 0),
                                 trade::txt(s, "FAKTZ", "opis_1")};
    for (int c = 0; c < 6; ++c) {
      auto* item = new QTableWidgetItem(q(cells[c]));
      // The record number travels with the cells, so archive_row() can find the invoice without
      // relying on the order of FAKTZ.
      item->setData(Qt::UserRole, static_cast<qulonglong>(recs[i]));
      // Negative documents are red; zero counts as green.
      item->setForeground(value < 0 ? red : green);
      g->setItem(static_cast<int>(i), c, item);
    }
  }
  const int n = static_cast<int>(recs.size());
  if (n > 0) {
    // A short archive starts at its first row, a longer one near its end: 19 invoices select row
    // 0, 20 select row 4 and 100 select row 84.
    g->setCurrentCell(n < 20 ? 0 : n - 16, 0);
    archive_row(g->currentRow() + 1);
  }
}

// Shows the invoice of a row, counted from 1, and leaves FAKTZ standing on its record.
// usun_fakture() works on that position, so the two belong together.
void KasaWindow::archive_row(int row) {
  QTableWidgetItem* it = ui_->Grid1->item(row - 1, 0);
  if (!it) return;
  store::Session& s = *cx_.session;
  s.go(static_cast<uint32_t>(it->data(Qt::UserRole).toULongLong()), "FAKTZ");
  using trade::txt;
  ui_->pole_numer->set_value(ui_->Grid1->item(row - 1, 1)->text().toStdString());
  ui_->pole_data3->set_value(ui_->Grid1->item(row - 1, 0)->text().toStdString());
  ui_->pole_wart3->set_value(ui_->Grid1->item(row - 1, 2)->text().toStdString());
  ui_->pole_ktr3->set_value(ui_->Grid1->item(row - 1, 4)->text().toStdString());
  ui_->lbl_faktura->setText(text::rtrim(txt(s, "FAKTZ", "rodzaj")) == "FV" ? "Faktura:"
                                                                           : "Paragon:");
  ui_->pole_tresc->set_value(text::alltrim(txt(s, "FAKTZ", "opis_1")) + " " +
                             text::alltrim(txt(s, "FAKTZ", "opis_2")));
  std::string uwagi;
  for (int i = 1; i <= 4; ++i) {
    const std::string u = text::alltrim(txt(s, "FAKTZ", "uwaga_" + std::to_string(i)));
    // Blank remarks are skipped and the others joined by one blank, so "a", "" and "b" give "a b".
    if (!u.empty()) uwagi += (uwagi.empty() ? "" : " ") + u;
  }
  ui_->pole_uwagi3->set_value(uwagi);
  std::string name, address, nip;
  const double payer = trade::num(s, "FAKTZ", "platnik");
  // The key is the payer's number padded to six characters, so 42 is looked up with four blanks
  // before it. If the payer is not found, the three texts stay empty and clear the data of the
  // invoice shown before.
  if (trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(payer, 6)))) {
    const std::string n3 = txt(s, "ODB", "nazwa_3");
    name = text::alltrim(txt(s, "ODB", "nazwa_1")) + " " + text::alltrim(txt(s, "ODB", "nazwa_2"));
    // nazwa_3 holds two parts in one field, split after its sixth character; they are trimmed
    // separately so that one blank stands between them.
    address = text::alltrim(text::left(n3, 6)) + " " + text::alltrim(text::substr(n3, 7, 40)) +
              " " + text::alltrim(txt(s, "ODB", "nazwa_4"));
    nip = text::alltrim(txt(s, "ODB", "nip"));
  }
  ui_->pole_nazwa3->set_value(text::alltrim(name));
  ui_->pole_adres3->set_value(text::alltrim(address));
  ui_->pole_nip3->set_value(nip);
  std::string who;
  const std::string login = txt(s, "FAKTZ", "sprzedawca");
  if (trade::is_open(s, "KODY")) {
    s.scan(*s.area("KODY"), [&] {
      if (text::rtrim(txt(s, "KODY", "kod")) != text::rtrim(login)) return true;
      who = text::alltrim(txt(s, "KODY", "imie")) + " " + text::alltrim(txt(s, "KODY", "nazwisko"));
      return false;
    });
  }
  ui_->pole_wystawil->set_value(who + " " + text::dtoc(trade::val(s, "FAKTZ", "data_rej").date()) +
                                " " + text::left(txt(s, "FAKTZ", "godzina"), 5));
}

// Deletes the invoice on which FAKTZ stands. It needs the right 'A', a yes to the question and
// then the confirmation of tak_nie(); stopping at any of these leaves the table unchanged.
void KasaWindow::usun_fakture() {
  if (!has_right(cx_, 'A') || !cx_.dialogs) return;
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "FAKTZ") || s.eof("FAKTZ") || s.reccount("FAKTZ") == 0) return;
  if (!cx_.dialogs->ask_yes_no("Czy na pewno chcesz usunąć tę fakturę?!", "ROBISZ COŚ GŁUPIEGO!!!"))
    return;
  const std::string code = trade::var_text(cx_, "line_kod_kor", "Kowale budowali");
  if (!shell::users::tak_nie(cx_, "Kasowanie dokumentu", code)) return;
  trade::RecordLock lock(s, "FAKTZ");
  // Without the lock, or if the deletion fails, the method ends without a message and the list is
  // not rebuilt.
  if (!lock.held() || !s.delete_record("FAKTZ")) return;
  cx_.dialogs->tell("Skasowana, teraz pamiętaj o 'dziurze' w numeracji, pozbądź się jej...",
                    "STAŁO SIĘ...");
  ust_arch();
}

void KasaWindow::duplikat(bool first_copy) {
  // The flag is the reverse of the argument: a normal click prints a duplicate, a right click a
  // first copy.
  cx_.vars->set("glob_dupl", Value(!first_copy));
  ui_->bt_dupl->setEnabled(false);
  fak_druk(cx_, true, first_copy);
  ui_->bt_dupl->setEnabled(true);
}

// Changes no data; it only points the user to returning the advance instead.
void KasaWindow::storno() {
  if (cx_.dialogs) cx_.dialogs->tell("Raczej zrób zwrot zaliczki...", "NIE DA SIĘ");
}

// --- page 4

void KasaWindow::wyslij() {
  const std::string folder = text::alltrim(ui_->pole_folder->value());
  if (folder.empty()) return;
  ui_->bt_wyslij->setEnabled(false);
  // The second option of each group selects DBF or code page 852; any other value means XLS or
  // 1250.
  const std::string frm = ui_->opc_format->value() == 2 ? "D" : "X";
  const int cdp = ui_->opc_strkod->value() == 2 ? 852 : 1250;
  const auto written = gen_rap_kas(
      cx_, ui_->pole_nr_kasy->value(), text::ctod(ui_->pole_od4->value()).value_or(Date()),
      text::ctod(ui_->pole_do4->value()).value_or(Date()), frm, cdp, "C", folder);
  // Done is said only of a file that was written.
  if (!written.empty() && cx_.dialogs) cx_.dialogs->tell("Gotowe...", ":)");
  ui_->bt_wyslij->setEnabled(true);
}

// Gives the right mouse button its own actions. Returning true keeps the press from the widget, so
// in the archive it does not move the selection: the deletion concerns the row already current,
// not the one under the pointer.
bool KasaWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    if (watched == ui_->Grid1->viewport()) {
      usun_fakture();
      return true;
    }
    // A push button emits clicked only for the left button, so the right one is free for printing
    // a first copy; hiding the button prevents a second press meanwhile.
    if (watched == ui_->bt_dupl) {
      ui_->bt_dupl->hide();
      duplikat(true);
      ui_->bt_dupl->show();
      return true;
    }
    if (watched == ui_->List1->viewport()) {
      ui_->List1->hide();
      return true;
    }
  }
  return ui::Window::eventFilter(watched, e);
}

void register_kasa_window(Registry& r) {
  // The class is registered under the same name that the constructor gives the window as its
  // object name.
  ui::add_modeless_window_class<KasaWindow>(r, "kasa");
}

}  // namespace qel::pos
