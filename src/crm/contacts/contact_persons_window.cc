/*
 * Shows one client with its history and contact persons, and lets a person be added or corrected.
 * The constructor builds the widgets, fills the client's block and calls fill, which loads K_TMP,
 * the history and the first person. From View, nowy or korekta opens the boxes for typing; zapisz
 * collects them into a form, saves it and calls fill again, which returns to View. Moving to
 * another list row also returns to View and drops what was typed. records_ ties a K_TMP row to its
 * KNTK record and is valid only for the list it was filled with.
 */
#include "crm/contacts/contact_persons_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "crm/records/task_columns.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "shell/lib/areas.h"

namespace qel::crm {

namespace {

// Carriage returns become newlines, so that text stored with them breaks into lines in the history
// box.
QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  t.replace('\r', '\n');
  return t;
}
std::string str(const QLineEdit* e) {
  return e->text().toStdString();
}
// An empty date leaves the box empty instead of showing a blank date pattern.
std::string date_text(Date d) {
  return d.empty() ? std::string() : text::dtoc(d);
}
// Text that cannot be read as a date gives an empty date, the same as an empty box.
Date date_of(const QLineEdit* e) {
  const auto d = text::ctod(text::alltrim(str(e)));
  return d ? *d : Date();
}
// Unknown consent becomes the half-checked state, which needs the tristate set in build.
Qt::CheckState state_of(Consent c) {
  return c == Consent::Given     ? Qt::Checked
         : c == Consent::Refused ? Qt::Unchecked
                                 : Qt::PartiallyChecked;
}

}  // namespace

// build must run first: the lines after it look the boxes up by object name and use the result
// without a test, so a name changed in one place must be changed in the other. For an unknown
// client the title still carries the number, while the code box stays empty.
ContactPersonsWindow::ContactPersonsWindow(Context& cx, double client, QWidget* parent)
    : ui::Window(parent), cx_(cx), client_(client) {
  setObjectName("crm_ktrp");
  const ContactClient c = contact_client(cx_, client_);
  setWindowTitle(q("[" + text::alltrim(text::str(client_, 6)) + "] - " + c.nazwa));
  build();
  for (const auto& [name, value] :
       {std::pair<const char*, std::string>{"pole_kod",
                                            c.found ? text::alltrim(text::str(client_, 6)) : ""},
        {"pole_nazwa_1", c.nazwa_1},
        {"pole_nazwa_2", c.nazwa_2},
        {"pole_kod_k", c.kod_poczt},
        {"pole_miasto_k", c.miasto},
        {"pole_adres_k", c.adres},
        {"pole_nip", c.nip}})
    findChild<QLineEdit*>(name)->setText(q(value));
  findChild<QCheckBox*>("ch_zgoda")->setCheckState(state_of(c.zgoda));
  findChild<QCheckBox*>("ch_zgoda_2")->setCheckState(state_of(c.zgoda_2));
  fill();
  set_escape_closes(true);
  date_boxes({"pole_pj_dat", "pole_dw_dat"});
  set_front_control(grid_);
}

// The grid is a child widget and Qt deletes it with the window; only the pointer is cleared here.
ContactPersonsWindow::~ContactPersonsWindow() {
  grid_ = nullptr;
}

