/*
 * Shows the counter sale in two windows, the sale window with the basket and info_ with the goods
 * list and the turnover, which share one key handler. An action calls a lada_ function, which
 * works on the CounterSale and the tables, and then the refresh, show and paint methods bring the
 * screen into line with them. lada_open runs in the constructor and must succeed before anything
 * is built on its cursors; closeEvent pairs it with lada_close. Texts the program itself puts into
 * the search field go through set_search, so that they start no lookup.
 */
#include "pos/counter/lada_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <cmath>
#include <cstdio>

#include "data/console/has_windows.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_registry.h"
#include "pos/counter/counter_sale.h"
#include "shell/lib/not_built.h"
#include "trade/documents/invoice_cursor.h"
#include "trade/trade_env.h"
#include "ui_lada_info_window.h"
#include "ui_lada_window.h"

namespace qel::pos {
namespace {

using ui::q;

std::string pic(double v, const char* picture) {
  return text::transform(Value(v), picture);
}

QString decimals(const Value& v, int n) {
  return QString::number(v.number(), 'f', n);
}

// Changes one colour role in a copy of the widget's palette and leaves its other colours as they
// are.
void colour(QWidget* w, QPalette::ColorRole role, QColor c) {
  QPalette p = w->palette();
  p.setColor(role, c);
  w->setPalette(p);
}

bool is_enter(const QKeyEvent& e) {
  return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter;
}

// Tells only whether the text looks like a quantity or a discount, leading spaces ignored;
// lada_sign decides whether it applies.
bool sign_text(const QString& t) {
  const QString s = t.trimmed();
  return s.startsWith('+') || s.startsWith('-');
}

// The Alt keys of the counter, bound for the whole program while it is open.
constexpr std::pair<Qt::Key, const char*> kJumps[] = {{Qt::Key_N, "N"}, {Qt::Key_R, "R"},
                                                      {Qt::Key_S, "S"}, {Qt::Key_B, "B"},
                                                      {Qt::Key_I, "I"}, {Qt::Key_X, "X"}};

}  // namespace

LadaWindow::LadaWindow(Context& cx, QWidget* parent)
    : ui::Window(parent),
      cx_(cx),
      ui_(std::make_unique<Ui::LadaWindow>()),
      info_ui_(std::make_unique<Ui::LadaInfoWindow>()) {
  ui_->setupUi(this);
  opened_ = lada_open(cx_);
  // The grids, info_ and the timers then stay null. register_lada sees opened() false and deletes
  // the window.
  if (!opened_) return;
  // A child of this window, so it is destroyed with it.
  info_ = new ui::Window(this, {.close_box = false});
  info_ui_->setupUi(info_);
  build_grids();
  connect_controls();
  bind_keys();
  const bool fiscal = trade::var_text(cx_, "fisk_opc") == "T";
  setWindowTitle(q("Sprzedaż paragonowa (" +
                   (fiscal ? "druk.fisk." + text::alltrim(trade::var_text(cx_, "fisk_d_name"))
                           : std::string("bez fiskalizacji")) +
                   ")"));
  // The rounding is for the label only: 7.5 shows as "max.8%".
  ui_->lab_max->setText(
      q("max." + trade::int_text(std::round(trade::var_num(cx_, "has_rabat_t"))) + "%"));
  clock_ = new ui::ClockTimer(cx_.clock(), 1000, this);
  clock_->set_handler([this] { tick(); });
  clock_->start();
  reset_timer_ = new ui::ClockTimer(cx_.clock(), 300, this);
  reset_timer_->set_handler([this] {
    // Stopped by its own handler, so that each reset() clears the field once.
    reset_timer_->stop();
    set_search("");
    search()->setFocus();
  });
  tick();
  // Needs the goods grid built, as it sets the header of the stock column.
  activated();
  show_selected();
  show_totals();
  show_turnover();
  paint_search();
  paint_szukaj();
  // main_lada's second call brings the pair to the front on "Koniec"
  set_front_control(ui_->bt_koniec);
}

LadaWindow::~LadaWindow() = default;

ui::TextBox* LadaWindow::search() const {
  return ui_->pole_szukaj;
}

void LadaWindow::build_grids() {
  basket_src_ = std::make_unique<ui::AliasGridSource>(cx_, "LDA");
  basket_ = new ui::GridView(*basket_src_, this);
  basket_->setObjectName("grid_koszyk");
  auto dec = [](int n) { return [n](const Value& v) { return decimals(v, n); }; };
  ui::GridColumn ilosc = basket_src_->column("ILOSC", "Ilość", 60);
  ilosc.format = dec(1);
  ui::GridColumn cena = basket_src_->column("CENAB", "Cena", 80);
  cena.format = dec(2);
  ui::GridColumn dysp = basket_src_->column("STAN_DP", "Stan dysp.", 70);
  dysp.format = dec(1);
  ui::GridColumn stan = basket_src_->column("STAN", "Stan", 60);
  stan.format = dec(1);
  basket_->set_columns({basket_src_->column("LICZ_PORZ", "Lp.", 35),
                        basket_src_->column("KOD_PROD", "Oznaczenie", 110),
                        basket_src_->column("NAZWA", "Nazwa", 200), ilosc, cena,
                        basket_src_->column("INDEKS", "Indeks", 70), dysp, stan});
  // the stock stored with the line, whatever the card holds later
  basket_->set_row_style(ui::first_match({{[](const ui::GridRow& r) {
                                             // The smaller of the two stocks counts: with STAN 8
                                             // and STAN_DP 3 a line of 5 is yellow and a line of 3
                                             // is not.
                                             return r.number("ILOSC") >
                                                    std::min(r.number("STAN"), r.number("STAN_DP"));
                                           },
                                           QColor(Qt::yellow)}}));
  ui_->lay_koszyk->addWidget(basket_);

  goods_src_ = std::make_unique<ui::AliasGridSource>(cx_, "CN");
  goods_ = new ui::GridView(*goods_src_, info_);
  goods_->setObjectName("grid_towary");
  ui::GridColumn brutto{.name = "Column4", .header = "Cena brutto"};
  // Worked out for the row from its index, by the same function that gives the counter's selling
  // price.
  brutto.compute = [this](const ui::GridRow& r) {
    return Value(lada_gross(cx_, r.number("INDEKS")));
  };
  brutto.format = dec(2);
  brutto.width = 80;
  ui::GridColumn stock{.name = "Column5", .header = "Stan - Mag."};
  stock.compute = [this](const ui::GridRow& r) {
    return Value(text::alltrim(lada_stock_text(cx_, r.number("INDEKS"))));
  };
  stock.width = 80;
  // The order matters: activated() changes the header of the stock column by its position, 5.
  goods_->set_columns({goods_src_->column("KOD_PROD", "Oznaczenie", 120),
                       goods_src_->column("NAZWA", "Nazwa", 220),
                       goods_src_->column("JEDN_MIARY", "Jedn.m", 45), brutto, stock,
                       goods_src_->column("INDEKS", "Indeks", 70)});
  info_ui_->lay_towary->addWidget(goods_);
}

void LadaWindow::connect_controls() {
  const std::pair<QPushButton*, void (LadaWindow::*)()> acts[] = {
      {ui_->bt_nowy, &LadaWindow::nowy},           {ui_->bt_dodaj, &LadaWindow::dodaj},
      {ui_->bt_szukaj, &LadaWindow::szukaj},       {ui_->bt_usun, &LadaWindow::usun},
      {ui_->bt_rejestruj, &LadaWindow::rejestruj}, {ui_->bt_koniec, &LadaWindow::koniec}};
  for (const auto& [b, fn] : acts) connect(b, &QPushButton::clicked, this, fn);
  connect(ui_->bt_help, &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "xot_help", {Value("LADA")}); });
  // textChanged comes for program changes too, which is why set_search and szukaj block the
  // field's signals.
  connect(search(), &QLineEdit::textChanged, this, &LadaWindow::typed);
  connect(search(), &ui::TextBox::left, this, &LadaWindow::search_left);
  // A click into the information window leaves the field too, though the
  // box keeps the focus of its own window.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* was, QWidget* now) {
    // now is null when the whole program loses the focus; a sign text then stays in the field
    // unapplied.
    if (was == search() && now && info_ && info_->isAncestorOf(now)) take_sign();
  });
  connect(ui_->ch_enter, &QCheckBox::toggled, this,
          [this](bool on) { counter_sale(cx_).dodaj_enter = on; });
  // Reads the index from the current record of CN, so it counts on the grid having moved the
  // cursor already.
  connect(goods_, &ui::GridView::row_changed, this, [this] {
    lada_select(cx_, trade::num(*cx_.session, "CN", "indeks"));
    show_selected();
  });
  // Enter is taken by the key preview; what is left is the double click
  connect(goods_, &ui::GridView::row_activated, this, [this] {
    activateWindow();
    ui_->bt_dodaj->setFocus();
  });
  connect(basket_, &ui::GridView::row_changed, this, [this] {
    // With no lines there is no LDA record to select from, and the selected goods stay as they
    // were.
    if (basket(cx_).empty()) return;
    lada_select(cx_, trade::num(*cx_.session, "LDA", "indeks"));
    counter_sale(cx_).can_remove = true;
    show_selected();
  });
  ui_->bt_szukaj->installEventFilter(this);
  ui_->bt_dodaj->installEventFilter(this);
  search()->installEventFilter(this);
  // Both windows use the same handler; the flag tells it which of them got the key.
  set_key_preview([this](QKeyEvent& e) { return key(e, false); });
  info_->set_key_preview([this](QKeyEvent& e) { return key(e, true); });
  // Coming back to the program through the goods list must check the warehouse just as the sale
  // window does.
  info_->set_on_activate([this] { activated(); });
}

