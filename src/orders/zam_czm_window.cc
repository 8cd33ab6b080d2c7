/*
 * Puts the waiting part requests and a second, lower list on screen, each grid over its own store
 * cursor with the text of the current row's file beside it. The buttons read the current row's
 * file name from the cursor and the text from the box, and hand both to the request functions. A
 * completed action ends in reload(), which loads both cursors again, redraws texts and buttons and
 * restarts the timer. Between reloads tick() only signals that the number of requests has changed.
 */
#include "orders/zam_czm_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "orders/order_tables.h"
#include "orders/part_requests.h"
#include "orders/printout.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/report/pdf_output.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "sales/registration/scoped_vars.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"
#include "ui_zam_czm.h"

namespace qel::orders {

using ui::q;

namespace {

// Five seconds between two looks of tick() at the folder.
constexpr int kTimerMs = 5000;
// Green is used for two states: the lower list shows done requests, or the lists on screen are
// behind the folder.
const char* const kGreen = "background-color: rgb(0,255,0)";
const char* const kGreyStyle = "background-color: rgb(192,192,192)";

// The text is shown with its CR breaks as lines.
QString shown(const std::string& t) {
  // "a\rb" becomes two lines; a CR LF pair would give an empty line between them, since the LF
  // stays.
  QString s = q(t);
  s.replace('\r', '\n');
  return s;
}
// The way back from shown(): text taken from a box gets its CR breaks again before it goes to the
// request functions, so "a\nb" is handed on as "a\rb".
std::string stored(const QString& t) {
  QString s = t;
  s.replace('\n', '\r');
  return s.toStdString();
}

}  // namespace

ZamCzmWindow::ZamCzmWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), ui_(std::make_unique<Ui::ZamCzm>()) {
  ui_->setupUi(this);
  setObjectName("zam_czm");
  setWindowTitle(q("ZAPOTRZEBOWANIA NA CZĘŚCI ZGŁOSZONE PRZEZ SERWIS"));
  ui_->lbl_user->setText(q(request_user(cx_)));
  load_requests(cx_, false);  // the cursors exist before the grids look at them
  src_o_ = std::make_unique<ui::AliasGridSource>(cx_, kWaiting);
  src_r_ = std::make_unique<ui::AliasGridSource>(cx_, kLower);
  grid_o_ = new ui::GridView(*src_o_, ui_->box_o);
  grid_o_->setObjectName("grid_o");
  grid_r_ = new ui::GridView(*src_r_, ui_->box_r);
  grid_r_->setObjectName("grid_r");
  (new QVBoxLayout(ui_->box_o))->addWidget(grid_o_);
  (new QVBoxLayout(ui_->box_r))->addWidget(grid_r_);
  // Both grids get the same five columns, but each column comes from the grid's own source, so the
  // lists move independently.
  for (auto [grid, src] : {std::pair{grid_o_, src_o_.get()}, std::pair{grid_r_, src_r_.get()}})
    grid->set_columns({src->column("ZLECENIE", "Zlecenie", 60), src->column("DATA", "Data", 80),
                       src->column("NR_NADWOZ", "Numer VIN", 140),
                       src->column("POJAZD", "Pojazd", 180), src->column("PLIK", "Plik", 100)});
  // A row change reads only the text of its own list; the other box keeps what it shows.
  connect(grid_o_, &ui::GridView::row_changed, this, [this] { show_text(false); });
  connect(grid_r_, &ui::GridView::row_changed, this, [this] { show_text(true); });
  connect(ui_->bt_pobierz, &QPushButton::clicked, this, [this] { pobierz(); });
  connect(ui_->bt_zreal, &QPushButton::clicked, this, [this] { zrealizuj(); });
  connect(ui_->bt_koment, &QPushButton::clicked, this, [this] { komentarz(); });
  connect(ui_->bt_odswiez, &QPushButton::clicked, this, [this] { odswiez(); });
  connect(ui_->bt_zakres, &QPushButton::clicked, this, [this] {
    done_ = !done_;
    reload();
  });
  connect(ui_->bt_druk_o, &QPushButton::clicked, this, [this] { drukuj(false); });
  connect(ui_->bt_druk_r, &QPushButton::clicked, this, [this] { drukuj(true); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { close(); });
  // The timer must exist before the first reload(), which resets and starts it.
  timer_ = std::make_unique<ui::ClockTimer>(cx_.clock(), kTimerMs, this);
  timer_->set_handler([this] { tick(); });
  reload();
  set_front_control(grid_o_);
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
ZamCzmWindow::~ZamCzmWindow() = default;

void ZamCzmWindow::reload() {
  // The count is kept for tick(), which compares the folder with it.
  listed_ = load_requests(cx_, done_);
  ui_->lbl_o->setText(q(list_title(cx_, false, false)));
  ui_->lbl_r->setText(q(list_title(cx_, true, done_)));
  ui_->bt_zakres->setStyleSheet(done_ ? kGreen : kGreyStyle);
  ui_->bt_odswiez->setStyleSheet(kGreyStyle);
  grid_o_->refresh();
  grid_r_->refresh();
  grid_o_->show_current();
  grid_r_->show_current();
  // Called directly, so the boxes and buttons are right even if the grids report no row change
  // after the refresh.
  show_text(false);
  show_text(true);
  timer_->reset();
  timer_->start();
}

// A closed or empty cursor leaves the name empty; then no file is read, the box is cleared and the
// list's print button goes off.
void ZamCzmWindow::show_text(bool lower) {
  store::Session& s = *cx_.session;
  const char* alias = lower ? kLower : kWaiting;
  std::string name;
  if (trade::is_open(s, alias) && !s.eof(alias)) name = text::rtrim(trade::txt(s, alias, "plik"));
  const std::string t = name.empty() ? "" : request_text(request_folder(cx_) / name);
  (lower ? ui_->txt_r : ui_->txt_o)->setPlainText(shown(t));
  (lower ? ui_->bt_druk_r : ui_->bt_druk_o)->setEnabled(!t.empty());
  enable();
}

// Works from the boxes, not the cursors, so a request without readable text cannot be taken,
// finished or commented. Done requests can be read and printed, but done_ blocks finishing and
// commenting.
void ZamCzmWindow::enable() {
  ui_->bt_pobierz->setEnabled(!ui_->txt_o->toPlainText().isEmpty());
  const bool lower = !ui_->txt_r->toPlainText().isEmpty() && !done_;
  ui_->bt_zreal->setEnabled(lower);
  ui_->bt_koment->setEnabled(lower);
}

void ZamCzmWindow::pobierz() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kWaiting) || s.eof(kWaiting)) return;
  const std::string name = text::rtrim(trade::txt(s, kWaiting, "plik"));
  take_request(cx_, name, stored(ui_->txt_o->toPlainText()));
  reload();
}

