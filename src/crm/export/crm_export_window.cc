/*
 * Presents the choices of the export as boxes and fields, reads them back into an ExportForm and
 * runs export_crm with it. The grouped boxes are tied to the form by object name, a prefix plus a
 * number from 1: build assigns the names, while show_form and form walk the arrays and look them
 * up, so names and caption order must change on both sides together. The run is synchronous:
 * wyslij passes the form, moves the bar from the export's callback and keeps the outcome in last_.
 * The employee's name comes from the PRAC area when typed, or from shared glob_ variables after
 * get_kli.
 */
#include "crm/export/crm_export_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "data/errors/messages.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_class.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// Expects UTF-8, which is what fromStdString decodes; text in another encoding has to be converted
// before it gets here.
QString q(const std::string& s) {
  return QString::fromStdString(s);
}
std::string date_text(Date d) {
  return d.empty() ? std::string() : text::dtoc(d);
}
// Text that ctod does not accept gives an empty Date without a message, so the export receives an
// empty bound in its place.
Date date_of(const QLineEdit* e) {
  const auto d = text::ctod(text::alltrim(e->text().toStdString()));
  return d ? *d : Date();
}

// A caption's position is its index in the matching ExportForm array plus one: "poczta" is third
// in kZrodlo, so its box is ch_zr3 and stands for zrodlo[2]. Inserting or moving a caption shifts
// the meaning of the boxes after it.
struct Group {
  const char* title;
  const char* prefix;
  std::vector<const char*> captions;
};

const Group kDotyczy{"Dotyczy", "ch_dot", {"produkt", "obsługa", "jakość obsługi", "inne"}};
const Group kZrodlo{"Źródło (dla reklamacji)",
                    "ch_zr",
                    {"telefon", "e-mail, fax", "poczta", "callcenter", "osobiście"}};
const Group kSposob{
    "Sposób załatwienia", "ch_sp", {"telefon", "e-mail, fax", "poczta", "callcenter", "osobiście"}};
const Group kPriorytet{"Priorytet", "ch_pr", {"1 - niski", "2 -", "3 -", "4 -", "5 - wysoki"}};
// Six captions against the five elements of ExportForm::dla. The loops over that array stop at
// ch_prz5; the sixth box, ch_prz6, is carried by wybrany and handled on its own.
const Group kDla{"Przeznaczenie",
                 "ch_prz",
                 {"wszyscy", "QEL - magazyn", "VUD - serwis", "YOP - salon", "HIB - księgowość",
                  "wybrany pracownik"}};
const Group kStatus{"Status", "ch_st", {"niezrealizowane", "w toku", "zrealizowane", "skasowane"}};
const Group kOcena{"Ocena klienta",
                   "ch_oc",
                   {"bardzo niezadowolony", "niezadowolony", "obojętny / brak danych", "zadowolony",
                    "bardzo zadowolony"}};

}  // namespace

// base_ must be filled before build, which takes the category captions and enabled states from it.
// show_form must follow build, because it looks up boxes that do not exist earlier. date_boxes is
// likewise given names that build assigns.
CrmExportWindow::CrmExportWindow(Context& cx, QWidget* parent) : ui::Window(parent), cx_(cx) {
  setObjectName("crm_exp");
  setWindowTitle("Eksport danych CRM");
  base_ = export_form(cx_);
  build();
  show_form(base_);
  set_escape_closes(true);
  date_boxes({"pole_rej_od", "pole_rej_do", "pole_ter_od", "pole_ter_do"});
  set_front_control(pth_);
}

// Gives null when no box has the name. show_form, form and the connect in build use the result
// untested, so their names must match those set in build; zeruj relies on the null to skip numbers
// that a group does not have.
QCheckBox* CrmExportWindow::box(const std::string& name) const {
  return findChild<QCheckBox*>(q(name));
}

