/*
 * Ties the Qt widgets of the stock document window, by object name, to the controls of a Desk,
 * which holds the state and does the work. Reactions are wrapped in run(); pull() carries texts,
 * ticks and focus into the model, and push() writes the model back, with pushing_ set so that its
 * own changes do not count as the clerk's. The constructor wires the widgets before the desk is
 * initialised, and the destructor cuts those wires before the desk is released. The same actions
 * are registered as routines that can be called by name, and open_m_rob_zak opens the window
 * through the registry.
 */
#include "stock/window/m_rob_zak_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/clock_timer.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/ui/value_text.h"
#include "platform/ui/window_registry.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"
#include "ui_m_rob_zak_window.h"

namespace qel::stock {

namespace {

using ui::q;

// Decimals a number box takes: whole numbers for codes and counters, six
// for the rates, four for prices and quantities.
int box_decimals(const std::string& name) {
  // Names are compared whole: pole_vat and pole_nr are listed, while the boxes made of pole_n or
  // pole_v plus a rate key are amounts and fall through to four decimals.
  static const char* const whole[] = {"pole_ktr",  "pole_mag", "pole_indeks",  "pole_vat",
                                      "pole_nr",   "pole_lp",  "pole_pozycja", "pole_knot_nr",
                                      "pole_rktr", "pole_rr"};
  for (const char* w : whole)
    if (name == w) return 0;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // takes any name beginning with pole_kurs.
  if (name.rfind("pole_kurs", 0) == 0) return 6;
  return 4;
}

// Rows count from 1, so that 0 can mean that the key belongs to no rate: the first entry of
// kRateSuffixes gives 1.
int rate_row(const QString& key) {
  for (size_t r = 0; r < trade::kRateSuffixes.size(); ++r)
    if (key.toStdString() == trade::kRateSuffixes[r]) return static_cast<int>(r) + 1;
  return 0;
}

}  // namespace

// The order matters: the widgets must exist before they are looked up by name, the model needs its
// captions before the first push(), and the buttons of the station row must be there before
// add_routines() registers buttons as procedures.
MRobZak::MRobZak(Context& cx)
    : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
      cx_(cx),
      desk_(std::make_unique<Desk>(cx)),
      ui_(std::make_unique<Ui::MRobZak>()) {
  ui_->setupUi(this);
  setObjectName("m_rob_zak");
  // Captions the layout gives and the model does not.
  for (auto& [name, control] : desk_->controls()) {
    QWidget* w = findChild<QWidget*>(q(name));
    // A caption the model already has wins. An empty one is taken from the layout, because push()
    // writes every caption back and would otherwise blank the label or button.
    if (!w || !desk_->c(name).caption.empty()) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) desk_->c(name).caption = l->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      desk_->c(name).caption = b->text().toStdString();
  }
  auto* row = new QHBoxLayout(ui_->station_row);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (int i = 0; i < kPageButtons; ++i) {
    auto* b = new QPushButton(ui_->station_row);
    // Object names count from 1, as click_station() does, while stations_ and the desk's caption
    // and colour arrays count from 0: cmd_m1 is stations_[0].
    b->setObjectName(QStringLiteral("cmd_m%1").arg(i + 1));
    QFont f = b->font();
    f.setBold(true);
    f.setPointSize(12);
    b->setFont(f);
    // Reached by Tab (the keyboard takes a workstation too), never by a click.
    b->setFocusPolicy(Qt::TabFocus);
    row->addWidget(b);
    stations_[i] = b;
    connect(b, &QPushButton::clicked, this,
            [this, i] { run([&] { desk_->click_station(i + 1); }); });
  }
  timer_ = new ui::ClockTimer(cx.clock(), 0, this);
  timer_->set_handler([this] { run([&] { desk_->pole_check(); }); });
  // The desk knows nothing of Qt; it asks for its timer interval and for closing through these two
  // hooks.
  desk_->on_timer = [this](int ms) { timer_->set_interval(ms); };
  desk_->on_close = [this] {
    // The close is queued, so the reaction that asked for it can finish before the window goes.
    // While the window is neither visible nor open, as during construction, there is nothing to
    // close and the request is dropped.
    if (isVisible() || is_open())
      QMetaObject::invokeMethod(
          this, [this] { close(); }, Qt::QueuedConnection);
  };
  set_escape([this] { run([&] { desk_->key_escape(); }); });
  connect_controls();
  add_routines();
  // The grid is built on the DOK area only when the desk started properly. Otherwise grid_ stays
  // null, which push() allows for.
  if (desk_->init()) build_grid();
  setWindowTitle(q(desk_->caption));
  push();
}

