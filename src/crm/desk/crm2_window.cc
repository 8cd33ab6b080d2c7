/*
 * Shows the CRM task list with a detail panel and turns clicks into calls on the CrmDesk it owns.
 * The current task is wherever the session's CRM area stands, so the window stores no current
 * record of its own. An action typically notes the record number, lets the desk or a dialog work,
 * goes back to that record and calls redraw(). That call restores the order, empties the row
 * cache, refreshes the grid and then the panel. The constructor's order matters too: desk opened,
 * widgets built, signals connected, first redraw.
 */
#include "crm/desk/crm2_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "crm/desk/info_popup.h"
#include "crm/records/task_columns.h"
#include "crm/records/task_ops.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_crm2_window.h"

namespace qel::crm {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// Memo line breaks shown as the boxes' own.
QString box_text(const std::string& s) {
  QString t = q(s);
  // The pair goes first: with lone returns replaced before it, "a\r\nb" would become two line
  // breaks instead of one.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace('\r', '\n');
  return t;
}

// A consent that is neither given nor refused shows as the half-ticked state, so it can't be
// mistaken for a refusal.
Qt::CheckState state_of(Consent c) {
  return c == Consent::Given     ? Qt::Checked
         : c == Consent::Refused ? Qt::Unchecked
                                 : Qt::PartiallyChecked;
}

void paint_red(QCheckBox* b, bool red) {
  b->setStyleSheet(red ? "color: rgb(255,0,0);" : "");
}

// One width per column, in the order of kColumnHeaders. A new column needs its width at the same
// position; a missing last entry would compile and leave that column with width 0.
constexpr int kWidths[kColumns] = {25,  40, 15, 35,  120, 120, 90,  50,  200, 160, 120,
                                   100, 70, 80, 130, 300, 200, 200, 130, 130, 70};

}  // namespace

Crm2Window::Crm2Window(Context& cx, Date day, QWidget* parent)
    : ui::Window(parent), cx_(cx), desk_(cx), ui_(std::make_unique<Ui::Crm2Window>()) {
  setObjectName("crm2");
  // Comes before build() and the title, which read the day and the caption that it sets.
  desk_.open(day);
  build();
  setWindowTitle(q(desk_.caption()));
  connect_controls();
  set_escape([this] { zamknij(); });
  // The menu brings an open window forward with the focus on "Zamknij".
  set_front_control(ui_->bt_zamknij);
  redraw();
}

void Crm2Window::activated() {
  // grid_ stays null until build() has made it, so an activation before that draws nothing.
  if (grid_) redraw();
}

Crm2Window::~Crm2Window() = default;

QPushButton* Crm2Window::button(const char* name) const {
  return findChild<QPushButton*>(name);
}

void Crm2Window::build() {
  ui_->setupUi(this);
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kCrm);
  grid_ = new ui::GridView(*source_, ui_->box_grid);
  grid_->setObjectName("Grid1");
  std::vector<ui::GridColumn> cols;
  for (int i = 0; i < kColumns; ++i) {
    // The first cell asked of a record builds all texts of its row and stores them under the
    // record number; the other columns then read the stored row. The texts stay as they were until
    // redraw() or refresh_panel() drops them.
    auto cell = [this, i](const ui::GridRow& r) -> std::string {
      auto it = rows_.find(r.record());
      if (it == rows_.end())
        it = rows_
                 .emplace(r.record(),
                          task_row([&r](std::string_view f) { return r.field(std::string(f)); }))
                 .first;
      return it->second[static_cast<size_t>(i)];
    };
    // Column numbers start at 1 while i starts at 0, so the right-aligned column i == 6 is number
    // 7.
    cols.push_back(text_column(i + 1, q(kColumnHeaders[i]), kWidths[i], cell,
                               i == 6 ? Qt::AlignRight : Qt::AlignLeft));
  }
  grid_->set_columns(std::move(cols));
  grid_->set_row_style(status_colours(cx_));
  auto* lay = new QVBoxLayout(ui_->box_grid);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);
  ui_->bt_dzis->setText(q("dziś (" + text::right(desk_.key_today(), 8) + ")"));
  ui_->bt_email->setEnabled(false);
  ui_->pole_dzien->setText(desk_.day().empty() ? QString() : q(text::dtoc(desk_.day())));
  // Needs no pointer here: the window is its parent and deletes it.
  new InfoPopup(this,
                {ui_->pole_tresc, ui_->pole_akt, ui_->pole_kon, ui_->pole_hist, ui_->pole_opis});
}