void CrmExportWindow::build() {
  auto* lay = new QGridLayout(this);
  auto line = [&](const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
  };
  lay->addWidget(new QLabel("Dane wyślij do foldera", this), 0, 0);
  pth_ = line("pole_pth", this);
  lay->addWidget(pth_, 0, 1, 1, 3);

  auto* kat = new QGroupBox("Kategoria zadania", this);
  auto* kl = new QGridLayout(kat);
  for (int i = 0; i < 11; ++i) {
    auto* b = new QCheckBox(q(base_.kat_caption[static_cast<size_t>(i)]), kat);
    b->setObjectName(QString("ch_kat%1").arg(i + 1));
    b->setEnabled(base_.kat_enabled[static_cast<size_t>(i)]);
    // Six boxes to a column: i = 5 lands in row 5, column 0 and i = 6 in row 0, column 1. The
    // eleventh ends in row 4, which leaves row 5 of the second column free for "inne kategorie".
    kl->addWidget(b, i % 6, i / 6);
  }
  auto* inne = new QCheckBox("inne kategorie", kat);
  inne->setObjectName("ch_inne");
  kl->addWidget(inne, 5, 1);
  lay->addWidget(kat, 1, 0, 2, 1);

  // Returns the group box so that the caller can add to it, as is done for the employee field
  // under kDla.
  auto group = [&](const Group& g, int row, int col, int rowspan = 1) {
    auto* gb = new QGroupBox(QString::fromUtf8(g.title), this);
    auto* gl = new QVBoxLayout(gb);
    gl->setSpacing(0);
    int n = 0;
    for (const char* c : g.captions) {
      auto* b = new QCheckBox(QString::fromUtf8(c), gb);
      b->setObjectName(QString("%1%2").arg(g.prefix).arg(++n));
      gl->addWidget(b);
    }
    lay->addWidget(gb, row, col, rowspan, 1);
    return gb;
  };
  group(kDotyczy, 1, 1);
  group(kZrodlo, 1, 2);
  group(kSposob, 1, 3);
  group(kPriorytet, 2, 1);
  QGroupBox* dla = group(kDla, 2, 2);
  // The cast holds because group gives each of its boxes a QVBoxLayout; a different layout there
  // would break it.
  auto* dl = static_cast<QVBoxLayout*>(dla->layout());
  auto* row = new QHBoxLayout;
  prac_ = line("pole_prac", dla);
  // Six characters match the width of 6 used when the code is formatted for show_form and for the
  // seek in PRAC.
  prac_->setMaxLength(6);
  bt_prac_ = new QPushButton("?", dla);
  bt_prac_->setObjectName("bt_prac");
  row->addWidget(prac_);
  row->addWidget(bt_prac_);
  dl->addLayout(row);
  prac_opis_ = new QLabel(dla);
  prac_opis_->setObjectName("lbl_prac");
  dl->addWidget(prac_opis_);
  group(kOcena, 2, 3);

  auto* daty = new QGroupBox(this);
  auto* dg = new QGridLayout(daty);
  dg->addWidget(new QLabel("Data utworzenia", daty), 0, 0);
  rej_od_ = line("pole_rej_od", daty);
  rej_do_ = line("pole_rej_do", daty);
  dg->addWidget(rej_od_, 0, 1);
  dg->addWidget(new QLabel("do", daty), 0, 2);
  dg->addWidget(rej_do_, 0, 3);
  dg->addWidget(new QLabel("Termin realizacji", daty), 1, 0);
  ter_od_ = line("pole_ter_od", daty);
  ter_do_ = line("pole_ter_do", daty);
  dg->addWidget(ter_od_, 1, 1);
  dg->addWidget(new QLabel("do", daty), 1, 2);
  dg->addWidget(ter_do_, 1, 3);
  // Ten characters hold a date with a four-digit year, such as 2099.12.31.
  for (QLineEdit* e : {rej_od_, rej_do_, ter_od_, ter_do_}) e->setMaxLength(10);
  lay->addWidget(daty, 3, 0);
  group(kStatus, 3, 1);

  auto* opcje = new QVBoxLayout;
  for (const auto& [name, caption] :
       {std::pair<const char*, const char*>{"ch_filtr", "wyłącz filtry CRM"},
        {"ch_sort", "nie sortuj"},
        {"ch_dod", "dołącz dane dodatkowe"}}) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    opcje->addWidget(b);
  }
  auto* bt_wyslij = new QPushButton(QString::fromUtf8("wyślij dane"), this);
  bt_wyslij->setObjectName("bt_wyslij");
  auto* bt_zeruj = new QPushButton("Zeruj znaczniki wyboru", this);
  bt_zeruj->setObjectName("bt_zeruj");
  opcje->addWidget(bt_wyslij);
  opcje->addWidget(bt_zeruj);
  lay->addLayout(opcje, 3, 2);

  // The summary reports' panel: not available yet, as its buttons say.
  auto* raporty = new QGroupBox(this);
  raporty->setObjectName("box_raporty");
  auto* rg = new QGridLayout(raporty);
  rg->addWidget(new QLabel("Termin realizacji", raporty), 0, 0);
  auto* r_od = line("pole_r_od", raporty);
  auto* r_do = line("pole_r_do", raporty);
  r_do->setText(q(text::dtoc(cx_.clock().today())));
  for (QLineEdit* e : {r_od, r_do}) e->setReadOnly(true);
  rg->addWidget(r_od, 0, 1);
  rg->addWidget(new QLabel("do", raporty), 0, 2);
  rg->addWidget(r_do, 0, 3);
  rg->addWidget(new QLabel("Pracownik", raporty), 1, 0);
  auto* r_prac = line("pole_r_prac", raporty);
  r_prac->setReadOnly(true);
  r_prac->setText("0");
  rg->addWidget(r_prac, 1, 1);
  rg->addWidget(new QLabel("wszyscy pracownicy", raporty), 1, 2, 1, 2);
  int n = 0;
  for (const auto& [caption, on] : {std::pair<const char*, bool>{"zrealizowane", true},
                                    {"w toku", false},
                                    {"zaplanowane", false},
                                    {"usunięte", false},
                                    {"zgodne z terminem", true},
                                    {"przeterminowane", true},
                                    {"na dziś", true}}) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), raporty);
    b->setObjectName(QString("ch_r%1").arg(++n));
    b->setChecked(on);
    // n already counts from 1 here, four boxes to a row: the fifth gives 2 + 4 / 4 = row 3, column
    // 0. Seven boxes fill rows 2 and 3, and the buttons follow in row 4.
    rg->addWidget(b, 2 + (n - 1) / 4, (n - 1) % 4);
  }
  for (const auto& [name, caption] :
       {std::pair<const char*, const char*>{"bt_r_kat", "zadania w kategoriach"},
        {"bt_r_kli", "zadania wg klienta"}}) {
    auto* b = new QPushButton(caption, raporty);
    b->setObjectName(name);
    // Both names have 'k' at index 5, so index 6 decides: 'a' in bt_r_kat puts that button in
    // column 0, 'l' in bt_r_kli puts the other in column 2.
    rg->addWidget(b, 4, name[5] == 'k' && name[6] == 'a' ? 0 : 2, 1, 2);
    connect(b, &QPushButton::clicked, this, [this] { data::blokada(cx_); });
  }
  lay->addWidget(raporty, 4, 0, 1, 4);

  wait_ = new QLabel("Generuję raport, czekaj...", this);
  wait_->setObjectName("lbl_czekaj");
  progress_ = new QProgressBar(this);
  progress_->setObjectName("pasek");
  lay->addWidget(wait_, 5, 0);
  lay->addWidget(progress_, 5, 1, 1, 3);
  wait_->hide();
  progress_->hide();

  connect(bt_wyslij, &QPushButton::clicked, this, [this] { wyslij(); });
  connect(bt_zeruj, &QPushButton::clicked, this, [this] { zeruj(); });
  connect(bt_prac_, &QPushButton::clicked, this, [this] { get_kli(); });
  // textEdited reacts to the user's typing but not to setText, so filling the field from show_form
  // or get_kli starts no lookup and the description set there stands.
  connect(prac_, &QLineEdit::textEdited, this, [this] { pracownik_typed(); });
  // The box must already exist, so this has to come after group(kDla). toggled also fires when
  // code changes the state, unless signals are blocked as in zeruj.
  connect(box("ch_prz6"), &QCheckBox::toggled, this, [this](bool on) {
    for (QWidget* w : {static_cast<QWidget*>(prac_), static_cast<QWidget*>(bt_prac_),
                       static_cast<QWidget*>(prac_opis_)})
      w->setEnabled(on);
  });
}