void LadaWindow::bind_keys() {
  for (const auto& [k, letter] : kJumps) {
    auto* sc = new QShortcut(QKeySequence(Qt::ALT | k), this);
    // The wider context lets the Alt keys work while the information window is the active one.
    sc->setContext(Qt::ApplicationShortcut);
    const std::string l = letter;
    connect(sc, &QShortcut::activated, this, [this, l] { jump(l); });
  }
}

void LadaWindow::jump(const std::string& letter) {
  // the discount and the quantity are fields of the sale window
  if (letter == "B" || letter == "I") activateWindow();
  trade::zrob_skok(cx_, letter);
}

// Returns true when the key was used up here. Keys with Ctrl or Shift are left alone.
bool LadaWindow::key(QKeyEvent& e, bool info) {
  // The keypad flag is dropped, so that Enter on the number pad counts as a plain Enter.
  const auto mods = e.modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::AltModifier) {
    for (const auto& [k, letter] : kJumps)
      if (e.key() == k) {
        jump(letter);
        return true;
      }
    return false;
  }
  if (mods != Qt::NoModifier) return false;
  switch (e.key()) {
    case Qt::Key_Escape:
      reset();
      return true;
    case Qt::Key_Delete:
      // The basket is changed from the sale window only. There the key removes the last line
      // wherever the focus is, the search field included.
      if (info) return false;
      lada_remove_last(cx_);
      refresh_basket();
      show_totals();
      return true;
    // Tab crosses between the windows: from the information window to the bt_dodaj button, from
    // the sale window to the goods list. When it has just applied a sign text it stays, since
    // take_sign brings the focus back to the search field.
    case Qt::Key_Tab:
      if (info) {
        activateWindow();
        ui_->bt_dodaj->setFocus(Qt::TabFocusReason);
      } else {
        // The move to the other window is no focus-out of the box in its own
        // window, yet the clerk has left the field: a sign text counts now,
        // before the window's activation (which comes later) moves the focus.
        if (QApplication::focusWidget() == search() && take_sign()) return true;
        info_->activateWindow();
        goods_->setFocus(Qt::TabFocusReason);
      }
      return true;
    default:
      break;
  }
  // From here on only Enter matters, and only in the search field or the goods list; elsewhere it
  // is left to the control that has the focus.
  if (!is_enter(e)) return false;
  QWidget* f = QApplication::focusWidget();
  if (!info && f == search()) {
    search_enter();
    return true;
  }
  if (info && f == goods_) {
    goods_enter();
    return true;
  }
  return false;
}

