/*
 * Edits the invoice settings in three windows. OpcNufWindow loads counters, accounts and
 * parameters into its form and saves each group by its own button, turning the boxes back into
 * Numbers, Accounts or Params for the free functions of the same names. OpcNuf1Window changes the
 * print options kept in the fp_ variables, and OpcNknWindow writes each edited bank account
 * straight to its MGS record. Boxes are largely found by object name, so the names in the form and
 * in the code must agree.
 */
#include "sales/options/opc_nuf_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/utf8.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_opc_nuf.h"

namespace qel::sales {

namespace {

constexpr const char* kNoAccount = "00 0000 0000 0000 0000 0000 0000 0000 0000";
constexpr const char* kAccountMask = "99 9999 9999 9999 9999 9999 9999";

using ui::q;
std::string str(const QString& s) {
  return s.toStdString();
}

// An account box: the entry mask shows only 26 digits of the longer zero
// text, so a box left at zeros saves the zero text (an unset account) again.
void set_account(QLineEdit* e, const std::string& v) {
  // The mask goes on before the text, so that the text is fitted to it, blanks between the groups
  // included.
  e->setInputMask(kAccountMask);
  e->setText(q(text::alltrim(v) == kNoAccount ? "00 0000 0000 0000 0000 0000 0000" : v));
}
// Gives the text to save. A box of zeros and blanks becomes the long zero text, while one non-zero
// digit is enough to keep the account as typed. A box left wholly empty gives an empty text, not
// the zeros.
std::string account_of(const QLineEdit* e) {
  const std::string t = text::alltrim(str(e->text()));
  bool zeros = !t.empty();
  for (char c : t)
    if (c != '0' && c != ' ') zeros = false;
  return zeros ? kNoAccount : t;
}

// The series boxes take three characters, letters as capitals.
void series_box(QLineEdit* e) {
  e->setMaxLength(3);
  // textEdited reports typing and not setText, so the handler does not call itself. setText sends
  // the cursor to the end, hence the position is saved and put back; otherwise a letter typed in
  // the middle would throw the cursor behind the last one.
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    const int at = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(at);
  });
}

}  // namespace

OpcNufWindow::OpcNufWindow(Context& cx)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false, .always_on_top = true}),
      cx_(cx),
      ui_(std::make_unique<Ui::OpcNuf>()) {
  ui_->setupUi(this);
  setObjectName("opc_nuf");
  set_escape_closes(true);
  for (const std::string& k : counter_kinds()) {
    auto* c = field("num_" + k);
    // Up to seven digits, and an empty box is valid too; shown_numbers reads that as 0.
    c->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,7}"), c));
    series_box(field("num_o" + k));
  }
  ui_->pole_il_fak->setValidator(
      new QRegularExpressionValidator(QRegularExpression("\\d{0,2}"), ui_->pole_il_fak));
  series_box(ui_->pole_wal_fr);
  // Kept as read at opening: show_numbers displays it and shown_numbers later starts from it.
  numbers_ = open_numbers(cx);
  show_numbers();
  // The stored settings are shown before the controls are connected, so the boxes appear as
  // stored, without the handlers that clear one another.
  show_settings();
  connect_controls();
  set_front_control(ui_->num_fv);
}

// Needs the complete Ui::OpcNuf to destroy the form, so it cannot be left to the header.
OpcNufWindow::~OpcNufWindow() = default;

void OpcNufWindow::show_numbers() {
  for (size_t i = 0; i < counter_kinds().size(); ++i) {
    const std::string& k = counter_kinds()[i];
    // Each kind k has two boxes, num_k for the counter and num_ok for the series, as num_fv and
    // num_ofv for fv. The result of findChild is used unchecked, so a new kind in counter_kinds()
    // needs both boxes in the form. The arrays in numbers_ run parallel to that list.
    findChild<QLineEdit*>(q("num_" + k))->setText(q(trade::int_text(numbers_.counter[i])));
    findChild<QLineEdit*>(q("num_o" + k))->setText(q(numbers_.series[i]));
  }
}

