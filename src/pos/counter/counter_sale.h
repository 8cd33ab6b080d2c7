// The counter sale's logic (lada): the receipt basket in the cursor LDA, the
// goods lookup by seeks on CN's tags 2, 1, 3 and 4, the quantity and
// discount typed with "+" and "-", the totals and the stock questions before
// the payment dialog. The window calls these; nothing here needs a display.
//
// One price level: the gross price of a line is that of its "D" net price,
// whatever glob_cen holds, so that the basket, the totals and the fiscal
// lines agree.
#pragma once
#include <string>
#include <vector>

#include "platform/core/context.h"

namespace qel::pos {

struct BasketLine {
  int licz_porz = 0;
  double indeks = 0;
  std::string kod_prod, nazwa, jedn_miary;
  double ilosc = 0, cenaz = 0, cenab = 0, cenas = 0, cenar = 0;
  int vat = 0;
  double stan = 0, stan_dp = 0;
  bool short_stock() const;  // the yellow row
};

// The window's state, one per running program.
struct CounterSale {
  bool open = false;
  int mag = 0;
  double quantity = 1;
  double discount = 0;
  double max_discount = 0;
  double selected = 0;  // goods index, 0 none
  bool restart = true;
  bool search_red = false;
  bool search_found = false;  // "Szukaj" green
  bool dodaj_enter = true;
  bool can_add = false;
  bool can_remove = false;
  double amount = 0;  // to pay, after the discount
  double discount_value = 0;
  std::string search;  // the search field
  std::string turnover_all, turnover_own;
};

CounterSale& counter_sale(Context& cx);

// What the detail fields show of the selected goods.
struct SelectedGoods {
  std::string nazwa, ref;  // ref: "[index] - code"
  double gross = 0;
  double stock = 0;  // the smaller of book and available, 0 without a card
};
SelectedGoods lada_selected(Context& cx);
// The gross price the counter sells a goods at (of its "D" net).
double lada_gross(Context& cx, double indeks);
// The goods list's stock text (test_stan "K").
std::string lada_stock_text(Context& cx, double indeks);

// Opening: open_all, open_mag(mag_akt, true), the empty basket, the
// maximum discount and the turnover. False with the message shown.
bool lada_open(Context& cx);
void lada_close(Context& cx);

// The counter becomes active: a warehouse switched elsewhere is undone while
// the basket has lines, taken over while it is empty; then the warehouse's
// tables are opened anew (a failure ends the program). False on failure.
bool lada_activate(Context& cx);

// The search field's text changed.
void lada_lookup(Context& cx, const std::string& text);
// The focus leaves the search field: "+n" quantity, "-n" discount. True
// when applied (the field is emptied).
bool lada_sign(Context& cx);
// "Szukaj": the next goods containing the text.
bool lada_szukaj(Context& cx);
// Selects a goods of CN (moving in the goods list).
void lada_select(Context& cx, double indeks);
// "Dodaj do listy".
bool lada_add(Context& cx);
// Delete: the last line; "Usuń": the line at position row (from 1).
void lada_remove_last(Context& cx);
void lada_remove_row(Context& cx, int row);
// "Nowy paragon".
void lada_new(Context& cx);
// Esc: discount 0, quantity 1, the turnover anew.
void lada_esc(Context& cx);
// "Rejestruj paragon": the right, the stock questions, the payment dialog.
void lada_register(Context& cx);
// The stock questions alone; false when the user said No.
bool lada_stock_check(Context& cx);

void lada_totals(Context& cx);
void lada_turnover(Context& cx);

std::vector<BasketLine> basket(Context& cx);
// The gross sum of lines by count_vat's per-rate sums (at cenar or cenas).
double basket_gross(Context& cx, const std::vector<BasketLine>& lines, bool after_discount);

}  // namespace qel::pos
