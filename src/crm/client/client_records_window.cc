/*
 * Lets the user browse a prepared list of CRM tasks and take, close, correct, delete or add one.
 * The window works on the cursor kClientList, which must be open beforehand; its field rekord
 * holds the record number in CRM, and the actions hand that number to the task routines. After an
 * action the copied row, the grid and the panel are brought up to date in that order. Closing a
 * task takes two steps: zrealizowano opens and fills the form, gotowe saves it. refresh_panel is
 * the one place that decides which buttons the current row allows.
 */
#include "crm/client/client_records_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "crm/desk/info_popup.h"
#include "crm/realise/realisation.h"
#include "crm/records/task_columns.h"
#include "crm/records/task_copy.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "crm/records/task_view.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/option_group.h"
#include "platform/ui/window_class.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "shell/services/crm_routines.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  t.replace('\r', '\n');
  return t;
}
// The reverse of q(): the boxes break lines with line feeds, while the texts handed on for storing
// use carriage returns.
std::string from_box(const QString& t) {
  std::string s = t.toStdString();
  for (char& c : s)
    if (c == '\n') c = '\r';
  return s;
}
// The half-checked state carries Unknown, so a consent nobody has recorded stays distinct from a
// refusal. consent_of maps the states back, and the two have to stay exact inverses or an
// untouched box would change the client's consent when saved.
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
ui::OptionGroup* options(QWidget* parent, const char* name, std::vector<const char*> caps) {
  auto* g = new ui::OptionGroup(parent);
  g->setObjectName(name);
  int n = 0;
  // Numbers the options from 1, so the group "opc_poziom" gets "opc_poziom_1" to "opc_poziom_5".
  for (const char* c : caps) g->add_option(std::string(name) + "_" + std::to_string(++n), c);
  return g;
}

}  // namespace

ClientRecordsWindow::ClientRecordsWindow(Context& cx, const std::string& kind,
                                         const std::string& caption, const std::string& line,
                                         double code, double start, QWidget* parent)
    : ui::Window(parent), cx_(cx), kind_(text::alltrim(kind)), code_(code) {
  setObjectName("crm_one");
  setWindowTitle(q("Zapisy CRM dla: " + caption));
  build();
  findChild<QLineEdit*>("pole_info")->setText(q(line));
  store::Session& s = *cx_.session;
  if (s.area_of(kClientList)) {
    s.go_top(kClientList);
    // A start of 0 means no wish, and the list stays on its top row.
    if (start != 0) {
      bool found = false;
      // The callback returns false at the match to end the scan there. It has to stop, because
      // found is overwritten on each row and a further row would reset it. When no row carries the
      // number, the list goes back to the top.
      s.scan(*s.area(kClientList), [&] {
        found = trade::num(s, kClientList, "rekord") == start;
        return !found;
      });
      if (!found) s.go_top(kClientList);
    }
  }
  grid_->refresh();
  grid_->show_current();
  set_escape_closes(true);
  set_front_control(grid_);
  // Called once by hand, after the cursor has its row, so the boxes and buttons fit the opening
  // row.
  refresh_panel();
}

ClientRecordsWindow::~ClientRecordsWindow() {
  grid_ = nullptr;
}

// Gives an empty string when the list is closed or stands past its last row, so callers need no
// check of their own.
std::string ClientRecordsWindow::row_text(const char* field) const {
  store::Session& s = *cx_.session;
  return s.area_of(kClientList) && !s.eof(kClientList) ? trade::txt(s, kClientList, field) : "";
}

// 0 means that there is no current row; the actions test for it before they touch anything.
uint32_t ClientRecordsWindow::task() const {
  store::Session& s = *cx_.session;
  if (!s.area_of(kClientList) || s.eof(kClientList)) return 0;
  return static_cast<uint32_t>(trade::num(s, kClientList, "rekord"));
}

