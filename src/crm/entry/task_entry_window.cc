/*
 * Runs the dialog that enters a new task or corrects an old one, in a shared and an own variant
 * chosen by `own_`. All state lives in `form_`: the constructor fills it, show_form copies it to
 * the controls, and the handlers write most edits straight back. Changes of date or responsible
 * person pass through set_due_date, which also reloads the day list and the time strip. On saving,
 * take_form collects the remaining controls before save_task runs. Pickers exchange their values
 * with the window through session variables, which are set before the call and read after it.
 */
#include "crm/entry/task_entry_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "crm/entry/day_list_grid.h"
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
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/option_group.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "shell/services/crm_routines.h"
#include "trade/trade_env.h"
#include "ui_task_entry_window.h"

namespace qel::crm {

namespace {

// Stored texts separate lines with a carriage return, while the Qt text boxes expect a line feed;
// from_box makes the opposite change.
QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  t.replace('\r', '\n');
  return t;
}
// Without this step a text typed here would be stored with line feeds and differ from the other
// records' line ends.
std::string from_box(const QString& t) {
  std::string s = t.toStdString();
  for (char& c : s)
    if (c == '\n') c = '\r';
  return s;
}

// Buttons are named from the group name and a number starting at 1, for example "opc_dla_1". The
// group name also serves as the object name that group() searches for. `box` must not have a
// layout yet, since one is installed here.
ui::OptionGroup* make_group(QWidget* box, const char* name, const std::vector<std::string>& caps,
                            Qt::Orientation o = Qt::Vertical) {
  auto* g = new ui::OptionGroup(box, o);
  g->setObjectName(name);
  int n = 0;
  for (const std::string& c : caps) g->add_option(std::string(name) + "_" + std::to_string(++n), c);
  auto* lay = new QVBoxLayout(box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(g);
  return g;
}

// The group's buttons in columns of `rows` (the long category list would
// not leave the form room on a small screen); the group still owns them.
void in_columns(ui::OptionGroup* g, int rows) {
  // The buttons move to one inner widget, which is itself a child of the group and so is destroyed
  // with it.
  auto* inner = new QWidget(g);
  auto* grid = new QGridLayout(inner);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(0);
  for (int i = 1; i <= g->count(); ++i) {
    QRadioButton* b = g->option(i);
    b->setParent(inner);
    // Columns fill from top to bottom: with six rows, option 6 lands in row 5 of column 0 and
    // option 7 in row 0 of column 1.
    grid->addWidget(b, (i - 1) % rows, (i - 1) / rows);
  }
  g->layout()->addWidget(inner);
}

// The second value is a number of days added to today, not a calendar step: "miesiąc" is 30 days,
// so 31 January leads to 2 March in a common year.
constexpr std::pair<const char*, int> kPresets[] = {
    {"dziś", 0},    {"jutro", 1},    {"3 dni", 3},     {"tydzień", 7},
    {"14 dni", 14}, {"miesiąc", 30}, {"pół roku", 180}};
// Lengths in minutes, the unit of form_.czas.
constexpr std::pair<const char*, int> kDurations[] = {
    {"15 min", 15}, {"30 min", 30}, {"1h", 60}, {"2h", 120}, {"3h", 180}, {"4h", 240}, {"6h", 360}};
// The order must match the captions of opc_dla in build_groups, because option n stands for
// kCodes[n - 1]: option 3 is "VUD". show_form, take_form and the group's handler all rely on this.
constexpr const char* kCodes[] = {"ALL", "QEL", "VUD", "YOP", "HIB"};

}  // namespace

// The meaning of `ktr` depends on `stt`: with "K" it is the number of the record to correct,
// otherwise the client's code. If the correction cannot be loaded, the dialog falls back to a new
// form with client 0, so that the record number is not mistaken for a client. A `tp` of 1 or less
// is passed on as 1.
TaskEntryWindow::TaskEntryWindow(Context& cx, const std::string& stt, double ktr, double tp,
                                 bool own, QWidget* parent)
    : ui::Window(parent), cx_(cx), ui_(std::make_unique<Ui::TaskEntryWindow>()), own_(own) {
  setObjectName(own ? "crm_qeln" : "crm_new");
  const bool correction = text::alltrim(stt) == "K";
  if (!correction || !correction_form(cx_, static_cast<uint32_t>(ktr), form_))
    form_ = new_form(cx_, correction ? 0 : ktr, tp > 1 ? static_cast<uint32_t>(tp) : 1);
  form_.own = own;
  if (own) {
    // The categories must be loaded before build(), which takes the button captions from them.
    own_kats_ = own_categories(cx_);
    if (form_.mode == 'K') {  // the sub-category as stored
      store::Session& s = *cx_.session;
      s.go(form_.rec, kCrm);
      form_.sub_number = static_cast<int>(trade::num(s, kCrm, "sub_kat"));
    }
  }
  // The handlers are connected last, so that the first filling of the controls does not run them
  // and write back into form_.
  build();
  show_form();
  connect_controls();
  if (own_)
    set_escape([] {});  // the own dialog does not react to Esc
  else
    set_escape([this] { rezygnacja(); });
  set_front_control(ui_->pole_tresc);
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and this file
// includes its header.
TaskEntryWindow::~TaskEntryWindow() = default;

// Finds a group by the object name make_group gave it, such as "opc_kat"; an unknown name gives
// null.
ui::OptionGroup* TaskEntryWindow::group(const char* name) const {
  return findChild<ui::OptionGroup*>(name);
}

// setupUi has to come first, since everything after it works on the controls and boxes it creates.
// The groups come next, then the day list and the thread table.
void TaskEntryWindow::build() {
  ui_->setupUi(this);
  date_boxes({"pole_data"});
  ui_->lbl_naglowek->setText(form_.mode == 'K' ? "Korekta zadania" : "Nowe zadanie / zdarzenie");
  build_groups();
  build_day();
  build_threads();
  // The shared dialog lists 15 fixed contact kinds, each carrying its number 1..15 as item data.
  // The own dialog leaves the box empty here; fill_subcategories fills it for the chosen category.
  if (!own_)
    for (int i = 1; i <= 15; ++i)
      ui_->pole_subkat->addItem(q(trade::var_text(cx_, "kt_kat" + std::to_string(i))), i);
  // A combo box selects its first item as soon as it gets one, so the selection is removed to show
  // that nothing has been chosen yet.
  ui_->pole_subkat->setCurrentIndex(-1);
  ui_->bt_kal->setVisible(own_);
  // These controls are used by the shared dialog only; the own one hides them but still has them,
  // so code that reads them works in both.
  for (QWidget* w : {static_cast<QWidget*>(ui_->ch_uzup), static_cast<QWidget*>(ui_->lbl_klasa),
                     static_cast<QWidget*>(ui_->pole_kl1), static_cast<QWidget*>(ui_->pole_kl2),
                     static_cast<QWidget*>(ui_->pole_kl3), static_cast<QWidget*>(ui_->pole_kl4),
                     static_cast<QWidget*>(ui_->lbl_poj), static_cast<QWidget*>(ui_->pole_poj),
                     static_cast<QWidget*>(ui_->pole_poj_opis), static_cast<QWidget*>(ui_->bt_poj)})
    w->setVisible(!own_);
  if (own_) ui_->lbl_subkat->setText("Kategoria szczegółowa");
  for (QComboBox* c : {ui_->pole_kl1, ui_->pole_kl2, ui_->pole_kl3, ui_->pole_kl4}) {
    // The blank first entry lets the user leave a class empty; blank kls_ variables are skipped,
    // so the list has no other gaps.
    c->addItem(QString());
    for (int i = 1; i <= 50; ++i) {
      const std::string k = trade::var_text(cx_, "kls_" + std::to_string(i));
      if (!text::alltrim(k).empty()) c->addItem(q(k));
    }
    // lineEdit() is null for a combo box that is not editable, hence the test.
    if (c->lineEdit()) c->lineEdit()->setMaxLength(3);
  }
}

void TaskEntryWindow::build_groups() {
  dla_ = make_group(ui_->box_dla, "opc_dla",
                    {"wszystkie działy", "QEL - magazyn", "VUD - serwis", "YOP - salon sprzedaży",
                     "HIB - księgowość"});
  std::vector<std::string> kats;
  // The own list is padded with "..." to at least eleven captions, because the loop below
  // addresses options up to 11. The shared list has eleven captions from variables and one fixed,
  // twelve in all, which in_columns sets in two columns of six.
  if (own_) {
    for (const auto& k : own_kats_) kats.push_back(k.second);
    while (kats.size() < 11) kats.push_back("...");
  } else {
    for (int i = 1; i <= 11; ++i)
      kats.push_back(trade::var_text(cx_, "op_kat" + std::to_string(i)));
    kats.push_back("wpłata zaliczki");
  }
  kat_ = make_group(ui_->box_kat, "opc_kat", kats);
  in_columns(kat_, 6);
  // Switches off the padding buttons: with four own categories, options 5 to 11 are disabled. In
  // the shared dialog `own_` ends the loop at once.
  for (int i = static_cast<int>(own_kats_.size()) + 1; own_ && i <= 11; ++i)
    kat_->option(i)->setEnabled(false);
  prior_ =
      make_group(ui_->box_prior, "opc_prior", {"1 - niski", "2 -", "3 -", "4 -", "5 - wysoki"});
  dot_ = make_group(ui_->box_dot, "opc_dot", {"Produkt", "Obsługa", "Jakość usługi", "Inne"});
  spos_ = make_group(ui_->box_spos, "opc_spos",
                     {"telefon", "e-mail, fax", "poczta", "callcenter", "osobiście"});
  auto* presets = new QHBoxLayout(ui_->box_presets);
  presets->setContentsMargins(0, 0, 0, 0);
  int n = 0;
  for (const auto& [cap, days] : kPresets) {
    auto* b = new QPushButton(QString::fromUtf8(cap), ui_->box_presets);
    b->setObjectName("bt_t" + QString::number(++n));
    // The day count is copied into the lambda under a new name, since before C++20 a structured
    // binding cannot be captured directly.
    connect(b, &QPushButton::clicked, this, [this, d = days] { preset(d); });
    presets->addWidget(b);
  }
  auto* times = new QHBoxLayout(ui_->box_czasy);
  times->setContentsMargins(0, 0, 0, 0);
  n = 0;
  // Makes one duration button. Its action changes form_.czas, and the handler then rewrites the
  // field and the end label itself, because setText does not emit the textEdited signal that would
  // do it. The action is held by value, so it outlives this function.
  auto duration = [&](const QString& cap, std::function<void()> fn) {
    auto* b = new QPushButton(cap, ui_->box_czasy);
    b->setObjectName("bt_c" + QString::number(++n));
    connect(b, &QPushButton::clicked, this, [this, fn] {
      fn();
      ui_->pole_czas->setText(QString::number(form_.czas));
      end_label();
    });
    times->addWidget(b);
  };
  for (const auto& [cap, m] : kDurations)
    duration(QString::fromUtf8(cap), [this, m = m] { form_.czas = m; });
  // These two add to the present length instead of replacing it: 30 minutes, then "+ 1h", then "+
  // 1doba" gives 30 + 60 + 1440 = 1530.
  duration("+ 1h", [this] { form_.czas += 60; });
  duration("+ 1doba", [this] { form_.czas += 1440; });
  auto* resp = new QGridLayout(ui_->box_resp);
  resp->setContentsMargins(0, 0, 0, 0);
  resp->addWidget(new QLabel("Osoba odpowiedzialna", ui_->box_resp), 0, 0, 1, 3);
  // This tick box and "zapisz dla:" below work as a pair; responsible() keeps them opposite.
  ch_mnie_ = new QCheckBox("zapisz dla mnie", ui_->box_resp);
  ch_mnie_->setObjectName("ch_mnie");
  auto* me = new QLabel(ui_->box_resp);
  me->setObjectName("lbl_mnie");
  me->setText(
      q(text::alltrim(text::str(trade::var_num(cx_, "has_prac"), 6)) + " " +
        person_name(trade::var_text(cx_, "has_imie"), trade::var_text(cx_, "has_nazwisko"))));
  ch_dla_ = new QCheckBox("zapisz dla:", ui_->box_resp);
  ch_dla_->setObjectName("ch_dla");
  pole_prac_ = new QLineEdit(ui_->box_resp);
  pole_prac_->setObjectName("pole_prac");
  pole_prac_->setReadOnly(true);
  lbl_prac_ = new QLabel(ui_->box_resp);
  lbl_prac_->setObjectName("lbl_prac");
  bt_prac_ = new QPushButton("?", ui_->box_resp);
  bt_prac_->setObjectName("bt_prac");
  resp->addWidget(ch_mnie_, 1, 0);
  resp->addWidget(me, 1, 1, 1, 2);
  resp->addWidget(ch_dla_, 2, 0);
  resp->addWidget(pole_prac_, 2, 1);
  resp->addWidget(bt_prac_, 2, 2);
  resp->addWidget(lbl_prac_, 3, 0, 1, 3);
}

// The day list is filled before the grid source is built on it. refill_day repeats the filling
// whenever the date or the employee changes.
void TaskEntryWindow::build_day() {
  fill_day_list(cx_, schedule_employee(cx_, form_), form_.termin);
  day_src_ = std::make_unique<ui::AliasGridSource>(cx_, kDayList);
  day_grid_ = day_list_grid(cx_, *day_src_, ui_->box_grafik, {40, 50, 120, 100, 200});
  auto* lay = new QVBoxLayout(ui_->box_grafik);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(day_grid_);
  strip_ = new TimeStrip(ui_->box_strip);
  auto* sl = new QVBoxLayout(ui_->box_strip);
  sl->setContentsMargins(0, 0, 0, 0);
  sl->addWidget(strip_);
}

// Clearing nr_poj first keeps an earlier choice from being taken for a new one: if the picker
// leaves it at 0, the number field is emptied. Of the four class boxes only the first is set from
// the vehicle.
void TaskEntryWindow::get_poj() {
  cx_.vars->set("nr_poj", Value(0));
  shell::lib::run_or_tell(cx_, "poj_graf", {Value(form_.termin)});
  const double poj = trade::var_num(cx_, "nr_poj");
  ui_->pole_poj->setText(poj != 0 ? q(text::alltrim(text::str(poj, 6))) : QString());
  ui_->pole_poj_opis->setText(q(vehicle_description(cx_, poj)));
  ui_->pole_kl1->setCurrentText(q(shell::services::cnv_kls(cx_, vehicle_class(cx_, poj))));
}

// Creates the fixed table of thread rows once; show_threads only changes their contents.
void TaskEntryWindow::build_threads() {
  auto* lay = new QGridLayout(ui_->box_watki);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setVerticalSpacing(0);
  const char* heads[] = {"Termin", "Status", "Opis", "Zarejestrowano", "Jako zadanie dla"};
  for (int c = 0; c < 5; ++c) lay->addWidget(new QLabel(heads[c], ui_->box_watki), 0, c);
  for (int r = 0; r < kThreadRows; ++r) {
    for (int c = 0; c < 5; ++c) {
      auto* l = new QLabel(ui_->box_watki);
      // Names count from 1 while the arrays count from 0: the cell in thread_cells_[0][2] is
      // called "lbl_w1_3". Grid row 0 holds the headings, so thread r sits in row r + 1.
      l->setObjectName(QString("lbl_w%1_%2").arg(r + 1).arg(c + 1));
      lay->addWidget(l, r + 1, c);
      thread_cells_[static_cast<size_t>(r)][static_cast<size_t>(c)] = l;
    }
    auto* tick = new QCheckBox(ui_->box_watki);
    tick->setObjectName(QString("ch_w%1").arg(r + 1));
    lay->addWidget(tick, r + 1, 5);
    thread_ticks_[static_cast<size_t>(r)] = tick;
  }
}

// The choice of signal matters here. textEdited and clicked come only from the user, so handlers
// may set the same controls without being called again. toggled also follows setChecked, which
// keeps form_ in step when code changes a tick.
void TaskEntryWindow::connect_controls() {
  // The lookup runs at each keystroke: typing 123 looks up 1, then 12, then 123.
  connect(ui_->pole_ktr, &QLineEdit::textEdited, this, [this](const QString& t) {
    form_.client = text::val(t.toStdString());
    look_up_client(cx_, form_);
    show_client();
  });
  // The date waits until editing is finished, because set_due_date rewrites the field and would
  // replace a half-typed date.
  connect(ui_->pole_data, &QLineEdit::editingFinished, this,
          [this] { set_due_date(ui_->pole_data->text()); });
  connect(ui_->pole_godz, &QLineEdit::textEdited, this, [this](const QString& t) {
    form_.termin_g = t.toStdString();
    // Only for a task due today does a new hour decide whether it counts as done; on other days
    // the tick stays as it is.
    if (form_.termin == cx_.clock().now().date()) {
      form_.done = done_by_due(cx_, form_.termin, form_.termin_g);
      ui_->ch_wyk->setChecked(form_.done);
    }
    end_label();
  });
  connect(ui_->pole_czas, &QLineEdit::textEdited, this, [this](const QString& t) {
    form_.czas = static_cast<int>(text::val(t.toStdString()));
    end_label();
  });
  // Also runs when other code calls setChecked with a changed value, so the "lost" tick appears or
  // goes in that case too.
  connect(ui_->ch_wyk, &QCheckBox::toggled, this, [this](bool on) {
    form_.done = on;
    lost_visible();
  });
  // The own dialog translates the button's position into a category code: option 3 takes
  // own_kats_[2].first. The shared dialog uses the option number itself as the code.
  connect(kat_, &ui::OptionGroup::changed, this, [this](int v) {
    form_.kategoria = own_ && v >= 1 && v <= static_cast<int>(own_kats_.size())
                          ? own_kats_[static_cast<size_t>(v - 1)].first
                          : v;
    if (own_) {
      ui_->lbl_spos->setText(form_.kategoria == 5 ? "Źródło" : "Sposób realizacji");
      // The old number belongs to the previous category. It must be cleared before the list is
      // refilled, or an entry with the same number would be selected.
      form_.sub_number = 0;
      fill_subcategories();
    } else {
      ui_->lbl_spos->setText(v == 5 ? "Źródło:" : "Sposób:");
    }
    lost_visible();
  });
  connect(ui_->bt_kal, &QPushButton::clicked, this, [this] { kalendarz(); });
  // An employee chosen for one department is not carried over to another. The picker button stays
  // off until the user clicks one of the two responsibility ticks for "zapisz dla:".
  connect(dla_, &ui::OptionGroup::changed, this, [this](int v) {
    form_.przeznacz = kCodes[std::clamp(v, 1, 5) - 1];
    form_.employee = 0;
    form_.employee_name.clear();
    pole_prac_->clear();
    lbl_prac_->clear();
    bt_prac_->setEnabled(false);
  });
  connect(ch_mnie_, &QCheckBox::clicked, this, [this](bool on) {
    if (on) {  // oneself: the employee chosen before is dropped
      form_.employee = 0;
      form_.employee_name.clear();
      pole_prac_->clear();
      lbl_prac_->clear();
    }
    responsible(on);
  });
  // The argument is inverted because this box means "not for me". Unticking it therefore ticks
  // "zapisz dla mnie", and one of the two stays set.
  connect(ch_dla_, &QCheckBox::clicked, this, [this](bool on) { responsible(!on); });
  connect(bt_prac_, &QPushButton::clicked, this, [this] { get_prac(); });
  connect(ui_->bt_ktr, &QPushButton::clicked, this, [this] { get_kli(); });
  connect(ui_->bt_ktnt, &QPushButton::clicked, this, [this] { get_ktnt(); });
  connect(ui_->bt_knot, &QPushButton::clicked, this, [this] { get_knot(); });
  connect(ui_->bt_poj, &QPushButton::clicked, this, [this] { get_poj(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { rezygnacja(); });
  connect(day_grid_, &ui::GridView::row_changed, this, [this] {
    store::Session& s = *cx_.session;
    // An empty day list has no row to read, so the preview keeps its text.
    if (s.eof(kDayList)) return;
    auto t = [&](const char* f) { return text::alltrim(trade::txt(s, kDayList, f)); };
    ui_->pole_grafik->setPlainText(q(t("termin_g") + " - " + t("osoba") + kCr + t("tel_osoba") +
                                     kCr + t("tresc") + kCr + t("tresc_akt") + kCr +
                                     t("tresc_kon")));
  });
  // A pick on the strip fills the hour directly; the end label is refreshed by hand, as setText
  // does not trigger the field's handler.
  strip_->on_pick([this](const std::string& hhmm) {
    form_.termin_g = hhmm;
    ui_->pole_godz->setText(q(hhmm));
    end_label();
  });
  for (int r = 0; r < kThreadRows; ++r)
    connect(thread_ticks_[static_cast<size_t>(r)], &QCheckBox::toggled, this,
            [this, r](bool on) { form_.ticks[static_cast<size_t>(r)] = on; });
}

// Copies form_ into the controls. The closing calls fill what depends on several fields at once:
// client and threads, the day list, the end time and the "lost" tick.
void TaskEntryWindow::show_form() {
  loading_ = true;
  ui_->pole_ktr->setText(QString::number(form_.client, 'f', 0));
  ui_->box_presets->setVisible(form_.mode == 'N');
  ui_->lbl_termin->setVisible(form_.mode == 'N');
  for (int i = 0; i < 5; ++i)
    if (form_.przeznacz == kCodes[i]) dla_->set_value(i + 1);
  if (own_) {
    // Finds the button for the stored category code. If the code is not among the own categories,
    // the option stays 0, and take_form then keeps the stored code unless a valid button is
    // chosen.
    int option = 0;
    for (size_t i = 0; i < own_kats_.size(); ++i)
      if (own_kats_[i].first == form_.kategoria) option = static_cast<int>(i) + 1;
    kat_->set_value(option);
    fill_subcategories();
  } else {
    kat_->set_value(form_.kategoria);
  }
  // When a task of category 5 is corrected, its category cannot be changed.
  kat_->setEnabled(!(form_.mode == 'K' && form_.kategoria == 5));
  prior_->set_value(form_.priorytet);
  dot_->set_value(form_.dotyczy);
  spos_->set_value(form_.sposob);
  ui_->pole_data->setText(q(text::dtoc(form_.termin)));
  ui_->pole_godz->setText(q(form_.termin_g));
  ui_->pole_czas->setText(QString::number(form_.czas));
  ui_->ch_wyk->setChecked(form_.done);
  ui_->ch_uzup->setChecked(form_.uzupelnienie);
  ui_->ch_strac->setChecked(form_.lost);
  // Contact kinds count from 1 and list positions from 0: kind 4 selects index 3, and kind 0
  // selects nothing.
  if (!own_)
    ui_->pole_subkat->setCurrentIndex(form_.contact_kind >= 1 ? form_.contact_kind - 1 : -1);
  const std::array<QComboBox*, 4> kl = {ui_->pole_kl1, ui_->pole_kl2, ui_->pole_kl3, ui_->pole_kl4};
  for (size_t i = 0; i < 4; ++i) kl[i]->setCurrentText(q(form_.klasy[i]));
  ui_->pole_knot->setText(q(form_.kontr_kat));
  ui_->pole_tresc->setPlainText(q(form_.text));
  ch_mnie_->setChecked(form_.for_me);
  ch_dla_->setChecked(!form_.for_me);
  bt_prac_->setEnabled(!form_.for_me);
  pole_prac_->setText(form_.employee ? QString::number(form_.employee, 'f', 0) : QString());
  lbl_prac_->setText(q(form_.employee_name));
  show_client();
  refill_day();
  end_label();
  lost_visible();
  loading_ = false;
}

// The threads are shown along with the client's data, since both are replaced when another client
// is looked up.
void TaskEntryWindow::show_client() {
  ui_->pole_opis->setPlainText(q(form_.client_desc));
  ui_->pole_osoba->setText(q(form_.osoba));
  ui_->pole_tel->setText(q(form_.tel));
  show_threads();
}

// A thread number of 0 marks an unused row: its labels are cleared and its tick is disabled. The
// clearing comes before that test, so that nothing of the previous client's threads remains.
void TaskEntryWindow::show_threads() {
  store::Session& s = *cx_.session;
  shell::lib::RecordGuard back(s, kCrm);
  for (int r = 0; r < kThreadRows; ++r) {
    const uint32_t rec = form_.threads[static_cast<size_t>(r)];
    auto& cells = thread_cells_[static_cast<size_t>(r)];
    QCheckBox* tick = thread_ticks_[static_cast<size_t>(r)];
    tick->setChecked(form_.ticks[static_cast<size_t>(r)]);
    tick->setEnabled(rec != 0);
    for (QLabel* l : cells) l->clear();
    if (!rec) continue;
    s.go(rec, kCrm);
    auto t = [&](const char* f) { return text::alltrim(trade::txt(s, kCrm, f)); };
    cells[0]->setText(q(text::dtoc(trade::val(s, kCrm, "termin").date()) + " " + t("termin_g")));
    cells[1]->setText(q(t("status")));
    cells[2]->setText(q(memo_line(t("tresc"))));
    cells[3]->setText(q(text::ttoc(trade::val(s, kCrm, "time_rej").datetime())));
    cells[4]->setText(q(t("prac_opis")));
  }
}

// Reads the employee and the date from form_, so both have to be set before the call. The cursor
// is filled first, because the grid, the strip and the "brak zapisów" label all take their
// contents from it.
void TaskEntryWindow::refill_day() {
  const double who = schedule_employee(cx_, form_);
  fill_day_list(cx_, who, form_.termin);
  ui_->lbl_grafik->setText(q("Grafik - " + text::dtoc(form_.termin) +
                             " (nr: " + text::alltrim(text::str(who, 6)) + ")"));
  day_grid_->refresh();
  strip_->set_bars(strip_bars(cx_, kDayList));
  ui_->lbl_pusty->setText(cx_.session->reccount(kDayList) == 0 ? "brak zapisów w grafiku..." : "");
}

// The length is widened to 64 bits before it is multiplied: 25 days are 36000 minutes or
// 2,160,000,000 ms, more than a 32-bit int can hold. Cutting the text to 16 characters drops the
// seconds.
void TaskEntryWindow::end_label() {
  const DateTime end =
      due_start(form_.termin, form_.termin_g).plus_msecs(static_cast<int64_t>(form_.czas) * 60000);
  ui_->lbl_do->setText(q("do: " + text::left(text::ttoc(end), 16)));
}

// The tick is offered only for a finished task of category 2 or 3, so this has to be called after
// a change of either the category or the done flag.
void TaskEntryWindow::lost_visible() {
  ui_->ch_strac->setVisible(form_.done && (form_.kategoria == 2 || form_.kategoria == 3));
}

// Sets both ticks explicitly, then passes the unchanged date through set_due_date. That reloads
// the schedule for the person now responsible and works out the done flag again.
void TaskEntryWindow::responsible(bool me) {
  form_.for_me = me;
  ch_mnie_->setChecked(me);
  ch_dla_->setChecked(!me);
  bt_prac_->setEnabled(!me);
  set_due_date(q(text::dtoc(form_.termin)));
}

// The common path for a typed date, a preset, the calendar and a change of person. Text that is
// not a date leaves form_.termin alone, and the field goes back to the last valid date. The day
// list and the done flag are computed only after the new date is in place.
void TaskEntryWindow::set_due_date(const QString& t) {
  const auto d = text::ctod(t.toStdString());
  if (d) form_.termin = *d;
  ui_->pole_data->setText(q(text::dtoc(form_.termin)));
  refill_day();
  form_.done = done_by_due(cx_, form_.termin, form_.termin_g);
  ui_->ch_wyk->setChecked(form_.done);
  end_label();
}

// The clock is read once, so that day and hour come from the same moment. "jutro" pressed on 3 May
// at 14:35 gives 4 May, 14:35.
void TaskEntryWindow::preset(int days) {
  const DateTime now = cx_.clock().now();
  set_due_date(q(text::dtoc(now.date().plus_days(days))));
  form_.termin_g = text::substr(text::ttoc(now), 11, 5);
  ui_->pole_godz->setText(q(form_.termin_g));
  end_label();
}

// Setting the field from code does not emit textEdited, so the lookup that typing would start is
// made here.
void TaskEntryWindow::set_client(double code) {
  ui_->pole_ktr->setText(QString::number(code, 'f', 0));
  form_.client = code;
  look_up_client(cx_, form_);
  show_client();
}

void TaskEntryWindow::get_prac() {
  bt_prac_->setEnabled(false);
  if (!cx_.session->area_of("PRAC")) return;
  // All four variables are cleared, so that whatever is read after the picker comes from this
  // call.
  trade::set_var(cx_, "glob_odb", Value(0));
  trade::set_var(cx_, "glob_ktr", Value(0));
  trade::set_var(cx_, "glob_nazwa_1", Value(""));
  trade::set_var(cx_, "glob_nazwa_2", Value(""));
  shell::lib::run_or_tell(cx_, "get_prac", {Value(1)});
  // The number may arrive in either variable; as both started at 0, the larger one is the one that
  // was set: 0 and 17 give 17.
  form_.employee = std::max(trade::var_num(cx_, "glob_ktr"), trade::var_num(cx_, "glob_odb"));
  form_.employee_name = text::alltrim(trade::var_text(cx_, "glob_nazwa_1") + " " +
                                      trade::var_text(cx_, "glob_nazwa_2"));
  pole_prac_->setText(QString::number(form_.employee, 'f', 0));
  lbl_prac_->setText(q(form_.employee_name));
  bt_prac_->setEnabled(true);
  refill_day();
}

void TaskEntryWindow::get_kli() {
  // The present client is handed over as the starting value, so if the picker leaves it unchanged,
  // the same client is looked up again.
  trade::set_var(cx_, "glob_odb", Value(form_.client, 0));
  shell::lib::run_or_tell(cx_, "get_kli", {Value(1), Value("O")});
  const double chosen = trade::var_num(cx_, "glob_odb");
  // zapisz makes the client field read-only; from then on a choice made here is ignored.
  if (chosen != 0 && !ui_->pole_ktr->isReadOnly()) set_client(chosen);
}

void TaskEntryWindow::get_ktnt() {
  if (form_.client == 0) {
    if (cx_.dialogs) cx_.dialogs->tell("Najpierw wskaż kontrahenta...", "Nic z tego...", 4);
    return;
  }
  if (!cx_.session->area_of("KNTK")) return;
  // The empty surname serves as the sign of a cancelled choice: if it is still blank afterwards,
  // person and phone keep their old values.
  trade::set_var(cx_, "glob_nazwa_1", Value(""));
  shell::lib::run_or_tell(
      cx_, "get_ktnt",
      {Value("O"), Value(form_.client, 0), Value(text::alltrim(form_.client_desc))});
  const std::string surname = text::alltrim(trade::var_text(cx_, "glob_nazwa_1"));
  if (surname.empty()) return;
  form_.osoba = surname + " " + text::alltrim(trade::var_text(cx_, "glob_nazwa_2"));
  form_.tel = text::alltrim(trade::var_text(cx_, "glob_tel"));
  ui_->pole_osoba->setText(q(form_.osoba));
  ui_->pole_tel->setText(q(form_.tel));
}

// The present text goes in as the starting value and is read back without a test, so a picker that
// leaves the variable alone changes nothing but outer spaces.
void TaskEntryWindow::get_knot() {
  trade::set_var(cx_, "glob_knot", Value(form_.kontr_kat));
  shell::lib::run_or_tell(
      cx_, "get_knot",
      {Value("O"), Value(form_.client, 0), Value(text::left(form_.client_desc, 50)), Value(0)});
  form_.kontr_kat = text::alltrim(trade::var_text(cx_, "glob_knot"));
  ui_->pole_knot->setText(q(form_.kontr_kat));
}

void TaskEntryWindow::fill_subcategories() {
  ui_->pole_subkat->clear();
  const auto subs = own_subcategories(cx_, form_.kategoria);
  int current = -1;
  for (const auto& [n, name] : subs) {
    // The count is taken before the item is added, so it equals the index the item is about to
    // get. If no number matches, the index stays -1 and nothing is selected.
    if (n == form_.sub_number) current = ui_->pole_subkat->count();
    // Numbers below ten get a leading zero, as in "03 - name"; the plain number goes along as item
    // data, which take_form reads.
    ui_->pole_subkat->addItem(q(text::pad_left(std::to_string(n), 2, '0') + " - " + name), n);
  }
  ui_->pole_subkat->setCurrentIndex(current);
  ui_->pole_subkat->setVisible(!subs.empty());
  ui_->lbl_subkat->setVisible(!subs.empty());
}

// A "kal_obj" window still open is closed before the calendar starts. The calendar begins at the
// present due date and returns its choice in glob_data; an empty date there leaves the task as it
// is.
void TaskEntryWindow::kalendarz() {
  trade::set_var(cx_, "glob_data", Value(form_.termin));
  if (cx_.windows) cx_.windows->close("kal_obj");
  shell::lib::run_or_tell(cx_, "kalend",
                          {Value(form_.termin), Value(90), Value("P"),
                           Value(schedule_employee(cx_, form_), 0), Value("D")});
  const Date d = cx_.vars ? cx_.vars->get("glob_data").date() : Date();
  if (!d.empty()) set_due_date(q(text::dtoc(d)));
}

// Collects the controls just before saving. The client, the due date and the responsible person
// are not read here, because their handlers have already put them into form_.
void TaskEntryWindow::take_form() {
  form_.text = from_box(ui_->pole_tresc->toPlainText());
  form_.termin_g = ui_->pole_godz->text().toStdString();
  form_.czas = static_cast<int>(text::val(ui_->pole_czas->text().toStdString()));
  if (own_) {
    // With no valid button chosen the category stays as it was, so a stored code that has no
    // button survives a correction.
    const int v = kat_->value();
    if (v >= 1 && v <= static_cast<int>(own_kats_.size()))
      form_.kategoria = own_kats_[static_cast<size_t>(v - 1)].first;
    form_.has_subs = ui_->pole_subkat->count() > 0;
    const int at = ui_->pole_subkat->currentIndex();
    form_.sub_number = at >= 0 ? ui_->pole_subkat->currentData().toInt() : 0;
    const auto subs = own_subcategories(cx_, form_.kategoria);
    // The name is looked up again by number, as the combo box text also holds the number and a
    // dash. It stays empty when nothing is selected.
    form_.sub_text.clear();
    for (const auto& sc : subs)
      if (sc.first == form_.sub_number && at >= 0) form_.sub_text = sc.second;
  } else {
    form_.kategoria = std::max(1, kat_->value());
  }
  // A group with nothing chosen counts as its first option, here and in the two lines below.
  form_.priorytet = std::max(1, prior_->value());
  form_.dotyczy = std::max(1, dot_->value());
  form_.sposob = std::max(1, spos_->value());
  form_.przeznacz = kCodes[std::clamp(dla_->value(), 1, 5) - 1];
  // In the own dialog this box holds sub-categories, so the value equals sub_number there.
  form_.contact_kind =
      ui_->pole_subkat->currentIndex() >= 0 ? ui_->pole_subkat->currentData().toInt() : 0;
  form_.uzupelnienie = ui_->ch_uzup->isChecked();
  form_.lost = ui_->ch_strac->isChecked();
  form_.done = ui_->ch_wyk->isChecked();
  const std::array<QComboBox*, 4> kl = {ui_->pole_kl1, ui_->pole_kl2, ui_->pole_kl3, ui_->pole_kl4};
  for (size_t i = 0; i < 4; ++i) form_.klasy[i] = text::upper(kl[i]->currentText().toStdString());
  form_.vehicle_desc = ui_->pole_poj_opis->text().toStdString();
}

// The controls must be read before save_task, which works on form_ alone. The text box is then
// refilled, so it shows the text as it stands in form_ after the call. On any result but Done the
// window stays open with these four fields locked.
void TaskEntryWindow::zapisz() {
  take_form();
  for (QLineEdit* e : {ui_->pole_ktr, ui_->pole_data, ui_->pole_godz}) e->setReadOnly(true);
  ui_->pole_tresc->setReadOnly(true);
  const Saved r = save_task(cx_, form_);
  ui_->pole_tresc->setPlainText(q(form_.text));
  if (r == Saved::Done) close();
}

// Both the cancel button and, in the shared dialog, Esc lead here. Only a predecessor above 1 is a
// real record to hand to crm_esc; 0 and 1 just close the window.
void TaskEntryWindow::rezygnacja() {
  const uint32_t pred = form_.predecessor;
  close();
  if (pred > 1) shell::lib::run_or_tell(cx_, "crm_esc", {Value(static_cast<int64_t>(pred))});
}

void register_task_entry(Registry& r) {
  using A = std::vector<Value>&;
  // crm_new (stt, ktr [, tp]): modal; the task dialog of the shared CRM.
  ui::add_window_class(r, "crm_new", [](Context& cx, A a) -> QWidget* {
    // A missing argument becomes an empty Value instead of a read past the end of the list. A
    // first argument that is not text counts as "N", a new task, and a missing third one as 1.
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : Value(); };
    const std::string stt = arg(0).is_text() ? arg(0).text() : "N";
    return new TaskEntryWindow(cx, stt, arg(1).number(), a.size() > 2 ? arg(2).number() : 1);
  });
  ui::add_window_procedure(r, "crm_new");
  // crm_qeln (stt, ktr [, tp]): modal; the task dialog of the own CRM.
  ui::add_window_class(r, "crm_qeln", [](Context& cx, A a) -> QWidget* {
    // Reads the arguments as above; the final `true` passed to the constructor is what selects the
    // own variant.
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : Value(); };
    const std::string stt = arg(0).is_text() ? arg(0).text() : "N";
    return new TaskEntryWindow(cx, stt, arg(1).number(), a.size() > 2 ? arg(2).number() : 1, true);
  });
  ui::add_window_procedure(r, "crm_qeln");
}

}  // namespace qel::crm
