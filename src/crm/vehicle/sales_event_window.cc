/*
 * Shows the crm_news window over one EventForm and hands the result to save_event. The constructor
 * fills form_, builds the widgets, shows the form in them and loads the employee's day. While the
 * window is open, handlers keep the date, vehicle, contract code and employee in form_, and form()
 * reads the other inputs from the widgets on saving. A change of date goes through due_changed,
 * which renews the done mark, the end label and the day list with its grid and strip. The pickers
 * exchange values through shared variables, set before the call and read after it.
 */
#include "crm/vehicle/sales_event_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "crm/entry/day_list_grid.h"
#include "crm/entry/task_form.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "crm/strip/time_strip.h"
#include "crm/vehicle/drive_schedule.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/option_group.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "shell/services/crm_routines.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// Qt breaks lines at a newline, the CRM texts at a carriage return; from_box turns it back for
// saving.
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
// Options are named from 1 in caption order, such as opc_prior_1. The form's numbers go straight
// to set_value, so reordering the captions would change what a stored number means.
ui::OptionGroup* group(QWidget* parent, const char* name, const std::vector<std::string>& caps,
                       Qt::Orientation o = Qt::Horizontal) {
  auto* g = new ui::OptionGroup(parent, o);
  g->setObjectName(name);
  int n = 0;
  for (const std::string& c : caps) g->add_option(std::string(name) + "_" + std::to_string(++n), c);
  return g;
}
// Days are counted from today, not from the date in the box.
constexpr std::pair<const char*, int> kPresets[] = {
    {"dziś", 0},    {"jutro", 1},    {"3 dni", 3},     {"tydzień", 7},
    {"14 dni", 14}, {"miesiąc", 30}, {"pół roku", 180}};
// Lengths in minutes, the unit of form_.czas.
constexpr std::pair<const char*, int> kDurations[] = {
    {"15 min", 15}, {"30 min", 30}, {"1h", 60}, {"2h", 120}, {"3h", 180}, {"4h", 240}, {"6h", 360}};

}  // namespace