void ClientRecordsWindow::build() {
  auto* lay = new QGridLayout(this);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kClientList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns(
      {text_column(1, "Status", 40, text_cell("status")),
       text_column(2, "termin", 80,
                   [](const ui::GridRow& r) { return text::dtoc(r.field("termin").date()); }),
       text_column(3, "kategoria", 120, text_cell("kat_opis")),
       text_column(4, "klasa", 80, classes_cell),
       text_column(5, "zgoda", 40,
                   [](const ui::GridRow& r) {
                     // Shows A for the first consent and B for the second with a space between, so
                     // a client who gave only the second shows " B". Values other than "T" leave
                     // the place empty.
                     return std::string(text::alltrim(r.text("zgoda")) == "T" ? "A" : "") + " " +
                            (text::alltrim(r.text("zgoda_2")) == "T" ? "B" : "");
                   }),
       text_column(6, "Osoba", 150,
                   [](const ui::GridRow& r) {
                     return text::alltrim(r.text("osoba")) + "   " +
                            text::alltrim(r.text("tel_osoba"));
                   }),
       text_column(7, "opis", 150, text_cell("ktr_opis")),
       text_column(8, "Dla", 35, text_cell("przeznacz")),
       text_column(9, "z dnia", 120, moment_cell("time_rej")),
       text_column(10, "Dla kogo", 120, text_cell("prac_opis")),
       text_column(11, "zadanie", 250, memo_cell("tresc")),
       text_column(12, "Poprzednik", 120, moment_cell("time_prev")),
       text_column(13, "Następnik", 120, moment_cell("time_next"))});
  grid_->set_row_style(status_colours(cx_));
  lay->addWidget(grid_, 0, 0, 1, 6);
  auto* info = new QLineEdit(this);
  info->setObjectName("pole_info");
  info->setReadOnly(true);
  lay->addWidget(info, 1, 0, 1, 6);
  auto memo = [&](const char* name, int r, int c) {
    auto* e = new QPlainTextEdit(this);
    e->setObjectName(name);
    e->setReadOnly(true);
    lay->addWidget(e, r, c, 1, 2);
    return e;
  };
  tresc_ = memo("pole_tresc", 2, 0);
  akt_ = memo("pole_akt", 2, 2);
  kon_ = memo("pole_kon", 2, 4);
  osoba_ = new QLineEdit(this);
  osoba_->setObjectName("pole_osoba");
  tel_ = new QLineEdit(this);
  tel_->setObjectName("pole_tel");
  for (QLineEdit* e : {osoba_, tel_}) e->setReadOnly(true);
  lay->addWidget(new QLabel("Osoba", this), 3, 0);
  lay->addWidget(osoba_, 3, 1);
  lay->addWidget(new QLabel("telefon", this), 3, 2);
  lay->addWidget(tel_, 3, 3);
  // The order zgoda, zgoda_2, follow-up is used by index in refresh_panel and gotowe; a new order
  // here would store the answers under the wrong consent.
  const char* cn[] = {"ch_zgoda", "ch_zgoda_2", "ch_flup"};
  const char* cc[] = {"zgoda - przetwarz.", "zgoda - marketing", "follow-up - brak zgody"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QCheckBox(QString::fromUtf8(cc[i]), this);
    b->setObjectName(cn[i]);
    // Needed to show Consent::Unknown as half-checked.
    b->setTristate(true);
    consents_[static_cast<size_t>(i)] = b;
    lay->addWidget(b, 4, i * 2, 1, 2);
  }
  for (int i = 0; i < 4; ++i) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString("pole_kl%1").arg(i + 1));
    // In an editable box setCurrentText shows its text even when the list lacks it, so a class
    // that is no longer offered still appears.
    c->setEditable(true);
    c->addItem(QString());
    // Reads the variables kls_1 to kls_50 and leaves out the blank ones, so an item's place in the
    // list need not equal its number. The empty item added before the loop allows a class to be
    // cleared.
    for (int k = 1; k <= 50; ++k) {
      const std::string v = trade::var_text(cx_, "kls_" + std::to_string(k));
      if (!text::alltrim(v).empty()) c->addItem(q(v));
    }
    classes_[static_cast<size_t>(i)] = c;
    lay->addWidget(c, 5, i);
  }
  panel_ = new QWidget(this);
  panel_->setObjectName("box_realizacja");
  auto* pl = new QGridLayout(panel_);
  komentarz_ = new QPlainTextEdit(panel_);
  komentarz_->setObjectName("pole_komentarz");
  pl->addWidget(new QLabel("Komentarz", panel_), 0, 0);
  pl->addWidget(komentarz_, 1, 0, 1, 3);
  decyzja_ =
      options(panel_, "opc_decyzja",
              {"nasz koszt", "podział kosztów", "rabat dla klienta", "przeprosiny", "nieuznana"});
  sposob_ = options(panel_, "opc_sposob",
                    {"telefon", "e-mail, fax", "poczta", "callcenter", "osobiście"});
  poziom_ = options(panel_, "opc_poziom",
                    {"1 - bardzo niezadowolony", "2 - niezadowolony", "3 - obojętny / brak danych",
                     "4 - zadowolony", "5 - bardzo zadowolony"});
  pl->addWidget(decyzja_, 2, 0);
  pl->addWidget(sposob_, 2, 1);
  pl->addWidget(poziom_, 2, 2);
  oferta_ = new QCheckBox(QString::fromUtf8("wydano ofertę"), panel_);
  oferta_->setObjectName("ch_oferta");
  pl->addWidget(oferta_, 3, 0);
  visit_pot_ = new QCheckBox(QString::fromUtf8("zaznacz potwierdzenie w grafiku"), panel_);
  visit_pot_->setObjectName("ch_grafik_pot");
  visit_sks_ = new QCheckBox(QString::fromUtf8("skasuj zapis w grafiku"), panel_);
  visit_sks_->setObjectName("ch_grafik_sks");
  pl->addWidget(visit_pot_, 4, 0);
  pl->addWidget(visit_sks_, 4, 1);
  for (QCheckBox* b : {visit_pot_, visit_sks_}) {
    b->hide();
    // Both boxes share one handler, so each connection carries its own box to tell them apart.
    connect(b, &QCheckBox::toggled, this, [this, b](bool on) { visit_box(b, on); });
  }
  auto* done = new QPushButton("Gotowe - zapisz", panel_);
  done->setObjectName("bt_gotowe");
  pl->addWidget(done, 3, 2);
  lay->addWidget(panel_, 6, 0, 1, 6);
  struct B {
    const char* name;
    const char* caption;
    void (ClientRecordsWindow::*fn)();
  };
  int c = 0;
  // Each entry ties an object name and a caption to a method, and the entries fill row 7 from left
  // to right. refresh_panel looks the buttons up by these names, so a renamed button has to be
  // renamed there too.
  for (const B& b : {B{"bt_nowe", "Nowe zadanie", &ClientRecordsWindow::nowe},
                     B{"bt_pobierz", "Pobierz do realizacji", &ClientRecordsWindow::pobierz},
                     B{"bt_zrealizowano", "Zrealizowano", &ClientRecordsWindow::zrealizowano},
                     B{"bt_popraw", "Popraw", &ClientRecordsWindow::popraw},
                     B{"bt_skasuj", "Skasuj zapis", &ClientRecordsWindow::skasuj},
                     B{"bt_kontrahent", "Pokaż kontrahenta", &ClientRecordsWindow::kontrahent}}) {
    auto* btn = new QPushButton(QString::fromUtf8(b.caption), this);
    btn->setObjectName(b.name);
    // The method pointer is copied into the lambda, because the table exists only while the loop
    // runs.
    connect(btn, &QPushButton::clicked, this, [this, fn = b.fn] { (this->*fn)(); });
    lay->addWidget(btn, 7, c++);
  }
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  lay->addWidget(cancel, 8, 5);
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  connect(done, &QPushButton::clicked, this, [this] { gotowe(); });
  connect(grid_, &ui::GridView::row_changed, this, [this] { refresh_panel(); });
  new InfoPopup(this, {tresc_, akt_, kon_});
}