MRobZak::~MRobZak() {
  // The dialog hides itself once this part is gone, which takes the focus
  // from a box: its reactions must not reach the model any more.
  for (QObject* o : findChildren<QObject*>()) disconnect(o, nullptr, this, nullptr);
  // The hooks are emptied before release(), so that nothing it reports reaches a window already
  // being destroyed.
  desk_->on_close = nullptr;
  desk_->on_timer = nullptr;
  // A desk that has closed itself is not released a second time.
  if (!desk_->closed()) desk_->release();
}

// The source is held by the window because the grid works on a reference to it; it must be created
// before the grid and stay as long as the grid is used.
void MRobZak::build_grid() {
  source_ = std::make_unique<ui::AliasGridSource>(cx_, "DOK");
  grid_ = new ui::GridView(*source_, ui_->grid_host);
  grid_->setObjectName("Grid1");
  grid_->setTabKeyNavigation(false);  // Tab goes on to the next control; arrows move in the grid
  auto* lay = new QVBoxLayout(ui_->grid_host);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(grid_);
  ui::AliasGridSource& s = *source_;
  // Plain columns name a field of DOK; computed ones give an expression for the row. A quantity of
  // 3 at 12.50 shows 37.50 as its value. In the VAT column rates from 0 up are printed as numbers,
  // -1 as zw and other negative rates as np.
  grid_->set_columns({
      s.column("indeks", "Indeks", 70),
      s.computed("ALLTRIM(nazwa)", "Nazwa", 220),
      s.computed("cnv_prod(kod_prod, kod, 20)", "Oznaczenie", 140),
      s.column("cenar", "Cena", 80),
      s.column("ilosc", "Ilość", 70),
      s.computed("TRANSFORM(ilosc * cenar, '99,999,999.99')", "Wartość ", 90),
      s.computed("IIF(vat >= 0, STR(vat, 2), IIF(vat = -1, 'zw', 'np'))", "VAT %", 40),
      s.column("jedn_miary", "Jedn.m", 40),
      s.column("cenat", "Cena t.", 70),
      s.column("waluta", "Wal.", 35),
      s.column("kontr_kat", "Kontrakt", 60),
      s.column("wg_zam", "Wg.zamow.", 80),
      s.column("wg_zam_p", "Poz.zam.", 50),
  });
  // Rows with an empty status match the rule and are light grey; the others get the darker grey of
  // the fallback.
  grid_->set_row_style(ui::first_match({s.rule("EMPTY(status)", QColor(240, 240, 240))},
                                       [](const ui::GridRow&) { return QColor(192, 192, 192); }));
  connect(grid_, &ui::GridView::row_changed, this,
          [this](qint64) { run([&] { desk_->pole_pok_poz(); }); });
  connect(grid_, &QAbstractItemView::clicked, this,
          [this](const QModelIndex&) { run([&] { desk_->grid_click(); }); });
  connect(grid_, &ui::GridView::right_clicked, this,
          [this](qint64) { run([&] { desk_->grid_right_click(); }); });
  // Activating a row opens the buttons that change a line, unless the document is registered. They
  // stay open until pole_pok disables them again.
  connect(grid_, &ui::GridView::row_activated, this, [this](qint64) {
    run([&] {
      if (!trade::var_flag(cx_, "mm_rejestr"))
        desk_->enable({"bt_usun", "bt_popraw", "bt_nowa"}, true);
    });
  });
}

