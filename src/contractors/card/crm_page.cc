/*
 * Shows a customer's contacts in a table with the chosen one in the fields below, and uses the
 * same fields to enter a new one. The page has two states, kept in entry_: load_row goes through
 * view_state and locks the fields, nowy_zapis opens them, and zapisz acts only in the second.
 * Table rows and data_.rows() share their order, so show_list must follow a change of the data
 * before load_row is given an index. The employee to be saved is held in prac_, not read back from
 * its box.
 */
#include "contractors/card/crm_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "contractors/card/card_grid.h"
#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "shell/lib/not_built.h"
#include "shell/services/crm_routines.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

// Red is in the lowest byte, then green, then blue: 33023 is 255 + 128 * 256 and gives QColor(255,
// 128, 0).
QColor colour_of(double rgb) {
  const auto v = static_cast<long>(rgb);
  return QColor(static_cast<int>(v % 256), static_cast<int>(v / 256 % 256),
                static_cast<int>(v / 65536 % 256));
}

// The leading zero matters: due_time_complete wants two digits, and the list sorts times as text.
std::string two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

CrmPage::CrmPage(Context& cx, double code, std::function<void()> mark, QWidget* parent)
    : CardPage(cx, code, "strona_crm", parent), mark_(std::move(mark)), data_(cx) {
  auto* lay = new QGridLayout(this);
  list_ = card_grid(this, "lista_crm",
                    {"Status", "!", "Termin", "Godzina", "Osoba", "kategoria", "zadanie"});
  lay->addWidget(list_, 0, 0, 1, 8);
  lay->addWidget(new QLabel("Termin", this), 1, 0);
  auto* termin = new ui::TextBox(this);
  termin->setObjectName("crm_termin");
  termin->set_width_chars(10);
  lay->addWidget(termin, 1, 1);
  auto* godz = new ui::TextBox(this);
  godz->setObjectName("crm_godz");
  godz->set_width_chars(5);
  lay->addWidget(godz, 1, 2);
  status_ = new QLabel(this);
  status_->setObjectName("lbl_crm_status");
  lay->addWidget(status_, 1, 3);
  lay->addWidget(new QLabel("Dla:", this), 1, 4);
  auto* prac = new ui::TextBox(this);
  prac->setObjectName("crm_prac");
  prac->setReadOnly(true);
  prac->set_width_chars(6);
  lay->addWidget(prac, 1, 5);
  prac_opis_ = new QLabel(this);
  prac_opis_->setObjectName("lbl_crm_prac");
  lay->addWidget(prac_opis_, 1, 6);
  auto* pyt = new QPushButton("?", this);
  pyt->setObjectName("bt_crm_prac");
  lay->addWidget(pyt, 1, 7);
  tresc_ = new QPlainTextEdit(this);
  tresc_->setObjectName("crm_tresc");
  lay->addWidget(tresc_, 2, 0, 1, 8);
  done_ = new QCheckBox("zapisz jako 'wykonane'", this);
  done_->setObjectName("ch_wykonane");
  lay->addWidget(done_, 3, 0, 1, 2);
  int col = 2;
  for (const auto& [name, caption] : {std::pair{"bt_crm_nowy", "Nowy zapis"},
                                      {"bt_crm_skoryguj", "Skoryguj"},
                                      {"bt_crm_zapisz", "Zapisz"}})
    page_button(lay, name, caption, 3, col++);
  connect(button("bt_crm_nowy"), &QPushButton::clicked, this, [this] { nowy_zapis(); });
  connect(button("bt_crm_zapisz"), &QPushButton::clicked, this, [this] { zapisz(); });
  connect(pyt, &QPushButton::clicked, this, [this] { pracownik(); });
  connect(done_, &QCheckBox::toggled, this,
          [this](bool on) { status_->setText(on ? "OLD" : "NEW"); });
  // Moving between columns of one row loads nothing, and r is -1 when no cell is current.
  connect(list_, &QTableWidget::currentCellChanged, this, [this](int r, int, int prev, int) {
    if (r >= 0 && r != prev) load_row(r);
  });
  // A click on the row that is already current changes no cell, so it is handled here; during an
  // entry it drops the entry and shows the record again.
  connect(list_, &QTableWidget::cellClicked, this, [this](int r, int) { load_row(r); });
  // Finds boxes and buttons by name, so it has to come after all of them are created and named.
  view_state();
  button("bt_crm_nowy")->setEnabled(false);
}

void CrmPage::show_list() {
  std::vector<std::vector<std::string>> cells;
  std::vector<QColor> colours;
  for (const CrmRow& r : data_.rows()) {
    cells.push_back({r.status, priority_mark(r.priorytet),
                     r.termin.empty() ? "" : text::dtoc(r.termin), r.termin_g, person_text(r),
                     r.kat_opis, task_text(r.tresc)});
    colours.push_back(
        colour_of(shell::services::fun_kol_stat(cx_, r.status, r.termin, r.termin_g, r.system)));
  }
  fill_grid(list_, cells, colours);
}

void CrmPage::fill() {
  const bool open = data_.fill(code_);
  show_list();
  // Row -1 empties the fields when the customer has no contacts.
  load_row(data_.rows().empty() ? -1 : 0);
  button("bt_crm_nowy")->setEnabled(open);
}

// Ends an entry without saving it. The hidden check box keeps its tick until nowy_zapis clears it.
void CrmPage::view_state() {
  entry_ = false;
  box("crm_termin")->setReadOnly(true);
  box("crm_godz")->setReadOnly(true);
  tresc_->setReadOnly(true);
  button("bt_crm_prac")->setEnabled(false);
  done_->hide();
}

