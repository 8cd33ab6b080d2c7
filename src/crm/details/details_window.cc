/*
 * Shows one CRM record in a window that builds its own controls, lets it be edited, and registers
 * that window as crm_pok. The window stays bound to the record number it was made with:
 * show_record() fills the boxes from it, and the actions pass that number to the record routines.
 * The edit button has two states, one call to popraw() opening the boxes and the next saving them
 * and reading the record again. Boxes are found by object name, so build() has to run before
 * show_record().
 */
#include "crm/details/details_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "crm/details/record_details.h"
#include "crm/records/task_ops.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/option_group.h"
#include "platform/ui/window_class.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  // Stored memos use carriage returns for line breaks; from_box() makes the reverse change before
  // text is saved.
  t.replace('\r', '\n');
  return t;
}
std::string from_box(const QString& t) {
  std::string s = t.toStdString();
  for (char& c : s)
    if (c == '\n') c = '\r';
  return s;
}

}  // namespace

DetailsWindow::DetailsWindow(Context& cx, uint32_t rec, QWidget* parent)
    : ui::Window(parent), cx_(cx), rec_(rec) {
  setObjectName("crm_pok");
  setWindowTitle("CRM");
  build();
  show_record();
  set_escape_closes(true);
}

QLineEdit* DetailsWindow::line(const char* name, int row, int col, int span) {
  auto* e = new QLineEdit(this);
  e->setObjectName(name);
  // Boxes start read-only, and popraw() opens just the ones an edit may change.
  e->setReadOnly(true);
  // The cast relies on build() having installed a QGridLayout first; memo() does the same.
  static_cast<QGridLayout*>(layout())->addWidget(e, row, col, 1, span);
  return e;
}

QPlainTextEdit* DetailsWindow::memo(const char* name, int row, int col, int span) {
  auto* e = new QPlainTextEdit(this);
  e->setObjectName(name);
  e->setReadOnly(true);
  static_cast<QGridLayout*>(layout())->addWidget(e, row, col, 1, span);
  return e;
}

void DetailsWindow::build() {
  auto* lay = new QGridLayout(this);
  auto label = [&](const char* t, int r, int c) {
    lay->addWidget(new QLabel(QString::fromUtf8(t), this), r, c);
  };
  label("Klient", 0, 0);
  line("pole_klient", 0, 1);
  memo("pole_klient_opis", 1, 0, 2);
  memo("pole_hist", 1, 2, 3);
  label("Status:", 2, 0);
  line("pole_status", 2, 1);
  label("Dział", 2, 2);
  line("pole_dzial", 2, 3);
  label("Osoba kontaktowa", 3, 0);
  osoba_ = line("pole_osoba", 3, 1);
  tel_ = line("pole_tel", 3, 2);
  email_ = line("pole_email", 3, 3);
  auto* ktnt = new QPushButton("?", this);
  ktnt->setObjectName("bt_ktnt");
  lay->addWidget(ktnt, 3, 4);
  label("Osoba odpowiedzialna", 4, 0);
  line("pole_prac", 4, 1);
  line("pole_prac_opis", 4, 2, 2);
  label("Kategoria", 5, 0);
  line("pole_kat", 5, 1);
  line("pole_kat_opis", 5, 2, 2);
  label("Klasa", 6, 0);
  // Makes pole_kl1 to pole_kl4 in grid columns 1 to 4; show_record() fills them by the same names
  // from klasa_1 to klasa_4.
  for (int i = 0; i < 4; ++i) line(("pole_kl" + std::to_string(i + 1)).c_str(), 6, 1 + i);
  label("Treść początkowa", 7, 0);
  memo("pole_tresc", 8, 0, 2);
  label("Pobranie", 7, 2);
  memo("pole_akt", 8, 2, 3);
  label("Realizacja", 9, 0);
  kon_ = memo("pole_kon", 10, 0, 2);
  label("Komentarz", 9, 2);
  komentarz_ = memo("pole_komentarz", 10, 2, 3);
  auto* zlec = new QLabel(this);
  zlec->setObjectName("lbl_zlec");
  lay->addWidget(zlec, 11, 0, 1, 2);
  csi_ = new ui::OptionGroup(this, Qt::Horizontal);
  // Names are numbered from 1, as count() is still 0 for the first option. The order of the texts
  // must match the values 1 to 4 that show_record() sets.
  csi_->setObjectName("opc_csi");
  for (const char* c : {"zoda na CSI", "zakaz w CSI", "pomiń w CSI", "brak danych"})
    csi_->add_option(std::string("opc_csi_") + std::to_string(csi_->count() + 1), c);
  lay->addWidget(csi_, 11, 2, 1, 3);
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  bt_popraw_ = new QPushButton("Popraw", this);
  bt_popraw_->setObjectName("bt_popraw");
  // A button emits clicked for the left mouse button only, so the right one is caught in
  // eventFilter().
  bt_popraw_->installEventFilter(this);
  auto* restore = new QPushButton(QString::fromUtf8("Przywróć "), this);
  restore->setObjectName("bt_przywroc");
  auto* del = new QPushButton("Skasuj wpis", this);
  del->setObjectName("bt_skasuj");
  lay->addWidget(cancel, 12, 0);
  lay->addWidget(bt_popraw_, 12, 1);
  lay->addWidget(restore, 12, 2);
  lay->addWidget(del, 12, 3);
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  connect(bt_popraw_, &QPushButton::clicked, this, [this] { popraw(false); });
  connect(ktnt, &QPushButton::clicked, this, [this] { get_ktnt(); });
  connect(restore, &QPushButton::clicked, this, [this] { przywroc(); });
  connect(del, &QPushButton::clicked, this, [this] { skasuj(); });
  // The survey answer is saved as soon as it changes, without the edit button.
  connect(csi_, &ui::OptionGroup::changed, this, [this](int v) { save_survey(cx_, rec_, v); });
}

