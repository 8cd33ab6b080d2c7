/*
 * Shows the stored stock figures of a product beside those its history gives, and recomputes them
 * from a start the user chooses. The constructor fills TRK and lays a grid over it; wybierz sets
 * the start, pokaz recomputes for display, and zapisz asks, wants a confirmation code, recomputes
 * with writing and closes. The figures pass through h_, and recomputed_ tells show_figures whether
 * its new stock is current. Until a start is chosen, pokaz and zapisz do nothing.
 */
#include "catalogue/detail/stock_history_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "shell/lib/not_built.h"
#include "shell/users/tak_nie_window.h"
#include "trade/trade_env.h"
#include "ui_stock_history_window.h"

namespace qel::catalogue {
namespace {

QString figure(double v, int dec = 3) {
  // The fixed width of 14 is only for the conversion and is trimmed off again: 12.5 becomes
  // "12.500", or "12.50" with two decimals.
  return QString::fromStdString(text::alltrim(text::str(v, 14, dec)));
}

void mark(QLineEdit* e, bool differs) {
  // The empty style matters: it takes away the red of an earlier comparison once the figures
  // agree.
  e->setStyleSheet(differs ? "color: red" : QString());
}

}  // namespace

StockHistoryWindow::StockHistoryWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}),
      cx_(cx),
      ui_(std::make_unique<Ui::StockHistoryWindow>()) {
  ui_->setupUi(this);
  set_escape_closes(true);
  // Must run before the lines below, which take the months, the right to start 1 and the grid's
  // rows from h_ and TRK.
  open_stock_history(cx_, h_);
  if (cx_.session && trade::is_open(*cx_.session, "CN"))
    setWindowTitle(QString::fromStdString(history_caption(cx_)));
  ui_->lbl_miesiace->setText(QString::fromStdString(history_months(h_.month, h_.year)));
  ui_->opcja_1->setEnabled(h_.beginning_allowed);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kHistoryLines);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  grid_->set_columns({source_->column("data", "Data", 80), source_->column("rodzaj", "Rodzaj", 50),
                      source_->column("ilosc", "Ilość", 80), source_->column("cenaz", "Cena-Z", 80),
                      source_->column("stan", "Stan - po", 80),
                      source_->column("stan_new", "Stan-NEW", 80),
                      source_->column("rekord", "Rekord", 80), source_->column("status", "", 20)});
  grid_->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.text("status") == "M"; }, QColor(0, 255, 255)}},
      [](const ui::GridRow&) { return QColor(192, 192, 192); }));
  // The cast is unchecked, so the form's top layout has to stay a QVBoxLayout; index 2 places the
  // grid among its items.
  static_cast<QVBoxLayout*>(layout())->insertWidget(2, grid_, 1);
  // Connected to clicked, which setChecked does not emit, so wybierz can check the button itself
  // without being called again.
  for (int n = 1; n <= 3; ++n)
    connect(option(n), &QRadioButton::clicked, this, [this, n] { wybierz(n); });
  connect(ui_->bt_pokaz, &QPushButton::clicked, this, [this] { pokaz(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  show_figures();
  set_front_control(ui_->bt_rezygnacja);
}

StockHistoryWindow::~StockHistoryWindow() {
  grid_ = nullptr;
  // The grid's source goes before the cursor it was made on is closed.
  source_.reset();
  close_alias(cx_, kHistoryLines);
}

QRadioButton* StockHistoryWindow::option(int n) const {
  return child<QRadioButton>("opcja_" + std::to_string(n));
}

QString StockHistoryWindow::months() const {
  return ui_->lbl_miesiace->text();
}

void StockHistoryWindow::show_figures() {
  ui_->pole_pr->setText(figure(h_.stan_pr));
  ui_->pole_pr_wz->setText(figure(h_.stan_pr_wz, 2));
  ui_->pole_pr_hist->setText(figure(h_.year_by_history));
  mark(ui_->pole_pr_hist, h_.year_by_history != h_.stan_pr);
  ui_->pole_pm->setText(figure(h_.stan_pm));
  ui_->pole_pm_wz->setText(figure(h_.stan_pm_wz, 2));
  ui_->pole_pm_hist->setText(figure(h_.month_by_history));
  mark(ui_->pole_pm_hist, h_.month_by_history != h_.stan_pm);
  ui_->pole_stan->setText(figure(h_.stan));
  // The new stock stays blank, and unmarked, until pokaz has run for the chosen start.
  ui_->pole_stan_new->setText(recomputed_ ? figure(h_.stan_new) : QString());
  mark(ui_->pole_stan_new, recomputed_ && h_.stan_new != h_.stan);
}

void StockHistoryWindow::wybierz(int start) {
  // The method can be called without the buttons, so a disabled start 1 has to be refused here
  // too, as is a number outside 1 to 3.
  if (start < 1 || start > 3 || (start == 1 && !h_.beginning_allowed)) return;
  start_ = static_cast<HistoryStart>(start);
  if (!option(start)->isChecked()) option(start)->setChecked(true);
  ui_->bt_pokaz->setEnabled(true);
  ui_->bt_zapisz->setEnabled(may_rewrite_history(cx_));
  // A new start makes the last result stale: the stan_new column goes back to 0 and the figure is
  // blanked.
  clear_recomputed(cx_);
  recomputed_ = false;
  store::Session& s = *cx_.session;
  if (store::WorkArea* wa = s.area(kHistoryLines)) {
    // The month start narrows the list to the rows from_opening will recompute; the other starts
    // remove a filter left by it.
    if (start_ == HistoryStart::Month)
      s.set_filter(
          *wa, [&s] { return trade::txt(s, kHistoryLines, "status") == "M"; }, "status='M'");
    else
      s.set_filter(*wa, {}, "");
    s.go_top(kHistoryLines);
  }
  show_figures();
  grid_->refresh();
  grid_->show_current();
}

void StockHistoryWindow::pokaz() {
  if (start_ == HistoryStart::None) return;
  recompute_history(cx_, h_, start_, false);
  recomputed_ = true;
  show_figures();
  grid_->refresh();
  grid_->show_current();
}

void StockHistoryWindow::zapisz() {
  // The rights are tested again, whatever the button's state. Without a dialog service the
  // question cannot be asked, so nothing is saved.
  if (start_ == HistoryStart::None || !may_rewrite_history(cx_) || !cx_.dialogs) return;
  if (!cx_.dialogs->ask_yes_no("Czy na pewno chcesz to zrobić?!",
                               "ROBISZ COŚ RYZYKOWNEGO!! Czy wiesz do czego służy ta opcja?!"))
    return;
  // Cleared before the code window runs, so that a yes left from an earlier use cannot count as
  // this one; if that window does not set it, the save ends below.
  trade::set_var(cx_, "glob_tak", Value(false));
  shell::lib::run_or_tell(
      cx_, "tak_nie",
      {Value("Odtwarzanie historii"),
       Value(shell::users::confirmation_code(cx_, shell::users::Guard::StockHistory))});
  if (!trade::var_flag(cx_, "glob_tak")) return;
  // When the posting lock cannot be had, the window stays open with the chosen start and the save
  // can be tried again.
  if (!recompute_history(cx_, h_, start_, true)) return;
  accept();
}

bool hist_kor(Context& cx) {
  if (!cx.session) return false;
  StockHistoryWindow w(cx);
  w.exec_modal();
  return true;
}

}  // namespace qel::catalogue
