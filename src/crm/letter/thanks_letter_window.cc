/*
 * Lets the clerk edit, store and print the thank-you letter of one CRM record. The constructor
 * reads the record, loads the templates into stored_ and calls form, which refills the template,
 * the town and the merged letter from stored_. Saving and restoring work on a copy of stored_,
 * write it to the file and only then adopt it and call form again. Printing takes the merged box
 * as it stands, so corrections typed there reach the paper but are lost at the next form.
 */
#include "crm/letter/thanks_letter_window.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// Stored texts end lines with a carriage return, while the Qt boxes work with line feeds; from_box
// is the way back. Text read from a box for storing or merging has to go through from_box, or the
// two kinds of line end would mix in LIST.MEM.
QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  t.replace('\r', '\n');
  return t;
}
std::string from_box(const QPlainTextEdit* e) {
  std::string s = e->toPlainText().toStdString();
  for (char& c : s)
    if (c == '\n') c = '\r';
  return s;
}
std::string num(double v) {
  return text::alltrim(text::str(v, 6));
}

}  // namespace

// The record is read once, here; a number letter_record refuses leaves the window with zero codes
// and empty boxes. The window keeps a reference to the context, which must outlive it.
ThanksLetterWindow::ThanksLetterWindow(Context& cx, uint32_t rec, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), rec_(letter_record(cx, rec)) {
  setObjectName("crm_zad14b");
  setWindowTitle(QString::fromUtf8(rec_.order ? "Podziękowanie za zamówienie"
                                              : "Podziękowanie za dokonanie zakupu"));
  auto* lay = new QGridLayout(this);
  auto box = [&](const char* name, const std::string& v, int row, int col) {
    auto* e = new QLineEdit(q(v), this);
    e->setObjectName(name);
    e->setReadOnly(true);
    lay->addWidget(e, row, col);
    return e;
  };
  auto memo = [&](const char* name, const std::string& v, int row, int col, int rows, bool ro) {
    auto* e = new QPlainTextEdit(q(v), this);
    e->setObjectName(name);
    e->setReadOnly(ro);
    lay->addWidget(e, row, col, rows, 1);
    return e;
  };
  lay->addWidget(new QLabel("Kontrahent", this), 0, 0);
  box("pole_ktr", num(rec_.client), 1, 0);
  memo("pole_opis", rec_.client_box, 2, 0, 1, true)->setMaximumHeight(70);
  osoba_ = box("pole_osoba", rec_.osoba, 3, 0);
  tel_ = box("pole_tel", rec_.tel_osoba, 4, 0);
  auto* ktnt = new QPushButton("?", this);
  ktnt->setObjectName("bt_ktnt");
  lay->addWidget(ktnt, 4, 1);
  lay->addWidget(new QLabel("Dotyczy pojazdu:", this), 5, 0);
  box("pole_poj", num(rec_.vehicle), 6, 0);
  box("pole_poj_opis", "", 7, 0);
  lay->addWidget(new QLabel("Osoba odpowiedzialna", this), 8, 0);
  box("pole_prac", num(rec_.employee), 9, 0);
  memo("pole_prac_opis", rec_.employee_box, 10, 0, 1, true)->setMaximumHeight(50);
  m_ = new QPushButton("M", this);
  m_->setObjectName("bt_m");
  k_ = new QPushButton("K", this);
  k_->setObjectName("bt_k");
  lay->addWidget(m_, 0, 2);
  lay->addWidget(k_, 0, 3);
  lay->addWidget(new QLabel("Szablon listu", this), 0, 4);
  szablon_ = memo("pole_szablon", "", 1, 2, 9, false);
  // Memo gives a box a single column, so the template is placed again to span columns 2 to 4; Qt
  // takes it out of its first cell when it is added anew.
  lay->addWidget(szablon_, 1, 2, 9, 3);
  miasto_ = new QLineEdit(this);
  miasto_->setObjectName("pole_miasto");
  miasto_->setMaxLength(100);
  lay->addWidget(miasto_, 10, 2, 1, 3);
  lay->addWidget(new QLabel("do wydruku", this), 0, 5);
  druk_ = memo("pole_druk", "", 1, 5, 10, false);
  druk_->setMinimumWidth(360);
  struct B {
    const char* name;
    const char* caption;
    int row, col;
  };
  // The button in column 3 spans two columns, so that together with the one in column 2 it fills
  // the width of the template above.
  for (const B& b :
       {B{"bt_zapisz_sz", "zapisz szablon i odśwież", 11, 2},
        B{"bt_domyslne", "przywróć szablony domyślne", 11, 3},
        B{"bt_drukuj", "Gotowe, drukuj", 11, 5}, B{"bt_rezygnacja", "Rezygnacja", 12, 5}}) {
    auto* btn = new QPushButton(QString::fromUtf8(b.caption), this);
    btn->setObjectName(b.name);
    lay->addWidget(btn, b.row, b.col, 1, b.col == 3 ? 2 : 1);
  }
  connect(m_, &QPushButton::clicked, this, [this] { form(false); });
  connect(k_, &QPushButton::clicked, this, [this] { form(true); });
  connect(ktnt, &QPushButton::clicked, this, [this] { get_ktnt(); });
  // The buttons made in the loop are found again by object name, so a name changed in the table
  // must change here too, or findChild gives null and the button does nothing.
  connect(findChild<QPushButton*>("bt_zapisz_sz"), &QPushButton::clicked, this,
          [this] { zapisz_szablon(); });
  connect(findChild<QPushButton*>("bt_domyslne"), &QPushButton::clicked, this,
          [this] { domyslne(); });
  connect(findChild<QPushButton*>("bt_drukuj"), &QPushButton::clicked, this, [this] { drukuj(); });
  connect(findChild<QPushButton*>("bt_rezygnacja"), &QPushButton::clicked, this,
          [this] { close(); });
  set_escape([] {});  // only "Rezygnacja" closes it
  set_front_control(druk_);
  // Loaded before the first form, which fills the boxes from stored_. The starting form of address
  // is guessed from the person's name, and the M and K buttons override it.
  stored_ = load_letters(cx_);
  form(woman_form(rec_.osoba));
}