void DetailsWindow::show_record() {
  const DetailsText d = details_of(cx_, rec_);
  store::Session& s = *cx_.session;
  // A record number of 0 or past the end of the table leaves the boxes as they are.
  if (!shell::lib::open_area(s, kCrm) || rec_ == 0 || rec_ > s.reccount(kCrm)) return;
  // Positioned after details_of(), which may have moved the area; the fields below are read from
  // the current record.
  s.go(rec_, kCrm);
  // Each name belongs to either a line or a memo, so one of the two searches finds nothing and is
  // skipped.
  auto set = [&](const char* box, const std::string& v) {
    if (auto* l = findChild<QLineEdit*>(box)) l->setText(q(v));
    if (auto* m = findChild<QPlainTextEdit*>(box)) m->setPlainText(q(v));
  };
  auto t = [&](const char* f) { return text::rtrim(shell::lib::field_text(s, kCrm, f)); };
  set("pole_klient", text::alltrim(text::str(trade::num(s, kCrm, "kontrahent"), 6)));
  set("pole_klient_opis", d.client);
  set("pole_hist", d.history);
  set("pole_status", t("status"));
  set("pole_dzial", t("przeznacz"));
  set("pole_osoba", t("osoba"));
  set("pole_tel", t("tel_osoba"));
  set("pole_email", t("em_osoba"));
  set("pole_prac", text::alltrim(text::str(trade::num(s, kCrm, "pracownik"), 6)));
  set("pole_prac_opis", t("prac_opis"));
  set("pole_kat", d.category);
  set("pole_kat_opis", t("kat_opis"));
  for (int i = 1; i <= 4; ++i)
    set(("pole_kl" + std::to_string(i)).c_str(), t(("klasa_" + std::to_string(i)).c_str()));
  set("pole_tresc", t("tresc"));
  set("pole_akt", t("tresc_akt"));
  set("pole_kon", t("tresc_kon"));
  set("pole_komentarz", t("komentarz"));
  findChild<QLabel*>("lbl_zlec")->setText(q(d.order_label));
  const bool follow_up = trade::num(s, kCrm, "kategoria") == 1;
  // The survey choice is shown for kategoria 1 alone.
  csi_->setVisible(follow_up);
  const std::string nf = text::alltrim(t("not_flup"));
  // The field says whether to leave the client out, so "N" selects option 1, the consent, and "T"
  // option 2, the ban. "X" selects 3, and an empty or other value 4, no data.
  csi_->set_value(nf == "N" ? 1 : nf == "T" ? 2 : nf == "X" ? 3 : 4);
  // Restoring is hidden when not allowed, while deleting stays visible but disabled.
  findChild<QPushButton*>("bt_przywroc")->setVisible(may_restore(cx_, rec_));
  findChild<QPushButton*>("bt_skasuj")->setEnabled(may_delete(cx_, rec_));
}

bool DetailsWindow::editing() const {
  // The button's caption is the state itself: changing the text "Zapisz" here or in popraw() alone
  // would make the second click open the boxes again instead of saving.
  return bt_popraw_->text() == "Zapisz";
}

