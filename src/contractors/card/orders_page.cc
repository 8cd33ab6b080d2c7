/*
 * Builds the customer's order page and carries its buttons and row changes to the CustomerOrders
 * book. fill() loads the book, show_orders() redraws the upper list and show_order() the chosen
 * order's lines; an action that changes the book redraws from the one or the other. new_header_
 * and new_line_ say whether an entry is open, which decides what a second press does and which
 * boxes a redraw may overwrite. show_item() keeps the stock figures that both reservation rules
 * work from, so an item has to be shown before its reservation is worked out.
 */
#include "contractors/card/orders_page.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "contractors/card/card_grid.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "shell/lib/not_built.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

// Takes the padding off a 14-wide number: 2.5 with two decimals gives "2.50".
std::string number(double v, int dec) {
  return text::ltrim(text::str(v, 14, dec));
}

}  // namespace

OrdersPage::OrdersPage(Context& cx, double code, QWidget* parent)
    : OrderBookPage(cx, code, "strona_zamowien", parent), orders_(cx) {
  // orders_ is constructed after the base class, so the base gets it here; its helpers use book_
  // without testing it for null.
  attach(orders_);
  auto* lay = new QGridLayout(this);
  // show_orders() fills the cells in this order, and show_order() passes 4 as the status column;
  // moving a heading means changing both.
  zam_ = card_grid(
      this, "lista_zam",
      {"Data", "Zamów.", "Data rez.", "Termin", "Status", "Zam.ktr.", "Num.ewid.", "Mag."});
  poz_ = card_grid(this, "lista_poz",
                   {"Indeks", "Nazwa", "Oznaczenie", "Ilość", "Rezer.", "Real.", "Cena"});
  lay->addWidget(zam_, 0, 0, 1, 8);
  labelled_box(lay, "zam_termin", "Termin real.", 1, 0, 10);
  labelled_box(lay, "zam_data_rez", "Termin rezerw.", 1, 2, 10);
  labelled_box(lay, "zam_zam_ktr", "Zam.kontrah.", 1, 4, 30);
  labelled_box(lay, "zam_stat", "Stat.", 1, 6, 1)->set_upper(true);
  const std::pair<const char*, const char*> order_buttons[] = {
      {"bt_nowe", "nowe"},
      {"bt_usun", "usuń"},
      {"bt_blokada", "Blokada + / -"},
      {"bt_dorezerwuj", "dorezerwuj"},
      {"bt_drukuj", "drukuj"},
      {"bt_niezreal", "pokaż niezrealizowane"}};
  int col = 0;
  for (const auto& [name, caption] : order_buttons) page_button(lay, name, caption, 2, col++);
  lay->addWidget(poz_, 3, 0, 1, 8);
  labelled_box(lay, "zam_indeks", "Indeks towaru", 4, 0, 8);
  auto* tow = new QPushButton("?", this);
  tow->setObjectName("bt_towar");
  lay->addWidget(tow, 4, 2);
  towar_ = new QLabel(this);
  towar_->setObjectName("lbl_towar");
  lay->addWidget(towar_, 4, 3, 1, 5);
  labelled_box(lay, "zam_ilosc", "Ilość", 5, 0, 10);
  labelled_box(lay, "zam_rez", "Rez.", 5, 2, 10);
  labelled_box(lay, "zam_stan", "Stan", 5, 4, 12);
  labelled_box(lay, "zam_stan_dp", "Stan dp.", 5, 6, 12);
  auto* st = new QPushButton("?", this);
  st->setObjectName("bt_stany");
  lay->addWidget(st, 5, 8);
  const std::pair<const char*, const char*> line_buttons[] = {{"bt_nowy_zapis", "nowy zapis"},
                                                              {"bt_usun_zapis", "usuń zapis"}};
  col = 0;
  for (const auto& [name, caption] : line_buttons) page_button(lay, name, caption, 6, col++);
  auto* mag = new QLabel(this);
  mag->setObjectName("lbl_magazyn");
  mag->setText(ui::q("Magazyn nr: " + trade::int_text(trade::var_num(cx_, "mag_akt", 1))));
  lay->addWidget(mag, 6, 4, 1, 2);
  // The clicks are connected through the object names given above, so every button in this table
  // must have been built by now.
  const std::pair<const char*, void (OrdersPage::*)()> acts[] = {
      {"bt_nowe", &OrdersPage::nowe},
      {"bt_usun", &OrdersPage::usun},
      {"bt_blokada", &OrdersPage::blokada},
      {"bt_dorezerwuj", &OrdersPage::dorezerwuj},
      {"bt_drukuj", &OrdersPage::drukuj},
      {"bt_niezreal", &OrdersPage::niezrealizowane},
      {"bt_nowy_zapis", &OrdersPage::nowy_zapis},
      {"bt_usun_zapis", &OrdersPage::usun_zapis},
      {"bt_towar", &OrdersPage::towar},
      {"bt_stany", &OrdersPage::stany}};
  // The init capture copies the member pointer; a structured binding cannot be captured plainly
  // before C++20.
  for (const auto& [name, act] : acts)
    connect(button(name), &QPushButton::clicked, this, [this, act = act] { (this->*act)(); });
  connect(zam_, &QTableWidget::currentCellChanged, this, [this](int r, int, int prev, int) {
    // Moving from column 0 to column 3 within row 2 gives r == prev and reads nothing again. A row
    // the book already stands on is skipped too, and r is negative when the list loses its current
    // cell.
    if (r < 0 || r == prev || r == orders_.row()) return;
    orders_.select(r);
    show_order();
  });
  connect(poz_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
    // During a line entry the boxes hold what the user is typing, so clicking an existing line
    // must not overwrite them.
    if (new_line_ || r < 0 || r >= static_cast<int>(orders_.lines().size())) return;
    const OrderLine& l = orders_.lines()[static_cast<size_t>(r)];
    show_item(l.indeks);
    box("zam_ilosc")->set_value(number(l.ilosc, 2));
    box("zam_rez")->set_value(number(l.rezerwacja, 2));
  });
  // textEdited comes from the user's typing and not from text set by the program, so showing a
  // stored line does not replace its reservation with a proposed one.
  connect(box("zam_ilosc"), &QLineEdit::textEdited, this, [this] {
    const double p = proposed_reservation(read_number(box("zam_ilosc")), stan_, stan_dp_);
    box("zam_rez")->set_value(number(p, 2));
  });
  header_boxes(false);
  line_boxes(false);
}

