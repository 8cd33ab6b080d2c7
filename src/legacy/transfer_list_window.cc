/*
 * Shows the transfer list LPL in a grid with the sum still to pay, and offers clearing, printing,
 * a bank folder setting and the bank package. Most actions first ask empty(), which also treats a
 * closed LPL as an empty list. Clearing changes LPL and KST and then calls refresh(), so the grid
 * and the sum stay in step with the table. The bank folder lives in the variable bnk_pthe, read
 * from BNK.MEM in the constructor and written back by edit_folder().
 */
#include "legacy/transfer_list_window.h"

#include <QGridLayout>
#include <QLabel>

#include "data/errors/messages.h"
#include "data/files.h"
#include "legacy/report_run.h"
#include "platform/core/context.h"
#include "platform/store/field_access.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/utf8.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"

namespace qel::legacy {

namespace {

constexpr const char* kBankFile = "BNK.MEM";

}  // namespace

double transfer_list_sum(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* lpl = s.area("LPL");
  // A list that is not open sums to 0, so refresh() can show a figure without testing for it.
  if (!lpl) return 0;
  double sum = 0;
  // The scan moves the current record of LPL, which the grid also works on, hence the guard around
  // it.
  shell::lib::RecordGuard keep(s, "LPL");
  s.scan(*lpl, [&] {
    // A row of 100 with 30 paid and 5 in doplata adds 100 - (30 + 5) = 65. An overpaid row gives a
    // negative amount and lowers the sum.
    sum += store::num(s, "LPL", "wartosc_zl") -
           (store::num(s, "LPL", "zaplacono") + store::num(s, "LPL", "doplata"));
    return true;
  });
  return sum;
}

TransferListForm::TransferListForm(Context& cx, QWidget* parent)
    : shell::users::MalyForm(parent),
      cx_(cx),
      source_(std::make_unique<ui::AliasGridSource>(cx, "LPL")) {
  setObjectName("lista_pl");
  setWindowTitle("...");
  auto* grid = new QGridLayout(this);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns({source_->column("wartosc_zl", "Wartość", 100),
                      source_->column("zaplacono", "Zapłacono", 100),
                      source_->column("doplata", "Dopłata", 100)});
  grid_->setMinimumSize(420, 200);
  grid->addWidget(grid_, 0, 0, 1, 4);
  grid->addWidget(new QLabel("Suma:", this), 1, 0);
  suma_ = new ui::TextBox(this);
  suma_->setObjectName("pole_suma");
  suma_->setReadOnly(true);
  grid->addWidget(suma_, 1, 1);
  auto button = [&](const char* name, const char* caption, int row, int col) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    grid->addWidget(b, row, col);
    return b;
  };
  del_ = button("bt_del", "Wyczyść listę", 2, 0);
  auto* dr = button("bt_dr", "Drukuj listę", 2, 1);
  auto* clo = button("bt_clo", "Koniec pracy z listą", 2, 2);
  auto* esc = button("bt_esc", "Powrót do tworzenia listy", 2, 3);
  bank_ = new ui::TextBox(this);
  bank_->setObjectName("pole_bank");
  bank_->setReadOnly(true);
  grid->addWidget(bank_, 3, 0, 1, 2);
  path_ = button("Command2", "inna ścieżka", 3, 2);
  grid->addWidget(new QLabel("Format:", this), 4, 0);
  format_ = new ui::OptionGroup(this, Qt::Horizontal);
  format_->setObjectName("Optiongroup1");
  format_->add_option("Option1", "Videotel");
  format_->add_option("Option2", "...");
  format_->add_option("Option3", "...");
  format_->set_value(1);
  grid->addWidget(format_, 4, 1, 1, 2);
  auto* pakiet = button("Command1", "Pakiet do banku", 4, 3);
  // Whichever option is picked, the choice goes straight back to the first, so the other two
  // cannot stay selected.
  connect(format_, &ui::OptionGroup::changed, this, [this] { format_->set_value(1); });
  connect(del_, &QPushButton::clicked, this, [this] { clear_list(); });
  connect(dr, &QPushButton::clicked, this, [this] { print(); });
  // Leaves the list for good: LPL is closed before the form is accepted. The bt_esc button only
  // rejects the form and leaves LPL open, so its caller can go on adding to the list.
  connect(clo, &QPushButton::clicked, this, [this] {
    store::Session& s = *cx_.session;
    if (const int a = s.area_of("LPL")) s.close(a);
    accept();
  });
  connect(esc, &QPushButton::clicked, this, [this] { reject(); });
  connect(path_, &QPushButton::clicked, this, [this] { edit_folder(); });
  connect(pakiet, &QPushButton::clicked, this, [this] { package(); });
  // Declared before the file is read, so bnk_pthe exists even when there is no BNK.MEM yet. The
  // restore is additive and keeps the other variables in memory.
  if (!cx_.vars->exists("bnk_pthe")) cx_.vars->declare("bnk_pthe", Value(""));
  if (data::data_file_exists(cx_, kBankFile))
    cx_.vars->restore(data::data_file(cx_, kBankFile), vars::Restore::Additive);
  bank_->set_value(vars::var_text(cx_, "bnk_pthe"));
  refresh();
  set_front_control(grid_);
}