// form_ is filled in the initializer list, so a correction is read while CRM still stands on the
// opener's record. The order in the body matters too: show_form needs the widgets from build, and
// load_day needs the strip and labels.
SalesEventWindow::SalesEventWindow(Context& cx, const std::string& tpz, double kod, double kod_cent,
                                   double tp, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      form_(event_form(cx, tpz, kod, kod_cent, tp)) {
  setObjectName("crm_news");
  date_boxes({"pole_data"});
  setWindowTitle("Nowe zdarzenie");
  build();
  show_form();
  load_day();
  set_escape([this] { rezygnacja(); });
  set_front_control(tresc_);
}

// Only the pointer is cleared; load_day tests it before it touches the grid.
SalesEventWindow::~SalesEventWindow() {
  day_grid_ = nullptr;
}

// The signals are connected at the end but before show_form runs. Most text boxes listen to
// textEdited, which Qt sends for typing and not for setText, so filling the form does not write
// back into form_.
void SalesEventWindow::build() {
  auto* lay = new QGridLayout(this);
  lay->setVerticalSpacing(3);
  auto line = [&](const char* name, bool ro) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(ro);
    return e;
  };
  // The client.
  auto* kl = new QHBoxLayout;
  kl->addWidget(new QLabel(" Kod  klienta YOP", this));
  auto* kod = line("pole_kod", true);
  kod->setText(q(text::alltrim(text::str(form_.client, 6))));
  kl->addWidget(kod);
  auto* name = new QLabel(q(form_.client_name), this);
  name->setObjectName("lbl_klient");
  kl->addWidget(name, 1);
  kl->addWidget(new QLabel("kod w kart.centr.", this));
  auto* cent = line("pole_cent", true);
  cent->setText(q(text::alltrim(text::str(form_.central, 6))));
  kl->addWidget(cent);
  lay->addLayout(kl, 0, 0, 1, 2);
  auto* os = new QHBoxLayout;
  os->addWidget(new QLabel("Dane osoby kontaktowej", this));
  os->addWidget(new QLabel("Imię i nazwisko", this));
  osoba_ = line("pole_osoba", true);
  os->addWidget(osoba_, 1);
  os->addWidget(new QLabel("Telefon", this));
  tel_ = line("pole_tel", true);
  os->addWidget(tel_, 1);
  auto* pokaz = new QPushButton(QString::fromUtf8("pokaż"), this);
  pokaz->setObjectName("bt_pokaz");
  pokaz->setEnabled(false);  // the central client file is not kept here
  os->addWidget(pokaz);
  lay->addLayout(os, 1, 0, 1, 2);
  // The category.
  std::vector<std::string> kats;
  // Eleven captions come from variables and the twelfth is fixed, which makes up the range 1 to 12
  // that event_form accepts.
  for (int i = 1; i <= 11; ++i) kats.push_back(trade::var_text(cx_, "op_kat" + std::to_string(i)));
  kats.push_back("wpłata zaliczki");
  kat_ = group(this, "opc_kat", kats, Qt::Vertical);
  lay->addWidget(kat_, 2, 0, 4, 1);
  auto* right = new QGridLayout;
  subkat_ = new QComboBox(this);
  subkat_->setObjectName("pole_subkat");
  // The position in the list is the contact kind less one. show_form and form() convert by index,
  // so no entry may be left out even when its variable is empty.
  for (int i = 1; i <= 15; ++i)
    subkat_->addItem(q(trade::var_text(cx_, "kt_kat" + std::to_string(i))), i);
  right->addWidget(subkat_, 0, 0, 1, 2);
  uzup_ = new QCheckBox(QString::fromUtf8("uzupełnienie"), this);
  uzup_->setObjectName("ch_uzup");
  strac_ = new QCheckBox("kontakt chwilowo stracony", this);
  strac_->setObjectName("ch_strac");
  right->addWidget(uzup_, 0, 2);
  right->addWidget(strac_, 0, 3);
  prior_ = group(this, "opc_prior", {"1 - niski", "2 -", "3 -", "4 -", "5 - wysoki"});
  dot_ = group(this, "opc_dot", {"Produkt", "Obsługa", "Jakość usługi", "Inne"});
  right->addWidget(new QLabel("Priorytet", this), 1, 0);
  right->addWidget(prior_, 1, 1, 1, 3);
  right->addWidget(new QLabel("Dotyczy", this), 2, 0);
  right->addWidget(dot_, 2, 1, 1, 3);
  spos_lbl_ = new QLabel(QString::fromUtf8("Sposób"), this);
  spos_lbl_->setObjectName("lbl_spos");
  spos_ = group(this, "opc_spos", {"telefon", "e-mail, fax", "poczta", "callcenter", "osobiście"});
  right->addWidget(spos_lbl_, 3, 0);
  right->addWidget(spos_, 3, 1, 1, 3);
  auto* kls = new QHBoxLayout;
  kls->addWidget(new QLabel("Klasa", this));
  for (size_t i = 0; i < 4; ++i) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString("pole_kl%1").arg(i + 1));
    c->setEditable(true);
    c->addItem(QString());
    for (int k = 1; k <= 50; ++k) {
      const std::string v = trade::var_text(cx_, "kls_" + std::to_string(k));
      // Empty variables are skipped, so a position in this list is not the number of the kls_
      // variable. The class is carried as text instead.
      if (!text::alltrim(v).empty()) c->addItem(q(v));
    }
    // The record takes three characters of a class. QLineEdit applies the limit to set text as
    // well, so picking a longer entry keeps its first three.
    if (c->lineEdit()) c->lineEdit()->setMaxLength(3);
    klasy_[i] = c;
    kls->addWidget(c);
  }
  right->addLayout(kls, 4, 0, 1, 4);
  auto* poj = new QHBoxLayout;
  poj->addWidget(new QLabel("Pojazd", this));
  poj_ = line("pole_poj", true);
  poj_opis_ = line("pole_poj_opis", true);
  auto* bt_poj = new QPushButton("?", this);
  bt_poj->setObjectName("bt_poj");
  poj->addWidget(poj_);
  poj->addWidget(poj_opis_, 1);
  poj->addWidget(bt_poj);
  poj->addWidget(new QLabel("Kod kontraktu", this));
  knot_ = line("pole_knot", true);
  // The box is read-only and filled by get_knot; click focus keeps it out of the Tab order.
  knot_->setFocusPolicy(Qt::ClickFocus);
  poj->addWidget(knot_);
  auto* bt_knot = new QPushButton("?", this);
  bt_knot->setObjectName("bt_knot");
  poj->addWidget(bt_knot);
  connect(bt_knot, &QPushButton::clicked, this, [this] { get_knot(); });
  right->addLayout(poj, 5, 0, 1, 4);
  auto* marks = new QHBoxLayout;
  for (const auto& [n, c] : {std::pair<const char*, const char*>{"ch_vip", "VIP"},
                             {"ch_at", "@"},
                             {"ch_jazda", "właściwa jazda"},
                             {"ch_potw", "potwierdzenie terminu"}}) {
    auto* b = new QCheckBox(QString::fromUtf8(c), this);
    b->setObjectName(n);
    marks->addWidget(b);
  }
  right->addLayout(marks, 6, 0, 1, 4);
  lay->addLayout(right, 2, 1);
  // The due date and duration.
  auto* due = new QGridLayout;
  due->addWidget(new QLabel("Termin:", this), 0, 0);
  data_ = line("pole_data", false);
  data_->setMaxLength(10);
  godz_ = line("pole_godz", false);
  // With this mask text() keeps the colon even when no digit has been typed, so termin_g can be a
  // lone ":" and not empty.
  godz_->setInputMask("99:99");
  due->addWidget(data_, 0, 1);
  due->addWidget(godz_, 0, 2);
  auto* bt_kal = new QPushButton("?", this);
  bt_kal->setObjectName("bt_kal");
  due->addWidget(bt_kal, 0, 6);
  connect(bt_kal, &QPushButton::clicked, this, [this] { kalendarz(); });
  auto* presets = new QHBoxLayout;
  presets->addWidget(new QLabel("Termin", this));
  int n = 0;
  for (const auto& [cap, days] : kPresets) {
    auto* b = new QPushButton(QString::fromUtf8(cap), this);
    b->setObjectName(QString("bt_t%1").arg(++n));
    // The day count is copied into the lambda, since the loop variable is gone by the time of the
    // click.
    connect(b, &QPushButton::clicked, this, [this, d = days] { preset(d); });
    presets->addWidget(b);
  }
  due->addLayout(presets, 1, 0, 1, 6);
  due->addWidget(new QLabel("Czas", this), 0, 3);
  czas_ = line("pole_czas", false);
  czas_->setMaxLength(4);
  due->addWidget(czas_, 0, 4);
  due->addWidget(new QLabel("min", this), 0, 5);
  auto* durs = new QHBoxLayout;
  n = 0;
  // Makes one duration button. fn is kept by value because the click comes long after dur has
  // returned. It changes form_.czas, and the box and end label are then renewed here, as setText
  // does not raise textEdited.
  auto dur = [&](const QString& cap, std::function<void()> fn) {
    auto* b = new QPushButton(cap, this);
    b->setObjectName(QString("bt_c%1").arg(++n));
    connect(b, &QPushButton::clicked, this, [this, fn] {
      fn();
      czas_->setText(QString::number(form_.czas));
      end_label();
    });
    durs->addWidget(b);
  };
  for (const auto& [cap, m] : kDurations)
    dur(QString::fromUtf8(cap), [this, m = m] { form_.czas = m; });
  durs->addWidget(new QLabel("Czas trwania", this));
  // These two add to the length where the others replace it: from 15 minutes, one hour more gives
  // 75 and one day more gives 1455.
  dur("+ 1h", [this] { form_.czas += 60; });
  dur("+ 1doba", [this] { form_.czas += 1440; });
  due->addLayout(durs, 2, 0, 1, 6);
  do_ = new QLabel(this);
  do_->setObjectName("lbl_do");
  due->addWidget(do_, 3, 0, 1, 3);
  wyk_ = new QCheckBox(QString::fromUtf8("zapisz jako \"już wykonane\""), this);
  wyk_->setObjectName("ch_wyk");
  due->addWidget(wyk_, 3, 3, 1, 3);
  lay->addLayout(due, 6, 0, 1, 2);
  // The employee and the target.
  auto* who = new QHBoxLayout;
  who->addWidget(new QLabel("Dla kogo", this));
  mnie_ = new QCheckBox("zapisz dla mnie", this);
  mnie_->setObjectName("ch_mnie");
  who->addWidget(mnie_);
  auto* me = new QLabel(
      q(person_name(trade::var_text(cx_, "has_imie"), trade::var_text(cx_, "has_nazwisko")) + " " +
        text::alltrim(text::str(trade::var_num(cx_, "has_prac"), 6))),
      this);
  me->setObjectName("lbl_mnie");
  who->addWidget(me);
  dla_ = new QCheckBox("zapisz dla wskazanego", this);
  dla_->setObjectName("ch_dla");
  who->addWidget(dla_);
  prac_ = line("pole_prac", false);
  prac_->setMaxLength(6);
  who->addWidget(prac_);
  bt_prac_ = new QPushButton("?", this);
  bt_prac_->setObjectName("bt_prac");
  who->addWidget(bt_prac_);
  connect(bt_prac_, &QPushButton::clicked, this, [this] { get_prac(); });
  prac_opis_ = new QLabel(this);
  prac_opis_->setObjectName("lbl_prac");
  who->addWidget(prac_opis_, 1);
  yop_ = new QCheckBox("zapisz w lokalnym CRM-YOP", this);
  yop_->setObjectName("ch_yop");
  vud_ = new QCheckBox("zapisz w CRM modułu VUD", this);
  vud_->setObjectName("ch_vud");
  yop_->setChecked(true);
  yop_->setAttribute(Qt::WA_TransparentForMouseEvents, true);  // the service CRM is not kept here
  yop_->setFocusPolicy(Qt::NoFocus);
  vud_->setEnabled(false);
  who->addWidget(yop_);
  who->addWidget(vud_);
  lay->addLayout(who, 7, 0, 1, 2);
  // The text and the day.
  auto* day = new QGridLayout;
  day->addWidget(new QLabel(QString::fromUtf8("Treść zadania"), this), 0, 0);
  tresc_ = new QPlainTextEdit(this);
  tresc_->setObjectName("pole_tresc");
  tresc_->setMaximumHeight(110);
  day->addWidget(tresc_, 1, 0);
  grafik_ = new QLabel("Grafik dnia", this);
  grafik_->setObjectName("lbl_grafik");
  day->addWidget(grafik_, 0, 1);
  pusty_ = new QLabel(this);
  pusty_->setObjectName("lbl_pusty");
  day->addWidget(pusty_, 0, 2);
  // The list is filled before the grid source is made over its alias. load_day later refills the
  // same alias and only refreshes the grid.
  fill_day_list(cx_, form_.employee, form_.termin);
  day_src_ = std::make_unique<ui::AliasGridSource>(cx_, kDayList);
  day_grid_ = day_list_grid(cx_, *day_src_, this, {40, 50, 110, 90, 160});
  day_grid_->setMaximumHeight(110);
  day->addWidget(day_grid_, 1, 1, 1, 2);
  info_ = new QPlainTextEdit(this);
  info_->setObjectName("pole_grafik");
  info_->setReadOnly(true);
  info_->setMaximumSize(220, 110);
  day->addWidget(info_, 1, 3);
  lay->addLayout(day, 8, 0, 1, 2);
  strip_ = new TimeStrip(this);
  strip_->setObjectName("box_strip");
  strip_->setMinimumHeight(36);
  lay->addWidget(strip_, 9, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* zap = new QPushButton("Zapisz", this);
  zap->setObjectName("bt_zapisz");
  auto* rez = new QPushButton("Rezygnacja", this);
  rez->setObjectName("bt_rezygnacja");
  buttons->addWidget(zap);
  buttons->addWidget(rez);
  lay->addLayout(buttons, 10, 0, 1, 2);

  connect(zap, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(rez, &QPushButton::clicked, this, [this] { rezygnacja(); });
  connect(bt_poj, &QPushButton::clicked, this, [this] { get_poj(); });
  connect(kat_, &ui::OptionGroup::changed, this, [this](int k) { category_changed(k); });
  // toggled also fires when code sets the box, so a done mark changed by due_changed updates the
  // lost-contact box as well.
  connect(wyk_, &QCheckBox::toggled, this, [this] { category_changed(kat_->value()); });
  // form() does not read this box, so the date that gets saved is the one put in form_.termin
  // here. Text that gives no date leaves the earlier one in force, and due_changed works from
  // that.
  connect(data_, &QLineEdit::editingFinished, this, [this] {
    const auto d = text::ctod(text::alltrim(data_->text().toStdString()));
    if (d) form_.termin = *d;
    due_changed();
  });
  connect(godz_, &QLineEdit::textEdited, this, [this] {
    form_.termin_g = godz_->text().toStdString();
    // The hour alone renews the done mark only for a task due today. On other dates a tick set by
    // the user stays while the hour is edited.
    if (form_.termin == cx_.clock().today())
      wyk_->setChecked(done_by_due(cx_, form_.termin, form_.termin_g));
    end_label();
  });
  connect(czas_, &QLineEdit::textEdited, this, [this] {
    form_.czas = static_cast<int>(text::val(czas_->text().toStdString()));
    end_label();
  });
  // mnie_ and dla_ form one choice, and each handler sets the other box. Both listen to clicked,
  // which setChecked does not send, so they do not call each other in turn.
  connect(mnie_, &QCheckBox::clicked, this, [this](bool on) {
    const QSignalBlocker quiet(dla_);
    dla_->setChecked(!on);
    prac_->setEnabled(!on);
    bt_prac_->setEnabled(!on);
    if (on) {
      // Switching back to another employee later finds this box empty, so employee becomes 0 and
      // save_event refuses until a number is entered or picked.
      prac_->clear();
      prac_opis_->clear();
      form_.employee = trade::var_num(cx_, "has_prac");
    } else {
      form_.employee = text::val(prac_->text().toStdString());
    }
    form_.for_me = on;
    // The day list belongs to form_.employee, so it is loaded after the employee has been changed.
    load_day();
  });
  connect(dla_, &QCheckBox::clicked, this, [this](bool on) {
    mnie_->setChecked(!on);
    prac_->setEnabled(on);
    bt_prac_->setEnabled(on);
    form_.for_me = !on;
    form_.employee = on ? text::val(prac_->text().toStdString()) : trade::var_num(cx_, "has_prac");
    load_day();
  });
  // Runs at each keystroke, so a number half typed may match nobody, or someone else for a moment;
  // the name is replaced each time and is empty when there is no match.
  connect(prac_, &QLineEdit::textEdited, this, [this] {
    form_.employee = text::val(prac_->text().toStdString());
    store::Session& s = *cx_.session;
    std::string nm;
    if (store::WorkArea* p = shell::lib::open_area(s, "PRAC")) {
      shell::lib::RecordGuard back(s, "PRAC");
      if (shell::lib::seek_in(s, *p, Value(text::str(form_.employee, 6)), 1))
        nm = person_name(trade::txt(s, "PRAC", "imie"), trade::txt(s, "PRAC", "nazwisko"));
    }
    form_.employee_name = nm;
    prac_opis_->setText(q(nm));
  });
  connect(day_grid_, &ui::GridView::row_changed, this, [this] {
    store::Session& s = *cx_.session;
    // An empty day has no row to show, and the pane then keeps its last text.
    if (s.eof(kDayList)) return;
    auto t = [&](const char* f) { return text::alltrim(trade::txt(s, kDayList, f)); };
    info_->setPlainText(q(t("termin_g") + " - " + t("osoba") + kCr + t("tel_osoba") + kCr +
                          t("tresc") + kCr + t("tresc_akt") + kCr + t("tresc_kon")));
  });
  // setText does not raise textEdited, so the picked hour has to be put in form_ here and the end
  // label renewed by hand.
  strip_->on_pick([this](const std::string& hhmm) {
    form_.termin_g = hhmm;
    godz_->setText(q(hhmm));
    end_label();
  });
  // Each pair excludes the other: VIP / @, and the drive's two marks (nothing stores them).
  auto pair = [](QCheckBox* a, QCheckBox* b, bool both_ways) {
    QObject::connect(a, &QCheckBox::toggled, b, [b, both_ways](bool on) {
      if (on || both_ways) {
        const QSignalBlocker quiet(b);
        b->setChecked(both_ways ? !on : false);
      }
    });
  };
  auto* vip = findChild<QCheckBox*>("ch_vip");
  auto* at = findChild<QCheckBox*>("ch_at");
  auto* jazda = findChild<QCheckBox*>("ch_jazda");
  auto* potw = findChild<QCheckBox*>("ch_potw");
  pair(vip, at, false);
  pair(at, vip, false);
  pair(jazda, potw, true);
  pair(potw, jazda, true);
  // Set after the pairing, so the drive marks start with one of the two ticked, as their rule
  // needs.
  jazda->setChecked(true);
}

// Copies form_ into the widgets. wyk_ must be set before category_changed, which reads it. The
// closing calls are made outright because a box that already had the right state sends no signal.
void SalesEventWindow::show_form() {
  osoba_->setText(q(form_.osoba));
  tel_->setText(q(form_.tel));
  kat_->set_value(form_.kategoria);
  // Kind 0 gives index -1, which leaves the list without a selection, and form() turns that back
  // into 0. Kind 4 is index 3.
  subkat_->setCurrentIndex(form_.contact_kind - 1);
  uzup_->setChecked(form_.uzupelnienie);
  strac_->setChecked(form_.lost);
  prior_->set_value(form_.priorytet);
  dot_->set_value(form_.dotyczy);
  spos_->set_value(form_.sposob);
  for (size_t i = 0; i < 4; ++i) klasy_[i]->setCurrentText(q(form_.klasy[i]));
  poj_->setText(form_.vehicle ? q(text::alltrim(text::str(form_.vehicle, 6))) : QString());
  poj_opis_->setText(q(vehicle_description(cx_, form_.vehicle)));
  knot_->setText(q(form_.kontr_kat));
  data_->setText(q(form_.termin.empty() ? "" : text::dtoc(form_.termin)));
  godz_->setText(q(form_.termin_g));
  czas_->setText(QString::number(form_.czas));
  wyk_->setChecked(form_.done);
  const bool has = trade::var_num(cx_, "has_prac") != 0;
  mnie_->setChecked(form_.for_me);
  // Without a has_prac number the user cannot be the assignee, as save_event would refuse it.
  mnie_->setEnabled(has);
  dla_->setChecked(!form_.for_me);
  prac_->setEnabled(!form_.for_me);
  bt_prac_->setEnabled(!form_.for_me);
  if (!form_.for_me) {
    prac_->setText(q(text::alltrim(text::str(form_.employee, 6))));
    prac_opis_->setText(q(form_.employee_name));
  }
  category_changed(form_.kategoria);
  end_label();
}

// Changes only what is shown. A hidden strac_ may still be ticked, and form() reads it, but
// event_category_text ignores lost outside categories 2 and 3 or when the event is not done.
void SalesEventWindow::category_changed(int k) {
  spos_lbl_->setText(QString::fromUtf8(k == 5 ? "Źródło:" : "Sposób:"));
  strac_->setVisible((k == 2 || k == 3) && wyk_->isChecked());
}

void SalesEventWindow::end_label() {
  const DateTime start = due_start(form_.termin, form_.termin_g);
  // A start at 14:30 with 45 minutes adds 2700000 ms and gives 15:15. The product is taken in 64
  // bits, as a 32-bit one would overflow above 35791 minutes.
  const DateTime end = start.plus_msecs(static_cast<int64_t>(form_.czas) * 60000);
  // Sixteen characters keep the date, the hour and the minutes and drop the seconds.
  do_->setText(q("do: " + text::left(text::ttoc(end), 16)));
}

// Callers set form_.termin first. The done mark is worked out again from the due time, which
// replaces a tick the user made by hand.
void SalesEventWindow::due_changed() {
  wyk_->setChecked(done_by_due(cx_, form_.termin, form_.termin_g));
  end_label();
  load_day();
}

// The box is filled by setText, which does not send editingFinished, so due_changed is called
// directly.
void SalesEventWindow::preset(int days) {
  form_.termin = cx_.clock().today().plus_days(days);
  data_->setText(q(text::dtoc(form_.termin)));
  due_changed();
}

// Refills the shared day list for form_.employee and form_.termin, then the grid, the strip and
// the empty-day note from it.
void SalesEventWindow::load_day() {
  const Date today = cx_.clock().today();
  // With no date, or one more than 999 days back, the day shown before is left as it is.
  if (form_.termin.empty() || form_.termin < today.plus_days(-999)) return;
  const std::string caption = "Grafik - " + text::dtoc(form_.termin) +
                              " (nr: " + text::alltrim(text::str(form_.employee, 6)) + ")";
  if (!fill_day_list(cx_, form_.employee, form_.termin)) {
    grafik_->setText(QString::fromUtf8("Błąd !!!"));
    return;
  }
  grafik_->setText(q(caption));
  if (day_grid_) {
    day_grid_->refresh();
    day_grid_->show_current();
  }
  // The bars are read from the list just filled, so this has to follow fill_day_list.
  strip_->set_bars(strip_bars(cx_, kDayList));
  pusty_->setText(cx_.session->reccount(kDayList) == 0
                      ? QString::fromUtf8("brak zapisów w grafiku...")
                      : QString());
}

// nr_poj is zeroed before the call, so leaving poj_graf without a choice clears the vehicle
// instead of keeping the old one. The first class box is then overwritten with the vehicle's
// class, while the other three stay.
void SalesEventWindow::get_poj() {
  cx_.vars->set("nr_poj", Value(0));
  shell::lib::run_or_tell(cx_, "poj_graf", {Value(form_.termin)});
  form_.vehicle = trade::var_num(cx_, "nr_poj");
  poj_->setText(form_.vehicle ? q(text::alltrim(text::str(form_.vehicle, 6))) : QString());
  poj_opis_->setText(q(vehicle_description(cx_, form_.vehicle)));
  klasy_[0]->setCurrentText(q(shell::services::cnv_kls(cx_, vehicle_class(cx_, form_.vehicle))));
}

void SalesEventWindow::kalendarz() {
  // The variable starts with the current date, so a calendar that sets nothing gives the same date
  // back. An empty result leaves the due date unchanged.
  trade::set_var(cx_, "glob_data", Value(form_.termin));
  if (cx_.windows) cx_.windows->close("kal_obj");
  shell::lib::run_or_tell(
      cx_, "kalend",
      {Value(form_.termin), Value(90), Value("P"), Value(form_.employee, 0), Value("D")});
  const Date d = cx_.vars->get("glob_data").date();
  if (d.empty()) return;
  form_.termin = d;
  data_->setText(q(text::dtoc(d)));
  due_changed();
}

void SalesEventWindow::get_knot() {
  trade::set_var(cx_, "glob_knot", Value(form_.kontr_kat));
  // The name is split at its first blank and joined again with two, so "A B C" becomes "A  B C". A
  // name without a blank is passed as it is.
  const size_t cut = form_.client_name.find(' ');
  const std::string name = cut == std::string::npos
                               ? form_.client_name
                               : text::alltrim(form_.client_name.substr(0, cut)) + "  " +
                                     text::alltrim(form_.client_name.substr(cut + 1));
  shell::lib::run_or_tell(cx_, "get_knot",
                          {Value("O"), Value(form_.client, 0), Value(name), Value(0)});
  // glob_knot was set to the present code before the call, so a picker that changes nothing keeps
  // it.
  form_.kontr_kat = text::alltrim(trade::var_text(cx_, "glob_knot"));
  knot_->setText(q(form_.kontr_kat));
}

void SalesEventWindow::get_prac() {
  // The button stays off while the picker runs, so it cannot be started a second time from here.
  bt_prac_->setEnabled(false);
  if (!shell::lib::open_area(*cx_.session, "PRAC")) return;  // stays disabled
  const double typed = text::val(prac_->text().toStdString());
  trade::set_var(cx_, "glob_ktr", Value(typed, 0));
  trade::set_var(cx_, "glob_odb", Value(typed, 0));
  trade::set_var(cx_, "glob_pth", Value(""));
  shell::lib::run_or_tell(cx_, "get_prac", {Value(1)});
  // Both variables started with the typed number and the larger one is taken. If the picker leaves
  // them alone, a typed 12 comes back as 12.
  form_.employee = std::max(trade::var_num(cx_, "glob_ktr"), trade::var_num(cx_, "glob_odb"));
  prac_->setText(q(text::alltrim(text::str(form_.employee, 6))));
  std::string nm;
  store::Session& s = *cx_.session;
  if (store::WorkArea* p = shell::lib::open_area(s, "PRAC")) {
    shell::lib::RecordGuard back(s, "PRAC");
    if (shell::lib::seek_in(s, *p, Value(text::str(form_.employee, 6)), 1))
      nm = person_name(trade::txt(s, "PRAC", "imie"), trade::txt(s, "PRAC", "nazwisko"));
  }
  form_.employee_name = nm;
  prac_opis_->setText(q(nm));
  load_day();
  bt_prac_->setEnabled(true);
}

// Starts from a copy of form_, which brings along what no widget is read for: the record number,
// client, date, vehicle, contract code, employee and the old text of a correction.
EventForm SalesEventWindow::form() const {
  EventForm f = form_;
  f.osoba = osoba_->text().toStdString();
  f.tel = tel_->text().toStdString();
  // A group with nothing chosen must not store 0, so each of these values is at least 1.
  f.kategoria = std::max(1, kat_->value());
  f.contact_kind = subkat_->currentIndex() + 1;
  f.uzupelnienie = uzup_->isChecked();
  f.lost = strac_->isChecked();
  f.done = wyk_->isChecked();
  f.priorytet = std::max(1, prior_->value());
  f.dotyczy = std::max(1, dot_->value());
  f.sposob = std::max(1, spos_->value());
  for (size_t i = 0; i < 4; ++i) f.klasy[i] = text::upper(klasy_[i]->currentText().toStdString());
  // The description is read from the box because form_ holds only the vehicle number; save_event
  // puts it above the text of a new event in category 6.
  f.vehicle_desc = poj_opis_->text().toStdString();
  f.termin_g = godz_->text().toStdString();
  f.czas = static_cast<int>(text::val(czas_->text().toStdString()));
  f.for_me = mnie_->isChecked();
  f.text = from_box(tresc_);
  return f;
}

void SalesEventWindow::zapisz() {
  data_->setReadOnly(true);
  godz_->setReadOnly(true);
  // The save works on a copy, so a failed one leaves form_ and its resignation value untouched and
  // the window open. After success the copy comes back with rec set and tp cleared.
  EventForm f = form();
  if (save_event(cx_, f) != EventSaved::Done) return;
  form_ = f;
  saved_ = true;
  close();
}

// Serves both Escape and the button. crm_esc runs only if nothing was saved and a resignation
// value was given.
void SalesEventWindow::rezygnacja() {
  close();
  if (!saved_ && form_.tp != 0) {
    const double tp = form_.tp;
    // Cleared before the call, so a second pass through here while crm_esc runs does not start it
    // again.
    form_.tp = 0;
    shell::lib::run_or_tell(cx_, "crm_esc", {Value(tp, 0)});
  }
}

void register_sales_event(Registry& r) {
  using A = std::vector<Value>&;
  // crm_news (mode, client, central client, resignation value): modal.
  ui::add_window_class(r, "crm_news", [](Context& cx, A a) -> QWidget* {
    // Without a session or the CRM area there is no window, since event_form and save_event both
    // work on them.
    if (!cx.session || !shell::lib::open_area(*cx.session, "CRM")) return nullptr;
    // A missing argument or one of the wrong type reads as empty text or 0, so a call without
    // arguments opens a new event with no client.
    auto t = [&](size_t i) { return i < a.size() && a[i].is_text() ? a[i].text() : std::string(); };
    auto n = [&](size_t i) { return i < a.size() && a[i].is_number() ? a[i].number() : 0.0; };
    return new SalesEventWindow(cx, t(0), n(1), n(2), n(3));
  });
  ui::add_window_procedure(r, "crm_news");
}

}  // namespace qel::crm