void Crm2Window::connect_controls() {
  connect(grid_, &ui::GridView::row_changed, this, [this] { refresh_panel(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] { szczegoly(); });
  // The handler listens to clicked, which setChecked() does not emit, so setting the boxes from
  // code below can't start it again.
  const std::pair<QCheckBox*, int> boxes[] = {
      {ui_->ch_new, kWaiting}, {ui_->ch_akt, kInProgress}, {ui_->ch_old, kDone}};
  for (const auto& [b, n] : boxes)
    connect(b, &QCheckBox::clicked, this, [this, n = n](bool on) {
      desk_.tick(n, on);
      // tick() may have cleared the other boxes, so all three are set from the desk and not just
      // the one clicked.
      for (const auto& [other, m] :
           {std::pair{ui_->ch_new, 0}, std::pair{ui_->ch_akt, 1}, std::pair{ui_->ch_old, 2}})
        other->setChecked(desk_.box(m));
      // Clearing a filled field fires textChanged, whose handler draws the list too. A field
      // already empty fires nothing, so the redraw() that follows is still needed.
      ui_->pole_dzien->clear();
      redraw();
    });
  // The menu's opening of an open window empties the day: the list is drawn again.
  connect(ui_->pole_dzien, &QLineEdit::textChanged, this, [this](const QString& t) {
    // Text typed into the field does nothing by itself; the day is dropped only once the field is
    // empty.
    if (!t.isEmpty()) return;
    desk_.set_day(Date());
    desk_.draw();
    redraw();
  });
  connect(ui_->bt_calosc, &QPushButton::clicked, this, [this] { calosc(); });
  connect(ui_->bt_pobierz, &QPushButton::clicked, this, [this] { pobierz(); });
  connect(ui_->bt_zrealizowano, &QPushButton::clicked, this, [this] { zrealizowano(); });
  connect(ui_->bt_popraw, &QPushButton::clicked, this, [this] { popraw(); });
  connect(ui_->bt_skasuj, &QPushButton::clicked, this, [this] { skasuj(); });
  connect(ui_->bt_nowe, &QPushButton::clicked, this, [this] { nowe(); });
  connect(ui_->bt_get_kli, &QPushButton::clicked, this, [this] { get_kli(); });
  connect(ui_->bt_eksport, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "crm_exp"); });
  connect(ui_->bt_zamknij, &QPushButton::clicked, this, [this] { zamknij(); });
  views();
}

// Pairs each view button with a function giving the kind and key of its filtered list. They are
// functions because the key must come from the task that is current at the click, not from the one
// current when the window was built.
void Crm2Window::views() {
  const std::pair<QPushButton*, std::function<std::pair<std::string, std::string>()>> v[] = {
      {ui_->bt_dzis,
       [this] {
         return std::pair{std::string("DAY"), desk_.key_today()};
       }},
      {ui_->bt_dzien,
       [this] {
         return std::pair{std::string("DAY"), desk_.key_of_day()};
       }},
      {ui_->bt_klient,
       [this] {
         return std::pair{std::string("KTR"), desk_.key_client()};
       }},
      {ui_->bt_kategoria,
       [this] {
         return std::pair{std::string("KAT"), desk_.key_category()};
       }},
      {ui_->bt_moje,
       [this] {
         return std::pair{std::string("PRC"), desk_.key_mine()};
       }},
      {ui_->bt_kontrakt,
       [this] {
         return std::pair{std::string("KON"), desk_.key_contract()};
       }},
      {ui_->bt_pilne,
       [] {
         return std::pair{std::string("PIL"), std::string()};
       }},
  };
  for (const auto& [b, key] : v)
    connect(b, &QPushButton::clicked, this, [this, key = key] {
      // The key and the record are both read before view(), as the list it runs may move the CRM
      // area.
      const auto [kind, k] = key();
      const uint32_t keep = desk_.current();
      desk_.view(kind, k);
      ui_->pole_dzien->clear();
      desk_.draw();
      // draw() ends on the first task, so the user's task is made current again; 0 means there was
      // none to return to.
      if (keep) cx_.session->go(keep, kCrm);
      redraw();
    });
}

