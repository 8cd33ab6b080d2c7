/*
 * Builds the service reservations window and keeps it in step with its model. Two grids read the
 * ZLC and RAKT cursors directly, while the order and line boxes are filled from the model's
 * OrderPanel and LinePanel. A click or key goes to a model call first, and then as much as needed
 * is drawn again: show_all for grids and boxes, show_order or show_panel for one part. Drawing
 * itself sets off grid and check box signals, so filling_ marks that time and the handlers
 * concerned leave at once. Work belonging to other programs is started by name through
 * run_or_tell, after which the order is usually read again. The last function registers the window
 * under "ser_rez".
 */
#include "service/reservation/ser_rez_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/warehouses/mag_name_window.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/left_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "shell/settings/std_param.h"
#include "trade/documents/library.h"
#include "trade/trade_env.h"
#include "ui_ser_rez_window.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
// The three formatters differ in decimals only: n3 serves quantities, n2 prices and n1 discount
// percentages. The fixed width pads the number on the left, hence the trim: 2.5 becomes "2.500",
// "2.50" or "2.5".
QString n3(double v) {
  return q(text::alltrim(text::str(v, 12, 3)));
}
QString n2(double v) {
  return q(text::alltrim(text::str(v, 12, 2)));
}
QString n1(double v) {
  return q(text::alltrim(text::str(v, 8, 1)));
}

const QColor kGreen(0, 255, 0), kGrey(192, 192, 192), kYellow(255, 255, 0), kRed(255, 0, 0),
    kOrange(255, 165, 0), kWhite(255, 255, 255);

// Replaces the widget's whole style sheet, so any other style set on it is lost. An invalid colour
// clears the sheet and gives the widget its default look back.
void paint(QWidget* w, const QColor& c) {
  w->setStyleSheet(c.isValid() ? QString("background-color: %1").arg(c.name()) : QString());
}

}  // namespace

// The order of steps matters: setupUi creates the widgets that button() and the handlers look for,
// the model is opened before anything reads from it, and the first full drawing comes with
// show_warehouse near the end, when grids and connections exist.
SerRezWindow::SerRezWindow(Context& cx, int warehouse)
    : ui::Window(nullptr, {}), cx_(cx), model_(cx), ui_(std::make_unique<Ui::SerRezWindow>()) {
  ui_->setupUi(this);
  setObjectName("ser_rez");
  setWindowTitle(QString::fromUtf8("Rezerwacje serwisowe"));
  // Must come before build_grids, which attaches to the ZLC and RAKT cursors, and before the loops
  // below, which read the service and warehouse lists.
  model_.open(warehouse);
  build_grids();
  connect_controls();
  for (QLineEdit* e : {ui_->pole_ilosc, ui_->pole_rez, ui_->pole_r2, ui_->pole_cenar})
    ui::comma_is_point(e);
  // Escape works in two steps: from any other control it goes back to the search box, and only
  // from the search box does it close the window.
  set_escape([this] {
    if (ui_->pole_szukaj->hasFocus())
      close();
    else
      ui_->pole_szukaj->setFocus();
  });
  // Buttons count from 1 and service_enabled from 0, so bt_3 reads element 2. A service that is
  // not enabled keeps its place but loses its caption.
  for (int n = 1; n <= 9; ++n) {
    QPushButton* b = button(("bt_" + std::to_string(n)).c_str());
    b->setEnabled(model_.service_enabled[n - 1]);
    if (!model_.service_enabled[n - 1]) b->setText("");
    paint(b, n == model_.chosen_service() ? kGreen : kGrey);
  }
  // The buttons take the warehouses by position, not by number: with the list {1, 12}, bm1 shows
  // "01", bm2 shows "12" and bm3 to bm10 are hidden. A warehouse beyond the tenth gets no button.
  for (int i = 1; i <= 10; ++i) {
    QPushButton* b = button(("bm" + std::to_string(i)).c_str());
    const bool shown = i <= static_cast<int>(model_.warehouses.size());
    b->setVisible(shown);
    if (!shown) continue;
    const int n = model_.warehouses[i - 1];
    b->setText(q(text::pad_left(std::to_string(n), 2, '0')));
    b->setToolTip(q(trade::var_text(cx_, data::warehouse_name_var(n))));
  }
  ui_->bt_plik->setEnabled(model_.part_lists());
  show_warehouse(model_.warehouse());
  set_front_control(ui_->pole_szukaj);
  ui_->pole_szukaj->setFocus();
}