// Lays out the client's block and history on the left, and the list, the person's boxes and the
// buttons on the right. No data is read here.
void ContactPersonsWindow::build() {
  auto* lay = new QGridLayout(this);
  auto* klient = new QGroupBox(this);
  auto* kl = new QGridLayout(klient);
  int r = 0;
  // Takes `r` by reference, so each ++r below moves the following boxes one row down. The label
  // goes to `col` and the box to the column after it.
  auto ro = [&](const char* name, const char* caption, int col) {
    auto* e = new QLineEdit(klient);
    e->setObjectName(name);
    e->setReadOnly(true);
    kl->addWidget(new QLabel(QString::fromUtf8(caption), klient), r, col);
    kl->addWidget(e, r, col + 1);
    return e;
  };
  ro("pole_kod", "Kontrahent", 0);
  ro("pole_nip", "numer NIP:", 2);
  ++r;
  ro("pole_nazwa_1", "Nazwisko / Nazwa", 0);
  ro("pole_nazwa_2", "Imię / Nazwa-2", 2);
  ++r;
  ro("pole_kod_k", "Kod poczt.", 0);
  ro("pole_miasto_k", "Miasto:", 2);
  ++r;
  ro("pole_adres_k", "Adres", 0);
  for (const auto& [name, caption, col] :
       {std::tuple<const char*, const char*, int>{"ch_zgoda", "zgoda - przetwarzanie", 2},
        {"ch_zgoda_2", "zgoda - marketing", 3}}) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), klient);
    b->setObjectName(name);
    b->setTristate(true);
    // With no mouse and no focus the user cannot change the box, yet it is not greyed out as a
    // disabled one would be.
    b->setAttribute(Qt::WA_TransparentForMouseEvents, true);  // shown only
    b->setFocusPolicy(Qt::NoFocus);
    kl->addWidget(b, r, col);
  }
  lay->addWidget(klient, 0, 0);
  auto* hl = new QLabel("Historia CRM", this);
  historia_ = new QPlainTextEdit(this);
  historia_->setObjectName("pole_historia");
  historia_->setReadOnly(true);
  lay->addWidget(hl, 1, 0);
  // Spans rows 2 to 4, beside the lower part of the list, the person's boxes and the buttons.
  lay->addWidget(historia_, 2, 0, 3, 1);

  lay->addWidget(new QLabel(QString::fromUtf8("Osoby do kontaktów"), this), 0, 1, Qt::AlignBottom);
  // Made before the grid, which takes a reference to it.
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kContactWork);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns({text_column(1, "Imię", 90, text_cell("imie")),
                      text_column(2, "Nazwisko", 110, text_cell("nazwisko")),
                      text_column(3, "Status", 70,
                                  [](const ui::GridRow& x) {
                                    // Same rule as in contact_of_row: only "T" is "prezes", and a
                                    // blank counts as "pracownik".
                                    return std::string(text::alltrim(x.text("prezes")) == "T"
                                                           ? "prezes"
                                                           : "pracownik");
                                  }),
                      text_column(4, "Telefon", 90, text_cell("telefon")),
                      text_column(5, "Tel.kom.", 90, text_cell("komorka")),
                      text_column(6, "E-mail", 140, text_cell("e_mail"))});
  lay->addWidget(grid_, 1, 1, 2, 1);

  auto* osoba = new QGroupBox(QString::fromUtf8("Osoba do kontaktów"), this);
  auto* ol = new QGridLayout(osoba);
  r = 0;
  auto box = [&](const char* name, const char* caption, int max, int row, int column) {
    auto* e = new QLineEdit(osoba);
    e->setObjectName(name);
    // Limits typing only; save_contact cuts the text again to the table's own width.
    e->setMaxLength(max);
    // An empty caption adds no label, but the box still goes to column + 1, so pole_pj_num placed
    // at column 2 stands in column 3.
    if (*caption) ol->addWidget(new QLabel(QString::fromUtf8(caption), osoba), row, column);
    ol->addWidget(e, row, column + 1);
    return e;
  };
  nazwisko_ = box("pole_nazwisko", "Nazwisko", 30, 0, 0);
  imie_ = box("pole_imie", "Imię:", 20, 0, 2);
  kod_poczt_ = box("pole_kod_poczt", "Kod poczt.", 6, 1, 0);
  miasto_ = box("pole_miasto", "Miasto:", 30, 1, 2);
  adres_ = box("pole_adres", "Adres:", 40, 2, 0);
  telefon_ = box("pole_telefon", "telefon", 30, 3, 0);
  faks_ = box("pole_faks", "faks", 30, 3, 2);
  komorka_ = box("pole_komorka", "tel.kom.", 30, 4, 0);
  email_ = box("pole_email", "e-mail", 60, 4, 2);
  pj_kat_ = box("pole_pj_kat", "Prawo jazdy", 5, 5, 0);
  pj_num_ = box("pole_pj_num", "", 20, 5, 2);
  pj_dat_ = box("pole_pj_dat", "", 10, 5, 4);
  dw_num_ = box("pole_dw_num", "Dowód osobisty", 20, 6, 0);
  dw_dat_ = box("pole_dw_dat", "", 10, 6, 2);
  auto check = [&](const char* name, const char* caption, int row, int column) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), osoba);
    b->setObjectName(name);
    ol->addWidget(b, row, column, 1, 2);
    return b;
  };
  kobieta_ = check("ch_kobieta", "kobieta", 7, 0);
  mezczyzna_ = check("ch_mezczyzna", "mężczyzna", 7, 2);
  prezes_ = check("ch_prezes", "właściciel / prezes", 8, 0);
  pracownik_ = check("ch_pracownik", "pracownik", 8, 2);
  pair(kobieta_, mezczyzna_);
  pair(prezes_, pracownik_);
  lay->addWidget(osoba, 3, 1);

  auto* buttons = new QHBoxLayout;
  struct B {
    const char* name;
    const char* caption;
    void (ContactPersonsWindow::*fn)();
  };
  for (const B& b : {B{"bt_nowy", "Nowy kontakt", &ContactPersonsWindow::nowy},
                     B{"bt_korekta", "Korekta danych", &ContactPersonsWindow::korekta},
                     B{"bt_zapisz", "Gotowe-zapisz", &ContactPersonsWindow::zapisz}}) {
    auto* btn = new QPushButton(QString::fromUtf8(b.caption), this);
    btn->setObjectName(b.name);
    // The method pointer is copied into the lambda, because `b` is gone by the time the button is
    // clicked.
    connect(btn, &QPushButton::clicked, this, [this, fn = b.fn] { (this->*fn)(); });
    buttons->addWidget(btn);
  }
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  // Closes from any state without saving, so typed text is dropped.
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  buttons->addWidget(cancel);
  lay->addLayout(buttons, 4, 1);
  // A row change ends an unfinished entry: the state goes back to View and the boxes are
  // overwritten with the row's person.
  connect(grid_, &ui::GridView::row_changed, this, [this] {
    set_state(State::View);
    show_row();
  });
}

