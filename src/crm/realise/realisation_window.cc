/*
 * Shows one task's RealForm in a Qt dialog and hands the edited form to save_realisation. The
 * constructor loads form_ and build makes the controls from it; form_ then remains the copy that
 * is saved. What the user enters in the controls reaches it when zapisz calls take_form, while
 * get_prac writes the chosen employee straight into it. Line ends are turned from CR to LF for
 * display by q and back to CR in take_form.
 */
#include "crm/realise/realisation_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/option_group.h"
#include "platform/ui/window_class.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  t.replace('\r', '\n');
  return t;
}

// Object names are numbered from 1 in the order of caps, so the third option of opc_sposob is
// opc_sposob_3.
ui::OptionGroup* options(QWidget* parent, const char* name, std::vector<const char*> caps) {
  auto* g = new ui::OptionGroup(parent);
  g->setObjectName(name);
  int n = 0;
  for (const char* c : caps) g->add_option(std::string(name) + "_" + std::to_string(++n), c);
  return g;
}

QCheckBox* make_check(QWidget* parent, const char* name, const char* caption,
                      bool tristate = false) {
  auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setTristate(tristate);
  return b;
}

// The third state carries Unknown through the dialog. state_of and consent_of must stay each
// other's inverse, or a box the user never touched would be saved as an answer.
Qt::CheckState state_of(Consent c) {
  return c == Consent::Given     ? Qt::Checked
         : c == Consent::Refused ? Qt::Unchecked
                                 : Qt::PartiallyChecked;
}
Consent consent_of(const QCheckBox* b) {
  return b->checkState() == Qt::Checked     ? Consent::Given
         : b->checkState() == Qt::Unchecked ? Consent::Refused
                                            : Consent::Unknown;
}

}  // namespace

RealisationWindow::RealisationWindow(Context& cx, uint32_t rec, const std::string& caption,
                                     QWidget* parent)
    : ui::Window(parent), cx_(cx) {
  setObjectName("crm_real");
  // form_ must be filled before build reads it, and build must run before set_front_control, as
  // komentarz_ is null until then. For a record that is not there form_ keeps its defaults.
  realisation_form(cx_, rec, caption, form_);
  setWindowTitle(q(caption));
  build();
  set_escape_closes(true);
  set_front_control(komentarz_);
}

void RealisationWindow::build() {
  auto* lay = new QGridLayout(this);
  auto* lbl = new QLabel(q("Komentarz  -  " + form_.caption), this);
  lbl->setObjectName("lbl_komentarz");
  lay->addWidget(lbl, 0, 0, 1, 3);
  komentarz_ = new QPlainTextEdit(q(form_.comment), this);
  komentarz_->setObjectName("pole_komentarz");
  lay->addWidget(komentarz_, 1, 0, 1, 3);
  lay->addWidget(new QLabel("Decyzja", this), 2, 0);
  lay->addWidget(new QLabel("Sposób", this), 2, 1);
  lay->addWidget(new QLabel("Poziom satysfakcji klienta", this), 2, 2);
  decyzja_ =
      options(this, "opc_decyzja",
              {"nasz koszt", "podział kosztów", "rabat dla klienta", "przeprosiny", "nieuznana"});
  sposob_ =
      options(this, "opc_sposob", {"telefon", "e-mail, fax", "poczta", "callcenter", "osobiście"});
  poziom_ = options(this, "opc_poziom",
                    {"1 - bardzo niezadowolony", "2 - niezadowolony", "3 - obojętny / brak danych",
                     "4 - zadowolony", "5 - bardzo zadowolony"});
  // The names cross here: the decyzja_ group edits form_.sposob, and the sposob_ group edits
  // form_.jak_out. take_form pairs them the same way.
  decyzja_->set_value(form_.sposob);
  sposob_->set_value(form_.jak_out);
  poziom_->set_value(form_.poziom);
  lay->addWidget(decyzja_, 3, 0);
  lay->addWidget(sposob_, 3, 1);
  lay->addWidget(poziom_, 3, 2);
  strac_ = make_check(this, "ch_strac", "kontakt chwilowo stracony");
  // Shown just for the categories in which save_realisation heeds the flag, and likewise for
  // oferta_ below.
  strac_->setVisible(form_.kategoria == 2 || form_.kategoria == 3);
  oferta_ = make_check(this, "ch_oferta", "wydano ofertę");
  oferta_->setVisible(form_.kategoria == 6);
  przekaz_ = make_check(this, "ch_przekaz", "przekaż zadanie");
  lay->addWidget(strac_, 4, 0);
  lay->addWidget(oferta_, 4, 1);
  lay->addWidget(przekaz_, 5, 0);
  prac_ = new QLineEdit(QString::number(form_.employee, 'f', 0), this);
  prac_->setObjectName("pole_prac");
  // Not typed by hand, since the number and the name must change together; get_prac sets both.
  prac_->setReadOnly(true);
  prac_name_ = new QLabel(q(form_.employee_name), this);
  prac_name_->setObjectName("lbl_prac");
  bt_prac_ = new QPushButton("?", this);
  bt_prac_->setObjectName("bt_prac");
  lay->addWidget(prac_, 5, 1);
  lay->addWidget(bt_prac_, 5, 2);
  lay->addWidget(prac_name_, 6, 1, 1, 2);
  zgoda_ = make_check(this, "ch_zgoda", "zgoda - przetwarz.", true);
  zgoda_2_ = make_check(this, "ch_zgoda_2", "zgoda - marketing", true);
  // The caption states a refusal, so a tick means no follow-up and is saved as not_flup "T".
  flup_ = make_check(this, "ch_flup", "follow-up - brak zgody", true);
  zgoda_->setCheckState(state_of(form_.zgoda));
  zgoda_2_->setCheckState(state_of(form_.zgoda_2));
  flup_->setCheckState(state_of(form_.not_flup));
  lay->addWidget(zgoda_, 7, 0);
  lay->addWidget(zgoda_2_, 7, 1);
  lay->addWidget(flup_, 7, 2);
  auto* save = new QPushButton("Gotowe - zapisz", this);
  save->setObjectName("bt_zapisz");
  lay->addWidget(save, 8, 2);
  // Matches the unticked przekaz_ at the start, since toggled is emitted only when the state
  // changes.
  hand_over(false);
  connect(przekaz_, &QCheckBox::toggled, this, [this](bool on) { hand_over(on); });
  connect(bt_prac_, &QPushButton::clicked, this, [this] { get_prac(); });
  connect(save, &QPushButton::clicked, this, [this] { zapisz(); });
  setTabOrder(komentarz_, decyzja_);
}

