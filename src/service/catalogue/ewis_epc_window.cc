/*
 * Shows the parts list that EpcSession gets for a vehicle and passes the user's commands on to
 * that session. The constructor builds the grid over E_TMP, wires the buttons and selects the
 * starting warehouse; the first activation starts the catalogue client and a one-second timer.
 * Each tick shows the session's status, and a newly loaded list reaches the grid through
 * show_list, which ends in show_row for the fields of the current row. When the wait ends without
 * a list, a second timer keeps the last message readable for a while and then closes the window.
 */
#include "service/catalogue/ewis_epc_window.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_ewis_epc_window.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
QString u(const char* s) {
  return QString::fromUtf8(s);
}
QString money(double v) {
  return q(text::alltrim(text::str(v, 14, 2)) + " zł");
}

}  // namespace

EwisEpcWindow::EwisEpcWindow(Context& cx, EpcArgs args)
    : ui::Window(nullptr, {}),
      cx_(cx),
      session_(cx, std::move(args)),
      ui_(std::make_unique<Ui::EwisEpcWindow>()) {
  ui_->setupUi(this);
  set_escape_closes(true);
  setMouseTracking(true);
  // The argument was moved into the session, so the fields below must be filled from the session's
  // copy.
  const EpcArgs& a = session_.args();
  // The cast drops any fraction and the number is padded to six digits: order 1234 shows as
  // 001234.
  ui_->pole_zlec->setText(
      q(text::pad_left(std::to_string(static_cast<long long>(a.zlecenie)), 6, '0')));
  ui_->pole_vin->setText(q(session_.vin()));
  ui_->pole_rabat->setText(q(text::alltrim(text::str(a.rabat, 6, 1))));
  ui_->bt_typc->setText(q(session_.price_type()));
  src_ = std::make_unique<ui::AliasGridSource>(cx_, kEpcList);
  grid_ = new ui::GridView(*src_, ui_->grid_box);
  grid_->setObjectName("Grid1");
  auto* lay = new QVBoxLayout(ui_->grid_box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);
  auto& s = *src_;
  ui::GridColumn todo = s.column("ILOSC", "Do zam.", 55);
  // The quantity still to order is what the smaller of the two stocks does not cover, and not less
  // than zero. With ILOSC 5, STAN 3 and STAN_DP 2 it is 5 - 2 = 3; with ILOSC 2, STAN 4 and
  // STAN_DP 3 it is 0.
  todo.compute = [](const ui::GridRow& r) {
    return Value(std::max(0.0, r.number("ILOSC") - std::min(r.number("STAN"), r.number("STAN_DP"))),
                 2);
  };
  grid_->set_columns({s.column("FLAGA", "Oznaczenie", 25), s.column("KOD_PROD", "Oznaczenie", 110),
                      s.column("INDEKS", "Indeks", 65), s.column("NAZWA", "Nazwa", 200),
                      s.column("ILOSC", u("Ilosć"), 45), s.column("STAN", "Stan ks.", 60),
                      s.column("STAN_DP", "Stan dp.", 60), todo,
                      s.column("CENAS", "Cena netto", 70), s.column("KWOTA", "Wart.netto", 75),
                      s.column("INFO1", "Info 1", 100), s.column("INFO2", "Info 2", 100),
                      s.column("INFO3", "Info 3", 100), s.column("CEN_Z", "Cen.zew.", 65),
                      s.column("CEN_D", "Cen.dew.", 65), s.column("WALUTA", "Waluta", 70)});
  // Green means both stocks cover the quantity, yellow that they do not but STAN_DP still holds
  // something, red that STAN_DP is used up. ILOSC 5 with STAN 3 and STAN_DP 2 is yellow; with
  // STAN_DP 0 it is red.
  grid_->set_row_style([](const ui::GridRow& r) {
    ui::RowStyle st;
    const double free = std::min(r.number("STAN"), r.number("STAN_DP"));
    st.background = r.number("ILOSC") <= free ? QColor(0, 255, 0)
                    : r.number("STAN_DP") > 0 ? QColor(255, 255, 0)
                                              : QColor(255, 0, 0);
    return st;
  });
  const std::vector<int>& mags = session_.warehouses();
  // The form must hold buttons named bm1 to bm10, since the lookup result is used unchecked.
  // Buttons beyond the warehouse list get n = 0, are hidden and stay unconnected.
  for (int i = 0; i < 10; ++i) {
    auto* b = findChild<QPushButton*>(("bm" + std::to_string(i + 1)).c_str());
    const int n = i < static_cast<int>(mags.size()) ? mags[i] : 0;
    b->setVisible(n != 0);
    if (n == 0) continue;
    b->setText(q(text::str(n, 2)));
    b->setToolTip(q(trade::var_text(cx_, "nmg_" + text::pad_left(std::to_string(n), 2, '0'))));
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QPushButton::clicked, this, [this, n] { choose_warehouse(n); });
    // The tip is read again after mag_name returns, so a name changed there shows at once.
    connect(b, &QWidget::customContextMenuRequested, this, [this, b, n] {
      shell::lib::run_or_tell(cx_, "mag_name", {Value(n)});
      b->setToolTip(q(trade::var_text(cx_, "nmg_" + text::pad_left(std::to_string(n), 2, '0'))));
    });
  }
  // A press on the countdown bar goes to the bar and not to the window, so it has to be caught by
  // a filter to count as activity.
  ui_->bar_czas->installEventFilter(this);
  connect(grid_, &ui::GridView::row_changed, this, [this](qint64) { show_row(); });
  connect(ui_->bt_nazwa, &QPushButton::clicked, this, [this] { bt_nazwa(); });
  connect(ui_->bt_usun, &QPushButton::clicked, this, [this] {
    session_.remove_current();
    show_list();
  });
  connect(ui_->bt_pobrane, &QPushButton::clicked, this, [this] {
    session_.remove_taken();
    show_list();
  });
  // glob_cen carries the present price type into get_cen and the choice back out. The button is
  // off meanwhile so that a second click cannot start the choice again. The caption is then read
  // from the session and not from glob_cen, so it shows the type the session kept.
  connect(ui_->bt_typc, &QPushButton::clicked, this, [this] {
    ui_->bt_typc->setEnabled(false);
    trade::set_var(cx_, "glob_cen", Value(session_.price_type()));
    shell::lib::run_or_tell(cx_, "get_cen", {Value(session_.price_type())});
    ui_->bt_typc->setEnabled(true);
    session_.set_price_type(trade::var_text(cx_, "glob_cen"));
    ui_->bt_typc->setText(q(session_.price_type()));
    show_list();
  });
  for (auto [b, k] :
       {std::pair{ui_->bt_s, 'S'}, std::pair{ui_->bt_p, 'P'}, std::pair{ui_->bt_e, 'E'}})
    connect(b, &QPushButton::clicked, this, [this, k = k] {
      session_.order_kind = k;
      ui_->lab_typzam->setText(QString(QChar(k)));
    });
  connect(ui_->ch_tymcz, &QCheckBox::toggled, this, [this](bool on) {
    session_.temporary = on;
    ui_->ch_tymcz->setStyleSheet(on ? "color: red;" : "");
  });
  connect(ui_->pole_ssl, &QLineEdit::textEdited, this,
          [this](const QString& t) { session_.damage = t.toStdString(); });
  connect(ui_->bt_notatnik, &QPushButton::clicked, this, [this] {
    const auto file = session_.write_text_list();
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { bt_zapisz(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { close(); });
  // Neither timer runs yet: activated starts the first, end_after_wait the second.
  timer_ = new ui::ClockTimer(cx_.clock(), 1000, this);
  timer_->set_handler([this] { tick(); });
  closing_ = new ui::ClockTimer(cx_.clock(), 5000, this);
  closing_->set_handler([this] { close(); });
  // During the closing wait any key closes the window at once; at other times the preview leaves
  // the key alone.
  set_key_preview([this](QKeyEvent&) {
    if (!closing_->running()) return false;
    close();
    return true;
  });
  resize(1300, 720);
  // Choosing the warehouse already set makes it current and prices the list before the first
  // display.
  session_.choose_warehouse(session_.warehouse());
  show_warehouse();
  show_list();
  set_front_control(grid_);
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the full types.
EwisEpcWindow::~EwisEpcWindow() = default;

// Activation comes back whenever the user returns to the window, so first_ keeps the client from
// being started twice. Only a missing folder ends the wait; after BadVin or NotStarted the timer
// still runs, because tick also looks for XFR lists.
void EwisEpcWindow::activated() {
  if (!first_) return;
  first_ = false;
  const EpcSession::Start r = session_.start();
  ui_->pole_status->setPlainText(q(session_.status()));
  if (r == EpcSession::Start::NoFolder) {
    end_after_wait();
    return;
  }
  timer_->start();
}

// The tick timer stops first, so the last status text stays on screen for the five seconds before
// closing.
void EwisEpcWindow::end_after_wait() {
  timer_->stop();
  closing_->start();
}

void EwisEpcWindow::mouseMoveEvent(QMouseEvent* e) {
  session_.touch();
  ui::Window::mouseMoveEvent(e);
}

bool EwisEpcWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ui_->bar_czas && e->type() == QEvent::MouseButtonPress) session_.touch();
  return ui::Window::eventFilter(watched, e);
}

void EwisEpcWindow::tick() {
  const EpcSession::Tick r = session_.tick();
  ui_->pole_status->setPlainText(q(session_.status()));
  if (r == EpcSession::Tick::TimedOut) {
    end_after_wait();
    return;
  }
  // The bar shows the share of idle time left, held at zero from below. After 150 s it is 450/600
  // = 0.75, so green; after 180 s exactly 0.7, so already yellow; after 450 s 0.25, so red.
  const double left = std::max(0.0, (kEpcIdleSeconds - session_.elapsed()) / kEpcIdleSeconds);
  ui_->bar_czas->setValue(static_cast<int>(left * kEpcIdleSeconds));
  const char* colour = left > 0.7 ? "green" : left > 0.3 ? "yellow" : "red";
  ui_->bar_czas->setStyleSheet(
      QString("QProgressBar::chunk { background-color: %1; }").arg(colour));
  // The list is redrawn only when one arrives, because show_row would otherwise end a rename every
  // second.
  if (r == EpcSession::Tick::Loaded) show_list();
}

void EwisEpcWindow::choose_warehouse(int n) {
  if (session_.choose_warehouse(n)) show_warehouse();
  show_list();
}

void EwisEpcWindow::show_warehouse() {
  setWindowTitle(q(session_.caption()));
  const int n = session_.warehouse();
  ui_->lbl_mag->setText(
      q("Magazyn nr: " + std::to_string(n) + " - " +
        trade::var_text(cx_, "nmg_" + text::pad_left(std::to_string(n), 2, '0'))));
  // The chosen button is found by its caption, so this must be the same format the constructor
  // gave the buttons.
  const std::string caption = text::str(n, 2);
  for (int i = 1; i <= 10; ++i) {
    auto* b = findChild<QPushButton*>(("bm" + std::to_string(i)).c_str());
    b->setStyleSheet(b->text().toStdString() == caption ? "background-color: rgb(0,255,0);"
                                                        : "background-color: rgb(192,192,192);");
  }
}

void EwisEpcWindow::show_list() {
  grid_->refresh();
  grid_->show_current();
  ui_->lab_netto->setText(money(session_.net()));
  ui_->lab_brutto->setText(money(session_.gross()));
  ui_->bt_notatnik->setEnabled(session_.file_lines() > 0);
  show_row();
}

// Runs on every row change, so a rename begun on another row is dropped unsaved. E_TMP may not be
// open yet, hence is_open is asked before eof; without a row the fields are blank. A row with
// indeks 0 cannot be renamed.
void EwisEpcWindow::show_row() {
  store::Session& s = *cx_.session;
  const bool row = trade::is_open(s, kEpcList) && !s.eof(kEpcList);
  renaming_ = false;
  ui_->bt_nazwa->setText(u("zmień nazwę"));
  ui_->pole_nazwa->setReadOnly(true);
  ui_->pole_nazwa->setText(row ? q(text::rtrim(trade::txt(s, kEpcList, "nazwa"))) : QString());
  ui_->lab_kod->setText(row ? q(text::rtrim(trade::txt(s, kEpcList, "kod_prod"))) : QString());
  ui_->bt_nazwa->setEnabled(row && trade::num(s, kEpcList, "indeks") != 0);
}

// One button with two steps: the first click unlocks the name box, the second locks it and hands
// the text to the session for the current row.
void EwisEpcWindow::bt_nazwa() {
  session_.touch();
  if (!renaming_) {
    renaming_ = true;
    ui_->bt_nazwa->setText("zapisz");
    ui_->pole_nazwa->setReadOnly(false);
    ui_->pole_nazwa->setFocus();
    return;
  }
  renaming_ = false;
  ui_->bt_nazwa->setText(u("zmień nazwę"));
  ui_->pole_nazwa->setReadOnly(true);
  session_.rename_current(ui_->pole_nazwa->text().toStdString());
  grid_->refresh();
}

// A refused save leaves the window and its list as they are.
void EwisEpcWindow::bt_zapisz() {
  if (session_.save()) close();
}

// The name is registered twice: as a window class that builds the window from the arguments, and
// as a procedure that looks up the class entry and calls it with the same arguments. Without that
// entry the caller gets false.
void register_ewis_epc(Registry& r) {
  ui::add_window_class(r, "ewis_epc", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    return new EwisEpcWindow(cx, epc_args(a));
  });
  r.add("ewis_epc", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("ewis_epc"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