void CrmExportWindow::show_form(const ExportForm& f) {
  pth_->setText(q(f.folder));
  for (size_t i = 0; i < 11; ++i) box("ch_kat" + std::to_string(i + 1))->setChecked(f.kat[i]);
  box("ch_inne")->setChecked(f.inne);
  // The array's own size sets the number of boxes looked up, so an array longer than its caption
  // list would ask for a box that is not there.
  auto set = [&](const char* prefix, const auto& a) {
    for (size_t i = 0; i < a.size(); ++i) box(prefix + std::to_string(i + 1))->setChecked(a[i]);
  };
  set("ch_dot", f.dotyczy);
  set("ch_zr", f.zrodlo);
  set("ch_sp", f.sposob);
  set("ch_pr", f.priorytet);
  set("ch_prz", f.dla);
  set("ch_st", f.status);
  set("ch_oc", f.ocena);
  box("ch_prz6")->setChecked(f.wybrany);
  prac_->setText(q(text::alltrim(text::str(f.pracownik, 6))));
  // Set explicitly because toggled is not emitted when the state does not change: a new box is
  // unticked, so setChecked(false) on it would leave these controls enabled.
  for (QWidget* w : {static_cast<QWidget*>(prac_), static_cast<QWidget*>(bt_prac_),
                     static_cast<QWidget*>(prac_opis_)})
    w->setEnabled(f.wybrany);
  rej_od_->setText(q(date_text(f.rej_od)));
  rej_do_->setText(q(date_text(f.rej_do)));
  ter_od_->setText(q(date_text(f.ter_od)));
  ter_do_->setText(q(date_text(f.ter_do)));
  box("ch_filtr")->setChecked(f.bez_filtra);
  box("ch_sort")->setChecked(f.nie_sortuj);
  box("ch_dod")->setChecked(f.dodatkowe);
}