// Takes what the widgets show into the model. It does nothing while push() is writing, when half
// of the widgets would still show old values and would overwrite the new ones. Controls without a
// widget are skipped.
void MRobZak::pull() {
  if (pushing_) return;
  for (auto& [name, control] : desk_->controls()) {
    QWidget* w = findChild<QWidget*>(q(name));
    if (!w) continue;
    Control& c = desk_->c(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // Only a text that differs from the displayed form of the value is read back. A value that
      // holds more than its text shows therefore does not lose it merely by being displayed.
      if (e->text() != ui::box_text(c.value)) c.value = ui::box_value(c.value, e->text());
    } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
      c.value = Value(b->isChecked());
    }
  }
  // Where the focus is now; the model moves it by naming another control.
  if (QWidget* f = focusWidget(); f && !f->objectName().isEmpty())
    desk_->focus = f->objectName().toStdString();
  // Remembered for push(), which moves the focus only if the model has named another control
  // since.
  focus_seen_ = desk_->focus;
}

// Writes the whole model to the widgets. pushing_ covers the entire run, because hiding or
// disabling a box with the focus makes it finish editing, and that signal must not start a
// reaction in the middle of the display.
void MRobZak::push() {
  pushing_ = true;
  for (auto& [name, control] : desk_->controls()) {
    QWidget* w = findChild<QWidget*>(q(name));
    if (!w) continue;
    const Control& c = control;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      ui::show_value(e, c.value);
      e->setReadOnly(c.read_only);
      // Set only when they change: a new length limit sets the text again,
      // which moves the cursor of the box being typed into to its end.
      const QString sheet = c.red ? "color: rgb(255,0,0)" : "";
      if (e->styleSheet() != sheet) e->setStyleSheet(sheet);
      // Zero or less means no limit; 32767 is the usual limit of a QLineEdit.
      const int max = c.max_length > 0 ? c.max_length : 32767;
      if (e->maxLength() != max) e->setMaxLength(max);
    } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
      b->setChecked(c.value.logical());
      b->setText(q(c.caption));
      b->setStyleSheet(c.red ? "color: rgb(255,0,0); font-weight: bold" : "");
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      l->setText(q(c.caption));
    } else if (auto* p = qobject_cast<QPushButton*>(w)) {
      p->setText(q(c.caption));
    }
    w->setEnabled(c.enabled);
    w->setHidden(!c.visible);
  }
  // The purchase summary stands beside the narrowed grid only while shown.
  const QPoint anchor = ui_->baza_vat->pos();
  // Places the boxes of each rate at the row the desk has worked out. This must follow the general
  // loop, since it replaces the visibility set there with that of the panel and the row.
  for (size_t r = 0; r < trade::kRateSuffixes.size(); ++r) {
    const QString key = q(std::string(trade::kRateSuffixes[r]));
    const VatRowPlace& place = desk_->vat_rows[r];
    for (const QString& n : {"pole_n" + key, "pole_v" + key, "lab_" + key}) {
      QWidget* w = findChild<QWidget*>(n);
      if (!w) continue;
      // Offsets from baza_vat: with the anchor at 500,100 and a row y of 40, the net box stands at
      // 500,140, the label at 602,143 and the VAT box at 630,140.
      const int dx = n.startsWith("lab_") ? 102 : n.startsWith("pole_v") ? 130 : 0;
      const int dy = n.startsWith("lab_") ? 3 : 0;
      w->move(anchor.x() + dx, anchor.y() + place.y + dy);
      w->setHidden(!desk_->vat_panel || !place.shown);
    }
  }
  // The names without a rate key are looked up whole, so this reaches just those two boxes, which
  // follow the panel and not a single row.
  for (const char* n : {"pole_n", "pole_v"})
    if (QWidget* w = findChild<QWidget*>(n)) w->setHidden(!desk_->vat_panel);
  // This widget only lends its position to the summary and is not shown itself.
  ui_->baza_vat->hide();
  // With the panel shown the grid ends 20 pixels before the anchor, so an anchor at 500 gives a
  // width of 480. Without it the grid takes the window's width less 10.
  ui_->grid_host->setFixedWidth(desk_->vat_panel ? anchor.x() - 20 : width() - 10);
  for (int i = 0; i < kPageButtons; ++i) {
    QPushButton* b = stations_[i];
    b->setText(q(desk_->button_caption[i]));
    const Rgb col = desk_->button_colour[i];
    b->setStyleSheet(
        QStringLiteral("background-color: rgb(%1,%2,%3)").arg(col.r).arg(col.g).arg(col.b));
    // The colour is also kept as one number with red in the lowest byte: 255, 128, 0 gives 255 +
    // 128 * 256 = 33023.
    b->setProperty("rgb", col.r + col.g * 256 + col.b * 65536);
  }
  // The sale-price panel is drawn over the window while shown.
  ui_->cal_panel->setVisible(desk_->cal_panel);
  if (desk_->cal_panel) ui_->cal_panel->raise();
  ui_->bt_ind->setToolTip(q(desk_->bt_ind_tip()));
  setWindowTitle(q(desk_->caption));
  if (grid_) grid_->refresh();
  // The focus is moved only when the model has named a control other than the one seen in pull().
  // Setting it at every display would select the text again under the clerk's typing.
  if (!desk_->focus.empty() && desk_->focus != focus_seen_)
    if (QWidget* f = findChild<QWidget*>(q(desk_->focus))) {
      f->setFocus(Qt::OtherFocusReason);
      // A box the window moves to is typed over, as one reached by Tab.
      if (auto* e = qobject_cast<QLineEdit*>(f)) e->selectAll();
    }
  focus_seen_ = desk_->focus;
  pushing_ = false;
}