// prac_ is what zapisz stores; the box and label only show it. Code 0 means no employee and leaves
// the box empty.
void CrmPage::set_employee(double code, const std::string& name) {
  prac_ = code;
  box("crm_prac")->set_value(code == 0 ? "" : trade::int_text(code));
  prac_opis_->setText(QString::fromStdString(name));
}

// An index outside the list, such as -1, gives a null r, and each field below is then cleared.
void CrmPage::load_row(int row) {
  view_state();
  const auto& rows = data_.rows();
  const CrmRow* r =
      row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(row)] : nullptr;
  if (r && list_->currentRow() != row) {
    // Without the blocker, setCurrentCell would emit currentCellChanged and run load_row a second
    // time.
    QSignalBlocker b(list_);
    list_->setCurrentCell(row, 0);
  }
  box("crm_termin")->set_value(r && !r->termin.empty() ? text::dtoc(r->termin) : "");
  box("crm_godz")->set_value(r ? r->termin_g : "");
  status_->setText(r ? QString::fromStdString(r->status) : "");
  tresc_->setPlainText(r ? QString::fromStdString(record_text(*r)).replace('\r', '\n') : "");
  if (r)
    set_employee(r->pracownik, employee_name(cx_, r->pracownik));
  else
    set_employee(0, "");
  button("bt_crm_skoryguj")->setEnabled(r && (r->status == "NEW" || r->status == "AKT"));
  button("bt_crm_nowy")->setEnabled(cx_.session->area_of("CRM") != 0);
  button("bt_crm_zapisz")->setEnabled(false);
}

void CrmPage::nowy_zapis() {
  if (!cx_.session->area_of("CRM")) return;
  entry_ = true;
  box("crm_termin")->setReadOnly(false);
  box("crm_godz")->setReadOnly(false);
  tresc_->setReadOnly(false);
  done_->setChecked(false);
  done_->show();
  button("bt_crm_prac")->setEnabled(true);
  // The logged-in user's own employee code is the default; pracownik() can replace it.
  const double me = trade::var_num(cx_, "has_prac");
  set_employee(me, employee_name(cx_, me));
  const DateTime now = cx_.clock().now();
  box("crm_termin")->set_value(text::dtoc(now.date()));
  box("crm_godz")->set_value(two(now.hour()) + ":" + two(now.minute()));
  tresc_->clear();
  // Needed besides the toggled handler, which runs only when the tick really changes and so stays
  // silent if the box was already clear.
  status_->setText("NEW");
  button("bt_crm_zapisz")->setEnabled(true);
  button("bt_crm_nowy")->setEnabled(false);
  button("bt_crm_skoryguj")->setEnabled(false);
}

void CrmPage::pracownik() {
  button("bt_crm_prac")->setEnabled(false);
  if (!cx_.session->area_of("PRAC")) return;
  // Cleared first so that a code or name from an earlier pick can't be taken for the result when
  // nothing is chosen now.
  for (const char* v : {"glob_odb", "glob_ktr"}) trade::set_var(cx_, v, Value(0));
  for (const char* v : {"glob_nazwa_1", "glob_nazwa_2"}) trade::set_var(cx_, v, Value(""));
  // Has to run before the picker opens: the card's next activation would otherwise reload this
  // page, and load_row would discard the entry in progress.
  if (mark_) mark_();
  {
    store::AreaGuard keep(cx_);
    shell::lib::run_or_tell(cx_, "get_prac", {Value(1)});
  }
  // The code is accepted from either variable. With both zeroed before, max takes the one that was
  // set: 0 and 17 give 17.
  const double code = std::max(trade::var_num(cx_, "glob_ktr"), trade::var_num(cx_, "glob_odb"));
  set_employee(code, text::alltrim(trade::var_text(cx_, "glob_nazwa_1")) + " " +
                         text::alltrim(trade::var_text(cx_, "glob_nazwa_2")));
  // With both names empty the joined text is still a single blank, so the label is cleared.
  if (code == 0) prac_opis_->clear();
  button("bt_crm_prac")->setEnabled(true);
}

void CrmPage::zapisz() {
  if (!entry_) return;
  NewContact c;
  // A date that can't be read becomes an empty one, which save answers with NoDue.
  c.termin = text::ctod(text::alltrim(box("crm_termin")->value())).value_or(Date{});
  c.termin_g = box("crm_godz")->value();
  c.tresc = tresc_->toPlainText().toStdString();
  c.pracownik = prac_;
  c.prac_opis = prac_opis_->text().toStdString();
  c.done = done_->isChecked();
  int row = -1;
  // Every outcome but Saved returns with entry_ still on, so the typed text stays and the user can
  // correct it and save again.
  switch (data_.save(code_, text::left(names_, 60), c, &row)) {
    case ContactSave::NoEmployee:
      if (cx_.dialogs)
        cx_.dialogs->tell("Musisz wskazać pracownika odpowiedzialnego za zadanie...",
                          "Nic z tego...");
      button("bt_crm_prac")->setFocus(Qt::OtherFocusReason);
      return;
    case ContactSave::NoDue:
      if (cx_.dialogs)
        cx_.dialogs->tell("Musisz określić termin wykonania wraz z godziną...", "Nic z tego...");
      box("crm_termin")->setFocus(Qt::OtherFocusReason);
      return;
    case ContactSave::Failed:
      return;
    case ContactSave::Saved:
      break;
  }
  // The new contact can land on any row, so the whole table is refilled before its row is
  // selected. load_row then locks the fields and ends the entry, which keeps a second click from
  // saving it twice.
  show_list();
  load_row(row);
}

}  // namespace qel::contractors
