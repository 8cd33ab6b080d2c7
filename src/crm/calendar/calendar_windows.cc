/*
 * Builds the month calendar and the working-time dialog, and registers both under their window
 * names. The calendar works out its months, then lays out a tile for each day, with text and
 * colour from tile_text; its tiles share one form object that holds the owner, the return mode and
 * the way to close the window. The dialog is filled from a WorkTimeForm, and zapisz reads the
 * widgets back into that form before save_work_time stores it.
 */
#include "crm/calendar/calendar_windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "crm/calendar/month_grid.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/option_group.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"
#include "shell/lib/dates.h"
#include "shell/services/calendar_tile.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

const char* kWeekdays[] = {"poniedziałek", "wtorek", "środa",    "czwartek",
                           "piątek",       "sobota", "niedziela"};

std::string calendar_caption(Context& cx, const std::string& kind, double owner) {
  store::Session& s = *cx.session;
  if (kind == "P") {
    store::WorkArea* prac = shell::lib::open_area(s, "PRAC");
    if (!prac) return "Kalendarz";
    shell::lib::RecordGuard back(s, "PRAC");
    std::string c = "Kalendarz - pracownik: (" + text::alltrim(text::str(owner, 6)) + ")  ";
    // On a miss the caption keeps just the number in brackets; the guard puts PRAC back on the
    // record it had.
    if (shell::lib::seek_in(s, *prac, Value(text::str(owner, 6)), 1))
      c += text::alltrim(shell::lib::field_text(s, "PRAC", "imie")) + " " +
           text::alltrim(shell::lib::field_text(s, "PRAC", "nazwisko")) + "  -  " +
           text::alltrim(shell::lib::field_text(s, "PRAC", "stanowisko"));
    return c;
  }
  if (kind == "D") {
    std::string c = "Kalendarz - dział: (" + text::alltrim(text::str(owner, 6)) + ")  ";
    if (store::WorkArea* dz = shell::lib::open_area(s, "DZ")) {
      shell::lib::RecordGuard back(s, "DZ");
      // The owner number is sought through tag 3, while the caption shows the kod field of the
      // record found.
      if (shell::lib::seek_in(s, *dz, Value(text::str(owner, 6)), 3))
        c += "(" + text::alltrim(shell::lib::field_text(s, "DZ", "kod")) + ") " +
             text::alltrim(shell::lib::field_text(s, "DZ", "nazwa_1")) + "  -  " +
             text::alltrim(shell::lib::field_text(s, "DZ", "nazwa_2"));
    }
    return c;
  }
  std::string lines;
  for (const char* v : {"line_adr1", "line_adr2", "line_adr3"})
    lines += (lines.empty() ? "" : " ") + text::alltrim(trade::var_text(cx, v));
  return "Kalendarz - firma: " + lines;
}

}  // namespace

CalendarWindow::CalendarWindow(Context& cx, Date dt, int span, const std::string& kind,
                               double owner, const std::string& mode, QWidget* parent)
    : ui::Window(parent), cx_(cx), form_(std::make_shared<shell::services::CalendarForm>()) {
  setObjectName("kalend");
  form_->pole_zwrot = mode.empty() ? "C" : mode;
  form_->pole_typ = kind;
  form_->pole_kto = owner;
  // The close waits for the next turn of the event loop, so a tile that calls it can finish its
  // own handler before its parent window closes. With this as the timer's context, the call is
  // dropped if the window is destroyed first.
  form_->close = [this] { QTimer::singleShot(0, this, [this] { close(); }); };
  setWindowTitle(q(calendar_caption(cx_, text::alltrim(kind), owner)));
  // Must come before build, which walks months_ to lay out the grid.
  months_ = months_shown(dt, span);
  build(dt);
  set_escape_closes(true);
  if (cx_.windows) cx_.windows->put("kal_obj", this);
}

CalendarWindow::~CalendarWindow() = default;