void MRobZak::activated() {
  run([&] { desk_->activate(); });
}

// Goes straight to the desk, unlike activated(), so the widgets are not refilled while the window
// is being left.
void MRobZak::deactivated() {
  desk_->deactivate();
}

// Sees the events of a watched widget before the widget does. Only a double click on a rate label
// is used up here; the rest goes on to the base class.
bool MRobZak::eventFilter(QObject* watched, QEvent* e) {
  // "dopisz" comes back when the quantity or the purchase price gets the focus
  // (never on a registered document). Not through run(): showing the model
  // again would move the focus.
  if (e->type() == QEvent::FocusOut) left_by_ = static_cast<QFocusEvent*>(e)->reason();
  if (e->type() == QEvent::FocusIn && !trade::var_flag(cx_, "mm_rejestr") &&
      (watched->objectName() == "pole_ilosc" || watched->objectName() == "pole_cenar")) {
    // Set in the model as well as on the widget: the widget has to change at once because no
    // display follows, and the next push() would disable it again if the model still said so.
    desk_->enable({"bt_dopisz"}, true);
    ui_->bt_dopisz->setEnabled(true);
  }
  if (e->type() == QEvent::MouseButtonDblClick && watched->objectName().startsWith("lab_")) {
    // The four characters of "lab_" are cut off to leave the rate key. Labels that belong to no
    // rate give 0 and keep their usual handling.
    const int row = rate_row(watched->objectName().mid(4));
    if (row) {
      run([&] { desk_->vat_label_double_click(row); });
      return true;
    }
  }
  return ui::Window::eventFilter(watched, e);
}

