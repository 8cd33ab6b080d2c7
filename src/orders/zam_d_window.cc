/*
 * Adapts the common orders frame to supplier orders, with headers from ZMA_D and lines from
 * RZMP_D. The handlers copy control values into the SupplierOrders model m_, run one of its
 * operations and then call refresh(), which sets the controls from the model's state. Values typed
 * but not yet copied into the model can therefore be lost in a refresh, so saving and adding read
 * the fields first.
 */
#include "orders/zam_d_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "orders/order_list_columns.h"
#include "orders/printout.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/utf8.h"
#include "shell/lib/not_built.h"
#include "ui_orders_frame.h"

namespace qel::orders {

using trade::var_num;
using trade::var_text;

using ui::q;

ZamDWindow::ZamDWindow(Context& cx, QWidget* parent)
    : OrdersFrame(cx, "ZMA_D", "RZMP_D", parent), m_(cx) {
  setObjectName("zam_d");
  setWindowTitle(q("ZAMÓWIENIA DO DOSTAWCÓW"));
  // These frame controls have no use for supplier orders and are hidden by object name, so a name
  // changed in the form must be changed here too.
  hide_all({"bt_zrealizuj", "bt_dorezerwuj", "bt_epc",      "bt_filtr",   "pole_vin",    "lbl_vin",
            "pole_osoba",   "pole_tel",      "bt_ktnt",     "lbl_osoba",  "bt_wal1",     "bt_wal2",
            "bt_pln",       "ch_rez",        "pole_rezerw", "lbl_rezerw", "bt_zal",      "bt_roz",
            "lbl_kontrakt", "pole_kontrakt", "bt_knot",     "cb_dost",    "sp_prior_kl", "ch_sms"});
  button("bt_dok")->setText("dok.dost.");
  button("bt_blok")->setText(q("zablokuj edycję"));
  button("bt_usun")->setText(q("Usuń zamówienie"));
  button("bt_druk")->setText("Wydrukuj");
  button("bt_plik")->setText("Pobierz z pliku/?");
  button("bt_plik")->setToolTip(q("prawy klawisz > pobierz z bufora"));
  // Either condition is enough: with lp_buf at 1 the button shows whatever the address line holds.
  // The address test is case-sensitive.
  button("bt_plik")->setVisible(var_text(cx, "line_adr1").find("KEB") != std::string::npos ||
                                var_num(cx, "lp_buf") > 0);
  m_.open();
  list_->set_columns(concat(
      {head_src_->column("MAGAZYN", "Magazyn", 50), head_src_->column("DATA", "Data", 80),
       numer_column(plain_number), head_src_->column("KONTRAHENT", "Ktr.", 60),
       partner_column("Column5", "D")},
      value_to_time_columns(),
      {head_src_->column("DOST_DATA", "Dostawa", 80),
       head_src_->column("DOST_BAZA", "Baza", 80),
       head_src_->column("DOST_SPOS", "Sposób", 80),
       head_src_->column("DOST_PLAT", "Płatność", 80),
       head_src_->column("DOST_GWAR", "Gwarancja", 80),
       head_src_->column("DOST_INNE", "Inne", 80),
       {.name = "Column21", .header = "Wart.spec.", .compute = [](const ui::GridRow& r) {
          // The special value appears only where it differs: 120.50 against 100.00 shows 120.50,
          // two equal values leave the cell blank.
          return r.number("WARTOSC_RZ") != r.number("WARTOSC_NZ") ? Value(r.number("WARTOSC_RZ"), 2)
                                                                  : Value("");
        }}}));
  list_->set_row_style(warehouse_rows({}));
  lines_->set_columns(
      {line_src_->column("LICZ_PORZ", "Lp.", 40), line_src_->column("INDEKS", "Indeks", 70),
       line_src_->column("KOD_PROD", "Oznaczenie", 120), line_src_->column("NAZWA", "Nazwa", 200),
       line_src_->column("ILOSC", "Ilość", 60), line_src_->column("REALIZACJA", "Realizacja", 60),
       line_src_->column("CENAR", "Cena Z", 70), line_src_->column("WALUTA_R", "Wal.", 40),
       line_src_->column("CENAS", "Cena D", 70), line_src_->column("WALUTA_S", "Wal.", 40),
       line_src_->column("PRIORYTET", "Prior.", 40), line_src_->column("KONTR_KAT", "Kontrakt", 60),
       line_src_->column("KOMENTARZ", "Uwagi", 120),
       line_src_->column("TIME_REJ", "Zarejestrowano dnia", 110),
       line_src_->column("USER_REJ", "Użyt.", 40)});
  wire_book(m_, [this] { m_.pick_supplier(); });
  // The letter goes into the field alone; the model receives it in zapisz().
  for (auto [b, p] : {std::pair{"bt_s", "S"}, std::pair{"bt_p", "P"}, std::pair{"bt_e", "E"}})
    connect(button(b), &QPushButton::clicked, this,
            [this, p = std::string(p)] { set_text("pole_prior", p); });
  // The button's caption is the value passed to print_type(), so changing the caption changes the
  // type.
  for (const char* b : {"bt_c", "bt_b"})
    connect(button(b), &QPushButton::clicked, this, [this, b] {
      m_.print_type(button(b)->text().toStdString());
      refresh();
    });
  for (auto [b, fn] : {std::pair{"bt_usun", &SupplierOrders::delete_order},
                       {"bt_plik", &SupplierOrders::import_files},
                       {"bt_aut", &SupplierOrders::automatic},
                       {"bt_eksp", &SupplierOrders::export_order}})
    act(b, m_, fn);
  connect(button("bt_alarm"), &QPushButton::clicked, this,
          [this] { shell::lib::run_or_tell(cx_, "pok_alarm"); });
  // The model is refreshed before its head is read, so the supplier and type printed are those of
  // the row current at the click.
  connect(button("bt_druk"), &QPushButton::clicked, this, [this] {
    m_.refresh();
    print_order(cx_, m_.head.kontrahent, m_.head.priorytet);
  });
  // The same button has two sources: a left click imports files, a right click loads the buffer.
  on_right_click("bt_plik", [this] {
    m_.load_buffer();
    refresh();
  });
  // The order type: one letter, shown in capitals as typed.
  connect(field("pole_prior"), &QLineEdit::textEdited, this, [this](const QString& t) {
    // setText() puts the cursor at the end, hence the saved position. It does not emit textEdited,
    // so the handler does not call itself.
    if (t == t.toUpper()) return;
    QLineEdit* e = field("pole_prior");
    const int at = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(at);
  });
  // The quantity reaches the model at each keystroke, because can_add decides whether the line may
  // be added.
  connect(field("pole_ilosc"), &QLineEdit::textEdited, this, [this] {
    m_.set_quantity(number_in("pole_ilosc"));
    button("bt_dodaj")->setEnabled(m_.line.can_add);
  });
  build_warehouse_buttons();
  refresh();
}

// The model switches first, so that the title, the header and the final refresh all show the new
// warehouse.
void ZamDWindow::warehouse(int mg) {
  m_.switch_warehouse(mg);
  title_with_warehouse("ZAMÓWIENIA DO DOSTAWCÓW", mg);
  m_.refresh();
  // The header is addressed by position: a column inserted before it in the constructor would
  // shift which one is renamed.
  list_->set_header(6, "Wartość");
  refresh();
}

// Derives the controls from three facts: whether a new order is being entered, whether the current
// one belongs to the active warehouse, and whether its lines may be edited.
void ZamDWindow::refresh() {
  const SupplierDetail& h = m_.head;
  show_header(h, m_.pole_new());
  set_text("pole_typ_zam", h.typ_zam);
  // The type is chosen only for a new order, the print type only for one that already exists.
  for (const char* b : {"bt_s", "bt_p", "bt_e"}) button(b)->setEnabled(m_.pole_new());
  for (const char* b : {"bt_c", "bt_b"}) button(b)->setEnabled(!m_.pole_new());
  // With mag_akt at 1, an order of warehouse 2 can be looked at, but its delete and print buttons
  // are off.
  const bool here = m_.pole_rekord() && h.magazyn == var_num(cx_, "mag_akt", 1);
  const bool open = m_.entry_open();
  // The caption names the action to come: a locked order of this warehouse offers to restore
  // editing, any other case offers to lock it.
  button("bt_blok")->setText(here && !open ? q("przywróć edycję") : q("zablokuj edycję"));
  // An order can be deleted only while its editing is locked.
  button("bt_usun")->setEnabled(here && !open);
  button("bt_druk")->setEnabled(here && !m_.pole_new());
  // The second test wins for a new order. When neither holds, the export button keeps its earlier
  // state.
  if (here) button("bt_eksp")->setEnabled(true);
  if (m_.pole_new()) button("bt_eksp")->setEnabled(false);
  for (const char* f : {"pole_ktr", "pole_zam_ktr", "pole_prior"})
    field(f)->setReadOnly(!m_.pole_new());
  // The line-entry controls only while the order is open and of this warehouse.
  for (const char* f : {"pole_indeks", "pole_ilosc", "pole_cena", "pole_komentarz"})
    field(f)->setEnabled(open);
  for (const char* b : {"bt_tow", "bt_dodaj", "bt_usun_poz"}) button(b)->setEnabled(open);
  refresh_lists(h.kontrahent);
}

// The name is read after set_supplier(), which works it out from the code. Codes 0 and 999999 keep
// the delivery documents button off; 120 would turn it on.
void ZamDWindow::partner_typed(double kod) {
  m_.set_supplier(kod);
  findChild<QLabel*>("lbl_ktr")->setText(q(m_.head.opis_ktr));
  button("bt_dok")->setEnabled(kod != 0 && kod != 999999);
}

void ZamDWindow::show_line() {
  show_line_panel();
}

void ZamDWindow::nowe() {
  m_.new_order();
  refresh();
  // Opens the three fields whatever refresh() concluded from pole_new().
  field("pole_ktr")->setReadOnly(false);
  field("pole_zam_ktr")->setReadOnly(false);
  field("pole_prior")->setReadOnly(false);
}

// The fields must reach the head before refresh(), which writes the head back into the controls.
// The supplier is set again from the field, so the code visible at the click is the one saved.
void ZamDWindow::zapisz() {
  m_.set_supplier(number_in("pole_ktr"));
  m_.head.zam_ktr = field("pole_zam_ktr")->text().toStdString();
  m_.head.priorytet = field("pole_prior")->text().toStdString();
  m_.save();
  refresh();
  focus_missing();
}

void ZamDWindow::dodaj() {
  m_.line.ilosc = number_in("pole_ilosc");
  m_.line.cena = number_in("pole_cena");
  m_.line.komentarz = field("pole_komentarz")->text().toStdString();
  // The result is kept across the refresh. Focus moves only after a successful add, and after
  // refresh() has set the button's state, since a disabled button cannot take it.
  const bool added = m_.add_line();
  refresh();
  // the next goods are picked from the keyboard
  if (added) button("bt_tow")->setFocus(Qt::OtherFocusReason);
}

}  // namespace qel::orders