// Lays the months one below another in a single grid: columns 0 to 6 are Monday to Sunday and
// column 7 takes week numbers. The variable row runs on through the months, so a month starts
// where the one before it ended.
void CalendarWindow::build(Date) {
  auto* outer = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* body = new QWidget(scroll);
  auto* grid = new QGridLayout(body);
  int row = 0;
  for (const auto& [y, m] : months_) {
    auto* head = new QLabel(q(shell::lib::mies(m)), body);
    head->setObjectName(QString("lbl_mies_%1_%2").arg(y).arg(m));
    grid->addWidget(head, row, 0, 1, 3);
    grid->addWidget(new QLabel(QString::number(y), body), row, 6);
    ++row;
    for (int c = 0; c < 7; ++c)
      grid->addWidget(new QLabel(QString::fromUtf8(kWeekdays[c]), body), row, c);
    ++row;
    // The dereference relies on months_ holding months 1 to 12, as months_shown gives them; the
    // first day then exists.
    const Date first = *Date::from_ymd(y, m, 1);
    int week = week_of(first);
    bool first_row = true;
    for (Date d = first; d.month() == m; d = d.plus_days(1)) {
      // The week number changes on a Monday, which is what moves the tiles to a new row; the first
      // row may start in the middle of the week.
      if (week_of(d) != week) {
        week = week_of(d);
        ++row;
        first_row = false;
      }
      if (!first_row && (d == first || (d.dow() + 5) % 7 == 0))
        grid->addWidget(new QLabel(QString::number(week), body), row, 7);
      // The tile gets its date as text and shares form_, so a change made there is seen by the
      // other tiles too.
      auto* tile = new shell::services::CalendarTile(cx_, form_, text::dtoc(d), body);
      tiles_.push_back(tile);
      // Not a pure read: tile_text may add or delete records in DAY while the window is being
      // built.
      const TileText t = tile_text(cx_, d, text::alltrim(form_->pole_typ), form_->pole_kto);
      auto* lay = new QGridLayout(tile);
      auto* hours = new QLabel(q(t.text), tile);
      hours->setObjectName("lbl_czas");
      auto* num = new QLabel(QString::number(d.day()), tile);
      QFont f = num->font();
      f.setPointSize(f.pointSize() + 6);
      num->setFont(f);
      lay->addWidget(hours, 0, 0, Qt::AlignLeft | Qt::AlignTop);
      lay->addWidget(num, 0, 1, Qt::AlignRight | Qt::AlignTop);
      tile->setToolTip(q(t.text));
      // Without this the widget would not paint the palette's Window colour set below.
      tile->setAutoFillBackground(true);
      QPalette p = tile->palette();
      p.setColor(QPalette::Window, QColor(t.red, t.green, t.blue));
      tile->setPalette(p);
      tile->setMinimumSize(90, 40);
      // The platform counts Sunday as 1, so Monday (2) gives column 0, Saturday (7) column 5 and
      // Sunday column 6.
      grid->addWidget(tile, row, (d.dow() + 5) % 7);
    }
    // Still on the last row of tiles here: one step would reach the next free row, two leave an
    // empty row between months.
    row += 2;
  }
  scroll->setWidget(body);
  outer->addWidget(scroll);
  auto* hint = new QLabel("prawy klawisz - definicja czasu pracy", this);
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  outer->addWidget(hint);
  outer->addWidget(cancel);
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
}