void OpcNufWindow::show_settings() {
  Context& cx = cx_;
  ui_->lab_adr1->setText(q(trade::var_text(cx, "line_adr1")));
  ui_->lab_adr2->setText(
      q(trade::var_text(cx, "line_adr2") + " " + trade::var_text(cx, "line_adr3")));
  const Params p = current_params(cx);
  ui_->ch_oskor->setChecked(p.oskor);
  ui_->ch_osnum->setChecked(p.osnum);
  ui_->ch_ext_m->setChecked(trade::var_num(cx, "std_ext_m") == 1);
  ui_->ch_ext_m2->setChecked(trade::var_num(cx, "std_ext_m2") == 1);
  ui_->ch_fwsp->setChecked(trade::var_text(cx, "std_fwsp") == "T");
  ui_->ch_censp->setChecked(p.censp);
  ui_->ch_ncend->setChecked(p.ncend);
  ui_->ch_knot->setChecked(p.knot);
  // Fixed as ticked and greyed out; zapisz_parametry does not read it, so it has no effect on what
  // is saved.
  ui_->ch_grupy->setChecked(true);
  ui_->ch_grupy->setEnabled(false);
  ui_->ch_zestaw->setChecked(p.no_kit_rows);
  ui_->ch_wal_fr->setChecked(p.wal_on);
  ui_->pole_wal_fr->setText(q(p.wal));
  ui_->pole_il_fak->setText(q(trade::int_text(p.il_fak)));
  ui_->opt_rab1->setChecked(p.rabdr == 1);
  ui_->opt_rab2->setChecked(p.rabdr == 2);
  // Any value other than 1 or 2 shows as the third choice. Saving does the same the other way
  // round, so a stored 0 is shown as opt_rab3 and saved as 3.
  ui_->opt_rab3->setChecked(p.rabdr != 1 && p.rabdr != 2);
  ui_->pole_uwagi->setPlainText(q(p.uwagi));
  const Accounts a = current_accounts(cx);
  ui_->pole_nip->setText(q(a.nip));
  ui_->pole_nip2->setText(q(a.nip2));
  set_account(ui_->pole_konto, a.konto);
  set_account(ui_->pole_konto2, a.konto2);
  // The boxes are numbered from 1 and the arrays from 0: pole_kb_1 belongs to kb[0] and pole_kb_9
  // to kb[8]. zapisz_konta uses the same shift.
  for (size_t i = 0; i < 9; ++i) {
    set_account(findChild<QLineEdit*>(QStringLiteral("pole_kb_%1").arg(i + 1)), a.kb[i]);
    findChild<QLineEdit*>(QStringLiteral("pole_kbn_%1").arg(i + 1))->setText(q(a.kbn[i]));
  }
  ui_->lab_os->setText(
      p.osnum ? q(text::pad_left(trade::int_text(trade::var_num(cx, "mag_akt", 1)), 2)) : "");
  // The label itself holds the state: bt_status flips its text and zapisz_konta compares it with
  // "TAK", so a change of wording must be made in all of these places.
  ui_->lab_konta->setText(a.konta_tak ? "TAK" : "NIE");
}

