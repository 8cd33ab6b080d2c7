/*
 * Puts a supplier's orders on a card page over the SupplierOrders model, which holds the header
 * and line lists in memory. A button handler calls the model or the shared base class, then
 * refills the widgets from the model. show_orders rebuilds the upper grid and ends in show_order,
 * which redraws the chosen row, the header boxes and the lines; changes to lines alone need only
 * show_order. New headers and new lines take two presses of the same button, and new_header_ and
 * new_line_ tell the presses apart.
 */
#include "contractors/card/supplier_orders_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "contractors/card/card_grid.h"
#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "shell/lib/not_built.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"

namespace qel::contractors {

SupplierOrdersPage::SupplierOrdersPage(Context& cx, double code, QWidget* parent)
    : OrderBookPage(cx, code, "strona_zamowien_d", parent), orders_(cx) {
  // orders_ is a member and is constructed after the base class, so the base can get it only here,
  // not through its own constructor.
  attach(orders_);
  auto* lay = new QGridLayout(this);
  lay->addWidget(new QLabel(QString::fromUtf8("Zamówienia"), this), 0, 0);
  auto* mag = new QLabel(QString::fromStdString("Aktywny magazyn nr: " +
                                                text::str(trade::var_num(cx_, "mag_akt", 1), 2)),
                         this);
  mag->setObjectName("lbl_magazyn");
  lay->addWidget(mag, 0, 4, 1, 3);
  zam_ = card_grid(
      this, "lista_zam",
      {"Data", QString::fromUtf8("Zamów."), "Termin", "Status", "Magazyn", "Prior.", "Zam.ktr."});
  lay->addWidget(zam_, 1, 0, 1, 8);
  labelled_box(lay, "zam_termin", "Termin real.", 2, 0, 10);
  labelled_box(lay, "zam_zam_ktr", "Zam.kontrah.", 2, 2, 30);
  labelled_box(lay, "zam_stat", "Stat.", 2, 4, 1);
  page_button(lay, "bt_stat_s", "S", 2, 6);
  page_button(lay, "bt_stat_p", "P", 2, 7);
  page_button(lay, "bt_stat_e", "E", 2, 8);
  int col = 0;
  for (const auto& [name, caption] : {std::pair{"bt_nowe", "nowe"},
                                      {"bt_usun", "usuń"},
                                      {"bt_blokada", "Blokada + / -"},
                                      {"bt_drukuj", "drukuj"}})
    page_button(lay, name, caption, 3, col++);
  poz_ = card_grid(this, "lista_poz",
                   {"Indeks", "Nazwa", "Oznaczenie", QString::fromUtf8("Ilość"), "Rezer.", "Real.",
                    "Data", "Cena", "Prio."});
  lay->addWidget(poz_, 4, 0, 1, 8);
  labelled_box(lay, "zam_indeks", "Indeks towaru", 5, 0, 8);
  page_button(lay, "bt_towar", "?", 5, 2);
  towar_ = new QLabel(this);
  towar_->setObjectName("lbl_towar");
  lay->addWidget(towar_, 5, 3, 1, 5);
  labelled_box(lay, "zam_ilosc", "Ilość", 6, 0, 10);
  labelled_box(lay, "zam_stan", "Stan", 6, 2, 12);
  labelled_box(lay, "zam_stan_dp", "Stan dp.", 6, 4, 12);
  labelled_box(lay, "zam_prio", "Priorytet", 7, 0, 1)->set_value("1");
  page_button(lay, "bt_prio_1", "1", 7, 2);
  page_button(lay, "bt_prio_0", "0", 7, 3);
  page_button(lay, "bt_nowy_zapis", "nowy zapis", 8, 0);
  page_button(lay, "bt_usun_zapis", "usuń zapis", 8, 1);
  page_button(lay, "bt_stany", "inne magazyny", 8, 2);
  // The handlers are tied by object name, so each button named here must already have been created
  // above.
  const std::pair<const char*, void (SupplierOrdersPage::*)()> acts[] = {
      {"bt_nowe", &SupplierOrdersPage::nowe},
      {"bt_usun", &SupplierOrdersPage::usun},
      {"bt_blokada", &SupplierOrdersPage::blokada},
      {"bt_drukuj", &SupplierOrdersPage::drukuj},
      {"bt_nowy_zapis", &SupplierOrdersPage::nowy_zapis},
      {"bt_usun_zapis", &SupplierOrdersPage::usun_zapis},
      {"bt_towar", &SupplierOrdersPage::towar},
      {"bt_stany", &SupplierOrdersPage::stany}};
  // The init-capture copies the member pointer into the lambda, which outlives the local array
  // acts.
  for (const auto& [name, act] : acts)
    connect(button(name), &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  for (const auto& [name, letter] :
       {std::pair{"bt_stat_s", "S"}, {"bt_stat_p", "P"}, {"bt_stat_e", "E"}})
    connect(button(name), &QPushButton::clicked, this, [this, l = letter] {
      // The letter is taken only while a new header is being entered; outside that the box shows
      // the stored priority and must not change.
      if (new_header_) box("zam_stat")->set_value(l);
    });
  for (const auto& [name, letter] : {std::pair{"bt_prio_1", "1"}, {"bt_prio_0", "0"}})
    connect(button(name), &QPushButton::clicked, this,
            [this, l = letter] { box("zam_prio")->set_value(l); });
  // Moving between columns of one row leaves r equal to prev and reloads nothing. A row of -1
  // means that the grid has no current cell.
  connect(zam_, &QTableWidget::currentCellChanged, this, [this](int r, int, int prev, int) {
    if (r >= 0 && r != prev) select(r);
  });
  // A click on the row that is already current gives no currentCellChanged, so this is what reads
  // that order again.
  connect(zam_, &QTableWidget::cellClicked, this, [this](int r, int) { select(r); });
  header_boxes(false);
}

void SupplierOrdersPage::fill() {
  orders_.fill(code_);
  show_orders();
}

void SupplierOrdersPage::select(int row) {
  orders_.select(row);
  show_order();
}

// Rebuilds the upper grid from the model and puts the cursor on the row the model has chosen, so
// the model and not the grid decides the selection.
void SupplierOrdersPage::show_orders() {
  const int mag = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  std::vector<std::vector<std::string>> rows;
  std::vector<QColor> colours;
  for (const OrderHeader& h : orders_.headers()) {
    rows.push_back({text::dtoc(h.data), trade::int_text(h.zamowienie),
                    h.termin.empty() ? "" : text::dtoc(h.termin), order_status_text(h),
                    trade::int_text(h.magazyn), h.priorytet, h.zam_ktr});
    // The first flag is for the current warehouse, the second for an open order. With mag_akt 2 a
    // header of warehouse 3 passes false first, whatever its blok.
    colours.push_back(order_colour(h.magazyn == mag, h.blok == "N"));
  }
  fill_grid(zam_, rows, colours);
  if (orders_.row() >= 0) {
    // Without the blocker setCurrentCell would emit currentCellChanged, and its handler would
    // select the row in the model once more.
    QSignalBlocker b(zam_);
    zam_->setCurrentCell(orders_.row(), 0);
  }
  // Called even when there is no row, so that the boxes and the line grid are emptied too.
  show_order();
}

// Redraws what depends on the chosen order without rebuilding the upper grid. Column 3, counted
// from 0, is "Status".
void SupplierOrdersPage::show_order() {
  order_shown(zam_, 3);
  // Each redraw closes the entry of a line; only the first press in nowy_zapis opens the quantity
  // box and the goods button again.
  box("zam_ilosc")->setReadOnly(true);
  button("bt_towar")->setEnabled(false);
  const int r = orders_.row();
  // The item test passes over a row that the grid does not hold. The loop below needs the whole
  // row filled, which show_orders ensures with seven values for seven columns.
  if (r >= 0 && zam_->item(r, 3)) {
    const OrderHeader& h = orders_.headers()[static_cast<size_t>(r)];
    const int mag = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
    const QColor bg = order_colour(h.magazyn == mag, h.blok == "N");
    for (int c = 0; c < zam_->columnCount(); ++c) zam_->item(r, c)->setBackground(bg);
  }
  // With no order found, or one that selected() does not give, h is null and the three header
  // boxes go blank.
  const OrderHeader* h = orders_.found() ? orders_.selected() : nullptr;
  box("zam_termin")->set_value(h && !h->termin.empty() ? text::dtoc(h->termin) : "");
  box("zam_zam_ktr")->set_value(h ? h->zam_ktr : "");
  box("zam_stat")->set_value(h ? h->priorytet : "");
  std::vector<std::vector<std::string>> rows;
  // A line carries only the item number, so its name and marking are looked up with rej_tow for
  // each row.
  for (const SupplierLine& l : orders_.lines())
    rows.push_back({trade::int_text(l.indeks), trade::rej_tow(cx_, l.indeks, "N"),
                    trade::rej_tow(cx_, l.indeks, "KP"), decimals(l.ilosc, 3),
                    decimals(l.rezerwacja, 3), decimals(l.realizacja, 3),
                    l.data_real.empty() ? "" : text::dtoc(l.data_real), decimals(l.cenar, 2),
                    l.priorytet});
  fill_grid(poz_, rows, std::vector<QColor>(rows.size(), QColor(240, 240, 240)));
}

// The priority box stays read-only in both states: its letter comes from the S, P and E buttons,
// never from typing.
void SupplierOrdersPage::header_boxes(bool editable) {
  box("zam_termin")->setReadOnly(!editable);
  box("zam_zam_ktr")->setReadOnly(!editable);
  box("zam_stat")->setReadOnly(true);
}

// The first press opens the entry with the default date and "S" and returns; the second collects
// the boxes and stores the header.
void SupplierOrdersPage::nowe() {
  if (!new_header_) {
    const NewHeader d = begin_new_header();
    box("zam_termin")->set_value(text::dtoc(d.termin));
    box("zam_zam_ktr")->set_value("");
    box("zam_stat")->set_value("S");
    return;
  }
  NewHeader h;
  // Text that is not a date becomes an empty Date and is passed on as such.
  h.termin = text::ctod(text::alltrim(box("zam_termin")->value())).value_or(Date{});
  h.zam_ktr = box("zam_zam_ktr")->value();
  h.priorytet = text::alltrim(box("zam_stat")->value());
  store_new_header(h);
  // Redrawing would refill the boxes from the model and wipe what was typed, so the flag is read
  // again after the store.
  if (!new_header_) show_orders();  // a refused priority keeps the entry open
}

void SupplierOrdersPage::usun() {
  // The row is tested first because it may be -1, which must not index the list. A header with
  // num_ewid 0 is passed over before the question is asked.
  if (orders_.row() < 0 || orders_.headers()[static_cast<size_t>(orders_.row())].num_ewid == 0)
    return;
  if (!order_delete_confirmed()) return;
  orders_.delete_order();
  show_orders();
}

void SupplierOrdersPage::blokada() {
  orders_.toggle_lock();
  // Status text and row colour both depend on the header, so the whole grid is rebuilt and not
  // just the boxes.
  show_orders();
}

void SupplierOrdersPage::drukuj() {
  // The header below is taken by row() without a further test, so a true result here has to mean
  // that a row is chosen.
  if (!chosen_read_again()) return;
  supplier_order_print(cx_, orders_.headers()[static_cast<size_t>(orders_.row())], orders_.lines());
}

// The first press unlocks the goods button and the quantity box if begin_new_line agrees; the
// second reads the boxes and adds the line.
void SupplierOrdersPage::nowy_zapis() {
  if (!new_line_) {
    if (!begin_new_line()) return;
    button("bt_towar")->setEnabled(true);
    box("zam_ilosc")->setReadOnly(false);
    button("bt_towar")->setFocus(Qt::OtherFocusReason);
    return;
  }
  const double indeks = text::val(box("zam_indeks")->value());
  const double ilosc = read_number(box("zam_ilosc"));
  if (!line_typed(indeks, ilosc)) return;  // the entry stays open
  orders_.add_line(indeks, ilosc, text::alltrim(box("zam_prio")->value()));
  show_order();
}

void SupplierOrdersPage::usun_zapis() {
  const int r = poz_->currentRow();
  // Grid rows follow the order of lines(), so grid row 2 is lines()[2], and its rekord names the
  // record to delete. The range test covers an empty list and no current row.
  if (!orders_.editable() || r < 0 || r >= static_cast<int>(orders_.lines().size())) return;
  if (!line_delete_confirmed()) return;
  orders_.delete_line(orders_.lines()[static_cast<size_t>(r)].rekord);
  show_order();
}

// An item number of 0 counts as nothing picked: the item and quantity boxes are cleared, and
// show_item(0) clears the label.
void SupplierOrdersPage::towar() {
  const double ind = pick_goods("ZD");
  box("zam_indeks")->set_value(ind == 0 ? "" : trade::int_text(ind));
  if (ind == 0) box("zam_ilosc")->set_value("");
  show_item(ind);
  box("zam_ilosc")->setFocus(Qt::OtherFocusReason);
}

void SupplierOrdersPage::show_item(double indeks) {
  // Both values start at 0, so zeros are shown when stock_of leaves them alone.
  double stan = 0, stan_dp = 0;
  stock_of(cx_, indeks, stan, stan_dp);
  towar_->setText(indeks == 0
                      ? ""
                      : QString::fromStdString(text::rtrim(trade::rej_tow(cx_, indeks, "KP")) +
                                               "  " + trade::rej_tow(cx_, indeks, "N")));
  box("zam_stan")->set_value(decimals(stan, 3));
  box("zam_stan_dp")->set_value(decimals(stan_dp, 3));
}

void SupplierOrdersPage::stany() {
  // The item comes from the entry box, not from the line marked in the lower grid.
  stock_window(text::val(box("zam_indeks")->value()));
}

}  // namespace qel::contractors