void ClientRecordsWindow::refresh_panel() {
  // Hiding the form here means that moving to another row, or finishing an action, drops an
  // unsaved closing.
  panel_->hide();
  // Guards the reads below: with no current row the texts are blanked, an empty client card is
  // used and the buttons set here are disabled.
  const bool any = task() != 0;
  const TaskFields f = fields_of(cx_, kClientList);
  const std::string st = any ? text::alltrim(f("status").text()) : "";
  tresc_->setPlainText(any ? q(f("tresc").text()) : QString());
  kon_->setPlainText(any ? q(closing_box(f)) : QString());
  osoba_->setText(any ? q(f("osoba").text()) : QString());
  tel_->setText(any ? q(f("tel_osoba").text()) : QString());
  for (int i = 0; i < 4; ++i)
    classes_[static_cast<size_t>(i)]->setCurrentText(
        any ? q(text::rtrim(f("klasa_" + std::to_string(i + 1)).text())) : QString());
  // The consents come from the client's own card and not from the task row, so tasks of the same
  // client show the same state.
  const ClientCard card = any ? client_card(cx_, "O", f("kontrahent").number()) : ClientCard{};
  const std::pair<Consent, bool> cs[] = {{card.zgoda, card.red_zgoda},
                                         {card.zgoda_2, card.red_zgoda_2},
                                         {card.not_flup, card.red_flup}};
  for (size_t i = 0; i < 3; ++i) {
    consents_[i]->setCheckState(state_of(cs[i].first));
    consents_[i]->setStyleSheet(cs[i].second ? "color: rgb(255,0,0);" : "");
    // Keeps the boxes from answering the mouse while a row is only viewed. zrealizowano lifts this
    // for the time the form is open.
    consents_[i]->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  }
  // The user may change a task that they registered, or any task if has_status contains 'D'. The
  // test for a blank user_rej matters: without it, a task with no author would match a user whose
  // has_user is blank.
  const bool own =
      any &&
      ((!text::alltrim(f("user_rej").text()).empty() &&
        text::alltrim(f("user_rej").text()) == text::alltrim(trade::var_text(cx_, "has_user"))) ||
       trade::var_text(cx_, "has_status").find('D') != std::string::npos);
  // Taking needs status NEW and closing needs AKT. Correcting and deleting work in both, but only
  // with the right computed in own.
  findChild<QPushButton*>("bt_pobierz")->setEnabled(st == "NEW");
  findChild<QPushButton*>("bt_zrealizowano")->setEnabled(st == "AKT");
  findChild<QPushButton*>("bt_popraw")->setEnabled((st == "NEW" || st == "AKT") && own);
  findChild<QPushButton*>("bt_skasuj")->setEnabled((st == "NEW" || st == "AKT") && own);
  findChild<QPushButton*>("bt_kontrahent")->setEnabled(any && f("kontrahent").number() != 0);
  // For a NEW task this box is the input for the comment that pobierz stores, and it starts with
  // the user's name. For other tasks it shows the stored tresc_akt and cannot be edited.
  akt_->setReadOnly(st != "NEW");
  akt_->setStyleSheet("");
  akt_->setPlainText(st == "NEW" ? q(person_name(trade::var_text(cx_, "has_imie"),
                                                 trade::var_text(cx_, "has_nazwisko")))
                     : any       ? q(f("tresc_akt").text())
                                 : QString());
}