void LadaWindow::tick() {
  const DateTime now = cx_.clock().now();
  const Date d = now.date();
  char b[40];
  std::snprintf(b, sizeof b, "%04d.%02d.%02d  %02d:%02d", d.year(), d.month(), d.day(), now.hour(),
                now.minute());
  ui_->lab_data->setText(b);
}

// With the signals blocked, typed() does not run: clearing the field after a sale or showing
// "reset..." starts no lookup and leaves the selected goods alone. The colour must therefore be
// renewed here.
void LadaWindow::set_search(const std::string& t) {
  QSignalBlocker quiet(search());
  search()->set_value(t);
  paint_search();
}

void LadaWindow::typed(const QString& t) {
  lada_lookup(cx_, t.toStdString());
  goods_->refresh();
  // The lookup may have left CN on another record, so the list is moved to it after the refresh.
  goods_->show_current();
  show_selected();
  paint_search();
  paint_szukaj();
}

void LadaWindow::search_left() {
  take_sign();
}

// Applies "+n" or "-n" when the clerk moves away from the field. On false nothing has been changed
// on the screen and the move goes on.
bool LadaWindow::take_sign() {
  if (!lada_sign(cx_)) return false;
  set_search("");
  // No line was added or removed, so the same row stays current.
  refresh_basket(static_cast<int>(basket_->current_row()));
  show_totals();
  // the field takes the focus back once the move away is over
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) activateWindow();
    search()->setFocus();
  });
  return true;
}

