/*
 * Shows an employee's days with tasks beside the tasks of one day, and keeps the two in step.
 * Moving in the days grid, the arrows and the filter box all end in show_day, which refills CRD,
 * redraws the strip and heading and finishes with select_task for the detail text. The two grids
 * read the CRR and CRD work areas directly, so their record pointers are the current selection,
 * shared with the methods here. Further windows are started by name through the registry and get
 * their data in the cursors TCR and K_TMP, prepared just before the call.
 */
#include "crm/schedule/day_schedule_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "crm/entry/task_form.h"
#include "crm/records/task_columns.h"
#include "crm/records/task_copy.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "crm/schedule/day_schedule.h"
#include "crm/strip/time_strip.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"
#include "shell/lib/dates.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// The stored texts and built strings break lines with CR, while Qt labels and text fields expect
// LF.
QString q(const std::string& s) {
  QString t = QString::fromStdString(s);
  t.replace('\r', '\n');
  return t;
}

}  // namespace

// CRR and CRD are filled before build(), because the grid sources made there are bound to these
// aliases. The calls after build() need the widgets it creates.
DayScheduleWindow::DayScheduleWindow(Context& cx, Date day, double employee, QWidget* parent)
    : ui::Window(parent), cx_(cx), employee_(employee), day_(day) {
  setObjectName("crm_old");
  setWindowTitle("GRAFIK DNIA");
  build_days(cx_, employee_);
  fill_schedule_day(cx_, employee_, day_);
  build();
  // The opener's day is the one shown ("mój grafik na dziś" opens today),
  // with the days list on it when it has tasks.
  store::Session& s = *cx_.session;
  // CRR is searched by the date's text, the same form its index key has. If the day has no tasks
  // the list goes to its first row, while the day asked for is still the one shown.
  if (store::WorkArea* d = shell::lib::open_area(s, kDays))
    if (!s.seek(*d, Value(text::dtoc(day_)))) s.go_top(kDays);
  days_->refresh();
  days_->show_current();
  show_day(day_);
  set_escape_closes(true);
  set_front_control(days_);
}

// CRR lives as long as this window and is closed after the sources that read it are gone. CRD is
// not closed here. The grids are child widgets, deleted later by the QWidget base.
DayScheduleWindow::~DayScheduleWindow() {
  days_ = tasks_ = nullptr;
  days_src_.reset();
  tasks_src_.reset();
  if (cx_.session)
    if (const int a = cx_.session->area_of(kDays)) cx_.session->close(a);
}