// Changes only the controls; the flag itself is read from przekaz_ in take_form.
void RealisationWindow::hand_over(bool on) {
  prac_->setEnabled(on);
  bt_prac_->setEnabled(on);
  prac_name_->setVisible(on);
}

void RealisationWindow::get_prac() {
  // The picker needs PRAC open. If open_ktr does not open it, the employee in the form stays as it
  // was.
  if (!cx_.session->area_of("PRAC")) shell::lib::run_or_tell(cx_, "open_ktr");
  if (!cx_.session->area_of("PRAC")) return;
  // Cleared first, so that an earlier choice cannot pass for a new one when the picker sets
  // nothing.
  trade::set_var(cx_, "glob_odb", Value(0));
  trade::set_var(cx_, "glob_ktr", Value(0));
  trade::set_var(cx_, "glob_nazwa_1", Value(""));
  trade::set_var(cx_, "glob_nazwa_2", Value(""));
  shell::lib::run_or_tell(cx_, "get_prac", {Value(1)});
  // The number may come back in either variable, and the larger is the one that was set: 0 and 27
  // give 27. With neither set the employee is 0, and save_realisation refuses a hand-over.
  form_.employee = std::max(trade::var_num(cx_, "glob_ktr"), trade::var_num(cx_, "glob_odb"));
  form_.employee_name = text::alltrim(trade::var_text(cx_, "glob_nazwa_1")) + " " +
                        text::alltrim(trade::var_text(cx_, "glob_nazwa_2"));
  prac_->setText(QString::number(form_.employee, 'f', 0));
  prac_name_->setText(q(form_.employee_name));
}

void RealisationWindow::take_form() {
  std::string c = komentarz_->toPlainText().toStdString();
  for (char& ch : c)
    if (ch == '\n') ch = '\r';
  form_.comment = c;
  // A group value below 1 falls back to the first option, while poziom may keep its 0 for none
  // chosen.
  form_.sposob = std::max(1, decyzja_->value());
  form_.jak_out = std::max(1, sposob_->value());
  form_.poziom = poziom_->value();
  form_.lost = strac_->isChecked();
  form_.offer = oferta_->isChecked();
  form_.hand_over = przekaz_->isChecked();
  form_.zgoda = consent_of(zgoda_);
  form_.zgoda_2 = consent_of(zgoda_2_);
  form_.not_flup = consent_of(flup_);
}

void RealisationWindow::zapisz() {
  take_form();
  const Realised r = save_realisation(cx_, form_);
  // A missing comment or employee can be put right here, so the window stays open. After any other
  // result, a changed status or a failure included, it closes.
  if (r == Realised::NoComment || r == Realised::NoEmployee) return;
  close();
}

void register_realisation(Registry& r) {
  using A = std::vector<Value>&;
  // crm_real (record, client description): modal.
  ui::add_window_class(r, "crm_real", [](Context& cx, A a) -> QWidget* {
    // A call without arguments gives record 0, which realisation_form refuses.
    const uint32_t rec = a.empty() ? 0 : static_cast<uint32_t>(a[0].number());
    return new RealisationWindow(cx, rec, a.size() > 1 && a[1].is_text() ? a[1].text() : "");
  });
  ui::add_window_procedure(r, "crm_real");
}

}  // namespace qel::crm