ExportForm CrmExportWindow::form() const {
  // Starts from base_ to keep what no control holds, above all kat_code, which gives the category
  // boxes their meaning. The values that can be edited are then overwritten one by one.
  ExportForm f = base_;
  f.folder = pth_->text().toStdString();
  for (size_t i = 0; i < 11; ++i) f.kat[i] = box("ch_kat" + std::to_string(i + 1))->isChecked();
  f.inne = box("ch_inne")->isChecked();
  auto get = [&](const char* prefix, auto& a) {
    for (size_t i = 0; i < a.size(); ++i) a[i] = box(prefix + std::to_string(i + 1))->isChecked();
  };
  get("ch_dot", f.dotyczy);
  get("ch_zr", f.zrodlo);
  get("ch_sp", f.sposob);
  get("ch_pr", f.priorytet);
  get("ch_prz", f.dla);
  get("ch_st", f.status);
  get("ch_oc", f.ocena);
  f.wybrany = box("ch_prz6")->isChecked();
  f.pracownik = text::val(prac_->text().toStdString());
  f.rej_od = date_of(rej_od_);
  f.rej_do = date_of(rej_do_);
  f.ter_od = date_of(ter_od_);
  f.ter_do = date_of(ter_do_);
  f.bez_filtra = box("ch_filtr")->isChecked();
  f.nie_sortuj = box("ch_sort")->isChecked();
  f.dodatkowe = box("ch_dod")->isChecked();
  return f;
}