// Defined here because destroying the unique_ptr to the form needs the complete Ui type, which
// ui_ser_rez_window.h supplies to this source.
SerRezWindow::~SerRezWindow() = default;

// Finds a widget by its object name in the form and returns null when there is none. Callers build
// names such as "bt_4" or "bm10" and use the result unchecked, so the form must keep bt_1 to bt_9
// and bm1 to bm10.
QPushButton* SerRezWindow::button(const char* name) const {
  return findChild<QPushButton*>(name);
}
QLineEdit* SerRezWindow::edit(const char* name) const {
  return findChild<QLineEdit*>(name);
}

void SerRezWindow::build_grids() {
  order_src_ = std::make_unique<ui::AliasGridSource>(cx_, "ZLC");
  orders_ = new ui::GridView(*order_src_, ui_->grid_zlc_box);
  orders_->setObjectName("grid_zlc");
  // Makes a column whose value is worked out from the row by a function instead of being read from
  // one field. The header goes through fromUtf8 because of the Polish letters.
  auto computed = [](const char* name, const char* header, int width,
                     std::function<Value(const ui::GridRow&)> f) {
    ui::GridColumn c{.name = name, .header = QString::fromUtf8(header)};
    c.compute = std::move(f);
    c.width = width;
    return c;
  };
  // The column functions outlive this call, so they capture this pointer by value; a reference to
  // the local would dangle once build_grids returns.
  Context* cx = &cx_;
  orders_->set_columns(
      {computed("Column1", "Status", 40,
                [](const ui::GridRow& r) {
                  const std::string o = r.text("STAT_OBS");
                  return Value(o == "O" ? "obs." : o == "Z" ? "zak." : "");
                }),
       order_src_->column("SERWIS", "Ser.", 30), order_src_->column("ZLECENIE", "Zlecenie", 60),
       order_src_->column("DATA", "Data", 70),
       computed("Column5", "Pojazd", 180,
                [cx](const ui::GridRow& r) {
                  const double p = r.number("POZYCJA");
                  return Value("[" + trade::int_text(p) + "]  " + trade::fun_poj(*cx, p, "O"));
                }),
       computed("Column6", "Nr.rej.", 80,
                [cx](const ui::GridRow& r) {
                  return Value(trade::fun_poj(*cx, r.number("POZYCJA"), "R"));
                }),
       computed("Column7", "Klient", 180,
                [cx](const ui::GridRow& r) {
                  const double k = r.number("NABYWCA");
                  return Value("[" + trade::int_text(k) + "]  " + trade::fun_klio(*cx, "O", k));
                }),
       computed("Column8", "Uwagi", 160,
                [](const ui::GridRow& r) {
                  return Value(order_list_remarks(text::alltrim(r.text("TYP_ZLEC")), r.text("TW"),
                                                  text::alltrim(r.text("EDYCJA"))));
                }),
       order_src_->column("TERMIN", "Termin", 70), order_src_->column("TERMIN_G", "Godz.", 40),
       order_src_->column("CZAS_TMP", "Pozost", 50),
       computed("Column12", "Opóźn.", 50, [](const ui::GridRow& r) {
         return Value(trade::int_text(r.number("OPOZNIENIE")));
       })});
  // The order of the rules counts, as the first that fits decides. An order whose STATUS is not
  // "N" is white even if its STAT_OBS is "Z"; among "N" orders "Z" gives green, "O" yellow and the
  // rest orange.
  orders_->set_row_style(
      ui::first_match({{[](const ui::GridRow& r) { return r.text("STATUS") != "N"; }, kWhite},
                       {[](const ui::GridRow& r) { return r.text("STAT_OBS") == "Z"; }, kGreen},
                       {[](const ui::GridRow& r) { return r.text("STAT_OBS") == "O"; }, kYellow}},
                      [](const ui::GridRow&) { return kOrange; }));
  auto* la = new QVBoxLayout(ui_->grid_zlc_box);
  la->setContentsMargins(0, 0, 0, 0);
  la->addWidget(orders_);

  line_src_ = std::make_unique<ui::AliasGridSource>(cx_, "RAKT");
  lines_ = new ui::GridView(*line_src_, ui_->grid_rakt_box);
  lines_->setObjectName("grid_rakt");
  lines_->set_columns(
      {line_src_->column("LICZ_PORZ", "lp.", 30), line_src_->column("INDEKS", "indeks", 60),
       line_src_->column("KOD_PROD", "oznaczenie", 110), line_src_->column("NAZWA", "nazwa", 180),
       line_src_->column("ILOSC", QString::fromUtf8("ilość"), 60),
       computed("Column6", "Mag.", 40,
                [](const ui::GridRow& r) {
                  // System and warehouse share one column: SYSTEM 1 with MAGAZYN 3 reads "1 / 03".
                  return Value(trade::int_text(r.number("SYSTEM")) + " / " +
                               text::pad_left(trade::int_text(r.number("MAGAZYN")), 2, '0'));
                }),
       line_src_->column("REZERWACJA", " rezerwac.", 60),
       line_src_->column("GOTOWE", " do f-ry", 60),
       line_src_->column("REALIZACJA", " zrealiz.", 60),
       computed("Column10", " info", 160,
                [](const ui::GridRow& r) {
                  // A cost line shows the word alone, without discounts. Other lines show both
                  // discounts side by side, not added up: RABAT 5 and RABAT_DOD 2.5 give "Rabat:
                  // 5.0% + 2.5%", after the loyalty mark if TW is "T".
                  if (r.text("STAT_SP") == "K") return Value("KOSZT");
                  std::string t = r.text("TW") == "T" ? "progr.lojaln." : "";
                  t += "   Rabat: " + text::alltrim(text::str(r.number("RABAT"), 8, 1)) + "% + " +
                       text::alltrim(text::str(r.number("RABAT_DOD"), 8, 1)) + "%";
                  return Value(t);
                }),
       computed("Column11", "cena det.", 60,
                [](const ui::GridRow& r) { return Value(trade::r2(r.number("CENAS")), 2); }),
       computed("Column12", "cena nett.", 60,
                [](const ui::GridRow& r) { return Value(trade::r2(r.number("CENAR")), 2); }),
       computed("Column13", "uwagi", 160, [](const ui::GridRow& r) {
         std::string t = text::alltrim(r.text("UWAGI"));
         if (r.text("EXT_OP") == "T") t += " - pozycja tymczasowa";
         return Value(t);
       })});
  // The style asks the model through a pointer each time a row is coloured, so the lines of an
  // order that is not open turn white without the style being set again. With an open order
  // STAT_IL decides: "G" green, "R" red, otherwise grey.
  ServiceReservations* m = &model_;
  lines_->set_row_style(
      ui::first_match({{[m](const ui::GridRow&) { return !m->order().open; }, kWhite},
                       {[](const ui::GridRow& r) { return r.text("STAT_IL") == "G"; }, kGreen},
                       {[](const ui::GridRow& r) { return r.text("STAT_IL") == "R"; }, kRed}},
                      [](const ui::GridRow&) { return kGrey; }));
  auto* lb = new QVBoxLayout(ui_->grid_rakt_box);
  lb->setContentsMargins(0, 0, 0, 0);
  lb->addWidget(lines_);
}