// Enter with a sign text sets the quantity or discount and adds nothing: "+5" followed by Enter
// leaves the basket at its length. The focus never left the field, so the delayed return of
// take_sign is not needed.
void LadaWindow::search_enter() {
  if (sign_text(search()->text())) {
    if (!lada_sign(cx_)) {
      // A sign text that was not applied must not fall through to dodaj(), so Enter only moves on.
      focusNextChild();
      return;
    }
    set_search("");
    refresh_basket(static_cast<int>(basket_->current_row()));
    show_totals();
    return;
  }
  if (ui_->ch_enter->isChecked())
    dodaj();
  else
    focusNextChild();
}

// The key comes from the other window, so the sale window has to be activated before a focus set
// in it takes effect.
void LadaWindow::goods_enter() {
  if (!ui_->ch_enter->isChecked()) {
    activateWindow();
    ui_->bt_dodaj->setFocus();
    return;
  }
  // Whether or not the goods were added, the clerk ends in the search field.
  dodaj();
  activateWindow();
  search()->setFocus();
}

void LadaWindow::paint_search() {
  // search_red can outlast the text it was set for, so an empty field is painted black regardless.
  const bool red = counter_sale(cx_).search_red && !search()->text().isEmpty();
  colour(search(), QPalette::Text, red ? QColor(Qt::red) : QColor(Qt::black));
  // Follows the focus at the moment of the call, so eventFilter calls this only after a focus
  // change is complete.
  colour(search(), QPalette::Base, search()->hasFocus() ? QColor(Qt::yellow) : QColor(Qt::white));
}

void LadaWindow::paint_szukaj() {
  colour(ui_->bt_szukaj, QPalette::Button,
         counter_sale(cx_).search_found ? QColor(Qt::green) : QColor(Qt::lightGray));
}

// The buttons follow the flags in CounterSale, so this must come after the lada_ call that sets
// them.
void LadaWindow::show_selected() {
  const SelectedGoods g = lada_selected(cx_);
  const CounterSale& c = counter_sale(cx_);
  ui_->lab_nazwa->setText(q(g.nazwa));
  ui_->lab_indeks->setText(q(g.ref));
  ui_->lab_cena->setText(q(pic(g.gross, "999,999,999.99") + " zł"));
  ui_->lab_stan->setText(q(pic(g.stock, "999,999,999.99") + " szt"));
  ui_->bt_dodaj->setEnabled(c.can_add);
  ui_->bt_usun->setEnabled(c.can_remove);
}

