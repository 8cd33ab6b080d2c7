// The window "Remanent" over the model of rem_rob.h: modeless, one at a
// time under the handle rem_obj, opened for the current warehouse.
#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <memory>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "stock/stocktaking/rem_rob.h"
#include "trade/trade_env.h"
#include "ui_rem_rob.h"

namespace qel::stock {

namespace {

using ui::q;

// The text is 12 wide with three decimals, and the trim drops the padding: 3.5 shows as "3.500".
QString number(double v) {
  return q(text::str(v, 12, 3)).trimmed();
}

// The model holds the state and the widgets are redrawn from it: a handler typically calls one
// model method and then show_all. A redraw also resets the quantity and price boxes, so a typed
// quantity has to reach the model before show_all runs.
class RemRobWindow : public ui::Window {
 public:
  RemRobWindow(Context& cx, int mg)
      : ui::Window(nullptr, ui::WindowStyle{false, false, false, false}),
        cx_(cx),
        model_(cx, mg),
        ui_(std::make_unique<Ui::RemRob>()) {
    ui_->setupUi(this);
    setObjectName("rem_rob");
    set_escape_closes(true);
    // A new stocktaking starts from the first choice; the value held is what it shows.
    trade::set_var(cx_, "glob_rem", Value(1));
    auto* g = ui_->Grid1;
    g->setColumnCount(9);
    g->setHorizontalHeaderLabels({"Indeks", "Nazwa", "Oznaczenie", "J.miary",
                                  "Stan - Mag." + q(text::str(mg, 2, 0)), "Stan remanent.",
                                  "Lokalizacja", "Nadwyzka", "Brak"});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The three filters pass these widgets' events through eventFilter first, which takes some
    // keys and the right click for itself.
    g->installEventFilter(this);
    ui_->bt_del->installEventFilter(this);
    ui_->pole_seek->installEventFilter(this);
    // The two choices are groups of their own, not one row of four.
    for (auto pair : {std::pair{ui_->opc_typ_1, ui_->opc_typ_2}, {ui_->opc_hr_1, ui_->opc_hr_2}}) {
      auto* group = new QButtonGroup(this);
      group->addButton(pair.first);
      group->addButton(pair.second);
    }
    ui_->opc_hr_1->setChecked(true);
    // Comes after glob_rem is set, so that the button checked agrees with that value.
    show_opc_typ();
    ui_->p_dodaj->setText("0");
    ui_->bt_dop->setEnabled(false);
    // "9999999.999" and "9999999.99": one point, its decimals, a comma typed is the point.
    ui::number_box(ui_->p_dodaj, 11, 3);
    ui::number_box(ui_->p_cenaz, 10, 2);
    connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
    connect(ui_->bt_new, &QPushButton::clicked, this, [this] {
      if (model_.bt_new()) show_all();
    });
    connect(ui_->bt_del, &QPushButton::clicked, this, [this] {
      if (model_.bt_del()) show_all();
    });
    connect(ui_->bt_rej, &QPushButton::clicked, this, [this] {
      if (model_.bt_rej())
        close();
      else
        show_all();
    });
    connect(ui_->bt_roz, &QPushButton::clicked, this, [this] {
      model_.bt_roz(ui_->opc_hr_1->isChecked() ? 1 : 2);
      show_all();
    });
    connect(ui_->bt_drk, &QPushButton::clicked, this, [this] { model_.drukuj(); });
    connect(ui_->bt_help, &QPushButton::clicked, this,
            [this] { shell::lib::run_or_tell(cx_, "xot_help", {Value("REM")}); });
    connect(ui_->bt_tryb, &QPushButton::clicked, this, [this] {
      model_.pole_uklad(model_.mode() == "C" ? "S" : "C");
      show_all();
    });
    connect(ui_->bt_zero, &QPushButton::clicked, this, [this] {
      model_.pole_zero(model_.zero() == "W" ? "N" : "W");
      show_all();
    });
    connect(ui_->bt_read, &QPushButton::clicked, this, [this] {
      model_.bt_read();
      show_all();
    });
    // Choosing opc_typ_2 unchecks opc_typ_1 through their exclusive group, so this one signal
    // reports both changes: on gives 1, off gives 2.
    connect(ui_->opc_typ_1, &QRadioButton::toggled, this, [this](bool on) {
      model_.set_opc_typ(on ? 1 : 2);
      show_all();
    });
    // Any change of the text searches, so a script's Value does as typing does;
    // the box emptied after an addition searches for nothing.
    connect(ui_->pole_seek, &QLineEdit::textChanged, this, [this](const QString& t) {
      if (t.isEmpty())
        ui_->pole_seek->setStyleSheet("");
      else
        seek(t.toStdString());
    });
    // textEdited comes from the user's typing and not from setText, so the "0" written by
    // show_item does not pass through here.
    connect(ui_->p_dodaj, &QLineEdit::textEdited, this, [this] {
      ui_->bt_dop->setEnabled(model_.current() != 0 && model_.can_dop() &&
                              ui::typed_number(ui_->p_dodaj) != 0);
    });
    connect(ui_->bt_dop, &QPushButton::clicked, this, [this] { dopisz(); });
    // Enter confirms the quantity typed: added when it can be, else on to the next control.
    connect(ui_->p_dodaj, &QLineEdit::returnPressed, this, [this] {
      if (ui_->bt_dop->isEnabled())
        dopisz();
      else
        focusNextChild();
    });
    // A grid row number is also the position in model_.rows(), because show_all fills the grid in
    // that order. filling_ keeps out the moves made by the code itself, and r is -1 when the grid
    // has no current cell.
    connect(g, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
      if (filling_ || r < 0 || r >= static_cast<int>(model_.rows().size())) return;
      model_.set_current(model_.rows()[r].indeks);
      show_item();
    });
    // The methods added from here on let scripts drive the window. Called without an argument they
    // use a default: 1 here, "C" for pole_uklad and "W" for pole_zero.
    add_method("pole_ref", [this](std::vector<Value>& a) {
      model_.pole_ref(a.empty() ? 1 : static_cast<int>(a[0].number()));
      show_all();
      return Value(true);
    });
    add_method("pole_uklad", [this](std::vector<Value>& a) {
      model_.pole_uklad(a.empty() ? "C" : a[0].text());
      show_all();
      return Value(true);
    });
    add_method("pole_zero", [this](std::vector<Value>& a) {
      model_.pole_zero(a.empty() ? "W" : a[0].text());
      show_all();
      return Value(true);
    });
    add_method("pole_pok", [this](std::vector<Value>&) {
      show_item();
      return Value(true);
    });
    // Named buttons become methods too, running the same click handler as the mouse. This must
    // follow the explicit methods above, since a name already taken is skipped. Qt ignores click()
    // on a disabled button, yet the method still returns true.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
      const std::string name = b->objectName().toStdString();
      if (name.empty() || method(name)) continue;
      add_method(name, [b](std::vector<Value>&) {
        b->click();
        return Value(true);
      });
    }
    set_front_control(ui_->bt_end);
  }