void DayScheduleWindow::build() {
  auto* lay = new QGridLayout(this);
  // Each source is created before its grid, which keeps a reference to it; the window owns the
  // sources and Qt owns the grids.
  days_src_ = std::make_unique<ui::AliasGridSource>(cx_, kDays);
  days_ = new ui::GridView(*days_src_, this);
  days_->setObjectName("grid_dni");
  days_->set_columns({text_column(1, "Data", 170, [](const ui::GridRow& r) {
    const Date d = r.field("data").date();
    return text::dtoc(d) + " " + shell::lib::dzien(d);
  })});
  days_->set_row_style([](const ui::GridRow& r) {
    ui::RowStyle st;
    // The order of the tests matters: overdue tasks are counted in "new" too, so testing "new"
    // first would never show red. A day with ter 1, new 3 and akt 2 is red, one with new 2 and ter
    // 0 green, one with just akt cyan, and one with nothing open grey.
    st.background = r.number("ter") != 0   ? QColor(255, 0, 0)
                    : r.number("new") != 0 ? QColor(0, 255, 0)
                    : r.number("akt") != 0 ? QColor(0, 255, 255)
                                           : QColor(200, 200, 200);
    return st;
  });
  lay->addWidget(days_, 0, 0, 4, 1);
  auto* only = new QCheckBox(QString::fromUtf8("pokaż tylko niezrealizowane"), this);
  only->setObjectName("ch_niezreal");
  lay->addWidget(only, 4, 0);
  auto* prev = new QPushButton("<<", this);
  prev->setObjectName("bt_prev");
  auto* next = new QPushButton(">>", this);
  next->setObjectName("bt_next");
  heading_ = new QLabel(this);
  heading_->setObjectName("lbl_naglowek");
  lay->addWidget(prev, 0, 1);
  lay->addWidget(heading_, 0, 2, 1, 2);
  lay->addWidget(next, 0, 4);
  tasks_src_ = std::make_unique<ui::AliasGridSource>(cx_, kDayList);
  tasks_ = new ui::GridView(*tasks_src_, this);
  tasks_->setObjectName("grid_zadania");
  tasks_->set_columns(
      {text_column(1, "Status", 40, text_cell("status")),
       text_column(2, "!", 20,
                   [](const ui::GridRow& r) { return priority_mark(r.text("priorytet")); }),
       text_column(3, "Godzina", 50, text_cell("termin_g")),
       text_column(4, "Klasa", 40, text_cell("klasa_1")),
       text_column(5, "Osoba", 150,
                   [](const ui::GridRow& r) {
                     return text::alltrim(r.text("osoba")) + "   " +
                            text::alltrim(r.text("tel_osoba"));
                   }),
       text_column(6, "kategoria", 120, text_cell("kat_opis")),
       text_column(7, "Ktr.", 50,
                   [](const ui::GridRow& r) { return text::str(r.number("kontrahent"), 6); }),
       text_column(8, "Kontrahent", 150, text_cell("ktr_opis")),
       text_column(9, "zadanie", 250, memo_cell("tresc"))});
  tasks_->set_row_style(status_colours(cx_));
  lay->addWidget(tasks_, 1, 1, 1, 4);
  note_ = new QLabel(this);
  note_->setObjectName("lbl_pusty");
  lay->addWidget(note_, 2, 1, 1, 2);
  detail_ = new QPlainTextEdit(this);
  detail_->setObjectName("pole_opis");
  detail_->setReadOnly(true);
  lay->addWidget(detail_, 2, 3, 1, 2);
  strip_ = new TimeStrip(this);
  lay->addWidget(strip_, 3, 1, 1, 4);
  auto* more = new QPushButton(QString::fromUtf8("Rozwiń"), this);
  more->setObjectName("bt_rozwin");
  bt_kontrahent_ = new QPushButton(QString::fromUtf8("Pokaż kontrahenta"), this);
  bt_kontrahent_->setObjectName("bt_kontrahent");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  lay->addWidget(more, 4, 1);
  lay->addWidget(bt_kontrahent_, 4, 2);
  lay->addWidget(cancel, 4, 4);
  // At end of file there is no date to read, for instance when the filter leaves no days, and the
  // day shown stays.
  connect(days_, &ui::GridView::row_changed, this, [this] {
    store::Session& s = *cx_.session;
    if (!s.eof(kDays)) show_day(trade::val(s, kDays, "data").date());
  });
  connect(only, &QCheckBox::toggled, this, [this](bool on) { only_open(on); });
  connect(prev, &QPushButton::clicked, this, [this] { step(-1); });
  connect(next, &QPushButton::clicked, this, [this] { step(1); });
  connect(tasks_, &ui::GridView::row_changed, this, [this] { select_task(); });
  // Activating a row takes the same path as the button but is not held back when that button is
  // disabled, so kontrahent() checks for a client itself.
  connect(tasks_, &ui::GridView::row_activated, this, [this] { kontrahent(); });
  connect(more, &QPushButton::clicked, this, [this] { rozwin(); });
  connect(bt_kontrahent_, &QPushButton::clicked, this, [this] { kontrahent(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
}

// day_ is set first and the list is refilled before the bars, the note and the grid, which all
// read CRD. This also works for a day that has no row in CRR: the list is then empty and the note
// says so.
void DayScheduleWindow::show_day(Date d) {
  day_ = d;
  heading_->setText(q(text::dtoc(d) + " (nr: " + text::alltrim(text::str(employee_, 6)) + ")  " +
                      text::alltrim(trade::var_text(cx_, "has_imie")) + "  " +
                      text::alltrim(trade::var_text(cx_, "has_nazwisko"))));
  fill_schedule_day(cx_, employee_, d);
  strip_->set_bars(schedule_bars(cx_));
  store::Session& s = *cx_.session;
  note_->setText(s.reccount(kDayList) == 0 ? "brak zapisów w grafiku..." : "");
  // Filling the list and building the bars move through CRD, so it is put on its first task before
  // the grid is refreshed and the detail is read.
  s.go_top(kDayList);
  tasks_->refresh();
  tasks_->show_current();
  select_task();
}

void DayScheduleWindow::select_task() {
  store::Session& s = *cx_.session;
  // Reset before anything else, so an empty day or a row without the "YOP" mark can't leave the
  // previous task's number for rozwin().
  selected_ = 0;
  // The area is tested before eof(), so CRD need not be open here.
  const bool any = s.area_of(kDayList) && !s.eof(kDayList);
  bt_kontrahent_->setEnabled(any && trade::num(s, kDayList, "kontrahent") != 0);
  if (!any) {
    detail_->clear();
    return;
  }
  auto t = [&](const char* f) { return text::alltrim(trade::txt(s, kDayList, f)); };
  detail_->setPlainText(q(t("termin_g") + " - " + t("osoba") + kCr + t("tel_osoba") + kCr +
                          t("tresc") + kCr + t("tresc_akt") + kCr + t("tresc_kon")));
  // The number is taken from rows carrying the mark that fill_schedule_day puts on its copies; for
  // others selected_ stays 0.
  if (t("typ_crm") == "YOP") selected_ = static_cast<uint32_t>(trade::num(s, kDayList, "rekord"));
}

// The current day may be missing from the other tag, so the list restarts at its first row and
// that day is shown. If no day qualifies, the former one stays on the right.
void DayScheduleWindow::only_open(bool on) {
  store::Session& s = *cx_.session;
  if (store::WorkArea* d = shell::lib::open_area(s, kDays)) {
    s.set_order(*d, on ? 2 : 1);
    s.go_top(kDays);
  }
  days_->refresh();
  days_->setFocus();
  if (!s.eof(kDays)) show_day(trade::val(s, kDays, "data").date());
}

// Moves by calendar days, not to the next day with tasks.
void DayScheduleWindow::step(int n) {
  const Date d = day_.plus_days(n);
  store::Session& s = *cx_.session;
  if (store::WorkArea* w = shell::lib::open_area(s, kDays)) {
    // Tag 1 holds all days, so the search also finds those without open tasks that tag 2 leaves
    // out.
    s.set_order(*w, 1);
    const uint32_t keep = s.eof(kDays) ? 0 : s.recno(kDays);
    // A failed search loses the position, so the former row is restored. Going from 5 to 6 May
    // when the 6th has no tasks leaves the days list on the 5th while the 6th is shown empty. A
    // keep of 0 means there was no row to return to.
    if (!s.seek(*w, Value(text::dtoc(d))) && keep) s.go(keep, kDays);
  }
  days_->refresh();
  days_->show_current();
  show_day(d);
}

void DayScheduleWindow::rozwin() {
  store::Session& s = *cx_.session;
  if (s.reccount(kDayList) == 0) {
    if (cx_.dialogs) cx_.dialogs->tell("Brak zapisów...", "Nic z tego...", 4);
    return;
  }
  {
    // Brings back the selected work area after select(0) has moved to a free one for the new
    // cursor.
    store::AreaGuard keep(s);
    // The alias TCR is also used by the task reminder; whatever stands under it is closed and
    // replaced by the day's tasks.
    if (const int a = s.area_of("TCR")) s.close(a);
    s.select(0);
    s.create_cursor("TCR", s.area(kDayList)->table->fields());
    shell::lib::RecordGuard back(s, kDayList);
    s.scan(*s.area(kDayList), [&] {
      // TCR is created with the fields of CRD, so values can be copied by name; a field that
      // yields no value is skipped and keeps its blank. The guard above returns CRD to the task
      // the user was on.
      trade::Fields f;
      for (const auto& fd : s.area(kDayList)->table->fields())
        if (auto v = s.field(kDayList, fd.name)) f.emplace_back(fd.name, *v);
      s.append_blank("TCR");
      s.replace("TCR", f);
      s.unlock("TCR");
      return true;
    });
    s.go_top("TCR");
  }
  shell::lib::run_or_tell(cx_, "crm_one",
                          {Value("P"), Value(""), Value(""), Value(employee_, 0),
                           Value(static_cast<int64_t>(selected_))});
  // CRD is filled anew, because the tasks may have been changed in the window just run. The day is
  // that of the current CRR row, or day_ when there is none.
  show_day(s.eof(kDays) ? day_ : trade::val(s, kDays, "data").date());
}

// Leaves without a message when KNTK can't be opened, no task is current or the task has no
// client.
void DayScheduleWindow::kontrahent() {
  store::Session& s = *cx_.session;
  if (const int a = s.area_of("K_TMP")) s.close(a);
  store::WorkArea* kntk = shell::lib::open_area(s, "KNTK");
  if (!kntk || s.eof(kDayList) || trade::num(s, kDayList, "kontrahent") == 0) return;
  const double client = trade::num(s, kDayList, "kontrahent");
  {
    store::AreaGuard keep(s);
    s.select(0);
    // K_TMP starts empty, with just the structure of KNTK, and must exist before crm_ktrp is
    // called. It is closed as soon as that call returns.
    s.create_cursor("K_TMP", kntk->table->fields());
  }
  shell::lib::run_or_tell(cx_, "crm_ktrp", {Value(client, 0)});
  if (const int a = s.area_of("K_TMP")) s.close(a);
}

void register_day_schedule(Registry& r) {
  using A = std::vector<Value>&;
  // Shared by both registrations below. A missing day becomes an empty date and a missing employee
  // 0.
  auto make = [](Context& cx, A a) -> QWidget* {
    const Date d = !a.empty() ? a[0].date() : Date();
    return new DayScheduleWindow(cx, d, a.size() > 1 ? a[1].number() : 0);
  };
  // crm_old (day, employee): modeless under crs_obj, replacing an open one.
  r.add("crm_old", [make](Context& cx, A a) {
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    // Tested before anything is closed, so a call without CRM returns false and leaves an open
    // schedule alone.
    if (!cx.session || !cx.session->area_of(kCrm)) return Value(false);
    cx.windows->close("crs_obj");
    auto opened = cx.windows->open("crs_obj", [&]() -> QWidget* {
      QWidget* w = make(cx, a);
      // Closing the window also deletes it, so that its destructor runs and releases CRR.
      w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
    return Value(opened.window != nullptr);
  });
  ui::add_window_class(r, "crm_old", make, false);
}

}  // namespace qel::crm