void LadaWindow::show_totals() {
  const CounterSale& c = counter_sale(cx_);
  ui_->pole_ilosc->set_value(pic(c.quantity, "999.99"));
  ui_->pole_rabat->set_value(pic(c.discount, "999.9"));
  ui_->lab_rabat_zl->setText(q(pic(c.discount_value, "999,999.99") + " zł"));
  colour(ui_->lab_rabat_zl, QPalette::WindowText,
         c.discount_value == 0 ? QColor(Qt::gray) : QColor(Qt::red));
  ui_->lab_kwota->setText(q(pic(c.amount, "999,999,999.99")));
  // The basket's current line is what "Usuń" removes: it is enabled while
  // there is one, as Delete removes the last whenever there is any.
  counter_sale(cx_).can_remove = !basket(cx_).empty();
  // c refers to the same CounterSale, so this shows the value written just above.
  ui_->bt_usun->setEnabled(c.can_remove);
}

void LadaWindow::show_turnover() {
  const CounterSale& c = counter_sale(cx_);
  info_ui_->pole_obroty->setPlainText(q(c.turnover_all));
  info_ui_->pole_obroty_wl->setPlainText(q(c.turnover_own));
}

// Redraws the basket and sets its current row. A keep_row outside the rows, such as the -1 usun
// passes for an emptied basket, falls back to the current record of LDA.
void LadaWindow::refresh_basket(int keep_row) {
  basket_->refresh();
  // Moving the row would otherwise raise row_changed, which selects the goods of that basket line
  // in place of the clerk's choice.
  QSignalBlocker quiet(basket_);
  if (keep_row >= 0 && keep_row < basket_src_->row_count())
    basket_->go_to_row(keep_row);
  else
    basket_->show_current();
}

void LadaWindow::nowy() {
  lada_new(cx_);
  refresh_basket();
  show_totals();
  search()->setFocus();
}

void LadaWindow::dodaj() {
  if (!lada_add(cx_)) {
    // After a refusal the search text and the basket stay as they are, so the clerk can correct
    // the entry.
    show_selected();
    return;
  }
  refresh_basket();
  // Cleared without a lookup, so show_selected still shows the goods just added.
  set_search("");
  show_selected();
  show_totals();
  search()->setFocus();
}

void LadaWindow::szukaj() {
  {
    QSignalBlocker quiet(search());  // the text is the search's, no lookup
    lada_szukaj(cx_);
  }
  goods_->refresh();
  goods_->show_current();
  show_selected();
  paint_szukaj();
}

void LadaWindow::usun() {
  const int row = static_cast<int>(basket_->current_row());
  if (row < 0) return;
  // The grid counts rows from 0 and lada_remove_row from 1.
  lada_remove_row(cx_, row + 1);
  counter_sale(cx_).can_remove = !basket(cx_).empty();
  // Keeps the position, or takes the new last line: with row 2 of three lines removed, two remain
  // and row 1 becomes current.
  refresh_basket(std::min(row, static_cast<int>(basket(cx_).size()) - 1));
  show_totals();
}

void LadaWindow::rejestruj() {
  // Returns no result, so everything is redrawn whether the receipt was recorded or the clerk
  // turned back.
  lada_register(cx_);
  refresh_basket();
  // a recorded receipt lowered the available stock the list shows
  goods_->refresh();
  show_selected();
  show_totals();
  show_turnover();
  search()->setFocus();
}

void LadaWindow::koniec() {
  // The window has WA_DeleteOnClose, so the context is taken out first and no member is used after
  // close().
  Context& cx = cx_;
  close();
  data::end_program(cx);
}

void LadaWindow::reset() {
  lada_esc(cx_);
  // A short sign that Esc was taken; the handler of reset_timer_ empties the field.
  set_search("reset...");
  // Stopped before the start, so a second Esc gives the text its full time again.
  reset_timer_->stop();
  reset_timer_->start();
  refresh_basket(static_cast<int>(basket_->current_row()));
  show_totals();
  show_turnover();
  activateWindow();  // Esc in the goods list too
  search()->setFocus();
}

void LadaWindow::activated() {
  // Closing one window can activate the other. Without closing_ that would open the warehouse's
  // tables again in the middle of the shutdown.
  if (!opened_ || closing_) return;
  lada_activate(cx_);
  const std::string mag = std::to_string(counter_sale(cx_).mag);
  ui_->lab_mag->setText(q(mag));
  // Position 5, counted from 1, is the stock column set in build_grids.
  goods_->set_header(5, q("Stan - Mag." + mag));
}