// Eleven is the size of the largest group; in shorter ones box returns null for the surplus
// numbers. Boxes named without a number, such as ch_inne and ch_filtr, are not reached, nor are
// the ch_r boxes of the reports' panel.
void CrmExportWindow::zeruj() {
  for (const char* prefix :
       {"ch_kat", "ch_dot", "ch_zr", "ch_sp", "ch_oc", "ch_prz", "ch_pr", "ch_st"})
    for (int i = 1; i <= 11; ++i)
      if (QCheckBox* b = box(prefix + std::to_string(i))) {
        const QSignalBlocker quiet(b);  // the employee controls stay as they are
        b->setChecked(false);
      }
}

void CrmExportWindow::pracownik_typed() {
  store::Session& s = *cx_.session;
  store::WorkArea* prac = shell::lib::open_area(s, "PRAC");
  if (!prac) return;
  // Declared after the area is known to be open and kept to the end of the method, so that it
  // spans both the seek and the reading of the name.
  shell::lib::RecordGuard back(s, "PRAC");
  const double kod = text::val(prac_->text().toStdString());
  prac_opis_->setText(shell::lib::seek_in(s, *prac, Value(text::str(kod, 6)), 1)
                          ? q(text::alltrim(trade::txt(s, "PRAC", "imie")) + " " +
                              text::alltrim(trade::txt(s, "PRAC", "nazwisko")))
                          : QString("???"));
}

// The variable glob_odb works in both directions: it carries the current code in and the chosen
// one out. If it comes back as 0, the field and the description stay as they were.
void CrmExportWindow::get_kli() {
  if (!shell::lib::open_area(*cx_.session, "PRAC")) {
    bt_prac_->setEnabled(false);
    return;
  }
  // Disabled while get_kli runs, so a second click cannot start another choice on the same glob_
  // variables.
  bt_prac_->setEnabled(false);
  trade::set_var(cx_, "glob_odb", Value(text::val(prac_->text().toStdString()), 0));
  shell::lib::run_or_tell(cx_, "get_kli", {Value(1), Value("P")});
  const double chosen = trade::var_num(cx_, "glob_odb");
  if (chosen != 0) {
    prac_->setText(q(text::alltrim(text::str(chosen, 6))));
    auto v = [&](const char* n) { return text::alltrim(trade::var_text(cx_, n)); };
    prac_opis_->setText(q(v("glob_nazwa_1") + " " + v("glob_nazwa_2") + "\n" + v("glob_nazwa_3") +
                          " " + v("glob_nazwa_4")));
  }
  bt_prac_->setEnabled(true);
}

void CrmExportWindow::wyslij() {
  wait_->show();
  progress_->setValue(0);
  progress_->show();
  // export_crm returns when the run is over, so the lambda is called inside this statement and
  // last_ holds the previous result until then.
  last_ = export_crm(cx_, form(), [this](uint32_t done, uint32_t all) {
    // Repaints at every 500th record and at the last one. With 1200 records that is 500, 1000 and
    // 1200, shown as 41, 83 and 100 percent, since the cast drops the fraction.
    if (done % 500 != 0 && done != all) return;
    // The factor 100.0 makes the product a double; in 32-bit integers it would overflow above some
    // 42.9 million records. A total of 0 shows a full bar instead of dividing by zero.
    progress_->setValue(all ? static_cast<int>(100.0 * done / all) : 100);
    // Painted at once; running the event loop here would run other windows' work mid-export.
    progress_->repaint();
  });
  progress_->hide();
  wait_->hide();
  const std::string msg = export_message(last_);
  // Without a dialog service the run ends silently, and its outcome can still be read through
  // last().
  if (cx_.dialogs)
    cx_.dialogs->tell(msg, last_.kind == ExportResult::Kind::Done ? "Gotowe..." : "Nic z tego...",
                      4);
}

void register_crm_export(Registry& r) {
  using A = std::vector<Value>&;
  // The factory gives no window when there is no session or CRM cannot be opened, so the
  // constructor runs with cx.session set.
  ui::add_window_class(r, "crm_exp", [](Context& cx, A) -> QWidget* {
    if (!cx.session || !shell::lib::open_area(*cx.session, "CRM")) return nullptr;
    return new CrmExportWindow(cx);
  });
  ui::add_window_procedure(r, "crm_exp");
}

}  // namespace qel::crm