void ClientRecordsWindow::pobierz() {
  const uint32_t rec = task();
  if (!rec) return;
  const std::string comment = from_box(akt_->toPlainText());
  // A blank comment stops here before anything is stored. The yellow stays until the next
  // refresh_panel, which clears the style.
  if (text::alltrim(comment).empty()) {
    akt_->setStyleSheet("background-color: rgb(255,255,0);");
    if (cx_.dialogs) cx_.dialogs->tell("Powinieneś wpisać jakiś komentarz...", "Nic z tego...", 4);
    akt_->setFocus();
    return;
  }
  const Outcome o = take_task(cx_, rec, comment, cx_.clock().now());
  if (o != Outcome::Done && cx_.dialogs) cx_.dialogs->tell(outcome_text(o), "Nic z tego...", 4);
  // Runs after a refusal too, so the row is read again whatever the outcome was.
  refresh_copy(cx_, kClientList);
  grid_->refresh();
  grid_->setFocus();
  refresh_panel();
}

// Only prepares the form; nothing is stored until gotowe.
void ClientRecordsWindow::zrealizowano() {
  const uint32_t rec = task();
  if (!rec) return;
  RealForm f;
  realisation_form(cx_, rec, "", f);
  // rfind with position 0 is a test for a prefix: a comment that starts with "Wizyta" is taken
  // over, while one with the word further in leaves the box empty.
  komentarz_->setPlainText(f.comment.rfind("Wizyta", 0) == 0 ? q(f.comment) : QString());
  decyzja_->set_value(1);
  sposob_->set_value(f.jak_out);
  poziom_->set_value(3);
  oferta_->setVisible(f.kategoria == 6);
  if (f.visit_boxes) {
    // Without the blockers, setChecked would fire toggled, and visit_box would replace the comment
    // filled in above.
    const QSignalBlocker b1(visit_pot_), b2(visit_sks_);
    visit_pot_->setChecked(true);
    visit_sks_->setChecked(false);
    // Cancelling is closed off while the visit is marked as confirmed; clearing the confirmation
    // opens it again in visit_box.
    visit_sks_->setEnabled(false);
  }
  visit_pot_->setVisible(f.visit_boxes);
  visit_sks_->setVisible(f.visit_boxes);
  for (QCheckBox* b : consents_) b->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  panel_->show();
  komentarz_->setFocus();
}