void LadaWindow::open_info() {
  // info_ is null when lada_open failed.
  if (!info_) return;
  place();
  if (cx_.windows) cx_.windows->adopt(info_);
  info_->open_modeless();
}

// The sale window takes at most 660 and at most half the width, the information window at most 600
// of the rest. An available area of 1920 by 1040 gives 660 and 600, both 988 high.
void LadaWindow::place() {
  QScreen* sc = QGuiApplication::primaryScreen();
  if (!sc) return;
  const QRect a = sc->availableGeometry();
  const int h = a.height() * 95 / 100;
  const int w1 = std::min(660, a.width() / 2);
  const int w2 = std::min(600, a.width() - w1);
  // Side by side at the top of the screen, each title bar on it.
  set_geometry_on_screen(QRect(a.left(), a.top(), w1, h));
  int x = a.left() + w1;
  // QRect::right() is the last column inside, one less than left plus width. On a screen 1024 wide
  // starting at 0 both windows get 512, and x moves from 512 to 511.
  if (x + w2 > a.right()) x = a.right() - w2;
  info_->set_geometry_on_screen(QRect(x, a.top(), w2, h));
}

void LadaWindow::closeEvent(QCloseEvent* e) {
  // Set before the base class runs and taken back if the close is refused, so activated() keeps
  // still only during a real shutdown.
  closing_ = true;
  ui::Window::closeEvent(e);
  if (!e->isAccepted()) {
    closing_ = false;
    return;
  }
  if (clock_) clock_->stop();
  if (reset_timer_) reset_timer_->stop();
  // The goods list goes before lada_close, so that it is not left on the screen without its
  // tables.
  if (info_) info_->close();
  if (opened_) lada_close(cx_);
  // Keeps a second close event from calling lada_close again.
  opened_ = false;
}

bool LadaWindow::eventFilter(QObject* watched, QEvent* e) {
  // Delayed until the event has been handled, because paint_search asks hasFocus().
  if (watched == search() && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
    QTimer::singleShot(0, this, [this] { paint_search(); });
  if (watched == ui_->bt_dodaj) {
    if (e->type() == QEvent::FocusIn) {
      // With ch_enter ticked the button does not keep the focus: it goes straight back to the
      // search field, ready for the next goods. Otherwise green shows that Enter would add.
      if (ui_->ch_enter->isChecked())
        QTimer::singleShot(0, this, [this] { search()->setFocus(); });
      else
        colour(ui_->bt_dodaj, QPalette::Button, Qt::green);
    } else if (e->type() == QEvent::FocusOut) {
      ui_->bt_dodaj->setPalette(QPalette());
    }
  }
  if (watched == ui_->bt_szukaj && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    // A right click on bt_szukaj drops the search. set_search starts no lookup, so the stored text
    // and the flags have to be cleared by hand.
    set_search("");
    CounterSale& c = counter_sale(cx_);
    c.search.clear();
    c.search_found = false;
    c.restart = true;
    paint_szukaj();
    return true;
  }
  return ui::Window::eventFilter(watched, e);
}

void register_lada(Registry& r) {
  r.add("lada", [](Context& cx, const Args&) {
    // Without windows only the sale's logic is opened, and its success is the answer.
    if (!data::has_windows()) return Value(lada_open(cx));
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    const auto opened = cx.windows->open(trade::kLadaHandle, [&]() -> QWidget* {
      auto* w = new LadaWindow(cx);
      if (!w->opened()) {
        // WA_DeleteOnClose is not yet set and the window was never shown, so it is deleted by
        // hand.
        delete w;
        return nullptr;
      }
      w->setAttribute(Qt::WA_DeleteOnClose);
      // The goods list beside it is shown first, so that the sale window, shown
      // last, is the active one and the cashier types into its search at once.
      w->open_info();
      return w;
    });
    // Only a window just created gets the focus put into its search field; one already open keeps
    // its own.
    if (opened.created) static_cast<LadaWindow*>(opened.window)->search()->setFocus();
    return Value(opened.window != nullptr);
  });
}

}  // namespace qel::pos