// Makes two boxes opposites in both directions: unticking kobieta_ ticks mezczyzna_, and ticking
// it again unticks the other. The blocker stops the second box from signalling back to the first.
void ContactPersonsWindow::pair(QCheckBox* a, QCheckBox* b) {
  auto other = [](QCheckBox* x, QCheckBox* y) {
    QObject::connect(x, &QCheckBox::toggled, y, [y](bool on) {
      const QSignalBlocker quiet(y);
      y->setChecked(!on);
    });
  };
  other(a, b);
  other(b, a);
}

// K_TMP and records_ are renewed together, before the grid and show_row read the list. The first
// person becomes current afterwards, also after a save, whichever person was saved.
void ContactPersonsWindow::fill() {
  records_ = fill_contacts(cx_, client_);
  historia_->setPlainText(q(client_history(cx_, client_)));
  grid_->refresh();
  grid_->show_current();
  set_state(State::View);
  show_row();
}

// Reads the K_TMP row and not KNTK. An empty list empties the text boxes and leaves "mężczyzna"
// and "pracownik" ticked.
void ContactPersonsWindow::show_row() {
  const ContactForm f = contact_of_row(cx_);
  for (const auto& [e, v] : {std::pair<QLineEdit*, const std::string*>{nazwisko_, &f.nazwisko},
                             {imie_, &f.imie},
                             {kod_poczt_, &f.kod_poczt},
                             {miasto_, &f.miasto},
                             {adres_, &f.adres},
                             {telefon_, &f.telefon},
                             {faks_, &f.faks},
                             {komorka_, &f.komorka},
                             {email_, &f.e_mail},
                             {pj_kat_, &f.pj_kat},
                             {pj_num_, &f.pj_num},
                             {dw_num_, &f.dw_num}})
    e->setText(q(*v));
  pj_dat_->setText(q(date_text(f.pj_dat)));
  dw_dat_->setText(q(date_text(f.dw_dat)));
  // Both boxes of a pair are set by hand, because setChecked signals only a change. On the first
  // showing of a man kobieta_ is already unticked, so pair would never tick mezczyzna_.
  kobieta_->setChecked(f.kobieta);
  mezczyzna_->setChecked(!f.kobieta);
  prezes_->setChecked(f.prezes);
  pracownik_->setChecked(!f.prezes);
}

// Text boxes become read-only and not disabled, so their text can still be selected and copied in
// View. The buttons allow nowy and korekta only from View, and zapisz only outside it.
void ContactPersonsWindow::set_state(State st) {
  state_ = st;
  const bool edit = st != State::View;
  for (QLineEdit* e : {nazwisko_, imie_, kod_poczt_, miasto_, adres_, telefon_, faks_, komorka_,
                       email_, pj_kat_, pj_num_, pj_dat_, dw_num_, dw_dat_})
    e->setReadOnly(!edit);
  findChild<QPushButton*>("bt_nowy")->setEnabled(!edit);
  findChild<QPushButton*>("bt_korekta")->setEnabled(!edit);
  findChild<QPushButton*>("bt_zapisz")->setEnabled(edit);
}