bool DetailsWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == bt_popraw_ && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    // The release is consumed after the call, so the button does not handle it too.
    popraw(true);
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

void DetailsWindow::popraw(bool right) {
  const std::string rights = trade::var_text(cx_, "has_status");
  // The right button needs both letters, O and A, in has_status; with one of them missing the
  // click does nothing.
  if (right && (rights.find('O') == std::string::npos || rights.find('A') == std::string::npos))
    return;
  if (!editing()) {
    right_mode_ = right;
    bt_popraw_->setText("Zapisz");
    bt_popraw_->setStyleSheet("background-color: rgb(0,255,0);");
    komentarz_->setReadOnly(false);
    // The right button opens the closing text, the left one the three contact fields; the comment
    // is open in both cases.
    if (right) {
      kon_->setReadOnly(false);
    } else {
      for (QLineEdit* e : {osoba_, tel_, email_}) e->setReadOnly(false);
    }
    komentarz_->setFocus();
    return;
  }
  // All the boxes are collected, whether they were open or not, with memo line breaks put back to
  // carriage returns.
  DetailsEdit e{from_box(komentarz_->toPlainText()), from_box(kon_->toPlainText()),
                osoba_->text().toStdString(),        tel_->text().toStdString(),
                email_->text().toStdString(),        !right};
  save_details(cx_, rec_, e);
  bt_popraw_->setText("Popraw");
  bt_popraw_->setStyleSheet("");
  komentarz_->setReadOnly(true);
  kon_->setReadOnly(true);
  for (QLineEdit* l : {osoba_, tel_, email_}) l->setReadOnly(true);
  // Fills the boxes from the record again, so they show what is stored and not what was typed.
  show_record();
}

void DetailsWindow::get_ktnt() {
  // Emptied before the dialog, so that a contact chosen earlier can't be taken for a choice made
  // now.
  for (const char* v : {"glob_nazwa_1", "glob_nazwa_2", "glob_tel"})
    trade::set_var(cx_, v, Value(""));
  store::Session& s = *cx_.session;
  // The area may have moved since the window opened, and the client must be that of this record.
  s.go(rec_, kCrm);
  const double client = trade::num(s, kCrm, "kontrahent");
  const std::string desc = text::left(
      text::alltrim(findChild<QPlainTextEdit*>("pole_klient_opis")->toPlainText().toStdString()),
      250);
  shell::lib::run_or_tell(cx_, "get_ktnt", {Value("O"), Value(client, 0), Value(desc)});
  const std::string n1 = text::alltrim(trade::var_text(cx_, "glob_nazwa_1"));
  const std::string n2 = text::alltrim(trade::var_text(cx_, "glob_nazwa_2"));
  // Both names empty means no contact was chosen, and the record keeps its old one; a single name
  // is enough to go on.
  if (n1.empty() && n2.empty()) return;
  const std::string person = n1 + " " + n2;
  const std::string tel = text::alltrim(trade::var_text(cx_, "glob_tel"));
  osoba_->setText(q(person));
  tel_->setText(q(tel));
  // Saved at once, without the edit button.
  save_contact(cx_, rec_, person, tel);
}

void DetailsWindow::skasuj() {
  if (!may_delete(cx_, rec_)) return;
  if (!cx_.dialogs || !cx_.dialogs->ask_yes_no("Rzeczywiście skasować?!", "Jesteś pewien?")) return;
  // The window closes only when the record was deleted; otherwise it stays open on it.
  if (delete_record(cx_, rec_)) close();
}

void DetailsWindow::przywroc() {
  if (!may_restore(cx_, rec_)) return;
  undelete_task(cx_, rec_, cx_.clock().now());
  // Closes whatever undelete_task() returned, since its result is not looked at.
  close();
}

void register_details(Registry& r) {
  using A = std::vector<Value>&;
  // crm_pok: modal, over the current task of CRM (or the record given).
  ui::add_window_class(r, "crm_pok", [](Context& cx, A a) -> QWidget* {
    // A missing argument and a 0 are treated alike: the current task of CRM is taken if there is
    // one. If rec is still 0, show_record() stops at its range check.
    uint32_t rec = a.empty() ? 0 : static_cast<uint32_t>(a[0].number());
    if (!rec && cx.session && cx.session->area_of(kCrm) && !cx.session->eof(kCrm))
      rec = cx.session->recno(kCrm);
    return new DetailsWindow(cx, rec);
  });
  ui::add_window_procedure(r, "crm_pok");
}

}  // namespace qel::crm