// Overwrites both boxes and the town, so edits not yet stored are dropped, also when the button of
// the current form is pressed again.
void ThanksLetterWindow::form(bool woman) {
  woman_ = woman;
  m_->setStyleSheet(woman ? "background-color: rgb(192,192,192);"
                          : "background-color: rgb(0,255,0);");
  k_->setStyleSheet(woman ? "background-color: rgb(0,255,0);"
                          : "background-color: rgb(192,192,192);");
  szablon_->setPlainText(q(stored_.of(rec_.order, woman)));
  miasto_->setText(q(stored_.miasto));
  // Merged from the box just filled above, with the stored town, so the letter and the template
  // shown beside it agree.
  druk_->setPlainText(
      q(merge_letter(from_box(szablon_), letter_values(cx_, rec_, stored_.miasto))));
}

// The right is the letter D anywhere in has_status. Without a dialog service the message is left
// out, but the answer is still false.
bool ThanksLetterWindow::right_d() {
  if (trade::var_text(cx_, "has_status").find('D') != std::string::npos) return true;
  if (cx_.dialogs)
    cx_.dialogs->tell("Musisz mieć uprawnienia 'D'-dyspozytor...", "Nic z tego...", 4);
  return false;
}

// Only the template of this record's kind and the chosen form is replaced, along with the town;
// for an order in the M form that is order_m, and the other three are written back as loaded. When
// the save fails, stored_ and the typed text stay as they were, so the clerk can try again.
void ThanksLetterWindow::zapisz_szablon() {
  if (!right_d()) return;  // storing the shared templates is the dispatcher's, as restoring
  LetterTemplates next = stored_;
  next.of(rec_.order, woman_) = from_box(szablon_);
  next.miasto = miasto_->text().toStdString();
  if (!save_letters(cx_, next)) return;
  stored_ = next;
  form(woman_);
}

// Restores both forms of this record's kind and the town; the templates of the other kind keep
// their texts.
void ThanksLetterWindow::domyslne() {
  if (!right_d()) return;
  // Without a dialog service nobody can confirm, so nothing is restored.
  if (!cx_.dialogs || !cx_.dialogs->ask_yes_no("Czy jesteś przekonany, że chcesz to zrobić?!",
                                               "Jeśli bardzo chcesz... ale..."))
    return;
  const LetterTemplates d = default_letters();
  LetterTemplates next = stored_;
  next.miasto = d.miasto;
  // A temporary copy is needed because of() is not const and d is.
  next.of(rec_.order, false) = LetterTemplates(d).of(rec_.order, false);
  next.of(rec_.order, true) = LetterTemplates(d).of(rec_.order, true);
  if (!save_letters(cx_, next)) return;
  stored_ = next;
  // The form is guessed anew from the person box, which get_ktnt may have changed since the record
  // was read, so it can differ from the button pressed last.
  form(woman_form(osoba_->text().toStdString()));
}

void ThanksLetterWindow::drukuj() {
  const std::string letter = from_box(druk_);
  const QString folder = QDir::currentPath();  // the printer dialog may change it
  // The text is captured by value, so whenever the document is built it is the letter as it stood
  // at the click.
  trade::print_on_chosen(cx_, [this, letter] { return letter_document(cx_, letter); });
  QDir::setCurrent(folder);
}

// Picks a contact person of the client through the get_ktnt procedure, which hands its answer back
// in the glob_ variables. Only the two boxes change; rec_ and the CRM record keep the old person.
void ThanksLetterWindow::get_ktnt() {
  if (rec_.client == 0) {
    if (cx_.dialogs) cx_.dialogs->tell("Najpierw wskaż kontrahenta...", "Nic z tego...", 4);
    return;
  }
  if (!shell::lib::open_area(*cx_.session, "KNTK")) return;
  // Cleared first, so that names left from an earlier pick are not taken for a new one; both still
  // empty afterwards means nobody was chosen, and the boxes stay.
  for (const char* n : {"glob_nazwa_1", "glob_nazwa_2", "glob_tel"}) cx_.vars->set(n, Value(""));
  // The client's name is the first line of client_box; with no carriage return in it, find gives
  // npos and substr takes the whole text.
  shell::lib::run_or_tell(
      cx_, "get_ktnt",
      {Value("O"), Value(rec_.client, 0),
       Value(text::alltrim(rec_.client_box.substr(0, rec_.client_box.find('\r'))))});
  const std::string a = text::alltrim(trade::var_text(cx_, "glob_nazwa_1"));
  const std::string b = text::alltrim(trade::var_text(cx_, "glob_nazwa_2"));
  if (a.empty() && b.empty()) return;
  osoba_->setText(q(a + " " + b));
  tel_->setText(q(text::alltrim(trade::var_text(cx_, "glob_tel"))));
}

void register_thanks_letter(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "crm_zad14b", [](Context& cx, A a) -> QWidget* {
    if (!cx.session || !shell::lib::open_area(*cx.session, "CRM")) return nullptr;
    // The first argument is the CRM record number; without one it is 0, which letter_record
    // answers with an empty record.
    return new ThanksLetterWindow(cx, a.empty() ? 0 : static_cast<uint32_t>(a[0].number()));
  });
  ui::add_window_procedure(r, "crm_zad14b");
}

}  // namespace qel::crm