// The current row of K_TMP is not moved; the New state alone makes zapisz leave the record number
// at 0.
void ContactPersonsWindow::nowy() {
  set_state(State::New);
  for (QLineEdit* e : {nazwisko_, imie_, kod_poczt_, miasto_, adres_, telefon_, faks_, komorka_,
                       email_, pj_kat_, pj_num_, pj_dat_, dw_num_, dw_dat_})
    e->clear();
  // A new person starts as a man and an employee; ticking these boxes unticks their opposites
  // through pair.
  mezczyzna_->setChecked(true);
  pracownik_->setChecked(true);
  nazwisko_->setFocus();
}

// The boxes keep the person show_row put there. With an empty list this still opens them, and
// zapisz then refuses with NoPerson.
void ContactPersonsWindow::korekta() {
  set_state(State::Correction);
  nazwisko_->setFocus();
}

// Only one box of each pair is read, since the other is its opposite. Texts are taken as typed,
// without trimming.
ContactForm ContactPersonsWindow::form_of_boxes() const {
  ContactForm f;
  f.nazwisko = str(nazwisko_);
  f.imie = str(imie_);
  f.kod_poczt = str(kod_poczt_);
  f.miasto = str(miasto_);
  f.adres = str(adres_);
  f.telefon = str(telefon_);
  f.faks = str(faks_);
  f.komorka = str(komorka_);
  f.e_mail = str(email_);
  f.pj_kat = str(pj_kat_);
  f.pj_num = str(pj_num_);
  f.dw_num = str(dw_num_);
  f.pj_dat = date_of(pj_dat_);
  f.dw_dat = date_of(dw_dat_);
  f.kobieta = kobieta_->isChecked();
  f.prezes = prezes_->isChecked();
  return f;
}

// Can also be called without its button, hence the test for View. After a refusal the state and
// the typed text stay, so the user can try again.
void ContactPersonsWindow::zapisz() {
  if (state_ == State::View) return;
  uint32_t rec = 0;
  ContactSaved r = ContactSaved::Done;
  if (state_ == State::Correction) {
    store::Session& s = *cx_.session;
    // Row numbers start at 1 and records_ at 0: row 3 uses records_[2]. Row 0 stands for no
    // current person.
    const uint32_t row = s.eof(kContactWork) ? 0 : s.recno(kContactWork);
    if (row == 0)
      r = ContactSaved::NoPerson;
    else if (row > records_.size())
      r = ContactSaved::NotFound;
    else
      rec = records_[row - 1];
  }
  // Replaces an earlier result, so a missing client is reported ahead of a missing person.
  if (client_ == 0 || !contact_client(cx_, client_).found) r = ContactSaved::NoClient;
  // `rec` is still 0 here for a new person, which makes save_contact append.
  if (r == ContactSaved::Done) r = save_contact(cx_, client_, rec, form_of_boxes());
  if (r != ContactSaved::Done) {
    // Without a dialog service the refusal passes without a message, but nothing is saved either
    // way.
    if (cx_.dialogs) cx_.dialogs->tell(contact_message(r), "Nic z tego...", 4);
    return;
  }
  // The save went to KNTK only, so the list and records_ are rebuilt from it.
  fill();
}

void register_contact_persons(Registry& r) {
  using A = std::vector<Value>&;
  // crm_ktrp (client code): modal, over K_TMP that its opener made.
  ui::add_window_class(r, "crm_ktrp", [](Context& cx, A a) -> QWidget* {
    store::Session* s = cx.session.get();
    // Without KNTK there is nothing to list or save, so no window is made.
    if (!s || !shell::lib::open_area(*s, "KNTK")) return nullptr;
    if (!s->area_of(kContactWork)) {  // opened by name without its opener's list
      store::AreaGuard keep(*s);
      // Area 0 picks a free work area, so the new cursor does not take the place of an open table.
      s->select(0);
      s->create_cursor(kContactWork, s->area("KNTK")->table->fields());
    }
    // Without an argument the client is 0: the list is empty and zapisz refuses with NoClient.
    return new ContactPersonsWindow(cx, a.empty() ? 0 : a[0].number());
  });
  ui::add_window_procedure(r, "crm_ktrp");
}

}  // namespace qel::crm