void ClientRecordsWindow::gotowe() {
  const uint32_t rec = task();
  if (!rec) return;
  RealForm f;
  // The form is filled anew for the current task, so the values that the panel does not offer are
  // present. The lines below then replace those the user could edit.
  realisation_form(cx_, rec, "", f);
  f.comment = from_box(komentarz_->toPlainText());
  // Raises an empty choice to the first option: a value of 0 becomes 1, while 3 stays 3. The next
  // line does the same for the way of contact.
  f.sposob = std::max(1, decyzja_->value());
  f.jak_out = std::max(1, sposob_->value());
  f.poziom = poziom_->value();
  // The offer box is shown only for category 6, and when hidden it can keep a tick from an earlier
  // task. The test for visibility stops that tick from being saved with this one.
  f.offer = oferta_->isVisible() && oferta_->isChecked();
  f.visit_confirm = visit_pot_->isChecked();
  f.visit_cancel = visit_sks_->isChecked();
  f.zgoda = consent_of(consents_[0]);
  f.zgoda_2 = consent_of(consents_[1]);
  f.not_flup = consent_of(consents_[2]);
  f.sub_poz = text::rtrim(row_text("sub_poz"));
  // Upper case first, then the first three characters, so "abc text" is stored as "ABC". A shorter
  // entry is kept whole.
  for (size_t i = 0; i < 4; ++i)
    f.klasy[i] = text::left(text::upper(classes_[i]->currentText().toStdString()), 3);
  // Leaves the form open with everything typed, so the user can add the comment and save again.
  if (save_realisation(cx_, f) == Realised::NoComment) return;
  visit_pot_->hide();
  visit_sks_->hide();
  refresh_copy(cx_, kClientList);
  grid_->refresh();
  grid_->setFocus();
  refresh_panel();
}

// Keeps the two visit boxes opposed and writes the matching text to the comment box, replacing
// what stood there. Ticking the confirmation clears and locks the cancelling box; clearing it
// ticks and unlocks that box. A change to the cancelling box alters only the comment.
void ClientRecordsWindow::visit_box(QCheckBox* box, bool ticked) {
  const DateTime now = cx_.clock().now();
  const std::string login = text::alltrim(trade::var_text(cx_, "has_user"));
  if (box == visit_pot_) {
    // The change to the other box would otherwise call this method again, and the comment set
    // there would come from the wrong box.
    const QSignalBlocker quiet(visit_sks_);
    visit_sks_->setChecked(!ticked);
    visit_sks_->setEnabled(!ticked);
    komentarz_->setPlainText(
        q(visit_comment(ticked ? VisitBox::ConfirmTicked : VisitBox::ConfirmCleared, now, login)));
  } else {
    komentarz_->setPlainText(
        q(visit_comment(ticked ? VisitBox::CancelTicked : VisitBox::CancelCleared, now, login)));
  }
}

void ClientRecordsWindow::skasuj() {
  const uint32_t rec = task();
  // The enabled state of the button holds the rule on status and ownership from refresh_panel, so
  // it applies to calls that do not come from a click as well.
  if (!rec || !findChild<QPushButton*>("bt_skasuj")->isEnabled()) return;
  std::string question = "Czy jesteś przekonany, że chcesz skasować ten zapis?!";
  store::Session& s = *cx_.session;
  // A filled time_prev means that the task follows another one, so the question also warns that
  // the predecessor returns to work in progress.
  if (!trade::val(s, kClientList, "time_prev").datetime().empty())
    question +=
        "\nSpowoduje to przywrócenie statusu 'w toku' zadaniu będącemu poprzednikiem "
        "kasowanego";
  // With no dialog service the question cannot be put, and nothing is deleted.
  if (!cx_.dialogs || !cx_.dialogs->ask_yes_no(question, "KASOWANIE ZAPISU")) return;
  const Outcome o = delete_task(cx_, rec, cx_.clock().now());
  if (o != Outcome::Done) {
    cx_.dialogs->tell(outcome_text(o), "Nic z tego...", 4);
    refresh_copy(cx_, kClientList);
  } else {
    // The stored task is gone, so its copy is removed as well and the list steps to the next row.
    // If the deleted row was the last, the step reaches the end and go_bottom returns to a row
    // that exists.
    s.delete_record(kClientList);
    s.skip(1, kClientList);
    if (s.eof(kClientList)) s.go_bottom(kClientList);
  }
  grid_->refresh();
  grid_->show_current();
  refresh_panel();
}