void OrdersPage::fill() {
  // Activating the page drops a half-typed new header, so the flag, the caption and the boxes go
  // back together before the list is loaded.
  new_header_ = false;
  button("bt_nowe")->setText("nowe");
  header_boxes(false);
  orders_.fill(code_);
  show_orders();
}

void OrdersPage::show_orders() {
  const int mag = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  // Rebuilding the rows and setting the current cell would otherwise fire the row handler above
  // and select orders halfway through. As that handler stays silent, show_order() is called
  // directly at the end.
  QSignalBlocker block(zam_);
  zam_->setRowCount(static_cast<int>(orders_.headers().size()));
  int r = 0;
  for (const OrderHeader& h : orders_.headers()) {
    const std::string cells[] = {text::dtoc(h.data),          trade::int_text(h.zamowienie),
                                 text::dtoc(h.data_rez),      text::dtoc(h.termin),
                                 order_status_text(h),        h.zam_ktr,
                                 trade::int_text(h.num_ewid), trade::int_text(h.magazyn)};
    // The colour depends on the warehouse and the lock, so a lock switch needs the whole list
    // redrawn, not just the lines.
    const QColor bg = order_colour(h.magazyn == mag, h.blok == "N");
    for (int c = 0; c < 8; ++c) {
      auto* it = new QTableWidgetItem(ui::q(cells[c]));
      it->setBackground(bg);
      zam_->setItem(r, c, it);
    }
    ++r;
  }
  if (orders_.row() >= 0) zam_->setCurrentCell(orders_.row(), 0);
  show_order();
}