// Connects widgets to desk actions by object name; a name with no matching widget is passed over
// without a message. It runs before the desk is initialised, so what is read from the controls
// here is their starting state, except inside the reactions, which read them when they fire.
void MRobZak::connect_controls() {
  // The action is copied into the connection, because fn itself ends with this call.
  auto on_click = [this](const char* name, std::function<void()> fn) {
    if (auto* b = findChild<QAbstractButton*>(name))
      connect(b, &QAbstractButton::clicked, this, [this, fn] { run(fn); });
  };
  for (const char* k :
       {"PZ.", "PZK", "PW.", "PWK", "RW.", "RWK", "DW.", "DWK", "MM+", "MM-", "MM.", "ZL."}) {
    // Built once for all passes. The kinds in the loop and the keys here must agree, since at()
    // throws for a kind that is missing.
    static const std::map<std::string, const char*> buttons = {
        {"PZ.", "bt_pz"},  {"PZK", "bt_pzk"}, {"PW.", "bt_pw"},  {"PWK", "bt_pwk"},
        {"RW.", "bt_rw"},  {"RWK", "bt_rwk"}, {"DW.", "bt_dw"},  {"DWK", "bt_dwk"},
        {"MM+", "bt_mmp"}, {"MM-", "bt_mmm"}, {"MM.", "bt_mmk"}, {"ZL.", "bt_zl"}};
    const std::string kind = k;
    on_click(buttons.at(kind), [this, kind] { desk_->set_kind(kind); });
  }
  for (int d : {7, 14, 21, 30, 45, 60}) {
    // Held in a variable so that the text behind c_str() lasts through the call.
    const std::string n = "bt" + std::to_string(d);
    on_click(n.c_str(), [this, d] { desk_->due_button(d); });
  }
  on_click("bt_p", [this] { desk_->payment_button('P'); });
  on_click("bt_g", [this] { desk_->payment_button('G'); });
  on_click("bt_k", [this] { desk_->payment_button('K'); });
  on_click("bts_o", [this] { desk_->bts_o(); });
  on_click("bt_new_dok", [this] { desk_->bt_new_dok(); });
  on_click("bt_rej_dok", [this] { desk_->bt_rej_dok(); });
  on_click("bt_rej2", [this] { desk_->bt_rej2(); });
  on_click("bt_esc", [this] { desk_->bt_esc(); });
  on_click("bt_dr_dok", [this] { desk_->pole_druk(1); });
  on_click("bt_logout", [this] { desk_->bt_logout(); });
  on_click("bt_end", [this] { desk_->release(); });
  on_click("Command5", [this] { desk_->page(); });
  on_click("Command1", [this] { desk_->run_named("opc_num"); });
  on_click("bt_zb", [this] { desk_->run_named("znajdz_zlec", {Value("W")}); });
  on_click("bt_zg", [this] { desk_->run_named("znajdz_zlec", {Value("T")}); });
  on_click("bt_read", [this] { desk_->run_named("bt_read"); });
  on_click("bt_buf_dok", [this] { desk_->run_named("bt_buf_dok"); });
  on_click("bt_zam", [this] { desk_->bt_zam(); });
  // With the custom policy a right click gives a signal instead of a menu, and so becomes a second
  // action of the button. The position of the click is not used.
  auto on_right = [this](const char* name, std::function<void()> fn) {
    if (auto* b = findChild<QPushButton*>(name)) {
      b->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(b, &QWidget::customContextMenuRequested, this,
              [this, fn](const QPoint&) { run(fn); });
    }
  };
  on_click("bt_ind", [this] { desk_->bt_ind(false); });
  on_click("bt_tr", [this] { desk_->bt_tr(); });
  on_click("bt_cen", [this] { desk_->bt_cen(); });
  on_click("Command6", [this] { desk_->run_named("gr_rab", {Value("N"), Value(0)}); });
  on_click("Command3", [this] { desk_->rate_tables(); });
  on_click("Command2", [this] { desk_->cennik(); });
  on_click("bt_cal_end", [this] { desk_->close_cal_panel(); });
  on_click("bt_w1", [this] { desk_->currency_button(1); });
  on_click("bt_w2", [this] { desk_->currency_button(2); });
  on_click("ch_n", [this] { desk_->mode_box(false); });
  on_click("ch_m", [this] { desk_->mode_box(true); });
  for (int n = 1; n <= 3; ++n) {
    const std::string name = "ch" + std::to_string(n);
    on_click(name.c_str(), [this, n] { desk_->display_option(n); });
  }
  if (auto* b = findChild<QPushButton*>("bt_ind")) {
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { run([&] { desk_->bt_ind(true); }); });
  }
  on_click("bt_dopisz", [this] { desk_->bt_dopisz(); });
  on_click("bt_popraw", [this] { desk_->bt_popraw(); });
  on_click("bt_usun", [this] { desk_->bt_usun(); });
  on_click("bt_nowa", [this] { desk_->bt_nowa(); });
  on_click("Command8", [this] { desk_->run_named("xot_help", {Value("YEM1")}); });
  // The tables are renewed after vat_stw within the same reaction, so both are done by the time
  // the window is shown again.
  on_right("Command8", [this] {
    desk_->run_named("vat_stw");
    desk_->pole_vat_ref();
  });
  on_click("bt_knot", [this] { desk_->bt_knot(false); });
  on_right("bt_knot", [this] { desk_->bt_knot(true); });
  on_right("bt_read", [this] { desk_->run_named("bt_read_right"); });
  on_click("ch_salon", [this] { desk_->ch_salon_clicked(); });
  on_click("ch_wlasne", [this] { desk_->ch_wlasne_clicked(); });
  on_click("ch_dnf", [this] { desk_->ch_dnf_changed(); });
  on_click("ch_prod", [this] { desk_->ch_prod_changed(true); });
  for (int i = 1; i <= 6; ++i) {
    const std::string n = "bm" + std::to_string(i);
    // The warehouse number is read from the button's caption at the time of the click, so it
    // follows a caption the desk has changed since.
    on_click(n.c_str(),
             [this, n] { desk_->set("pole_mag", Value(text::val(desk_->c(n).caption))); });
  }
  // The left click prints with 1 and the right click with 2, the print without prices that the
  // tooltip promises.
  if (auto* b = findChild<QPushButton*>("bt_dr_dok")) {
    b->setToolTip("prawy klawisz - wydruk bez cen");
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { run([&] { desk_->pole_druk(2); }); });
  }
  // Number and date boxes refuse what cannot be their value.
  for (const auto& [name, control] : desk_->controls())
    if (auto* e = findChild<QLineEdit*>(q(name))) {
      // The kind of box follows from the type its value has at this point, so a control must start
      // with a number or a date to get the matching check.
      if (control.value.is_number()) ui::number_box(e, 0, box_decimals(name));
      if (control.value.is_date()) ui::date_box(e);
    }
  // Boxes the document marks for capitals (the VIN basis) take typed letters
  // as capitals, before their own reaction reads them.
  for (auto* e : findChildren<QLineEdit*>()) {
    const std::string name = e->objectName().toStdString();
    // This must stay above the on_edit connections: Qt calls the receivers of a signal in the
    // order they were connected. Setting the text from code does not give textEdited, so the
    // change does not come back here.
    connect(e, &QLineEdit::textEdited, this, [this, e, name](const QString& t) {
      if (pushing_ || !desk_->has(name) || !desk_->c(name).upper) return;
      const QString up = t.toUpper();
      if (up == t) return;
      // Setting the text puts the cursor at its end, so the place is kept and restored for letters
      // typed in the middle.
      const int at = e->cursorPosition();
      e->setText(up);
      e->setCursorPosition(at);
    });
  }
  // Reacts to each keystroke, but not to texts written by push().
  auto on_edit = [this](const char* name, std::function<void()> fn) {
    if (auto* e = findChild<QLineEdit*>(name))
      connect(e, &QLineEdit::textEdited, this, [this, fn](const QString&) {
        if (!pushing_) run(fn);
      });
  };
  on_edit("pole_ktr", [this] { desk_->pole_def_ktr(desk_->num("pole_ktr")); });
  on_edit("pole_dok", [this] { desk_->check_source_document(true); });
  on_edit("pole_data", [this] { desk_->date_typed(); });
  // The typed value is kept aside and put back, so that whatever index_typed() does to the model,
  // the box goes on showing what the clerk typed.
  on_edit("pole_indeks", [this] {
    const Value v = desk_->c("pole_indeks").value;
    desk_->index_typed();
    desk_->set("pole_indeks", v);
  });
  on_edit("pole_cenar", [] {});  // a price put in from the history is taken at once
  on_edit("pole_waluta", [this] { desk_->rate_lookup(true); });
  on_edit("pole_koszt1", [this] { desk_->koszt1_typed(); });
  on_edit("pole_koszt2", [this] { desk_->koszt2_typed(); });
  on_edit("pole_prc", [this] { desk_->prc_typed(false); });
  on_edit("pole_prc_h", [this] { desk_->prc_typed(true); });
  // Qt gives editingFinished on Enter as well as on leaving the box, so one connection serves
  // both.
  auto on_leave = [this](const char* name, std::function<void()> fn) {
    if (auto* e = findChild<QLineEdit*>(name))
      connect(e, &QLineEdit::editingFinished, this, [this, fn] {
        if (!pushing_) run(fn);
      });
  };
  // These boxes react to a click elsewhere as to Enter, typed into or not:
  // a box left untouched gives no editingFinished, so a leaving by the
  // mouse is taken from the box itself, once per leaving. `by_tab` too:
  // the box reacts to every leaving, Tab and Shift+Tab as well.
  auto on_leave_or_click = [this](const char* name, std::function<void()> fn,
                                  bool by_tab = false) {
    auto* e = findChild<ui::TextBox*>(name);
    if (!e) return;
    // The filter notes in left_by_ how the focus went; without it the reaction to `left` could not
    // tell a click from Tab.
    e->installEventFilter(this);
    // Shared by the two connections below, which outlive this call. It records that the action has
    // already had its turn for the present editing.
    auto reacted = std::make_shared<bool>(false);
    connect(e, &QLineEdit::editingFinished, this, [this, fn, reacted] {
      *reacted = true;
      if (!pushing_) run(fn);
    });
    connect(e, &ui::TextBox::left, this, [this, fn, reacted, by_tab] {
      const bool leaving =
          left_by_ == Qt::MouseFocusReason ||
          (by_tab && (left_by_ == Qt::TabFocusReason || left_by_ == Qt::BacktabFocusReason));
      // The flag is tested and cleared first, whatever the reason for leaving. If editingFinished
      // came before, this leaving only resets the flag; if not, a click elsewhere, or Tab where
      // by_tab is set, runs the action now.
      if (!std::exchange(*reacted, false) && leaving && !pushing_) run(fn);
    });
  };
  // A box left shows the value it holds (its reactions, if any, run too).
  for (auto* e : findChildren<QLineEdit*>())
    if (desk_->has(e->objectName().toStdString()))
      connect(e, &QLineEdit::editingFinished, this, [this] {
        if (!pushing_) run([] {});
      });
  // The goods are looked up whenever the index is left, changed or not.
  on_leave_or_click("pole_indeks", [this] { desk_->index_left(); }, true);
  on_leave("pole_taryfa", [this] { desk_->taryfa_left(); });
  on_leave_or_click("pole_ilosc", [this] { desk_->close_price_history(); });
  on_leave_or_click("pole_cenar", [this] {
    // Noted before cenar_left(), which may open the panel: only a panel opened by this very
    // leaving may redirect the focus.
    const bool shown = desk_->cal_panel;
    desk_->cenar_left();
    // Moved on into a box the panel has just come to cover, the clerk goes
    // on in the panel's retail percentage instead (whose leaving leads to
    // the quantity); a box clicked beside the panel keeps the focus, and
    // with the panel already there Tab goes on as before (no loop of the
    // price, the percentage and the quantity).
    QWidget* f = focusWidget();
    QWidget* panel = ui_->cal_panel;
    // The panel and the box are children of different parents, so both are mapped to window
    // coordinates before they are compared. A panel at 100,100 of 300 by 200 overlaps a box
    // starting at 350,250, and the focus goes to pole_prc; a box starting at 450,250 keeps it.
    // Boxes inside the panel are left alone.
    if (!shown && desk_->cal_panel && f && !panel->isAncestorOf(f) &&
        QRect(panel->mapTo(this, QPoint()), panel->size())
            .intersects(QRect(f->mapTo(this, QPoint()), f->size())))
      desk_->focus = "pole_prc";
  });
  on_leave("pole_koszt1", [this] { desk_->koszt_left(1); });
  on_leave("pole_koszt2", [this] { desk_->koszt_left(2); });
  on_leave("pole_prc", [this] { desk_->prc_left(); });
  on_leave("pole_prc_h", [this] { desk_->prc_left(); });
  on_leave_or_click("pole_ktr", [this] { desk_->fun_zap_mag(); });
  for (size_t r = 0; r < trade::kRateSuffixes.size(); ++r) {
    const std::string key(trade::kRateSuffixes[r]);
    // The same numbering from 1 as in rate_row(), so typing in a box and double-clicking its label
    // name the same row to the desk.
    const int row = static_cast<int>(r) + 1;
    on_edit(("pole_n" + key).c_str(), [this, row] { desk_->net_typed(row); });
    on_edit(("pole_v" + key).c_str(), [this, row] { desk_->vat_typed(row); });
    // A label has no click signal, so its double click is caught in eventFilter(), which needs the
    // filter installed here.
    if (auto* l = findChild<QLabel*>(q("lab_" + key))) l->installEventFilter(this);
  }
}