bool TransferListForm::empty() const {
  store::Session& s = *cx_.session;
  store::WorkArea* lpl = s.area("LPL");
  if (!lpl) return true;
  shell::lib::RecordGuard keep(s, "LPL");
  bool any = false;
  // Returning false ends the scan at the first row, so the cost does not grow with the length of
  // the list.
  s.scan(*lpl, [&] {
    any = true;
    return false;
  });
  return !any;
}

void TransferListForm::refresh() {
  grid_->refresh();
  suma_->set_value(
      text::alltrim(text::transform(Value(transfer_list_sum(cx_), 2), "99,999,999.99")));
}

void TransferListForm::clear_list() {
  if (empty()) return;
  if (!cx_.dialogs->ask_yes_no("Jesteś pewien? Wyczyścić listę?", "Pytanko...")) return;
  store::Session& s = *cx_.session;
  // Looked up again after the question, and the open mode is tested before anything is changed: a
  // refusal leaves both LPL and KST as they were.
  store::WorkArea* lpl = s.area("LPL");
  // Removing every row for good needs the list for this workstation alone.
  if (!lpl || lpl->table->mode() != store::OpenMode::Exclusive) {
    cx_.dialogs->tell("Spróbuj ponownie za chwilę...",
                      "Lista przelewów jest otwarta na innym stanowisku");
    return;
  }
  del_->hide();
  // Zap removes the rows outright, not just marking them deleted, so there is no way back after
  // this step.
  s.zap("LPL");
  // KST is optional: when it is not open, only the list is emptied. Otherwise its marks go too,
  // since they refer to a list that no longer has rows. Only records with a non-blank mark are
  // written.
  if (store::WorkArea* kst = s.area("KST"))
    s.scan(*kst, [&] {
      if (!text::alltrim(store::txt(s, "KST", "lista")).empty())
        s.replace("KST", {{"lista", Value("")}});
      return true;
    });
  del_->show();
  refresh();
}

// False for an empty list, after a message; otherwise the result of the layout run, which is given
// the public pdf_file as it stands at the call.
bool TransferListForm::print() {
  if (empty()) {
    cx_.dialogs->tell("Pustej listy nie będę drukował, szkoda papieru...", "Nic z tego");
    return false;
  }
  return run_legacy_layout(cx_, "lista_pl", "LPL", "", pdf_file);
}

// One button with two roles, and the box's read-only flag is the only record of which is due. The
// first click unlocks the box and changes the caption; the second locks it and stores the text.
void TransferListForm::edit_folder() {
  if (bank_->isReadOnly()) {
    bank_->setReadOnly(false);
    path_->setText(QString::fromUtf8("zapisz zmianę"));
    bank_->setFocus();
    return;
  }
  bank_->setReadOnly(true);
  path_->setText(QString::fromUtf8("inna ścieżka"));
  // The variable has to be set before the save, because the file is written from the variables in
  // memory. The pattern limits the file to names starting with bnk_.
  cx_.vars->set("bnk_pthe", Value(bank_->value()));
  cx_.vars->save(data::data_file(cx_, kBankFile), vars::Selection::like("bnk_*"));
}

// An empty list is turned away before the question. After a yes, control goes to data::blokada;
// this method itself writes no file and changes no row.
void TransferListForm::package() {
  if (empty()) {
    cx_.dialogs->tell("Pustej listy nie wyślę...", "Nic z tego");
    return;
  }
  if (cx_.dialogs->ask_yes_no("Wysłać listę w postaci pliku przelewów dla programu bankowego?",
                              "Generowanie pakietu..."))
    data::blokada(cx_);
}

}  // namespace qel::legacy