void OrdersPage::show_order() {
  // Also ends an open line entry, so choosing another order discards a line not yet saved;
  // line_boxes(false) then closes its boxes to match.
  order_shown(zam_, 4);
  line_boxes(false);
  const OrderHeader* h = orders_.selected();
  // While a new header is being typed its boxes belong to the user, even if another order is
  // chosen meanwhile.
  if (!new_header_) {
    box("zam_termin")->set_value(h ? text::dtoc(h->termin) : "");
    box("zam_data_rez")->set_value(h ? text::dtoc(h->data_rez) : "");
    box("zam_zam_ktr")->set_value(h ? h->zam_ktr : "");
    box("zam_stat")->set_value(h ? h->priorytet : "");
  }
  // Keeps the line handler quiet during the rebuild; the first line's details are put in the boxes
  // explicitly below.
  QSignalBlocker block(poz_);
  poz_->setRowCount(static_cast<int>(orders_.lines().size()));
  int r = 0;
  for (const OrderLine& l : orders_.lines()) {
    const std::string cells[] = {trade::int_text(l.indeks),
                                 text::rtrim(trade::rej_tow(cx_, l.indeks, "N")),
                                 text::rtrim(trade::rej_tow(cx_, l.indeks, "KP")),
                                 number(l.ilosc, 3),
                                 number(l.rezerwacja, 3),
                                 number(l.realizacja, 3),
                                 number(l.cenar, 4)};
    for (int c = 0; c < 7; ++c) {
      auto* it = new QTableWidgetItem(ui::q(cells[c]));
      it->setBackground(QColor(240, 240, 240));
      poz_->setItem(r, c, it);
    }
    ++r;
  }
  // An order without lines passes 0, which empties the item, stock and quantity boxes.
  show_item(orders_.lines().empty() ? 0 : orders_.lines().front().indeks);
  if (!orders_.lines().empty()) {
    box("zam_ilosc")->set_value(number(orders_.lines().front().ilosc, 2));
    box("zam_rez")->set_value(number(orders_.lines().front().rezerwacja, 2));
  }
}

// Item changes must come through here, because stan_ and stan_dp_ set by stock_of() feed the
// proposed and the stored reservation. For a real item the quantity and reservation boxes are left
// to the caller; for 0 they are emptied as well.
void OrdersPage::show_item(double indeks) {
  box("zam_indeks")->set_value(indeks == 0 ? "" : text::str(indeks, 8));
  stock_of(cx_, indeks, stan_, stan_dp_);
  if (indeks == 0) {
    towar_->clear();
    for (const char* n : {"zam_stan", "zam_stan_dp", "zam_ilosc", "zam_rez"}) box(n)->set_value("");
    return;
  }
  towar_->setText(ui::q(text::rtrim(trade::rej_tow(cx_, indeks, "KP")) + " " +
                        text::rtrim(trade::rej_tow(cx_, indeks, "N"))));
  box("zam_stan")->set_value(number(stan_, 3));
  box("zam_stan_dp")->set_value(number(stan_dp_, 3));
}

void OrdersPage::header_boxes(bool editable) {
  for (const char* n : {"zam_termin", "zam_data_rez", "zam_zam_ktr", "zam_stat"})
    box(n)->setReadOnly(!editable);
}

void OrdersPage::line_boxes(bool editable) {
  box("zam_ilosc")->setReadOnly(!editable);
  box("zam_rez")->setReadOnly(!editable);
  button("bt_towar")->setEnabled(editable);
}