// The form is computed in the initialiser list, so the widgets below start from its values; later
// edits stay in the widgets until zapisz.
WorkTimeWindow::WorkTimeWindow(Context& cx, Date day, const std::string& kind, double owner,
                               QWidget* parent)
    : ui::Window(parent), cx_(cx), form_(work_time_form(cx, day, kind, owner)) {
  setObjectName("graf_dnia");
  setWindowTitle(q(work_time_caption(cx_, form_.owner_kind, owner)));
  auto* lay = new QGridLayout(this);
  lay->addWidget(new QLabel(q(text::dtoc(day) + " - " + shell::lib::dzien(day)), this), 0, 0, 1, 4);
  kind_ = new ui::OptionGroup(this, Qt::Horizontal);
  kind_->setObjectName("opc_dzien");
  kind_->add_option("opc_dzien_1", "święto");
  kind_->add_option("opc_dzien_2", "dzień wolny");
  kind_->add_option("opc_dzien_3", "dzień roboczy");
  kind_->set_value(static_cast<int>(form_.kind));
  // An employee's entry has no day kind: save_work_time ignores it for owner kind "P", so the
  // choice is hidden.
  kind_->setVisible(form_.owner_kind != "P");
  lay->addWidget(kind_, 1, 0, 1, 4);
  auto line = [&](const char* name, const std::string& v, int r, int c) {
    auto* e = new QLineEdit(q(v), this);
    e->setObjectName(name);
    lay->addWidget(e, r, c);
    return e;
  };
  lay->addWidget(new QLabel("Od godziny", this), 2, 0);
  from_ = line("pole_od", form_.from, 2, 1);
  lay->addWidget(new QLabel("Do godziny", this), 2, 2);
  to_ = line("pole_do", form_.to, 2, 3);
  lay->addWidget(new QLabel("Zapisz grafik na kolejne:", this), 3, 0);
  span_ = line("pole_dni", std::to_string(form_.span), 3, 1);
  lay->addWidget(new QLabel("dni", this), 3, 2);
  lay->addWidget(new QLabel("Uwzględnij tylko:", this), 4, 0);
  const char* names[] = {"poniedziałki", "wtorki", "środy",    "czwartki",
                         "piątki",       "soboty", "niedziele"};
  for (int i = 0; i < 7; ++i) {
    auto* b = new QCheckBox(QString::fromUtf8(names[i]), this);
    b->setObjectName(QString("ch_d%1").arg(i + 1));
    // Index 0 is Monday in the names, the form's weekdays and days_; the three must keep the same
    // order.
    b->setChecked(form_.weekdays[static_cast<size_t>(i)]);
    days_[static_cast<size_t>(i)] = b;
    // Four boxes to a row: Thursday (3) ends row 5, Friday (4) starts row 6.
    lay->addWidget(b, 5 + i / 4, i % 4);
  }
  auto* save = new QPushButton("Zapisz", this);
  save->setObjectName("bt_zapisz");
  lay->addWidget(save, 7, 3);
  connect(save, &QPushButton::clicked, this, [this] { zapisz(); });
  set_escape_closes(true);
  if (form_.owner_kind == "P" && owner == 0) {
    save_work_time(cx_, form_);  // tells "Wskaż pracownika..." and writes nothing
    // Closing is put off until the event loop runs, because the window is still being constructed
    // here and its caller has yet to show it.
    QTimer::singleShot(0, this, [this] { close(); });
  }
}

void WorkTimeWindow::zapisz() {
  // The clamp keeps the cast within the enumerators: a value of 0 would become 1, Holiday.
  form_.kind = static_cast<DayKind>(std::clamp(kind_->value(), 1, 3));
  form_.from = from_->text().toStdString();
  form_.to = to_->text().toStdString();
  // Runs are limited to 1 to 99 days: 0 is stored as 1 and 500 as 99.
  form_.span = std::clamp(static_cast<int>(text::val(span_->text().toStdString())), 1, 99);
  for (size_t i = 0; i < 7; ++i) form_.weekdays[i] = days_[i]->isChecked();
  // Only an end before the start keeps the dialog open, with the typed hours still there to
  // correct; the other results close it.
  if (save_work_time(cx_, form_) == WorkSaved::EndBeforeStart) return;
  close();
}

void register_calendar(Registry& r) {
  using A = std::vector<Value>&;
  // Arguments come by position and may be left out: a missing or non-text one reads as empty text,
  // and a missing number as 0.
  auto t = [](A a, size_t i) {
    return i < a.size() && a[i].is_text() ? a[i].text() : std::string();
  };
  auto n = [](A a, size_t i) { return i < a.size() ? a[i].number() : 0.0; };
  ui::add_window_class(r, "kalend", [t, n](Context& cx, A a) -> QWidget* {
    // With no arguments the calendar opens on the clock's current date.
    const Date dt = a.empty() ? cx.clock().now().date() : a[0].date();
    return new CalendarWindow(cx, dt, static_cast<int>(n(a, 1)), t(a, 2), n(a, 3),
                              a.size() > 4 ? t(a, 4) : "C");
  });
  ui::add_window_procedure(r, "kalend");
  ui::add_window_class(r, "graf_dnia", [t, n](Context& cx, A a) -> QWidget* {
    const Date d = a.empty() ? cx.clock().now().date() : a[0].date();
    return new WorkTimeWindow(cx, d, t(a, 1), n(a, 2));
  });
  ui::add_window_procedure(r, "graf_dnia");
}

}  // namespace qel::crm
