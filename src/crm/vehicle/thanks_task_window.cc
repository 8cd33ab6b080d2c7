/*
 * Shows the proposed task in mostly read-only boxes and passes the result to save_thanks(). form_
 * is the source for what the user cannot type: the vehicle and contact pickers change form_ first
 * and then the boxes. Date, time and text live in their controls until form() lays them over a
 * copy of form_. The pickers answer through glob_ variables that are set before the call and read
 * directly after it, so run_or_tell() has to return only once the choice is made.
 */
#include "crm/vehicle/thanks_task_window.h"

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
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// Stored text separates lines with CR, the Qt text controls with LF; form() turns the task text
// back the other way.
QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  t.replace('\r', '\n');
  return t;
}
std::string num(double v) {
  return text::alltrim(text::str(v, 6));
}

}  // namespace

// form_ is built from the record before the body runs, so the boxes below can be filled as they
// are created. The object names are not decoration: line() finds the boxes by them later.
ThanksTaskWindow::ThanksTaskWindow(Context& cx, uint32_t rek, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), form_(thanks_form(cx, rek)) {
  setObjectName("crm_zad14");
  date_boxes({"pole_data"});
  setWindowTitle("Nowe zadanie");
  auto* lay = new QGridLayout(this);
  auto box = [&](const char* name, bool ro, int row, int col, int span = 1) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(ro);
    lay->addWidget(e, row, col, 1, span);
    return e;
  };
  lay->addWidget(new QLabel("Kontrahent", this), 0, 0);
  box("pole_ktr", true, 0, 1)->setText(q(num(form_.client)));
  auto* opis = new QPlainTextEdit(this);
  opis->setObjectName("pole_opis");
  opis->setReadOnly(true);
  opis->setMaximumHeight(60);
  opis->setPlainText(q(form_.description));
  lay->addWidget(opis, 0, 2, 1, 3);
  box("pole_osoba", true, 1, 1, 2)->setText(q(form_.osoba));
  box("pole_tel", true, 1, 3)->setText(q(form_.tel_osoba));
  auto* ktnt = new QPushButton("?", this);
  ktnt->setObjectName("bt_ktnt");
  lay->addWidget(ktnt, 1, 4);
  lay->addWidget(new QLabel("Kategoria zadania", this), 2, 0);
  box("pole_kat", true, 2, 1, 2)->setText("Kontakt, podziękowanie");
  lay->addWidget(new QLabel("Termin:", this), 3, 0);
  auto* data = box("pole_data", false, 3, 1);
  data->setMaxLength(10);
  // An empty date must show as an empty box, so it does not go through dtoc().
  data->setText(q(form_.termin.empty() ? "" : text::dtoc(form_.termin)));
  auto* godz = box("pole_godz", false, 3, 2);
  godz->setInputMask("99:99");
  godz->setText(q(form_.termin_g));
  tresc_ = new QPlainTextEdit(this);
  tresc_->setObjectName("pole_tresc");
  tresc_->setPlainText(q(form_.text));
  lay->addWidget(tresc_, 4, 0, 1, 5);
  lay->addWidget(new QLabel("Dotyczy pojazdu:", this), 5, 0);
  box("pole_poj_opis", true, 5, 1, 2);
  box("pole_poj", true, 5, 3)->setText(q(num(form_.vehicle)));
  auto* sam = new QPushButton(QString::fromUtf8("Znajdź samochód"), this);
  sam->setObjectName("bt_sam");
  sam->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
  lay->addWidget(sam, 5, 4);
  lay->addWidget(new QLabel("Zadanie dla:", this), 6, 0);
  // The name holds a CR between first name and surname, so after q() this label has two lines.
  auto* prac = new QLabel(q(form_.employee_name), this);
  prac->setObjectName("lbl_prac");
  lay->addWidget(prac, 6, 1, 1, 2);
  box("pole_prac", true, 6, 3)->setText(q(num(form_.employee)));
  for (int i = 0; i < 4; ++i)
    box(("pole_kl" + std::to_string(i + 1)).c_str(), true, 7, 1 + i)
        ->setText(q(form_.klasy[static_cast<size_t>(i)]));
  // Declining only closes the window; saved() then stays 0, which is how the caller tells it from
  // a saved task.
  auto* nie = new QPushButton(QString::fromUtf8("Nie planuję dziękować"), this);
  nie->setObjectName("bt_nie");
  auto* zap = new QPushButton("Gotowe, zapisz", this);
  zap->setObjectName("bt_zapisz");
  lay->addWidget(nie, 8, 1, 1, 2);
  lay->addWidget(zap, 8, 3, 1, 2);
  connect(nie, &QPushButton::clicked, this, [this] { close(); });
  connect(zap, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(sam, &QPushButton::clicked, this, [this] { znajdz_samochod(); });
  connect(ktnt, &QPushButton::clicked, this, [this] { get_ktnt(); });
  set_escape([] {});  // Esc does not close it
  set_front_control(tresc_);
}