  StockCount& model() { return model_; }

 protected:
  // The model goes first: it makes its warehouse current and reads the state again, and show_all
  // then draws what was read.
  void activated() override {
    model_.activate();
    show_all();
  }

  // Returning true ends the event here, so the widget does not act on it as well. What is not
  // handled goes on to the base class.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == ui_->Grid1 && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
      ui_->p_dodaj->setFocus();
      ui_->p_dodaj->selectAll();
      return true;
    }
    // Tab or Enter out of the search: to the quantity when an item was found,
    // else to the list.
    if (o == ui_->pole_seek && e->type() == QEvent::KeyPress && leaves_box(e)) {
      // The style sheet doubles as the search result: seek sets it to red when nothing was found
      // and empties it otherwise. An empty box has no style either and so leads to the quantity.
      if (ui_->pole_seek->styleSheet().isEmpty()) {
        ui_->p_dodaj->setFocus(Qt::TabFocusReason);
        ui_->p_dodaj->selectAll();
      } else {
        ui_->Grid1->setFocus(Qt::TabFocusReason);
      }
      return true;
    }
    if (o == ui_->bt_del && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
      if (model_.reopen()) close();
      return true;
    }
    return ui::Window::eventFilter(o, e);
  }

 private:
  // The cast needs a key event, so the caller tests the event type first. The keypad's Enter
  // carries KeypadModifier, which is masked out; Enter with Ctrl or Shift does not count. Qt
  // reports Shift+Tab as Key_Backtab, so going backwards keeps its usual behaviour.
  static bool leaves_box(QEvent* e) {
    const auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    return (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier) ||
           (enter && !(k->modifiers() & ~Qt::KeypadModifier));
  }

  // The signals are blocked because the toggled handler calls show_all, which comes back here;
  // showing the model's choice must not count as a new one.
  void show_opc_typ() {
    const QSignalBlocker quiet1(ui_->opc_typ_1), quiet2(ui_->opc_typ_2);
    (model_.opc_typ() == 1 ? ui_->opc_typ_1 : ui_->opc_typ_2)->setChecked(true);
  }

  // Redraws everything from the model: captions, enabled buttons, the grid, the current row and
  // the item's boxes. It does not ask the model to refresh, so a caller that needs fresh rows
  // calls pole_ref or another model method first.
  void show_all() {
    show_opc_typ();
    ui_->lab_mag->setText(q(model_.header()));
    ui_->bt_new->setEnabled(model_.can_new());
    ui_->bt_del->setEnabled(model_.can_del());
    ui_->bt_roz->setEnabled(model_.can_roz());
    ui_->bt_rej->setEnabled(model_.can_rej());
    ui_->bt_tryb->setEnabled(model_.can_mode());
    ui_->bt_read->setEnabled(model_.can_read());
    ui_->p_dodaj->setReadOnly(!model_.can_dop());
    const bool loc = model_.mode() == "S";
    ui_->bt_tryb->setText(
        loc ? QString::fromUtf8("zmień tryb wprowadzania na standartowy")
            : QString::fromUtf8("zmień tryb wprowadzania na 'lokalizacja+oznaczenie'"));
    ui_->bt_zero->setVisible(loc);
    ui_->bt_zero->setText(model_.zero() == "W" ? "Niezerowe" : "Wszystkie");
    ui_->pole_seek->setReadOnly(loc);
    // Changing the row and column counts can move the grid's current cell; without the flag that
    // would change the model's current item in the middle of a redraw.
    filling_ = true;
    auto* g = ui_->Grid1;
    // Without a list the grid has no columns at all. Removing columns drops their headers, so the
    // labels are set again whenever the list is shown.
    g->setColumnCount(model_.list_shown() ? 9 : 0);
    if (model_.list_shown())
      g->setHorizontalHeaderLabels({"Indeks", "Nazwa", "Oznaczenie", "J.miary",
                                    "Stan - Mag." + q(text::str(model_.warehouse(), 2, 0)),
                                    "Stan remanent.", "Lokalizacja", "Nadwyzka", "Brak"});
    const auto& rows = model_.rows();
    g->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      const CountRow& r = rows[i];
      const QStringList cells = {q(trade::int_text(r.indeks)),
                                 q(r.nazwa),
                                 q(r.oznaczenie),
                                 q(r.jm),
                                 number(r.stan),
                                 number(r.counted),
                                 q(r.lokal),
                                 number(r.surplus),
                                 number(r.shortage)};
      // Splits 0xRRGGBB into its bytes: 0xFFC080 gives red 255, green 192 and blue 128.
      const QColor colour((r.colour >> 16) & 0xff, (r.colour >> 8) & 0xff, r.colour & 0xff);
      for (int c = 0; c < cells.size(); ++c) {
        // The table owns the item from setItem on and deletes the one it replaces, so nothing is
        // freed here.
        auto* it = new QTableWidgetItem(cells[c]);
        it->setBackground(colour);
        g->setItem(static_cast<int>(i), c, it);
      }
    }
    filling_ = false;
    select_current();
    show_item();
    // In mode "S" the search box is read-only, so the focus stays where it was.
    if (!loc) ui_->pole_seek->setFocus();
  }

  // Finds the item, refreshes the model and draws twice: show_all first draws the row the refresh
  // stands on, then the found item is made current again and shown.
  bool seek(const std::string& t) {
    const bool found = model_.pole_seek(t);
    ui_->pole_seek->setStyleSheet(found ? "" : "color: rgb(255,0,0)");
    // The refresh stands on the first row: the item found is put back after it.
    const double keep = model_.current();
    // Passes on whether the list is shown now, so that a search neither opens nor hides it.
    model_.pole_ref(model_.list_shown() ? 1 : 0);
    show_all();
    model_.set_current(keep);
    select_current();
    show_item();
    return found;
  }

  // When the current item has no row, as with a filtered or hidden list, the grid's selection
  // stays as it is, while show_item still shows the model's item.
  void select_current() {
    const auto& rows = model_.rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].indeks == model_.current()) {
        // Without the flag the cell change would call set_current and show_item a second time.
        filling_ = true;
        ui_->Grid1->setCurrentCell(static_cast<int>(i), 0);
        filling_ = false;
        return;
      }
  }

  // Resets the entry boxes along with the item's data: the quantity goes back to 0 and the price
  // to the item's own, so neither carries over to the next item.
  void show_item() {
    const StockCount::Item it = model_.pole_pok();
    ui_->p_indeks->setText(q(it.indeks));
    ui_->p_kod_prod->setText(q(it.kod_prod));
    ui_->p_nazwa->setText(q(it.nazwa));
    ui_->lab_jm->setText(q(it.jm));
    ui_->p_stan->setText(q(it.stan));
    ui_->p_rem->setText(q(it.rem));
    ui_->lab_dif->setText(q(it.dif));
    ui_->p_dodaj->setText("0");
    ui_->p_cenaz->setText(q(text::str(it.cenaz, 10, 2)).trimmed());
    // The price is locked until dopisz finds that one is needed.
    ui_->p_cenaz->setReadOnly(true);
    ui_->bt_dop->setEnabled(model_.current() != 0 && model_.list_shown() && model_.can_dop());
  }

  // Adds the typed quantity to the current item. If the model needs a price, the first call only
  // unlocks the price box; the user types one and confirms again, and the second call passes both
  // numbers.
  void dopisz() {
    bool price_needed = false;
    if (!model_.bt_dop(ui::typed_number(ui_->p_dodaj), ui::typed_number(ui_->p_cenaz),
                       price_needed)) {
      if (price_needed) {
        ui_->p_cenaz->setReadOnly(false);
        ui_->p_cenaz->setFocus();
        ui_->p_cenaz->selectAll();  // the price typed replaces the 0.00 shown
      }
      // There is no redraw on this way out, because show_item would put the quantity back to 0 and
      // lock the price box just opened.
      return;
    }
    const double keep = model_.current();
    show_all();
    model_.set_current(keep);
    select_current();
    show_item();
    // Makes ready for the next item. In mode "C" that is an empty search box, whose clearing only
    // removes the red colour; in the list mode it is the grid, where Return leads back to the
    // quantity.
    if (model_.mode() == "C") {
      ui_->pole_seek->clear();
      ui_->pole_seek->setFocus();
    } else {
      ui_->Grid1->setFocus();
    }
  }

  Context& cx_;
  StockCount model_;
  std::unique_ptr<Ui::RemRob> ui_;
  // True while the code, not the user, changes the grid's cells or current row.
  bool filling_ = false;
};

}  // namespace

// Opens the window or brings the existing one forward. The user needs the letter 'R' somewhere in
// has_status; without it the call returns false, with a message if there are dialogs.
void register_rem_rob(Registry& r) {
  r.add("rem_rob", [](Context& cx, std::vector<Value>& a) {
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    // An open window is reused even if the argument names another warehouse; its model keeps the
    // one it was made with.
    if (cx.windows->bring_to_front("rem_obj")) return Value(true);
    if (trade::var_text(cx, "has_status").find('R') == std::string::npos) {
      if (cx.dialogs) cx.dialogs->tell("Wymagany poziom uprawnień 'R'...", "Brak dostępu...", 4);
      return Value(false);
    }
    const int mg = static_cast<int>(a.empty() ? trade::var_num(cx, "mag_akt", 1) : a[0].number());
    auto opened = cx.windows->open("rem_obj", [&]() -> QWidget* {
      auto* w = new RemRobWindow(cx, mg);
      // Closing deletes the window together with its model, so the next opening starts with a new
      // one.
      w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
    // Having a window is not enough: the handle must still be open once open() has returned.
    return Value(opened.window != nullptr && cx.windows->is_open("rem_obj"));
  });
}

}  // namespace qel::stock