void Crm2Window::redraw() {
  // The order must be back before the grid reads its rows, or they would appear in whatever order
  // a lookup left. The cache is emptied before the refresh for the same reason: the cells would
  // otherwise repeat old texts.
  desk_.keep_order();
  rows_.clear();
  grid_->refresh();
  grid_->show_current();
  refresh_panel();
}

void Crm2Window::refresh_panel() {
  // This can write as well as read: the desk completes a task with status "OLD" before it returns
  // the panel.
  const DeskPanel p = desk_.panel();
  ui_->bt_dzien->setText(q(p.day_caption.empty() ? "dzień:" : p.day_caption));
  ui_->pole_kod->setText(q(text::alltrim(text::str(p.client, 6))));
  ui_->pole_tresc->setPlainText(box_text(p.task));
  ui_->pole_akt->setPlainText(box_text(p.take_over));
  ui_->pole_akt->setReadOnly(!p.take_over_editable);
  // Takes away the yellow that pobierz() puts on an empty comment.
  ui_->pole_akt->setStyleSheet("");
  ui_->pole_kon->setPlainText(box_text(p.closing));
  ui_->pole_hist->setPlainText(box_text(p.history));
  ui_->pole_osoba->setText(q(p.osoba));
  ui_->pole_tel->setText(q(p.tel));
  ui_->pole_opis->setPlainText(box_text(p.card.description));
  ui_->ch_zgoda->setCheckState(state_of(p.card.zgoda));
  ui_->ch_zgoda_2->setCheckState(state_of(p.card.zgoda_2));
  ui_->ch_flup->setCheckState(state_of(p.card.not_flup));
  paint_red(ui_->ch_zgoda, p.card.red_zgoda);
  paint_red(ui_->ch_zgoda_2, p.card.red_zgoda_2);
  paint_red(ui_->ch_flup, p.card.red_flup);
  // Shown only: neither a click nor the space bar may tick them.
  for (QCheckBox* b : {ui_->ch_zgoda, ui_->ch_zgoda_2, ui_->ch_flup}) {
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setFocusPolicy(Qt::NoFocus);
  }
  const DeskButtons b = desk_.buttons();
  ui_->bt_pobierz->setEnabled(b.take);
  ui_->bt_zrealizowano->setEnabled(b.realise);
  // The desk judges the task alone. The in_dialog_ test keeps the button off when a refresh
  // arrives while a task dialog is running.
  ui_->bt_popraw->setEnabled(b.correct && !in_dialog_);
  ui_->bt_skasuj->setEnabled(b.remove);
  ui_->bt_nowe->setEnabled(!in_dialog_);
  // The rows may have been changed by the panel (a done task completed).
  rows_.erase(static_cast<int64_t>(desk_.current()));
}

void Crm2Window::calosc() {
  desk_.set_day(Date());
  ui_->pole_dzien->clear();
  desk_.draw();
  redraw();
}

void Crm2Window::pobierz() {
  // A blank comment marks the box yellow and leaves without redraw(), which would remove the
  // colour and fill the box again before the user could type.
  if (text::alltrim(ui_->pole_akt->toPlainText().toStdString()).empty()) {
    ui_->pole_akt->setStyleSheet("background-color: rgb(255,255,0);");
    // Called for its message: with an empty comment take() tells the user and returns before
    // anything is written.
    desk_.take("");
    ui_->pole_akt->setFocus();
    return;
  }
  std::string comment = ui_->pole_akt->toPlainText().toStdString();
  // The box gives line feeds while the comment is passed on with carriage returns; box_text()
  // turns them back for display.
  for (char& c : comment)
    if (c == '\n') c = '\r';
  desk_.take(comment);
  grid_->setFocus();
  redraw();
}

void Crm2Window::zrealizowano() {
  const uint32_t rec = desk_.current();
  if (!rec) return;
  const std::string opis = text::alltrim(ui_->pole_opis->toPlainText().toStdString());
  shell::lib::run_or_tell(cx_, "crm_real", {Value(static_cast<int64_t>(rec)), Value(opis)});
  // The dialog may leave CRM on another record, so the task it was opened for is made current
  // again.
  cx_.session->go(rec, kCrm);
  redraw();
}

