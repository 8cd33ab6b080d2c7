/*
 * Fills TCR with the employee's tasks, shows them in a grid and prints a ticked selection of them.
 * The row count taken in the constructor steers the rest: it decides whether the grid gets
 * columns, whether the "nothing to do" label shows and whether the window closes itself. Printing
 * goes from the checkboxes through TDR to a document and then to a spreadsheet copy, both made
 * from the same TDR. The schedule button closes this window and starts crm_old through the
 * registry.
 */
#include "crm/reminder/reminder_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "crm/records/task_columns.h"
#include "crm/records/task_text.h"
#include "crm/reminder/reminder.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::crm {

// build_reminder has to run before build(), which reads rows_ and puts its grid source on the TCR
// made there. rows_ is not refreshed afterwards.
ReminderWindow::ReminderWindow(Context& cx, double employee, QWidget* parent)
    : ui::Window(parent), cx_(cx), employee_(employee) {
  setObjectName("zadania");
  setWindowTitle(QString::fromStdString("Zadania do wykonania dla: [" +
                                        text::alltrim(text::str(employee, 6)) + "] "));
  rows_ = build_reminder(cx_, employee_);
  build();
  set_escape_closes(true);
  // Covers both an employee without tasks (0) and CRM not being open (-1); the user sees the same
  // label in either case.
  if (rows_ <= 0) {
    close_timer_ = new ui::ClockTimer(cx_.clock(), 3000, this);
    // The timer is stopped before close(), so no further tick can call close() again while the
    // window goes away.
    close_timer_->set_handler([this] {
      close_timer_->stop();
      close();
    });
    close_timer_->start();
  }
}

// The grid is a child widget and is deleted by the QWidget base destructor, after this body; here
// its pointer is merely dropped. source_ is owned by the window and released at this point.
ReminderWindow::~ReminderWindow() {
  grid_ = nullptr;
  source_.reset();
}

void ReminderWindow::build() {
  auto* lay = new QGridLayout(this);
  auto* empty = new QLabel(QString::fromUtf8("Brak zadań na dziś lub przeterminowanych"), this);
  empty->setObjectName("lbl_brak");
  empty->setVisible(rows_ <= 0);
  lay->addWidget(empty, 0, 0, 1, 6);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kReminderList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  // An empty list gets neither columns nor row colours, so the cell lambdas, which read TCR fields
  // by name, are installed only when there are rows to read.
  if (rows_ > 0) {
    grid_->set_columns(
        {text_column(1, "Dział", 40, text_cell("przeznacz")),
         text_column(2, "termin", 80,
                     [](const ui::GridRow& r) { return text::dtoc(r.field("termin").date()); }),
         text_column(3, "godzina", 45, text_cell("termin_g")),
         text_column(4, "Osoba", 140,
                     [](const ui::GridRow& r) {
                       return text::alltrim(r.text("osoba")) + "   " +
                              text::alltrim(r.text("tel_osoba"));
                     }),
         text_column(5, "Ktr.", 50,
                     [](const ui::GridRow& r) { return text::str(r.number("kontrahent"), 6); }),
         text_column(6, "Kontrahent", 150, text_cell("ktr_opis")),
         text_column(7, "kategoria", 120, text_cell("kat_opis")),
         text_column(8, "zadanie", 250, memo_cell("tresc")),
         text_column(9, "z dnia", 120,
                     [](const ui::GridRow& r) {
                       // A task without a registration time shows an empty cell instead of a
                       // formatted blank date.
                       const DateTime t = r.field("time_rej").datetime();
                       return t.empty() ? std::string() : text::ttoc(t);
                     }),
         text_column(10, "Dla kogo", 120, text_cell("prac_opis"))});
    grid_->set_row_style(status_colours(cx_));
  }
  lay->addWidget(grid_, 1, 0, 1, 6);
  auto box = [&](const char* name, const char* caption, bool on, int col) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    b->setChecked(on);
    lay->addWidget(b, 2, col);
    return b;
  };
  // The first two boxes and the label after them read as one phrase, "przeterminowane (maks.12
  // mies.)", so their columns 0, 1 and 2 must stay adjacent. The ticks set here repeat the
  // defaults of PrintChoice.
  przet_ = box("ch_przet", "przeterminowane (", false, 0);
  maks_ = box("ch_maks", "maks.12 mies.", true, 1);
  lay->addWidget(new QLabel(")", this), 2, 2);
  dzis_ = box("ch_dzis", "na dziś", true, 3);
  tydz_ = box("ch_tydz", "kolejny tydzień", true, 4);
  auto* print = new QPushButton("Drukuj", this);
  print->setObjectName("bt_drukuj");
  auto* go = new QPushButton(QString::fromUtf8("Idź do opcji \"mój grafik\""), this);
  go->setObjectName("bt_grafik");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rezygnacja");
  lay->addWidget(print, 3, 0);
  lay->addWidget(go, 3, 2, 1, 2);
  lay->addWidget(cancel, 3, 5);
  connect(print, &QPushButton::clicked, this, [this] { drukuj(); });
  connect(go, &QPushButton::clicked, this, [this] { grafik(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  set_front_control(grid_);
}

void ReminderWindow::drukuj() {
  // The values go in by position and must follow the field order of PrintChoice: overdue,
  // year_only, today, week. All are bool, so a swap would compile unnoticed.
  const PrintChoice c{przet_->isChecked(), maks_->isChecked(), dzis_->isChecked(),
                      tydz_->isChecked()};
  if (build_print_list(cx_, c) == 0) {
    if (cx_.dialogs) cx_.dialogs->tell("Nie ma nic do drukowania...", "Brak zapisów...", 4);
    return;
  }
  // The working directory belongs to the whole process, so it is remembered before printing and
  // put back afterwards. Restoring with an error code keeps a failure from throwing and from
  // stopping the sheet below.
  const std::filesystem::path folder = std::filesystem::current_path();
  trade::print_on_chosen(cx_, [this] { return reminder_document(cx_, employee_); });
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  // The copy is written whether the printout went out or the dialog was left.
  if (const auto file = write_reminder_sheet(cx_, employee_); file && cx_.dialogs) {
    // Works on a copy of the path: zadania_12.xls is shown as zadania_12, while the file keeps its
    // name.
    std::filesystem::path shown = *file;
    shown.replace_extension();
    cx_.dialogs->tell("Wygenerowano plik: " + shown.string(), "Gotowe...", 4);
  }
}

// Opens the schedule on today's date for the employee held in has_prac, not for employee_, so the
// two can differ when the window was opened with an explicit number.
void ReminderWindow::grafik() {
  close();
  if (cx_.windows) cx_.windows->close("crs_obj");
  shell::lib::run_or_tell(
      cx_, "crm_old", {Value(cx_.clock().now().date()), Value(trade::var_num(cx_, "has_prac"), 0)});
}

void register_reminder(Registry& r) {
  using A = std::vector<Value>&;
  ui::add_window_class(r, "zadania", [](Context& cx, A a) -> QWidget* {
    // Without a session or an open CRM no window is made. A call without arguments falls back to
    // the employee in has_prac.
    if (!cx.session || !cx.session->area_of("CRM")) return nullptr;
    return new ReminderWindow(cx, a.empty() ? trade::var_num(cx, "has_prac") : a[0].number());
  });
  ui::add_window_procedure(r, "zadania");
}

}  // namespace qel::crm