// The first press opens the entry with the book's defaults and returns; the second reads the boxes
// and stores them.
void OrdersPage::nowe() {
  if (!new_header_) {
    const NewHeader d = begin_new_header();
    box("zam_termin")->set_value(text::dtoc(d.termin));
    box("zam_data_rez")->set_value(text::dtoc(d.data_rez));
    box("zam_zam_ktr")->set_value("");
    box("zam_stat")->set_value(d.priorytet);
    box("zam_termin")->setFocus();
    return;
  }
  NewHeader h;
  // Text that is no date becomes an empty Date and does not stop the entry here.
  h.termin = text::ctod(box("zam_termin")->value()).value_or(Date());
  h.data_rez = text::ctod(box("zam_data_rez")->value()).value_or(Date());
  h.zam_ktr = box("zam_zam_ktr")->value();
  h.priorytet = text::rtrim(box("zam_stat")->value());
  // After a refused priority the list is not redrawn and the entry stays open with its text.
  if (store_new_header(h)) show_orders();
}

void OrdersPage::usun() {
  // selected() is null for another warehouse's order, so the question is asked only about one that
  // can be deleted here.
  if (!orders_.selected() || !order_delete_confirmed()) return;
  if (orders_.delete_order()) show_orders();
}

void OrdersPage::blokada() {
  if (orders_.toggle_lock()) show_orders();
}

void OrdersPage::dorezerwuj() {
  // Below zero means the order is outside the active warehouse, zero that nothing could be
  // reserved, above zero that something was.
  const int r = orders_.top_up();
  if (r < 0) {
    if (cx_.dialogs)
      cx_.dialogs->tell(
          "Opcja działa tylko w zakresie zamówień aktywnego magazynu...",
          "Aktywny magazyn ma numer: " + text::str(trade::var_num(cx_, "mag_akt", 1), 2), 4);
    return;
  }
  show_order();
  if (cx_.dialogs)
    cx_.dialogs->tell(r > 0 ? "Zrobiłem wszystkie możliwe rezerwacje..."
                            : "Nie udało się niczego dorezerwować...",
                      "Gotowe...", 4);
}

void OrdersPage::drukuj() {
  // The lines are read again first, so the print shows the stored state; past this test row() is
  // not negative and can index the headers.
  if (!chosen_read_again()) return;
  order_print(cx_, orders_.headers()[static_cast<size_t>(orders_.row())], orders_.lines());
}

void OrdersPage::niezrealizowane() {
  if (code_ != 0) shell::lib::run_or_tell(cx_, "zam_kl", {Value(code_, 0)});
}

// The first press opens an empty entry, the second checks and stores it.
void OrdersPage::nowy_zapis() {
  if (!new_line_) {
    if (!begin_new_line()) return;
    line_boxes(true);
    show_item(0);
    return;
  }
  const double ind = read_number(box("zam_indeks"));
  const double il = read_number(box("zam_ilosc"));
  // The typed reservation goes through the stock rule and its result is shown before the line is
  // checked, so after a refusal the entry stays open with the adjusted figure in the box.
  const double rez = stored_reservation(read_number(box("zam_rez")), il, stan_, stan_dp_);
  box("zam_rez")->set_value(number(rez, 2));
  if (!line_typed(ind, il)) return;
  new_line_ = false;
  orders_.add_line(ind, il, rez);
  show_order();
}

void OrdersPage::usun_zapis() {
  const int r = poz_->currentRow();
  if (r < 0 || r >= static_cast<int>(orders_.lines().size()) || !line_delete_confirmed()) return;
  // The grid's rows follow lines() one for one, so the row number finds the line, and its record
  // number tells the book which stored line to delete.
  if (orders_.delete_line(orders_.lines()[static_cast<size_t>(r)].rekord)) show_order();
}

void OrdersPage::towar() {
  if (!new_line_) return;
  // Leaving the picker without a choice gives 0 and so empties the entry.
  show_item(pick_goods("ZO"));
}

void OrdersPage::stany() {
  stock_window(read_number(box("zam_indeks")));
}

}  // namespace qel::contractors