// The two branches agree for 1 (crm_new) and for 0 (crm_qeln). They part for other values: with 2,
// a new task gets crm_qeln and a correction gets crm_new.
std::string Crm2Window::task_dialog(bool new_task) const {
  const bool shared = trade::var_num(cx_, "std_crm_vud", 1) == 1;
  if (new_task) return shared ? "crm_new" : "crm_qeln";
  return trade::var_num(cx_, "std_crm_vud", 1) == 0 ? "crm_qeln" : "crm_new";
}

void Crm2Window::after_dialog(uint32_t rec) {
  // Must be cleared before redraw(), because refresh_panel() reads it to decide whether the
  // correct and new buttons come back.
  in_dialog_ = false;
  desk_.draw();
  if (rec) cx_.session->go(rec, kCrm);
  redraw();
}

void Crm2Window::popraw() {
  const uint32_t rec = desk_.current();
  // The method can be invoked without its button, so the right to correct is tested here again.
  if (!rec || !desk_.buttons().correct) return;
  // Changes the box only; the stored history returns with the next refresh_panel().
  ui_->pole_hist->setPlainText(q(desk_.acting_line("Koryguje: ")));
  in_dialog_ = true;
  ui_->bt_popraw->setEnabled(false);
  ui_->bt_nowe->setEnabled(false);
  shell::lib::run_or_tell(cx_, task_dialog(false), {Value("K"), Value(static_cast<int64_t>(rec))});
  after_dialog(rec);
}

void Crm2Window::nowe() {
  if (in_dialog_) return;
  const uint32_t rec = desk_.current();
  ui_->pole_hist->setPlainText(q(desk_.acting_line("Rejestruje: ")));
  in_dialog_ = true;
  ui_->bt_popraw->setEnabled(false);
  // The new task's dialog is given the client of the current task, or 0 when the list has none.
  const double client = rec ? trade::num(*cx_.session, kCrm, "kontrahent") : 0;
  shell::lib::run_or_tell(cx_, task_dialog(true), {Value("N"), Value(client, 0), Value(1)});
  in_dialog_ = false;
  if (rec) cx_.session->go(rec, kCrm);
  redraw();
}

void Crm2Window::skasuj() {
  // buttons() allows nothing without a current task, so rec is never 0 past this test.
  if (!desk_.buttons().remove) return;
  const uint32_t rec = desk_.current();
  desk_.remove();
  cx_.session->go(rec, kCrm);
  redraw();
}

void Crm2Window::get_kli() {
  ui_->bt_get_kli->setEnabled(false);
  const double client = desk_.current() ? trade::num(*cx_.session, kCrm, "kontrahent") : 0;
  // glob_odb carries the client into the dialog and the choice back out; it is read again after
  // the call, and 0 opens no list.
  trade::set_var(cx_, "glob_odb", Value(client, 0));
  shell::lib::run_or_tell(cx_, "get_kli", {Value(1), Value("O")});
  const double chosen = trade::var_num(cx_, "glob_odb");
  if (chosen != 0) {
    const uint32_t keep = desk_.current();
    // Six characters, as key_client() makes them, so view() can recognise a list already open for
    // the same client.
    desk_.view("KTR", text::str(chosen, 6));
    ui_->pole_dzien->clear();
    desk_.draw();
    if (keep) cx_.session->go(keep, kCrm);
    redraw();
  }
  ui_->bt_get_kli->setEnabled(true);
}

void Crm2Window::szczegoly() {
  const uint32_t rec = desk_.current();
  if (!rec) return;
  shell::lib::run_or_tell(cx_, "crm_pok", {Value(static_cast<int64_t>(rec))});
  cx_.session->go(rec, kCrm);
  redraw();
}

void Crm2Window::zamknij() {
  // The CRM area belongs to the session and outlives the window, so a filter left on it would
  // still hide records after the close.
  if (cx_.session)
    if (store::WorkArea* wa = cx_.session->area(kCrm)) cx_.session->set_filter(*wa, {}, {});
  close();
}

Value open_crm2(Context& cx, Date day) {
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  // Without an open CRM area no window is made and the caller gets false.
  if (!cx.session || !cx.session->area_of(kCrm)) return Value(false);
  auto opened = cx.windows->open("crm_obj", [&]() -> QWidget* {
    auto* w = new Crm2Window(cx, day);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  // True needs both a window from the registry and crm_obj still listed as open.
  return Value(opened.window != nullptr && cx.windows->is_open("crm_obj"));
}

}  // namespace qel::crm