// Called once from the constructor; a second call would connect every handler twice and run each
// action two times per click.
void SerRezWindow::connect_controls() {
  for (int n = 1; n <= 9; ++n)
    connect(button(("bt_" + std::to_string(n)).c_str()), &QPushButton::clicked, this,
            [this, n] { choose_service(n); });
  connect(ui_->bt_tog, &QPushButton::clicked, this, [this] {
    model_.toggle();
    const bool all = model_.all_orders();
    // The caption names what the next click does, not the present state: while all orders are
    // listed it offers the active ones, and green marks that the wider list is on.
    ui_->bt_tog->setText(QString::fromUtf8(all ? "przełącz na aktywne" : "przełącz na wszystkie"));
    paint(ui_->bt_tog, all ? kGreen : kGrey);
    show_all();
  });
  connect(ui_->pole_szukaj, &QLineEdit::textChanged, this, [this](const QString& t) {
    model_.search(t.toStdString());
    show_all();
  });
  // Delete in an empty search box has nothing to erase, so it moves the focus on and the key is
  // used up. With text in the box it returns false and the key edits as usual.
  set_key_preview([this](QKeyEvent& e) {
    if (e.key() == Qt::Key_Delete && ui_->pole_szukaj->hasFocus() &&
        ui_->pole_szukaj->text().isEmpty()) {
      focusNextChild();
      return true;
    }
    return false;
  });
  connect(orders_, &ui::GridView::row_changed, this, [this] {
    // show_all refreshes the grids and sets their current rows, which can raise this signal again.
    // Without the guard, order_chosen and show_all would call each other in a loop.
    if (filling_) return;
    model_.order_chosen();
    show_all();
  });
  connect(lines_, &ui::GridView::row_changed, this, [this] {
    if (filling_) return;
    model_.line_chosen();
    show_panel();
  });
  for (int i = 1; i <= 10; ++i)
    connect(button(("bm" + std::to_string(i)).c_str()), &QPushButton::clicked, this, [this, i] {
      if (i <= static_cast<int>(model_.warehouses.size())) show_warehouse(model_.warehouses[i - 1]);
    });
  connect(ui_->bt_prev, &QPushButton::clicked, this,
          [this] { show_warehouse(model_.step_warehouse(-1)); });
  connect(ui_->bt_next, &QPushButton::clicked, this,
          [this] { show_warehouse(model_.step_warehouse(1)); });
  connect(ui_->bt_vin, &QPushButton::clicked, this, [this] {
    // The box's read-only flag is the state of this button: the first click opens the box and
    // renames the button to "zap.", the second saves the text and locks it again. show_order
    // relies on the same flag.
    if (ui_->pole_vin->isReadOnly()) {
      ui_->pole_vin->setReadOnly(false);
      ui_->bt_vin->setText("zap.");
      ui_->pole_vin->setFocus();
      return;
    }
    model_.save_vin(ui_->pole_vin->text().toStdString());
    ui_->pole_vin->setReadOnly(true);
    ui_->bt_vin->setText("kor.");
    ui_->bt_vin->setEnabled(model_.order().vin_fix);
  });
  connect(ui_->bt_cena, &QPushButton::clicked, this, [this] {
    // Disabled while the price choice runs; show_order at the end enables it again if an order is
    // present.
    ui_->bt_cena->setEnabled(false);
    const std::string before = model_.order().price_type;
    const QPoint at = ui_->bt_cena->mapTo(this, QPoint(0, 0));
    shell::lib::run_or_tell(cx_, "get_cen",
                            {Value(at.y(), 0), Value(at.x(), 0), Value(before),
                             Value(model_.order().nabywca, 0), Value(0)});
    // The answer comes back in the variable glob_cen, not as a return value. `before` is a copy
    // taken ahead of the call, so it can serve as the fallback and show whether the type really
    // changed; only then is the model told.
    const std::string chosen = trade::var_text(cx_, "glob_cen", before);
    if (chosen != before) model_.set_price_type(chosen);
    show_order();
  });
  connect(ui_->bt_rw, &QPushButton::clicked, this, [this] { bt_rw(false); });
  connect(ui_->bt_rwk, &QPushButton::clicked, this, [this] { bt_rw(true); });
  connect(ui_->bt_epc, &QPushButton::clicked, this, [this] { bt_epc(); });
  ui_->bt_epc->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_->bt_epc, &QWidget::customContextMenuRequested, this,
          [this] { shell::lib::run_or_tell(cx_, "ewis_has"); });
  for (int i = 1; i <= 10; ++i) {
    QPushButton* b = button(("bm" + std::to_string(i)).c_str());
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [this, b, i] {
      if (i > static_cast<int>(model_.warehouses.size())) return;
      const int n = model_.warehouses[i - 1];
      shell::lib::run_or_tell(cx_, "mag_name", {Value(n)});
      // The name may have been changed in mag_name, so the tooltip is read anew from the
      // warehouse's variable.
      b->setToolTip(q(trade::var_text(cx_, data::warehouse_name_var(n))));
    });
  }
  connect(ui_->bt_plik, &QPushButton::clicked, this, [this] {
    const OrderPanel& o = model_.order();
    shell::lib::run_or_tell(
        cx_, "ser_plik",
        {Value(o.nabywca, 0), Value(o.zlecenie, 0), Value(o.pozycja, 0), Value(model_.warehouse()),
         Value(model_.panel().prices.r1, 1), Value(model_.panel().prices.r2, 1)});
    // The called program may have changed the order's lines, so the same order is chosen again to
    // reload it before drawing; offer, bt_epc and bt_rw end the same way.
    model_.order_chosen();
    show_all();
  });
  connect(ui_->bt_zam, &QPushButton::clicked, this, [this] { offer(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
  connect(ui_->bt_nowy, &QPushButton::clicked, this, [this] { bt_nowy(); });
  connect(ui_->bt_szukaj, &QPushButton::clicked, this, [this] { bt_szukaj(); });
  connect(ui_->bt_inne, &QPushButton::clicked, this, [this] {
    // Remembered before the call, so that the window returns to this warehouse afterwards whatever
    // the stock view did.
    const int back = model_.warehouse();
    shell::lib::run_or_tell(cx_, "pok_stany", {Value(model_.panel().form.indeks, 0)});
    show_warehouse(back);
  });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { bt_zapisz(); });
  connect(ui_->bt_popraw, &QPushButton::clicked, this, [this] { bt_popraw(); });
  connect(ui_->bt_usun, &QPushButton::clicked, this, [this] { bt_usun(); });
  connect(ui_->bt_dorez, &QPushButton::clicked, this, [this] { bt_dorez(); });
  for (auto [b, letter] : {std::pair{ui_->bt_s, "S"}, {ui_->bt_p, "P"}, {ui_->bt_e, "E"}})
    connect(b, &QPushButton::clicked, this, [this, l = std::string(letter)] {
      model_.kind(l);
      ui_->pole_kind->setText(q(l));
    });
  // Typing reacts on the typed text; the box keeps what was typed.
  connect(ui_->pole_ilosc, &QLineEdit::textEdited, this, [this] {
    // Only the boxes that depend on the quantity are rewritten. A full show_panel would turn a
    // typed "2" into "2.000" under the user's cursor. Setting pole_rez from here does not start
    // its own handler, since textEdited reacts to the user's typing and not to setText.
    model_.quantity_typed(ui::typed_number(ui_->pole_ilosc));
    ui_->pole_rez->setText(n3(model_.panel().form.rezerwacja));
    ui_->pole_dozam->setText(n3(model_.panel().to_order));
  });
  connect(ui_->pole_rez, &QLineEdit::textEdited, this, [this] {
    model_.reservation_typed(ui::typed_number(ui_->pole_rez));
    ui_->pole_dozam->setText(n3(model_.panel().to_order));
  });
  connect(ui_->ch_tmp, &QCheckBox::toggled, this, [this](bool on) {
    // toggled also fires when show_panel sets the box from the model; without the guard, merely
    // showing a temporary line would count as the user ticking it.
    if (filling_) return;
    model_.temporary_ticked(on);
    ui_->pole_dozam->setText(n3(model_.panel().to_order));
    ui_->ch_tmp->setStyleSheet(on ? "color: red" : "");
  });
  // Left, changed or not, the discount and the realisation price keep the limit.
  ui::on_left(ui_->pole_r2, this, [this] {
    // Leaving the box is reported in mode "S" too, when it is read-only; the check keeps a line
    // that is only shown from being recalculated. The whole panel is drawn afterwards because the
    // discount, the prices and the margin hang together.
    if (ui_->pole_r2->isReadOnly()) return;
    model_.r2_left(ui::typed_number(ui_->pole_r2));
    show_panel();
  });
  ui::on_left(ui_->pole_cenar, this, [this] {
    if (ui_->pole_cenar->isReadOnly()) return;
    model_.realisation_left(ui::typed_number(ui_->pole_cenar));
    show_panel();
  });
  connect(ui_->pole_lp, &QLineEdit::textEdited, this,
          [this](const QString& t) { model_.line_number(t.toDouble()); });
}

// Runs from its own button and, when take_offer says it is due, ahead of a new line or the "EPC"
// catalogue. The arguments are copied into Values before the call, so reloading the order later
// cannot disturb them.
void SerRezWindow::offer() {
  const OrderPanel& o = model_.order();
  shell::lib::run_or_tell(cx_, "ser_zam",
                          {Value(o.nabywca, 0), Value(o.zlecenie, 0), Value(o.pozycja, 0)});
  model_.order_chosen();
  show_all();
}

// Coming back to the window reloads the lists, unless skip_next_rebuild was called beforehand, as
// bt_szukaj does.
void SerRezWindow::activated() {
  model_.activated();
  show_all();
}

void SerRezWindow::choose_service(int n) {
  QPushButton* b = button(("bt_" + std::to_string(n)).c_str());
  // A refused service only turns its own button yellow; the chosen one stays green and the lists
  // stay as they were. The next successful choice greys all nine first, which also removes such a
  // yellow.
  if (!model_.choose_service(n)) {
    paint(b, kYellow);
    return;
  }
  for (int i = 1; i <= 9; ++i) paint(button(("bt_" + std::to_string(i)).c_str()), kGrey);
  paint(b, kGreen);
  show_all();
}

// filling_ is a plain flag, not a counter, and show_panel clears it when it ends. The grids must
// therefore be finished before show_panel is called; a call between them would lift the guard too
// early.
void SerRezWindow::show_all() {
  filling_ = true;
  orders_->refresh();
  orders_->show_current();
  lines_->refresh();
  lines_->show_current();
  filling_ = false;
  show_order();
  show_panel();
}

void SerRezWindow::show_order() {
  const OrderPanel& o = model_.order();
  // Numbers are blanked when there is no order, since a 0 would look like a real value; the texts
  // simply show the defaults of OrderPanel, such as "---" for the dates.
  ui_->pole_zlec->setText(o.present ? q(trade::int_text(o.zlecenie)) : QString());
  ui_->pole_typ->setText(q(o.typ_text));
  ui_->pole_data->setText(q(o.data));
  ui_->pole_termin->setText(q(o.termin));
  ui_->pole_extra->setText(q(o.extra));
  ui_->pole_poj->setText(q(o.vehicle));
  ui_->pole_nrrej->setText(q(o.nr_rej));
  // While the user is correcting the VIN, a redraw must not overwrite what has been typed.
  if (ui_->pole_vin->isReadOnly()) ui_->pole_vin->setText(q(o.vin));
  ui_->pole_licz->setText(o.present ? q(o.licznik) : QString());
  ui_->pole_kat->setText(q(o.category));
  ui_->pole_nab->setText(o.present ? q(trade::int_text(o.nabywca) + "\n" + o.buyer) : QString());
  ui_->pole_rabat->setText(q(o.rabat_label));
  ui_->bt_cena->setText(q(o.price_type));
  ui_->bt_cena->setEnabled(o.present);
  // An open VIN box keeps the button enabled even if vin_fix is false, otherwise the correction
  // could not be finished.
  ui_->bt_vin->setEnabled(o.present && (o.vin_fix || !ui_->pole_vin->isReadOnly()));
  ui_->lbl_mag->setText(q(model_.caption()));
}

// Fills the boxes from the model and then sets what may be used. Both "N" and "K" count as
// editing; in "S" the boxes are read-only. Text typed but not passed to the model is replaced
// here.
void SerRezWindow::show_panel() {
  filling_ = true;
  const LinePanel& p = model_.panel();
  const LineForm& f = p.form;
  const bool edit = p.mode != 'S';
  // An indeks of 0 means no goods are chosen; quantities and prices are then left empty instead of
  // reading "0.000" or "0.00".
  const bool has_goods = f.indeks != 0;
  ui_->pole_indeks->setText(has_goods ? q(trade::int_text(f.indeks)) : QString());
  ui_->pole_nazwa->setText(q(f.nazwa));
  ui_->pole_nazwa->setStyleSheet(p.loyalty ? "background-color: cyan" : "");
  ui_->pole_kod->setText(q(f.kod_prod));
  ui_->pole_jm->setText(q(p.unit));
  auto num = [](double v, bool shown, QString (*fmt)(double)) {
    return shown ? fmt(v) : QString();
  };
  ui_->pole_ilosc->setText(num(f.ilosc, has_goods, n3));
  ui_->pole_rez->setText(num(f.rezerwacja, has_goods, n3));
  ui_->pole_got->setText(num(p.gotowe, has_goods, n3));
  ui_->pole_real->setText(num(p.realizacja, has_goods, n3));
  ui_->pole_stan->setText(num(p.stan, has_goods, n3));
  ui_->pole_dysp->setText(num(f.available, has_goods, n3));
  ui_->pole_dozam->setText(num(p.to_order, has_goods, n3));
  ui_->pole_kind->setText(q(f.stat_zam));
  ui_->pole_lp->setText(q(text::pad_left(trade::int_text(f.licz_porz), 2, '0')));
  ui_->pole_sysmag->setText(q(p.sys_mag));
  ui_->pole_cenas->setText(num(p.prices.retail, has_goods, n2));
  ui_->pole_r1->setText(n1(p.prices.r1));
  ui_->pole_r2->setText(n1(p.prices.r2));
  ui_->pole_cenar->setText(num(p.prices.realisation, has_goods, n2));
  ui_->pole_cenab->setText(num(p.prices.gross, has_goods, n2));
  ui_->pole_marza->setText(q(p.margin.text));
  ui_->pole_marza->setStyleSheet(p.margin.red ? "color: red" : "");
  ui_->pole_lokal->setText(q(p.location));
  ui_->pole_grr->setText(q(p.group));
  ui_->pole_oddz->setText(q(p.branches));
  ui_->pole_kat1->setText(q(p.category));
  ui_->ch_tmp->setChecked(f.temporary);
  ui_->ch_tmp->setStyleSheet(f.temporary ? "color: red" : "");
  for (QLineEdit* e : {ui_->pole_ilosc, ui_->pole_rez, ui_->pole_r2, ui_->pole_cenar, ui_->pole_lp})
    e->setReadOnly(!edit);
  ui_->ch_tmp->setEnabled(edit);
  ui_->bt_zapisz->setEnabled(edit);
  // Goods can be searched for a new line only; a correction keeps the goods of its line.
  ui_->bt_szukaj->setEnabled(p.mode == 'N');
  const OrderPanel& o = model_.order();
  // Adding, deleting and correcting need an open order and no edit in progress. bt_rwk below asks
  // only for an order, so it also works on one that is no longer open, and bt_zam depends on the
  // buyer's open order lines instead.
  const bool rest = !edit && o.present && o.open;
  for (QPushButton* b : {ui_->bt_nowy, ui_->bt_usun, ui_->bt_popraw}) b->setEnabled(rest);
  ui_->bt_rw->setEnabled(!edit && o.present && o.open);
  ui_->bt_rwk->setEnabled(!edit && o.present);
  ui_->bt_dorez->setEnabled(!edit && o.present && o.open);
  ui_->bt_zam->setEnabled(!edit && o.customer_orders);
  ui_->bt_inne->setEnabled(has_goods);
  filling_ = false;
}

// The model is asked only if the number differs or the area MG is not open, but the title, button
// colours and grids are drawn in either case. That is why the constructor can call it with the
// warehouse already current.
void SerRezWindow::show_warehouse(int n) {
  if (n != model_.warehouse() || !cx_.session->area("MG")) {
    if (cx_.dialogs) {
      ui::Notice wait =
          cx_.dialogs->notice("Inicjowanie magazynu numer: " + std::to_string(n) + ", czekaj...");
      // On refusal the model keeps the former warehouse, and leaving here keeps the title and the
      // green button matching it.
      if (!model_.show_warehouse(n)) return;
    } else if (!model_.show_warehouse(n)) {
      return;
    }
  }
  setWindowTitle(q(model_.caption()));
  for (int i = 1; i <= static_cast<int>(model_.warehouses.size()) && i <= 10; ++i)
    paint(button(("bm" + std::to_string(i)).c_str()),
          model_.warehouses[i - 1] == model_.warehouse() ? kGreen : kGrey);
  show_all();
}

void SerRezWindow::bt_nowy() {
  // The offer comes first because it reloads the order, which would disturb a new line already
  // begun. The search button gets the focus only if the model really entered mode "N".
  if (model_.take_offer()) offer();
  model_.bt_nowy();
  show_panel();
  if (model_.panel().mode == 'N') ui_->bt_szukaj->setFocus();
}

void SerRezWindow::bt_szukaj() {
  if (model_.panel().mode != 'N') return;
  // Must be set before the search opens: closing it activates this window again, and the rebuild
  // would then run in the middle of entering the new line.
  model_.skip_next_rebuild();
  // Cleared first, so that leaving the search without a choice hands goods_chosen 0, its "no
  // choice", and not the goods picked last time.
  trade::set_var(cx_, "glob_indeks", Value(0));
  shell::lib::run_or_tell(cx_, "get_tow", {Value(1), Value("S")});
  model_.goods_chosen(trade::var_num(cx_, "glob_indeks"));
  show_panel();
  ui_->pole_ilosc->setFocus();
  ui_->pole_ilosc->selectAll();
}

void SerRezWindow::bt_zapisz() {
  if (model_.bt_zapisz() == SaveResult::Saved)
    show_all();
  else
    show_panel();
  // With no goods, or once the panel is back in mode "S", the next step is a new line. Otherwise
  // the focus is left alone so that the entry can be continued.
  if (!model_.panel().form.indeks || model_.panel().mode == 'S') ui_->bt_nowy->setFocus();
}

void SerRezWindow::bt_popraw() {
  if (model_.bt_popraw()) {
    // Drawn before the focus moves, as this is what lifts the read-only state of the quantity box.
    show_panel();
    ui_->pole_ilosc->setFocus();
    ui_->pole_ilosc->selectAll();
  }
}

void SerRezWindow::bt_usun() {
  if (model_.bt_usun() == DeleteResult::Deleted) show_all();
}

void SerRezWindow::bt_dorez() {
  model_.bt_dorez();
  show_all();
}

void SerRezWindow::bt_epc() {
  const OrderPanel& o = model_.order();
  if (!o.present) return;
  if (!trade::is_open(*cx_.session, "CEN_ZEW")) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Zdefiniuj położenie cennika zewnętrznego... ('cenniki zewnętrzne')...",
                        "Nic z tego...", 4);
    return;
  }
  // A full VIN has 17 characters; surrounding blanks are trimmed before counting, so a padded
  // field does not fail for its padding.
  if (text::length(text::alltrim(o.vin)) != 17) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Numer VIN ma niewłaściwą długość... popraw na karcie pojazdu...",
                        "Nic z tego...", 4);
    return;
  }
  // `o` refers to the model's own panel, so after an offer the values passed below are those of
  // the reloaded order.
  if (model_.take_offer()) offer();
  shell::lib::run_or_tell(
      cx_, "ewis_epc",
      {Value("VUD"), Value(o.pozycja, 0), Value(o.zlecenie, 0), Value(0), Value(o.price_type),
       Value(model_.panel().prices.r1, 1), Value(0), Value(o.typ_zlec)});
  model_.order_chosen();
  show_all();
}