// Gives null for a name no box carries, and the callers use the result without a test, so a box
// renamed in the constructor has to be renamed at each call too.
QLineEdit* ThanksTaskWindow::line(const char* name) const {
  return findChild<QLineEdit*>(name);
}

// Vehicle, contact, client, employee and classes come from form_, not from their boxes. A date
// that does not parse becomes an empty Date, the same as a box left blank.
ThanksForm ThanksTaskWindow::form() const {
  ThanksForm f = form_;
  const auto d = text::ctod(text::alltrim(line("pole_data")->text().toStdString()));
  f.termin = d ? *d : Date();
  f.termin_g = line("pole_godz")->text().toStdString();
  std::string t = tresc_->toPlainText().toStdString();
  for (char& c : t)
    if (c == '\n') c = '\r';
  f.text = t;
  return f;
}

// Closes only on Done. After Incomplete or Failed the window stays open with the typed values, and
// saved_ is not touched.
void ThanksTaskWindow::zapisz() {
  uint32_t rec = 0;
  if (save_thanks(cx_, form(), &rec) != ThanksSaved::Done) return;
  saved_ = rec;
  close();
}

void ThanksTaskWindow::znajdz_samochod() {
  // The current vehicle is put in first because the picker writes glob_sam only on OK. Leaving it
  // by Esc therefore reads the same number back: with vehicle 512 in the form, 512 stays. OK with
  // no current row answers 0, which save_thanks() refuses.
  cx_.vars->set("glob_sam", Value(form_.vehicle, 0));
  shell::lib::run_or_tell(cx_, "get_sam", {Value("W")});
  form_.vehicle = trade::var_num(cx_, "glob_sam");
  line("pole_poj")->setText(q(num(form_.vehicle)));
}

void ThanksTaskWindow::get_ktnt() {
  // The central code wins when there is one; the proposal leaves it 0, so the client's own code is
  // used.
  const double code = form_.central != 0 ? form_.central : form_.client;
  if (code == 0) {
    if (cx_.dialogs) cx_.dialogs->tell("Najpierw wskaż kontrahenta...", "Nic z tego...", 4);
    return;
  }
  if (!shell::lib::open_area(*cx_.session, "KNTK")) return;
  // Emptied so that old answers cannot pass for a new choice: two blank names after the call mean
  // that nobody was picked, and form_ is left as it was.
  for (const char* n : {"glob_nazwa_1", "glob_nazwa_2", "glob_tel"}) cx_.vars->set(n, Value(""));
  // Takes the first line of the description, the customer's name. Without a CR find() gives npos
  // and substr() returns the whole text, so an empty description is fine too.
  std::string caption = form_.description.substr(0, form_.description.find('\r'));
  shell::lib::run_or_tell(cx_, "get_ktnt",
                          {Value("O"), Value(code, 0), Value(text::alltrim(caption))});
  const std::string a = text::alltrim(trade::var_text(cx_, "glob_nazwa_1"));
  const std::string b = text::alltrim(trade::var_text(cx_, "glob_nazwa_2"));
  if (a.empty() && b.empty()) return;  // left without a choice
  form_.osoba = a + " " + b;
  form_.tel_osoba = text::alltrim(trade::var_text(cx_, "glob_tel"));
  line("pole_osoba")->setText(q(form_.osoba));
  line("pole_tel")->setText(q(form_.tel_osoba));
}

void register_thanks_task(Registry& r) {
  using A = std::vector<Value>&;
  // crm_zad14 (record of a contract in CRM): modal.
  ui::add_window_class(r, "crm_zad14", [](Context& cx, A a) -> QWidget* {
    // CRM is opened before the window is made, and without it no window appears. A call with no
    // argument passes record 0 and so shows the empty proposal.
    if (!cx.session || !shell::lib::open_area(*cx.session, "CRM")) return nullptr;
    return new ThanksTaskWindow(cx, a.empty() ? 0 : static_cast<uint32_t>(a[0].number()));
  });
  ui::add_window_procedure(r, "crm_zad14");
}

}  // namespace qel::crm
