/*
 * Runs the entry and refresh steps common to the customer and supplier order pages, over the book
 * given by attach(), which must come before any of these helpers. begin_new_header and
 * begin_new_line open an entry; store_new_header and order_shown close it and put the button
 * captions back. The derived page fills the lists and calls order_shown for the chosen order.
 */
#include "contractors/card/order_book_page.h"

#include <QPushButton>
#include <QTableWidget>

#include "contractors/card/customer_order_list.h"
#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::contractors {

OrderBookPage::OrderBookPage(Context& cx, double code, const char* name, QWidget* parent)
    : CardPage(cx, code, name, parent) {}

NewHeader OrderBookPage::begin_new_header() {
  new_header_ = true;
  button("bt_nowe")->setText("zapisz");
  header_boxes(true);
  return book_->new_header_defaults();
}

bool OrderBookPage::store_new_header(const NewHeader& h) {
  // Checked before anything closes, so a refused priority leaves the typed boxes open for
  // correction.
  if (refuse_unknown_priority(cx_, h.priorytet)) return false;
  new_header_ = false;
  button("bt_nowe")->setText("nowe");
  header_boxes(false);
  return book_->add_header(h);
}

bool OrderBookPage::begin_new_line() {
  if (!book_->editable()) return false;
  new_line_ = true;
  button("bt_nowy_zapis")->setText("Zapisz");
  // No line can be deleted while one is being entered; order_shown sets this button again.
  button("bt_usun_zapis")->setEnabled(false);
  return true;
}

bool OrderBookPage::line_typed(double indeks, double ilosc) {
  if (indeks > 0 && ilosc > 0) return true;
  if (cx_.dialogs)
    cx_.dialogs->tell("Wybierz towar i podaj ilość większą od zera...", "Nic z tego...", 4);
  return false;
}

bool OrderBookPage::chosen_read_again() {
  if (book_->row() < 0) return false;
  // Selecting the same row again makes the book read its lines afresh.
  book_->select(book_->row());
  show_order();
  return true;
}

void OrderBookPage::order_shown(QTableWidget* list, int status) {
  new_line_ = false;
  button("bt_nowy_zapis")->setText("nowy zapis");
  const int r = book_->row();
  // Reading the lines may have changed the status letter, so its cell is rewritten without
  // rebuilding the list.
  if (r >= 0 && list->item(r, status))
    list->item(r, status)->setText(
        ui::q(order_status_text(book_->headers()[static_cast<size_t>(r)])));
  const bool ed = book_->editable();
  for (const char* n : {"bt_usun", "bt_nowy_zapis", "bt_usun_zapis"}) button(n)->setEnabled(ed);
}

bool OrderBookPage::order_delete_confirmed() {
  // Without a dialog service nobody can confirm, so the answer is no.
  return cx_.dialogs &&
         cx_.dialogs->ask_yes_no("Czy rzeczywiście mam usunąć to zamówienie?!", "Jesteś pewien?");
}

bool OrderBookPage::line_delete_confirmed() {
  return cx_.dialogs && cx_.dialogs->ask_yes_no("Jesteś pewien?!", "Usunąć zapis?");
}

double OrderBookPage::pick_goods(const char* kind) {
  // Cleared first, so leaving the picker without a choice gives 0 and not an earlier item.
  trade::set_var(cx_, "glob_indeks", Value(0));
  {
    store::AreaGuard keep(cx_);
    shell::lib::run_or_tell(cx_, "get_tow", {Value(1), Value(kind)});
  }
  return trade::var_num(cx_, "glob_indeks");
}

void OrderBookPage::stock_window(double indeks) {
  store::AreaGuard keep(cx_);
  shell::lib::run_or_tell(cx_, "pok_stany", {Value(indeks, 0)});
}

double OrderBookPage::read_number(const ui::TextBox* b) {
  std::string t = b->value();
  // Both "12,5" and "12.5" give 12.5.
  for (char& c : t)
    if (c == ',') c = '.';
  return text::val(t);
}

}  // namespace qel::contractors