void ZamCzmWindow::zrealizuj() {
  store::Session& s = *cx_.session;
  // A cursor that is not open gets a message, an empty list just ends the call.
  if (!trade::is_open(s, kLower)) {
    tell(cx_, "Spróbuj ponownie...", "Chwilowy problem...", 4);
    return;
  }
  if (s.eof(kLower)) return;
  const std::string name = text::rtrim(trade::txt(s, kLower, "plik"));
  // The signature is added before the question, so the user confirms while seeing the final text.
  // Nothing is passed to finish_request() until the answer is yes.
  const std::string text =
      stored(ui_->txt_r->toPlainText()) + signed_section(cx_, 4, "Zrealizował: ");
  ui_->txt_r->setPlainText(shown(text));
  if (!ask(cx_, "Jesteś pewien, że mogę już usunąć to zapotrzebowanie?", "Na pewno?")) {
    show_text(true);  // read again: the appended lines go
    return;
  }
  finish_request(cx_, name, text);
  reload();
}

void ZamCzmWindow::komentarz() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kLower) || s.eof(kLower)) return;
  const std::string name = text::rtrim(trade::txt(s, kLower, "plik"));
  // On a refusal the typed comment stays in its field for another try; it is cleared only after
  // success.
  if (!comment_request(cx_, name, stored(ui_->txt_r->toPlainText()),
                       ui_->pole_koment->text().toStdString()))
    return;
  ui_->pole_koment->clear();
  reload();
}