void SerRezWindow::bt_rw(bool correction) {
  const OrderPanel& o = model_.order();
  if (!o.present) return;
  // Parameter 16 blocks RW documents for orders of type "K", the cost estimates named in the
  // message. A correction, RWK, is not held back by it.
  if (!correction && o.typ_zlec == "K" &&
      shell::settings::param_on(trade::var_text(cx_, "std_param"), 16)) {
    if (cx_.dialogs)
      cx_.dialogs->tell(
          "Możliwość wystawiania dokumentów RW do kosztorysów została zablokowana przez "
          "Administratora...",
          "Nic z tego...", 4);
    return;
  }
  const int back = model_.warehouse();
  // Pending writes go out before ser_rw works on the same order. Afterwards the warehouse is
  // restored first, and only then is the order chosen again and drawn.
  cx_.session->flush();
  shell::lib::run_or_tell(cx_, "ser_rw",
                          {Value(correction ? "RWK" : "RW"), Value("S"), Value(o.zlecenie, 0),
                           Value(o.order_date), Value(o.typ_text), Value(o.pozycja, 0)});
  cx_.session->flush();
  show_warehouse(back);
  model_.order_chosen();
  show_all();
}

void register_ser_rez(Registry& r) {
  // The first argument is the warehouse number; without one, the variable mag_akt is used, with 1
  // as the fallback.
  auto make = [](Context& cx, std::vector<Value>& a) -> QWidget* {
    const int mg = a.empty() ? static_cast<int>(trade::var_num(cx, "mag_akt", 1))
                             : static_cast<int>(a[0].number());
    return new SerRezWindow(cx, mg);
  };
  ui::add_window_class(r, "ser_rez", make, false);
  r.add("ser_rez", [make](Context& cx, std::vector<Value>& a) {
    // Widgets need a QApplication; where only a core application or none exists, the call answers
    // false without building anything.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Value(false);
    if (!cx.windows) cx.windows = std::make_shared<ui::WindowRegistry>();
    // The window is kept under the key "zlec_obj", and one already open there is only brought
    // forward, its arguments ignored: calling with warehouse 3 while it stands on 1 leaves it on
    // 1.
    if (cx.windows->bring_to_front("zlec_obj")) return Value(true);
    const auto opened = cx.windows->open("zlec_obj", [&]() -> QWidget* {
      QWidget* w = make(cx, a);
      // Closing the window also deletes it, so a later call builds a new one and opens the model
      // afresh.
      w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
    return Value(opened.window != nullptr);
  });
}

}  // namespace qel::service