void OpcNufWindow::connect_controls() {
  // Ticking one of the two extension boxes clears the other. Clearing also emits toggled, but with
  // on false, which the handlers ignore, so they do not call each other endlessly.
  connect(ui_->ch_ext_m, &QCheckBox::toggled, this, [this](bool on) {
    if (on) ui_->ch_ext_m2->setChecked(false);
  });
  connect(ui_->ch_ext_m2, &QCheckBox::toggled, this, [this](bool on) {
    if (on) ui_->ch_ext_m->setChecked(false);
  });
  // ch_fwsp does not go together with ch_ext_m2 either, so ticking it clears that box.
  connect(ui_->ch_fwsp, &QCheckBox::toggled, this, [this](bool on) {
    if (on) ui_->ch_ext_m2->setChecked(false);
  });
  connect(ui_->ch_osnum, &QCheckBox::toggled, this, [this](bool on) {
    // Follows the box at once, with the same text that show_settings builds; the setting itself is
    // not stored until a save.
    ui_->lab_os->setText(
        on ? q(text::pad_left(trade::int_text(trade::var_num(cx_, "mag_akt", 1)), 2)) : "");
  });
  // Flips the display alone; the new state is saved with the accounts.
  connect(ui_->bt_status, &QPushButton::clicked, this,
          [this] { ui_->lab_konta->setText(ui_->lab_konta->text() == "TAK" ? "NIE" : "TAK"); });
  connect(ui_->bt_definiuj, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "opc_nkn"); });
  connect(ui_->bt_papier, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "def_pap"); });
  connect(ui_->bt_vat, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "vat_zmien"); });
  connect(ui_->bt_stawki, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "xot_help", {Value("YEM1")}); });
  // Without this policy the widget would not emit customContextMenuRequested. The button thus has
  // two commands: a click opens xot_help and a right click vat_stw.
  ui_->bt_stawki->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_->bt_stawki, &QWidget::customContextMenuRequested, this,
          [this] { shell::lib::run_or_tell(cx_, "vat_stw"); });
  connect(ui_->bt_zap_num, &QPushButton::clicked, this, [this] { zapisz_numery(); });
  connect(ui_->bt_zap_kont, &QPushButton::clicked, this, [this] { zapisz_konta(); });
  connect(ui_->bt_zap_par, &QPushButton::clicked, this, [this] { zapisz_parametry(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { reject(); });
}

Numbers OpcNufWindow::shown_numbers() const {
  // Starts from the copy read at opening, so whatever the boxes do not show is passed on
  // unchanged; the counter and series of each kind are then overwritten from the form.
  Numbers n = numbers_;
  for (size_t i = 0; i < counter_kinds().size(); ++i) {
    const std::string& k = counter_kinds()[i];
    n.counter[i] = findChild<QLineEdit*>(q("num_" + k))->text().toDouble();
    n.series[i] = str(findChild<QLineEdit*>(q("num_o" + k))->text());
  }
  return n;
}

void OpcNufWindow::zapisz_numery() {
  const NumberBoxes b{ui_->ch_osnum->isChecked(), ui_->ch_ext_m->isChecked(),
                      ui_->ch_ext_m2->isChecked(), ui_->ch_fwsp->isChecked()};
  // The sales:: prefix is needed, as the member of the same name would otherwise hide the free
  // function. The window closes when the save reports success and stays open with the typed values
  // when it does not.
  if (sales::zapisz_numery(cx_, shown_numbers(), b)) accept();
}

void OpcNufWindow::zapisz_konta() {
  Accounts a;
  a.nip = str(ui_->pole_nip->text());
  a.nip2 = str(ui_->pole_nip2->text());
  // Account boxes go through account_of so that unset accounts get back their long zero text; the
  // tax numbers and account names are taken as typed.
  a.konto = account_of(ui_->pole_konto);
  a.konto2 = account_of(ui_->pole_konto2);
  for (size_t i = 0; i < 9; ++i) {
    a.kb[i] = account_of(findChild<QLineEdit*>(QStringLiteral("pole_kb_%1").arg(i + 1)));
    a.kbn[i] = str(findChild<QLineEdit*>(QStringLiteral("pole_kbn_%1").arg(i + 1))->text());
  }
  a.konta_tak = ui_->lab_konta->text() == "TAK";
  // The window stays open after this save, unlike after the other two, so numbers or parameters
  // can still be saved.
  sales::zapisz_konta(cx_, a);
}

void OpcNufWindow::zapisz_parametry() {
  // Built anew from the boxes, not from the stored parameters. A field added to Params must
  // therefore be read here and shown in show_settings, or saving passes on its default.
  Params p;
  p.il_fak = ui_->pole_il_fak->text().toDouble();
  // With neither of the first two ticked the value is 3, so one of the three codes is always
  // saved.
  p.rabdr = ui_->opt_rab1->isChecked() ? 1 : ui_->opt_rab2->isChecked() ? 2 : 3;
  p.uwagi = str(ui_->pole_uwagi->toPlainText());
  p.oskor = ui_->ch_oskor->isChecked();
  p.osnum = ui_->ch_osnum->isChecked();
  p.ncend = ui_->ch_ncend->isChecked();
  p.knot = ui_->ch_knot->isChecked();
  p.censp = ui_->ch_censp->isChecked();
  p.wal_on = ui_->ch_wal_fr->isChecked();
  p.wal = str(ui_->pole_wal_fr->text());
  p.no_kit_rows = ui_->ch_zestaw->isChecked();
  if (sales::zapisz_parametry(cx_, p)) accept();
}

// --- opc_nuf1

namespace {

// The object name matters: show_values and the save handler find these buttons by it. Sharing one
// parent also makes the radio buttons exclude each other.
QRadioButton* radio(QWidget* parent, const char* name, const char* text) {
  auto* r = new QRadioButton(QString::fromUtf8(text), parent);
  r->setObjectName(name);
  return r;
}
QPushButton* new_button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

OpcNuf1Window::OpcNuf1Window(Context& cx)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false, .always_on_top = true}), cx_(cx) {
  setObjectName("opc_nuf1");
  setWindowTitle(QString::fromUtf8("Faktury sprzedaży"));
  set_escape_closes(true);
  auto* lay = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QString::fromUtf8("Ilość egzempl"), this));
  auto* il = new QLineEdit(this);
  il->setObjectName("pole_il_fak");
  il->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,2}"), il));
  row->addWidget(il);
  lay->addLayout(row);
  lay->addWidget(new QLabel(QString::fromUtf8("Wydruk rabatów"), this));
  lay->addWidget(radio(this, "opt_rab1", "od każdej pozycji"));
  lay->addWidget(radio(this, "opt_rab2", "tylko zbiorczy"));
  lay->addWidget(radio(this, "opt_rab3", "nie drukuj wcale"));
  lay->addWidget(new QLabel(QString::fromUtf8("Stałe uwagi na fakturze"), this));
  auto* uw = new QPlainTextEdit(this);
  uw->setObjectName("pole_uwagi");
  lay->addWidget(uw);
  auto* buttons = new QHBoxLayout;
  QPushButton* keep = new_button(this, "bt_zapamietaj", "Zapamiętaj chwilowo");
  QPushButton* defaults = new_button(this, "bt_domyslne", "Przywróć domyślne");
  QPushButton* end = new_button(this, "bt_end", "Rezygnacja");
  for (QPushButton* b : {keep, defaults, end}) buttons->addWidget(b);
  lay->addLayout(buttons);
  // Comes after all the boxes are made, because show_values looks them up by name and uses them
  // without a check.
  show_values();
  // il and uw are captured as plain pointers; both are children of this window, which is also the
  // receiver of the connection, so they last as long as the handler can run.
  connect(keep, &QPushButton::clicked, this, [this, il, uw] {
    const int rab = findChild<QRadioButton*>("opt_rab1")->isChecked()   ? 1
                    : findChild<QRadioButton*>("opt_rab2")->isChecked() ? 2
                                                                        : 3;
    set_print_options(cx_, il->text().toDouble(), rab, str(uw->toPlainText()));
    accept();
  });
  connect(defaults, &QPushButton::clicked, this, [this] {
    // Restoring happens first and the boxes are then read again from the variables, so what the
    // user typed is replaced. The window stays open.
    restore_print_options(cx_);
    show_values();
  });
  connect(end, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(il);
}