// Also leaves the done view: the lower list returns to the taken requests.
void ZamCzmWindow::odswiez() {
  done_ = false;
  reload();
}

// Only the button's colour changes; the lists stay still, so the row and text in use are not
// replaced under the user.
void ZamCzmWindow::tick() {
  ui_->bt_odswiez->setStyleSheet(waiting_and_taken(cx_) != listed_ ? kGreen : kGreyStyle);
}

// False means no current row, a print cursor that could not be created, or a failed output.
bool ZamCzmWindow::drukuj(bool lower, const std::string& pdf) {
  store::Session& s = *cx_.session;
  const char* alias = lower ? kLower : kWaiting;
  if (!trade::is_open(s, alias) || s.eof(alias)) return false;
  const std::string zap = trade::int_text(trade::num(s, alias, "zlecenie")) + "   " +
                          text::dtoc(trade::val(s, alias, "data").date());
  const std::string tresc = stored((lower ? ui_->txt_r : ui_->txt_o)->toPlainText());
  // The two variables are for the print form, so this object has to live until the document is
  // built below.
  sales::ScopedVars privates(
      cx_, {{"zap_num", Value(zap)}, {"tresc", Value(shown(tresc).toStdString())}});
  // The print's cursor: the one row of the list.
  {
    trade::AreaGuard guard(cx_);
    // The row is copied out before the areas change, and the print cursor takes its structure from
    // the same list.
    trade::Fields row;
    for (const store::FieldDef& f : s.area(s.area_of(alias))->table->fields())
      if (auto v = s.field(alias, f.name)) row.emplace_back(f.name, *v);
    // The PDF branch returns with DOK_DR still open, so a leftover from an earlier call is closed
    // before the name is used again.
    if (const int a = s.area_of("DOK_DR")) s.close(a);
    s.select(0);
    if (!s.create_cursor("DOK_DR", s.area(s.area_of(alias))->table->fields())) return false;
    s.append_blank("DOK_DR");
    s.replace("DOK_DR", row);
  }
  if (!pdf.empty()) {
    auto doc = order_document(cx_, "zam_cz");
    return doc && report::write_pdf(*doc, pdf, cx_.errors());
  }
  const bool printed = trade::print_on_chosen(cx_, [&] { return order_document(cx_, "zam_cz"); });
  if (const int a = s.area_of("DOK_DR")) s.close(a);
  return printed;
}

// Registers two ways in: the window class builds a new window at each call, while the procedure
// keeps a single one under zmc_obj. Both require open_requests() to succeed first, since the
// constructor loads the requests at once.
void register_zam_czm(Registry& r) {
  ui::add_window_class(
      r, "zam_czm",
      [](Context& cx, std::vector<Value>&) -> QWidget* {
        if (!open_requests(cx)) return nullptr;
        return new ZamCzmWindow(cx);
      },
      false);
  r.add("zam_czm", [](Context& cx, std::vector<Value>&) {
    // Widgets need a QApplication; under a plain core application the procedure answers false.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Value(false);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    // A second call brings the open window forward instead of building another.
    if (auto* open = cx.windows->find_as<ZamCzmWindow>("zmc_obj")) {
      open->button("bt_rezygnacja")->setFocus();
      open->bring_to_front();
      return Value(true);
    }
    if (!open_requests(cx)) return Value(false);
    const auto opened = cx.windows->open("zmc_obj", [&]() -> QWidget* {
      auto* w = new ZamCzmWindow(cx);
      w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
    return Value(opened.window != nullptr);
  });
}

}  // namespace qel::orders