void ClientRecordsWindow::popraw() {
  const uint32_t rec = task();
  if (!rec) return;
  store::Session& s = *cx_.session;
  // Puts CRM on the task itself before crm_news runs, as the call passes client data but no record
  // number.
  s.go(rec, kCrm);
  // Both stay 0 when ODB cannot be opened or does not hold the client, and the form is then called
  // with zeros.
  double kod = 0, cent = 0;
  if (store::WorkArea* odb = shell::lib::open_area(s, "ODB")) {
    shell::lib::RecordGuard back(s, "ODB");
    if (shell::lib::seek_in(s, *odb, Value(text::str(trade::num(s, kClientList, "kontrahent"), 6)),
                            1)) {
      kod = trade::num(s, "ODB", "kod");
      cent = trade::num(s, "ODB", "kart_cent");
    }
  }
  // Both buttons are off while the called form runs, so it cannot be started twice. Afterwards
  // only bt_nowe is switched on by hand; refresh_panel decides on bt_popraw from the row.
  findChild<QPushButton*>("bt_popraw")->setEnabled(false);
  findChild<QPushButton*>("bt_nowe")->setEnabled(false);
  shell::lib::run_or_tell(cx_, "crm_news", {Value("K"), Value(kod, 0), Value(cent, 0)});
  findChild<QPushButton*>("bt_nowe")->setEnabled(true);
  grid_->refresh();
  refresh_panel();
}

void ClientRecordsWindow::nowe() {
  findChild<QPushButton*>("bt_nowe")->setEnabled(false);
  findChild<QPushButton*>("bt_popraw")->setEnabled(false);
  // The client code is passed on only when the kind is "O"; for other kinds the code belongs to
  // something else, and 0 is sent.
  shell::lib::run_or_tell(cx_, "crm_new",
                          {Value("N"), Value(kind_ == "O" ? code_ : 0, 0), Value(1)});
  findChild<QPushButton*>("bt_nowe")->setEnabled(true);
  grid_->refresh();
  refresh_panel();
}

void ClientRecordsWindow::kontrahent() {
  store::Session& s = *cx_.session;
  store::WorkArea* kntk = shell::lib::open_area(s, "KNTK");
  if (!kntk || !task()) return;
  const double client = trade::num(s, kClientList, "kontrahent");
  store::AreaGuard keep(s);
  // K_TMP lives only for the call below: a leftover is closed, an empty cursor with the fields of
  // KNTK is made, and it is closed again once crm_ktrp returns.
  if (const int a = s.area_of("K_TMP")) s.close(a);
  s.select(0);
  s.create_cursor("K_TMP", kntk->table->fields());
  shell::lib::run_or_tell(cx_, "crm_ktrp", {Value(client, 0)});
  if (const int a = s.area_of("K_TMP")) s.close(a);
}

void register_client_records(Registry& r) {
  using A = std::vector<Value>&;
  // crm_one (kind, caption, line, code, start record): modal, over TCR.
  ui::add_window_class(r, "crm_one", [](Context& cx, A a) -> QWidget* {
    // Missing arguments, and ones that are not text, become empty strings, while missing numbers
    // become 0, so a shorter call still opens the window on its top row.
    auto t = [&](size_t i) { return i < a.size() && a[i].is_text() ? a[i].text() : std::string(); };
    auto n = [&](size_t i) { return i < a.size() ? a[i].number() : 0.0; };
    // The list is not created here: whoever opens the window has to fill kClientList first,
    // otherwise the result is null.
    if (!cx.session || !cx.session->area_of(kClientList)) return nullptr;
    return new ClientRecordsWindow(cx, t(0), t(1), t(2), n(3), n(4));
  });
  ui::add_window_procedure(r, "crm_one");
}

}  // namespace qel::crm