// Makes the desk's actions callable by name with a list of values. Missing arguments are replaced
// by 0, an empty text or a default, so a call without any is accepted.
void MRobZak::add_routines() {
  auto num_arg = [](std::vector<Value>& a) {
    // A fraction is cut off, so 2.9 becomes 2.
    return a.empty() ? 0 : static_cast<int>(a[0].number());
  };
  auto routine = [this](const char* name, std::function<void(std::vector<Value>&)> fn) {
    // The answer is true once the routine has run; it does not tell whether the desk did what was
    // asked.
    add_method(name, [this, fn](std::vector<Value>& args) {
      run([&] { fn(args); });
      return Value(true);
    });
  };
  routine("pole_stn", [this, num_arg](auto& a) { desk_->pole_stn(num_arg(a)); });
  routine("pole_check", [this](auto&) { desk_->pole_check(); });
  routine("pole_ref", [this](auto&) { desk_->pole_ref(); });
  routine("pole_init", [this](auto&) { desk_->pole_init(); });
  routine("pole_pok", [this](auto&) { desk_->pole_pok(); });
  routine("pole_zag", [this](auto&) { desk_->pole_zag(); });
  routine("fun_zap_mag", [this](auto&) { desk_->fun_zap_mag(); });
  // Without a path the header goes to the desk's own file.
  routine("save_plk", [this](auto& a) {
    desk_->save_plk(a.empty() ? desk_->header_path() : std::filesystem::path(a[0].text()));
  });
  routine("pole_def_ktr", [this](auto& a) { desk_->pole_def_ktr(a.empty() ? 0 : a[0].number()); });
  routine("pole_pok_poz", [this](auto&) { desk_->pole_pok_poz(); });
  routine("pok_tow", [this](auto& a) { desk_->pok_tow(a.empty() ? 0 : a[0].number()); });
  routine("pole_rej_jux", [this, num_arg](auto& a) { desk_->pole_rej_jux(num_arg(a)); });
  routine("pole_zam", [this](auto& a) { desk_->pole_zam(a.empty() ? "" : a[0].text()); });
  routine("cal_show", [this, num_arg](auto& a) { desk_->cal_show(num_arg(a)); });
  routine("pole_vat_ref", [this](auto&) { desk_->pole_vat_ref(); });
  routine("ref_vats", [this, num_arg](auto& a) { desk_->ref_vats(num_arg(a)); });
  routine("pole_rej_mag", [this, num_arg](auto& a) { desk_->pole_rej_mag(num_arg(a)); });
  routine("pole_druk", [this, num_arg](auto& a) { desk_->pole_druk(num_arg(a)); });
  routine("pole_end", [this](auto&) { desk_->release(); });
  routine("pole_tow_ref", [this](auto&) { desk_->totals(); });
  routine("cmd_m", [this, num_arg](auto& a) { desk_->click_station(num_arg(a)); });
  // Buttons are procedures of their names too (DO bt_new_dok).
  for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
    const std::string name = b->objectName().toStdString();
    // A routine registered above keeps its name, and a button of the same name does not replace
    // it.
    if (name.empty() || method(name)) continue;
    add_method(name, [b](std::vector<Value>&) {
      // Goes the same way as a mouse click, with the same reactions. Qt ignores click() on a
      // disabled button, so the locks of the document hold for callers too, yet the answer is
      // still true.
      b->click();
      return Value(true);
    });
  }
}

// Opens the window under the name zak_obj and tells whether it is open. The registry is created at
// the first use if the context has none.
Value open_m_rob_zak(Context& cx) {
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  auto opened = cx.windows->open("zak_obj", [&]() -> QWidget* {
    auto* w = new MRobZak(cx);
    // The window deletes itself on closing, so no caller should keep the pointer beyond that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  // Having a window is not enough: the desk may have asked for closing while it was being opened,
  // so the registry is asked as well.
  return Value(opened.window != nullptr && cx.windows->is_open("zak_obj"));
}

}  // namespace qel::stock