void OpcNuf1Window::show_values() {
  findChild<QLineEdit*>("pole_il_fak")
      ->setText(q(trade::int_text(trade::var_num(cx_, "fp_ile", 1))));
  // As in the larger window, anything but 1 or 2 selects the third choice.
  const int rab = static_cast<int>(trade::var_num(cx_, "fp_rab", 3));
  findChild<QRadioButton*>("opt_rab1")->setChecked(rab == 1);
  findChild<QRadioButton*>("opt_rab2")->setChecked(rab == 2);
  findChild<QRadioButton*>("opt_rab3")->setChecked(rab != 1 && rab != 2);
  findChild<QPlainTextEdit*>("pole_uwagi")->setPlainText(q(trade::var_text(cx_, "fp_uw")));
}

// --- opc_nkn

OpcNknWindow::OpcNknWindow(Context& cx)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false, .always_on_top = true}), cx_(cx) {
  setObjectName("opc_nkn");
  setWindowTitle(QString::fromUtf8("Definiowanie listy kont indywidualnych"));
  set_escape_closes(true);
  auto* lay = new QVBoxLayout(this);
  auto* grid = new QTableWidget(this);
  grid->setObjectName("Grid1");
  grid->setColumnCount(3);
  grid->setHorizontalHeaderLabels({"Mg.", "Nazwa", "Konto bankowe"});
  grid->horizontalHeader()->resizeSection(2, 300);
  store::Session& s = *cx.session;
  // Maps a grid row to its MGS record: row 0 belongs to records[0]. Rows and numbers are added
  // together in the loop, and the grid must not be sorted or lose rows, or edits would reach the
  // wrong record.
  std::vector<uint32_t> records;
  // When MGS is not open the grid stays empty and nothing can be edited.
  if (trade::is_open(s, "MGS")) {
    trade::AreaGuard g(cx);
    for (bool m = s.go_top("MGS"); m && !s.eof("MGS"); m = s.skip(1, "MGS")) {
      const int r = grid->rowCount();
      grid->insertRow(r);
      auto* mg = new QTableWidgetItem(q(trade::int_text(trade::num(s, "MGS", "magazyn"))));
      auto* name = new QTableWidgetItem(q(text::rtrim(trade::txt(s, "MGS", "nazwa"))));
      // The warehouse number and name are made read-only, which leaves the account as the one
      // column to edit.
      for (auto* it : {mg, name}) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      grid->setItem(r, 0, mg);
      grid->setItem(r, 1, name);
      grid->setItem(r, 2, new QTableWidgetItem(q(text::rtrim(trade::txt(s, "MGS", "bank")))));
      records.push_back(s.recno("MGS"));
    }
  }
  // Connected after the grid is filled, since each setItem would otherwise count as an edit and
  // write to the table. records is captured by value because the local vector is gone once the
  // constructor ends.
  connect(grid, &QTableWidget::itemChanged, this, [this, records](QTableWidgetItem* it) {
    if (it->column() != 2) return;
    store::Session& ss = *cx_.session;
    trade::AreaGuard g(cx_);
    // The table may have moved since the grid was filled, so the record is found again by its
    // number before the write.
    if (!ss.go(records[static_cast<size_t>(it->row())], "MGS")) return;
    trade::RecordLock lock(ss, "MGS");
    // Each finished edit is written at once, so "Rezygnacja" does not undo it. If the record
    // cannot be locked nothing is stored, while the grid goes on showing the typed text.
    if (lock.held()) ss.replace("MGS", {{"bank", Value(str(it->text()))}});
  });
  lay->addWidget(grid);
  QPushButton* end = new_button(this, "bt_end", "Rezygnacja");
  connect(end, &QPushButton::clicked, this, [this] { reject(); });
  lay->addWidget(end);
  resize(560, 360);
}

}  // namespace qel::sales
