/*
 * Runs the mechanic picker and the PIN dialog, and hands their results to callers through
 * variables and return values. The picker copies the mechanics into list_ once, its grid reads
 * that copy through callbacks, and the chosen row's kod ends up in code_. The PIN dialog passes
 * each entry to its PinCheck and closes as accepted when the answer is Accepted. The registered
 * procedures first reset their variable, then make sure that a QApplication exists, and only then
 * build the dialog and run it modally.
 */
#include "service/mechanic/get_mech_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "service/issue/list_source.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

constexpr ui::WindowStyle kNoCloseBox{.title_bar = true, .close_box = false};

// Owned by the window that asks, so that the window manager keeps them above
// it (an always-on-top one too) and gives it the keyboard back when they close.
QWidget* asker() {
  // Qt returns null when none of the application's windows is active; the dialog then has no
  // owner.
  return QApplication::activeWindow();
}

}  // namespace

GetMechWindow::GetMechWindow(Context& cx, QWidget* parent) : ui::Window(parent, kNoCloseBox) {
  setObjectName("get_mech");
  setWindowTitle(QString::fromUtf8("Kartoteka mechaników"));
  // Without the staff table this list is empty: the grid has no rows and "OK" returns code 0.
  list_ = mechanics(cx);
  // Both callbacks read list_ through `this` at each call. list_ is declared before src_ in the
  // class, so it is destroyed after it.
  src_ = std::make_unique<ListSource>([this] { return static_cast<int64_t>(list_.size()); },
                                      [this](int64_t row, const std::string& name) {
                                        const Mechanic& m = list_[static_cast<size_t>(row)];
                                        if (name == "kod") return Value(m.kod, 0);
                                        if (name == "nazwisko") return Value(m.nazwisko);
                                        // Every name other than the two above yields the first
                                        // name, so a new column needs its own test here.
                                        return Value(m.imie);
                                      });
  grid_ = new ui::GridView(*src_, this);
  grid_->setObjectName("grid_mech");
  // One string serves as column name and field; it has to match a name that the source callback
  // tests.
  auto col = [](const char* field, const char* header, int width) {
    ui::GridColumn c{.name = field, .header = QString::fromUtf8(header), .field = field};
    c.width = width;
    return c;
  };
  grid_->set_columns(
      {col("kod", "Kod", 60), col("nazwisko", "Nazwisko", 160), col("imie", "Imię", 120)});
  grid_->set_row_style([](const ui::GridRow&) {
    ui::RowStyle st;
    st.background = QColor(192, 192, 192);
    return st;
  });
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("bt_ok");
  auto* rez = new QPushButton("Rezygnacja", this);
  rez->setObjectName("bt_rez");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(rez);
  lay->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { bt_ok(); });
  connect(rez, &QPushButton::clicked, this, [this] { bt_rez(); });
  // Activating a row stores its code and leaves the window open, while a double click stores it
  // and closes.
  connect(grid_, &ui::GridView::row_activated, this, [this] { take_row(); });
  connect(grid_, &ui::GridView::doubleClicked, this, [this] { bt_ok(); });
  // Esc goes through bt_rez and not straight to reject, so that a code stored by an activated row
  // is cleared too.
  set_escape([this] { bt_rez(); });
  set_front_control(grid_);
}

// ListSource is only declared in the header, so the unique_ptr's deletion has to be compiled here.
GetMechWindow::~GetMechWindow() = default;

// With no valid current row code_ keeps its value, which is 0 unless a row was taken earlier.
void GetMechWindow::take_row() {
  const int64_t row = grid_->current_row();
  if (row >= 0 && row < static_cast<int64_t>(list_.size())) code_ = list_[row].kod;
}

void GetMechWindow::bt_ok() {
  take_row();
  accept();
}

void GetMechWindow::bt_rez() {
  code_ = 0;
  reject();
}

// check_ is built before the body runs, so the staff record has been looked up by the time the
// label asks for who().
GetPinWindow::GetPinWindow(Context& cx, double code, QWidget* parent)
    : ui::Window(parent, kNoCloseBox), check_(cx, code) {
  setObjectName("get_pin");
  setWindowTitle(QString::fromUtf8("Podaj swój PIN "));
  auto* lay = new QVBoxLayout(this);
  auto* who = new QLabel(QString::fromStdString(check_.who()), this);
  who->setObjectName("lbl_mech");
  lay->addWidget(who);
  auto* pin = new ui::TextBox(this);
  pin->setObjectName("pole_pin");
  pin->set_masked(true);
  ui::number_box(pin, 6, 0, false);
  // Enter has to stay in this box: it submits the PIN through returnPressed.
  pin->set_enter_moves_on(false);
  pin_ = pin;
  lay->addWidget(pin);
  auto* rez = new QPushButton("Rezygnacja", this);
  rez->setObjectName("bt_rez");
  // In a Qt dialog Enter can press an auto-default button, which here would cancel the dialog
  // while a PIN is being entered.
  rez->setAutoDefault(false);
  lay->addWidget(rez);
  connect(rez, &QPushButton::clicked, this, [this] { reject(); });
  connect(pin, &QLineEdit::returnPressed, this, [this] { enter(); });
  set_escape([this] { reject(); });
  set_front_control(pin);
  pin->setFocus();
}

// On a refusal PinCheck has already shown the message, so the box is just emptied and focused for
// the next try.
void GetPinWindow::enter() {
  switch (check_.enter(pin_->text().toStdString())) {
    case PinAnswer::Accepted:
      accept();
      return;
    case PinAnswer::Refused:
      pin_->clear();
      pin_->setFocus();
      return;
  }
}

void register_mechanic_windows(Registry& r) {
  ui::add_window_class(r, "get_mech", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new GetMechWindow(cx);
  });
  ui::add_window_class(r, "get_pin", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // A missing argument becomes code 0, which PinCheck never looks up, so no PIN is accepted for
    // it.
    return new GetPinWindow(cx, a.empty() ? 0 : a[0].number());
  });
  r.add("get_mech", [](Context& cx, std::vector<Value>&) {
    // Reset first, so that no earlier choice is left behind if the procedure returns early.
    trade::set_var(cx, "glob_odb", Value(0));
    // Widgets need a QApplication; with a plain QCoreApplication or none the procedure returns
    // false without a dialog.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Value(false);
    GetMechWindow w(cx, asker());
    w.exec_modal();
    trade::set_var(cx, "glob_odb", Value(w.code(), 0));
    // True means that the dialog was shown, even if it was cancelled; callers tell a cancel by 0
    // in glob_odb.
    return Value(true);
  });
  r.add("get_pin", [](Context& cx, std::vector<Value>& a) {
    trade::set_var(cx, "glob_pin", Value(-1));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Value(false);
    GetPinWindow w(cx, a.empty() ? 0 : a[0].number(), asker());
    w.exec_modal();
    // The answer comes from the check and not from how the dialog closed, so a cancel gives false.
    return Value(w.accepted());
  });
}

}  // namespace qel::service
