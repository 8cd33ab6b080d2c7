/*
 * Runs the production-order window: orders, their operations, workers and materials in four grids,
 * with a panel to add or delete material lines and buttons to issue them. The state lives in
 * model_; a handler calls the model first, then refreshes the grids and copies the model's panels
 * into the boxes. show_order() leads to show_operation() and that to show_line(), so a change of
 * order renews everything below it. filling_ keeps the grids' row_changed signals from calling the
 * model again during such a refresh. jux_zlec() opens the window or brings the open one to the
 * front.
 */
#include "production/orders/jux_zlec_window.h"

#include "production/orders/order_actions.h"
#include "production/picking/material_picking.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/library/text_functions.h"
#include "data/warehouses/mag_name_window.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_jux_zlec_window.h"

namespace qel::production {
namespace {

using ui::q;

const QColor kGreen(0, 255, 0), kGrey(192, 192, 192), kYellow(255, 255, 0), kWhite(255, 255, 255),
    kLight(240, 240, 240), kDark(127, 127, 127);

void paint(QWidget* w, const QColor& c) {
  w->setStyleSheet(QString("background-color: %1").arg(c.name()));
}

// A typed comma is the decimal point.
double number_of(const QLineEdit* e) {
  return text::val(e->text().replace(',', '.').toStdString());
}

// Three decimals without padding, so 2.5 shows as "2.500".
QString n3(double v) {
  return q(text::alltrim(text::str(v, 16, 3)));
}

// A column whose value is worked out from the row by f instead of being read from one field. The
// names used below follow the column's place, as "Column4" for the fourth.
ui::GridColumn computed(const char* name, const char* header, int width,
                        std::function<Value(const ui::GridRow&)> f) {
  ui::GridColumn c{.name = name, .header = QString::fromUtf8(header)};
  c.compute = std::move(f);
  c.width = width;
  return c;
}

// The box becomes the parent of the grid and its layout and so owns them; the source stays with
// the caller.
ui::GridView* grid_in(QWidget* box, ui::GridSource& src, const char* name) {
  auto* g = new ui::GridView(src, box);
  g->setObjectName(name);
  auto* lay = new QVBoxLayout(box);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(g);
  return g;
}

}  // namespace

JuxZlecWindow::JuxZlecWindow(Context& cx, int warehouse)
    : ui::Window(nullptr, {}), cx_(cx), model_(cx), ui_(std::make_unique<Ui::JuxZlecWindow>()) {
  ui_->setupUi(this);
  setObjectName("jux_zlec");
  set_escape_closes(true);
  // All ten buttons start hidden, and the loop below shows one for each warehouse in the model's
  // list. Button names count from 1 and the list from 0, so buttons[0] belongs to bm1.
  for (int i = 1; i <= 10; ++i) findChild<QPushButton*>(q("bm" + std::to_string(i)))->hide();
  // The model is opened before build_grids(), which puts its grid sources over the order,
  // operation, worker and material aliases.
  model_.open(warehouse);
  for (size_t i = 0; i < model_.buttons.size(); ++i) {
    const int n = model_.buttons[i];
    QPushButton* b = findChild<QPushButton*>(q("bm" + std::to_string(i + 1)));
    b->setText(q(data::strzero(n, 2)));
    b->setToolTip(q(trade::var_text(cx_, data::warehouse_name_var(n))));
    b->show();
  }
  build_grids();
  connect_controls();
  setWindowTitle(q("Zlecenia produkcyjne - wydania materiałów"));
  // ustaw_mag() paints the buttons and refreshes the material grid, so it has to come after
  // build_grids().
  ustaw_mag(model_.warehouse());
  show_order();
  set_front_control(ui_->pole_szukaj);
}

// Pairs with model_.open() in the constructor.
JuxZlecWindow::~JuxZlecWindow() {
  model_.close();
}

void JuxZlecWindow::build_grids() {
  order_src_ = std::make_unique<ui::AliasGridSource>(cx_, "ZLC");
  orders_ = grid_in(ui_->grid_zlc_box, *order_src_, "grid_zlc");
  orders_->set_columns(
      {order_src_->column("zlecenie", "Zlec.", 50), order_src_->column("data", "Data", 70),
       order_src_->column("num_zam", "Zamówienie", 100),
       computed("Column4", "suma RW", 70,
                [](const ui::GridRow& r) { return Value(trade::r2(r.number("SUMA_RW")), 2); }),
       order_src_->column("status", "Stat.", 35), order_src_->column("opis", "Opis", 200)});
  // Status N is light and Z is grey; an order with another status falls through to dark.
  orders_->set_row_style(
      ui::first_match({{[](const ui::GridRow& r) { return r.text("STATUS") == "N"; }, kLight},
                       {[](const ui::GridRow& r) { return r.text("STATUS") == "Z"; }, kGrey}},
                      [](const ui::GridRow&) { return kDark; }));

  op_src_ = std::make_unique<ui::AliasGridSource>(cx_, kOperations);
  operations_ = grid_in(ui_->grid_oakt_box, *op_src_, "grid_oakt");
  // Turns a field divided by 60 into hours with one decimal: 90 shows as 1.5 and 100 as 1.7.
  auto hours = [](const char* f) {
    return std::function<Value(const ui::GridRow&)>(
        [f](const ui::GridRow& r) { return Value(text::round_half(r.number(f) / 60, 1), 1); });
  };
  operations_->set_columns(
      {op_src_->column("lp", "Poz.", 40), op_src_->column("indeks", "Wyrób", 60),
       computed("Column3", "Nazwa wyrobu", 200,
                [](const ui::GridRow& r) {
                  return Value(text::alltrim(r.text("NAZWA")) + " " +
                               text::alltrim(r.text("KOD_PROD")));
                }),
       op_src_->column("ilosc", "Ilość", 60), op_src_->column("gotowe", "Gotowe", 60),
       op_src_->column("do_pw", "do PW", 60), op_src_->column("suma_rw", "suma RW", 70),
       op_src_->column("suma_pw", "suma PW", 70), op_src_->column("operacja", "Oper.ID", 60),
       op_src_->column("opis", "Opis", 160),
       computed("Column11", "Czas nom.(h)", 70, hours("CZAS_NOM")),
       computed("Column12", "Czas real.(h)", 70, hours("CZAS_REAL"))});
  // KOLOR 0 means no colour of its own, and the row takes the light background.
  operations_->set_row_style([](const ui::GridRow& r) {
    ui::RowStyle st;
    const double k = r.number("KOLOR");
    st.background = k != 0 ? ui::rgb_colour(k) : kLight;
    return st;
  });

  worker_src_ = std::make_unique<ui::AliasGridSource>(cx_, kWorkers);
  workers_ = grid_in(ui_->grid_pr_box, *worker_src_, "grid_pr");
  workers_->set_columns(
      {worker_src_->column("kod", "Kod", 50), worker_src_->column("opis", "Opis", 200)});

  material_src_ = std::make_unique<ui::AliasGridSource>(cx_, kMaterials);
  materials_ = grid_in(ui_->grid_rakt_box, *material_src_, "grid_rakt");
  // The issued quantity is GOTOWE plus REALIZACJA. The "po RW" column, the value column and the
  // green row colour share this sum, so they cannot disagree.
  auto issued = [](const ui::GridRow& r) { return r.number("GOTOWE") + r.number("REALIZACJA"); };
  materials_->set_columns(
      {material_src_->column("indeks", "Indeks", 60),
       material_src_->column("kod_prod", "Oznaczenie", 110),
       material_src_->column("nazwa", "Nazwa", 200), material_src_->column("ilosc", "Ilość", 60),
       computed("Column5", "Mag.", 45,
                [](const ui::GridRow& r) {
                  // System and warehouse in one cell: system 1 and warehouse 5 show as "1 / 05".
                  return Value(text::str(r.number("SYSTEM"), 1) + " / " +
                               text::pad_left(trade::int_text(r.number("MAGAZYN")), 2, '0'));
                }),
       material_src_->column("rezerwacja", "Rezerwac.", 60),
       computed("Column7", "po RW", 60,
                [issued](const ui::GridRow& r) { return Value(issued(r), 3); }),
       material_src_->column("zamowiono", "Wymagane", 60),
       computed("Column9", "Info", 60, [](const ui::GridRow&) { return Value(""); }),
       computed("Column10", "Cena zak.", 60,
                [](const ui::GridRow& r) { return Value(trade::r2(r.number("CENAZ")), 2); }),
       computed("Column11", "Wartość", 70,
                [issued](const ui::GridRow& r) {
                  // Rounded after the multiplication: price 1.255 times 10 issued gives 12.55,
                  // while the rounded price would give another value.
                  return Value(trade::r2(r.number("CENAZ") * issued(r)), 2);
                }),
       computed("Column12", "Uwagi", 160, [](const ui::GridRow& r) {
         std::string t = text::alltrim(r.text("UWAGI"));
         if (r.text("EXT_OP") == "T") t += " - pozycja tymczasowa";
         return Value(t);
       })});
  // The row style keeps this pointer and asks the model anew for each row, so the colours follow
  // the current order.
  ProductionOrders* m = &model_;
  // The first rule that holds decides. An order that is not open has white rows whatever was
  // issued; in an open one a line is green when the issued sum equals ZAMOWIONO and yellow
  // otherwise, also when more was issued.
  materials_->set_row_style(ui::first_match(
      {{[m](const ui::GridRow&) { return !m->order().open; }, kWhite},
       {[issued](const ui::GridRow& r) { return issued(r) == r.number("ZAMOWIONO"); }, kGreen}},
      [](const ui::GridRow&) { return kYellow; }));
}

void JuxZlecWindow::connect_controls() {
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
  // The search runs at each change of the text, and the order found is shown at once, without
  // Enter.
  connect(ui_->pole_szukaj, &QLineEdit::textChanged, this, [this](const QString& t) {
    model_.szukaj(t.toStdString());
    orders_->show_current();
    show_order();
  });
  connect(ui_->bt_tog, &QPushButton::clicked, this, [this] {
    // przelacz() returns the new state. The caption names what the next click will do, while the
    // green colour tells that the switch is on.
    const bool on = model_.przelacz();
    ui_->bt_tog->setText(q(on ? "przełącz na aktywne" : "przełącz na wszystkie"));
    paint(ui_->bt_tog, on ? kGreen : kGrey);
    orders_->refresh();
    orders_->show_current();
    show_order();
  });
  for (int i = 1; i <= 10; ++i) {
    QPushButton* b = findChild<QPushButton*>(q("bm" + std::to_string(i)));
    // The handler keeps the button's place, not a warehouse number, and looks the number up when
    // clicked.
    connect(b, &QPushButton::clicked, this, [this, i] {
      const int n = i <= static_cast<int>(model_.buttons.size()) ? model_.buttons[i - 1] : 0;
      ustaw_mag(model_.button_warehouse(n));
    });
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [this, b, i] {
      if (i > static_cast<int>(model_.buttons.size())) return;
      const int n = model_.buttons[i - 1];
      // The right click opens the window for the warehouse's name, so the tooltip is read again
      // from the variable afterwards.
      shell::lib::run_or_tell(cx_, "mag_name", {Value(n)});
      b->setToolTip(q(trade::var_text(cx_, data::warehouse_name_var(n))));
    });
  }
  connect(ui_->bt_prev, &QPushButton::clicked, this,
          [this] { ustaw_mag(model_.step_warehouse(-1)); });
  connect(ui_->bt_next, &QPushButton::clicked, this,
          [this] { ustaw_mag(model_.step_warehouse(1)); });
  for (QLineEdit* e :
       {static_cast<QLineEdit*>(ui_->pole_il), static_cast<QLineEdit*>(ui_->pole_rez),
        static_cast<QLineEdit*>(ui_->pole_cena)})
    ui::number_box(e, 10, 2, false);  // seven integer digits and two decimals
  // textEdited comes from typing alone. The setText() calls in show_line() and show_figures() do
  // not raise it, so showing the model's figures does not feed them back as input.
  connect(ui_->pole_il, &QLineEdit::textEdited, this, [this] {
    model_.quantity_typed(number_of(ui_->pole_il));
    show_figures();
  });
  connect(ui_->pole_rez, &QLineEdit::textEdited, this, [this] {
    model_.reservation_typed(number_of(ui_->pole_rez));
    show_figures();
  });
  // A typed price changes neither of the figures in show_figures(), so no box is renewed here.
  connect(ui_->pole_cena, &QLineEdit::textEdited, this,
          [this] { model_.price_typed(number_of(ui_->pole_cena)); });
  // The letter is copied into a std::string for the handler, which outlives the loop.
  for (auto [b, letter] : {std::pair{ui_->bt_s, "S"}, {ui_->bt_p, "P"}, {ui_->bt_e, "E"}})
    connect(b, &QPushButton::clicked, this, [this, l = std::string(letter)] {
      model_.status_chosen(l);
      ui_->lab_status->setText(q(l));
    });
  connect(ui_->bt_nowy, &QPushButton::clicked, this, [this] {
    // Entry mode has to come first, because znajdz() returns at once in any mode but 'N'.
    tryb_poz("N");
    znajdz();
  });
  connect(ui_->bt_szukaj, &QPushButton::clicked, this, [this] { znajdz(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { zapisz_rez(); });
  connect(ui_->bt_usun, &QPushButton::clicked, this, [this] { usun(); });
  connect(ui_->bt_inne, &QPushButton::clicked, this, [this] {
    // The stock window may leave another warehouse chosen, so the present one is noted and set
    // again afterwards, which also refreshes the materials.
    const int back = model_.warehouse();
    shell::lib::run_or_tell(cx_, "pok_stany", {Value(model_.line().indeks, 0)});
    ustaw_mag(back);
  });
  connect(ui_->bt_rw, &QPushButton::clicked, this, [this] { wystaw_rw(false); });
  connect(ui_->bt_rwk, &QPushButton::clicked, this, [this] { wystaw_rw(true); });
  connect(ui_->bt_zamknij, &QPushButton::clicked, this, [this] { zamknij(); });
  connect(ui_->bt_karta, &QPushButton::clicked, this, [this] { karta(); });
  connect(ui_->bt_pobierz, &QPushButton::clicked, this, [this] { pobierz(); });
  connect(ui_->bt_info, &QPushButton::clicked, this, [this] { szczegoly(); });
  connect(ui_->bt_pw, &QPushButton::clicked, this, [this] { wystaw_pw(); });
  // The three row_changed handlers pass on a change of row by the user and ignore those raised
  // while show_order() or show_operation() refreshes the grids. Moving to another material line
  // leaves entry mode.
  connect(materials_, &ui::GridView::row_changed, this, [this] {
    if (!filling_) tryb_poz("S");
  });
  connect(orders_, &ui::GridView::row_changed, this, [this] {
    if (!filling_) pok_zlec();
  });
  connect(operations_, &ui::GridView::row_changed, this, [this] {
    if (!filling_) pok_oper();
  });
}

// Number 0 stands for no warehouse and changes nothing. If the model cannot switch, the window
// closes; otherwise the grid, the label and the button colours follow the new warehouse.
void JuxZlecWindow::ustaw_mag(int n) {
  if (n == 0) return;
  if (!model_.ustaw_mag(n)) {
    close();
    return;
  }
  materials_->refresh();
  ui_->lab_mag->setText(q(model_.warehouse_label()));
  for (size_t i = 0; i < model_.buttons.size(); ++i)
    paint(findChild<QPushButton*>(q("bm" + std::to_string(i + 1))),
          model_.buttons[i] == n ? kGreen : kGrey);
}

void JuxZlecWindow::lista_zlec() {
  model_.lista_zlec();
  orders_->refresh();
  orders_->show_current();
  show_order();
}

void JuxZlecWindow::pok_zlec() {
  model_.pok_zlec();
  show_order();
}

void JuxZlecWindow::pok_oper() {
  model_.pok_oper();
  show_operation();
}

// Reads the materials again and renews the line panel; wystaw_rw() uses it to show what an issue
// changed.
void JuxZlecWindow::pok_mat() {
  model_.pok_mat();
  materials_->refresh();
  show_line();
}

// Any mode other than "N" is taken as 'S'.
void JuxZlecWindow::tryb_poz(const QString& mode) {
  model_.tryb_poz(mode == "N" ? 'N' : 'S');
  show_line();
}

void JuxZlecWindow::znajdz() {
  if (model_.line().mode != 'N') return;
  // The choice comes back through glob_indeks. It is cleared first, so leaving the goods window
  // without a choice gives 0 and not the item picked the time before.
  trade::set_var(cx_, "glob_indeks", Value(0));
  shell::lib::run_or_tell(cx_, "get_tow", {Value(1), Value("S")});
  model_.goods_chosen(trade::var_num(cx_, "glob_indeks"));
  show_line();
  // With an item found the quantity is the next thing to type; without one the focus stays where
  // it was.
  if (model_.line().indeks != 0) ui_->pole_il->setFocus();
}

void JuxZlecWindow::zapisz_rez() {
  if (model_.line().mode != 'N') return;
  model_.zapisz_rez();
  materials_->refresh();
  show_line();
  // Mode 'S' after the call means the entry has ended, and the focus moves on to the next new
  // line. If the model stays in 'N', the user remains in the entry.
  if (model_.line().mode == 'S') ui_->bt_nowy->setFocus();
}

void JuxZlecWindow::usun() {
  model_.usun();
  materials_->refresh();
  show_line();
}

void JuxZlecWindow::wystaw_rw(bool correction) {
  const OrderPanel& o = model_.order();
  // The order's flags are tested here as well as on the buttons, a correction by rwk and a plain
  // issue by rw.
  if (!(correction ? o.rwk : o.rw)) return;
  Value date = Value(Date());
  // An empty date, the "---" text or one that does not parse is passed on as an empty date.
  if (o.present && !o.data.empty() && o.data != "---")
    if (auto d = text::ctod(o.data)) date = Value(*d);
  shell::lib::run_or_tell(cx_, "ser_rw",
                          {Value(correction ? "RWK" : "RW"), Value("P"), Value(o.zlecenie, 0), date,
                           Value(o.opis), Value(model_.operation().lp, 0)});
  pok_mat();
}

void JuxZlecWindow::zamknij() {
  if (!model_.order().can_close) return;
  // If close_order() returns false, the panel and the buttons stay as they were.
  if (!close_order(cx_, model_.order_number())) return;
  // A closed order offers no issue any more, at once.
  model_.order_closed();
  orders_->refresh();
  // show_line() also sets the issue and close buttons from the order's flags, so it is enough to
  // turn them off here.
  show_line();
}

void JuxZlecWindow::karta() {
  const OperationPanel& op = model_.operation();
  // The operation's header is set before the card is printed; pobierz() keeps the same order.
  set_operation_header(cx_, op);
  print_tech_card(cx_, op.indeks, op.ilosc);
}

void JuxZlecWindow::pobierz() {
  const OperationPanel& op = model_.operation();
  set_operation_header(cx_, op);
  // The header and the card are made first, because the call below reads the oper_ variables at
  // the moment its arguments are built.
  make_tech_card(cx_, op.indeks, op.ilosc, "NO");
  shell::lib::run_or_tell(
      cx_, "get_mat",
      {Value(model_.order_number(), 0), Value(op.lp, 0), cx_.vars->get("oper_ind"),
       cx_.vars->get("oper_opis"), cx_.vars->get("oper_ilosc"), cx_.vars->get("oper_produkt")});
  // The material window may have changed the operation's lines, so the operation is read again
  // together with everything shown under it.
  pok_oper();
}

void JuxZlecWindow::szczegoly() {
  shell::lib::run_or_tell(cx_, "jux_info",
                          {Value(model_.order_number(), 0), Value(model_.operation().lp, 0)});
}

void JuxZlecWindow::wystaw_pw() {
  shell::lib::run_or_tell(cx_, "jux_pw",
                          {Value(model_.order_number(), 0), Value(model_.operation().lp, 0)});
}

void JuxZlecWindow::activated() {
  rebuild_if_lost();
}

// Runs when the window becomes active. If the model reports its lists lost, the current order is
// read again; otherwise nothing happens, so switching between windows costs no reload.
void JuxZlecWindow::rebuild_if_lost() {
  if (!model_.lists_lost()) return;
  pok_zlec();
}

// The two figures that follow from a typed quantity or reservation. They are kept apart from
// show_line() so that typing a quantity does not rewrite the quantity box itself.
void JuxZlecWindow::show_figures() {
  const LinePanel& l = model_.line();
  ui_->pole_rez->setText(n3(l.rezerwacja));
  ui_->pole_dozam->setText(n3(l.do_zam));
}

void JuxZlecWindow::show_line() {
  const LinePanel& l = model_.line();
  // The quantity, reservation and price boxes accept typing in entry mode alone; an existing line
  // is shown read-only.
  const bool entry = l.mode == 'N';
  ui_->pole_indeks->setText(q(trade::int_text(l.indeks)));
  ui_->pole_nazwa->setText(q(l.nazwa));
  ui_->pole_kod_m->setText(q(l.kod_prod));
  ui_->pole_lokal->setText(q(l.lokal));
  ui_->lab_jm->setText(q(l.jm));
  ui_->lab_sysmag->setText(q(l.sysmag));
  ui_->pole_il->setText(n3(l.ilosc));
  ui_->pole_porw->setText(n3(l.po_rw));
  ui_->pole_stan->setText(n3(l.stan));
  ui_->pole_stan_dp->setText(n3(l.stan_dp));
  ui_->pole_cena->setText(q(text::alltrim(text::str(l.cena, 12, 2))));
  ui_->lab_status->setText(q(l.status));
  show_figures();
  for (QLineEdit* e :
       {static_cast<QLineEdit*>(ui_->pole_il), static_cast<QLineEdit*>(ui_->pole_rez),
        static_cast<QLineEdit*>(ui_->pole_cena)})
    e->setReadOnly(!entry);
  ui_->bt_zapisz->setEnabled(l.can_save);
  ui_->bt_szukaj->setEnabled(l.can_find);
  ui_->bt_nowy->setEnabled(l.can_add);
  ui_->bt_usun->setEnabled(l.can_delete);
  ui_->bt_inne->setEnabled(l.indeks != 0);
  // These three depend on the order, not on the line. They are set here because every chain of
  // show_ calls ends in this method.
  ui_->bt_rw->setEnabled(model_.order().rw);
  ui_->bt_rwk->setEnabled(model_.order().rwk);
  ui_->bt_zamknij->setEnabled(model_.order().can_close);
}

void JuxZlecWindow::show_order() {
  // Refreshing the operations grid can raise row_changed, which would call pok_oper() in the
  // middle of the update.
  filling_ = true;
  const OrderPanel& o = model_.order();
  ui_->pole_zlec->setText(q(trade::int_text(o.zlecenie)));
  ui_->pole_data->setText(q(o.data));
  ui_->pole_zam->setText(q(o.num_zam));
  ui_->pole_prior->setText(q(o.priorytet));
  ui_->pole_opis->setText(q(o.opis));
  ui_->pole_klient->setText(q(trade::int_text(o.kontrahent)));
  ui_->pole_klient_txt->setPlainText(q(o.klient));
  operations_->refresh();
  operations_->show_current();
  // The flag is a plain bool, not a counter: show_operation() sets and clears it again for its own
  // refreshes.
  filling_ = false;
  show_operation();
}

void JuxZlecWindow::show_operation() {
  filling_ = true;
  const OperationPanel& p = model_.operation();
  ui_->pole_lp->setText(q(trade::int_text(p.lp)));
  ui_->pole_oper->setText(q(trade::int_text(p.operacja)));
  ui_->pole_opis_op->setText(q(text::rtrim(p.opis)));
  ui_->pole_ind->setText(q(trade::int_text(p.indeks)));
  ui_->pole_kod->setText(q(text::rtrim(p.kod_prod)));
  ui_->pole_naz->setText(q(text::rtrim(p.nazwa)));
  ui_->pole_ilosc->setText(n3(p.ilosc));
  ui_->pole_jm->setText(q(text::rtrim(p.jedn_miary)));
  ui_->pole_od->setText(q(p.start));
  ui_->pole_do->setText(q(p.end));
  ui_->pole_masz->setText(q(trade::int_text(p.maszyna)));
  ui_->pole_masz_txt->setText(q(p.machine));
  workers_->refresh();
  materials_->refresh();
  filling_ = false;
  // Last, once the grids are renewed and the flag is down, the line panel is filled from the
  // model.
  show_line();
}

bool jux_zlec(Context& cx, int warehouse) {
  // The window needs a QApplication, not just a core application, and an open session; without
  // either the call returns false.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !cx.session) return false;
  if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
  // One window at a time under the key "zlec_obj". A second call brings it to the front and
  // returns true, and its warehouse argument is not used.
  if (cx.windows->bring_to_front("zlec_obj")) return true;
  const auto opened = cx.windows->open("zlec_obj", [&]() -> QWidget* {
    auto* w = new JuxZlecWindow(cx, warehouse);
    // The window is not modal and outlives this call, so Qt deletes it when it is closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  return opened.window != nullptr;
}

void register_jux_zlec(Registry& r) {
  // The warehouse is the first argument or, when none is given, the variable mag_akt with 1 as its
  // default.
  auto mag = [](Context& cx, const std::vector<Value>& a) {
    return a.empty() ? static_cast<int>(trade::var_num(cx, "mag_akt", 1))
                     : static_cast<int>(a[0].number());
  };
  ui::add_window_class(
      r, "jux_zlec",
      [mag](Context& cx, std::vector<Value>& a) -> QWidget* {
        return new JuxZlecWindow(cx, mag(cx, a));
      },
      false);
  // The class above makes a window at each call, while this entry goes through jux_zlec() and so
  // keeps to a single one.
  r.add("jux_zlec",
        [mag](Context& cx, std::vector<Value>& a) { return Value(jux_zlec(cx, mag(cx, a))); });
}

}  // namespace qel::production
