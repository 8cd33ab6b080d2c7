/*
 * Opens each existing warehouse in turn and gathers one product's figures in the work cursor
 * ST_TMP. The aliases MG, ZMP_O and ZMP_D refer to whichever warehouse is open, so
 * build_product_stocks first notes the active warehouse and the positions in those tables, then
 * walks, and puts both back at the end. The separate product line is read from CNZ and does not
 * depend on the walk.
 */
#include "catalogue/detail/product_stocks.h"

#include <vector>

#include "catalogue/main/warehouses.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "data/open/open_tables.h"
#include "data/runtime.h"
#include "data/warehouses/mag_name_window.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;

// Built on first use and shared by later calls. The field names must agree with those add_row
// writes and those the window's columns read.
const store::Structure& stock_fields() {
  static const store::Structure st =
      structure_of({"magazyn,N,3,0", "nazwa,C,60", "stan,N,12,3", "stan_dp,N,12,3", "zam_o,N,12,3",
                    "zam_d,N,12,3"});
  return st;
}

// The notice is cleared after a failed opening too, so it does not outlast the attempt.
bool open_with_notice(Context& cx, int n) {
  data::show_line(cx, "Inicjowanie magazynu numer: " + std::to_string(n) + ", czekaj...");
  const bool ok = data::open_mag(cx, n, true);
  data::show_line(cx, "");
  return ok;
}

void add_row(Context& cx, int n, const std::string& name, double stan, double dp, double zo,
             double zd) {
  store::Session& s = *cx.session;
  s.append_blank(kWarehouseStocks);
  s.replace(kWarehouseStocks, {{"magazyn", Value(n)},
                               {"nazwa", Value(name)},
                               {"stan", Value(stan, 3)},
                               {"stan_dp", Value(dp, 3)},
                               {"zam_o", Value(zo, 3)},
                               {"zam_d", Value(zd, 3)}});
}

// Where the caller's grids over the warehouse tables stood: order and
// record, put back once that warehouse is open again.
struct Places {
  struct Place {
    std::string alias;
    int order = 0;
    uint32_t recno = 0;
    // Kept beside recno because a position past the last record is restored by moving there, not
    // by going to a record number.
    bool at_end = true;
  };
  std::vector<Place> places;

  // An alias that is not open gets no entry, so restore leaves it alone.
  explicit Places(store::Session& s) {
    for (const char* a : {"MG", "ZMP_O", "ZMP_D"})
      if (store::WorkArea* wa = s.area(a))
        places.push_back({a, s.order_number(*wa), s.recno(a), s.eof(a)});
  }
  // Areas are looked up again by alias because the walk has reopened the tables. The order is set
  // before the record, and the end position is reached by going to the last record and skipping
  // one further.
  void restore(store::Session& s) const {
    for (const Place& p : places) {
      store::WorkArea* wa = s.area(p.alias);
      if (!wa) continue;
      s.set_order(*wa, p.order);
      if (!p.at_end && p.recno)
        s.go(p.recno, p.alias);
      else if (s.go_bottom(p.alias) && !s.eof(p.alias))
        s.skip(1, p.alias);
    }
  }
};

}  // namespace

// Seeks the first line of the product and adds up until indeks changes, so the lines must be
// ordered by that index. Lines of 10 and 5 ordered with 4 and 5 realised give 15 - 9 = 6. A table
// that is not open, or a product without lines, gives 0.
double ordered_not_realised(Context& cx, const char* alias, double ind) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, alias)) return 0;
  shell::lib::RecordGuard keep(s, alias);
  double ordered = 0, realised = 0;
  if (trade::seek_index(s, alias, ind))
    for (; !s.eof(alias) && num(s, alias, "indeks") == ind; s.skip(1, alias)) {
      ordered += num(s, alias, "ilosc");
      realised += num(s, alias, "realizacja");
    }
  return ordered - realised;
}

bool make_product_stocks(Context& cx) {
  return cx.session && make_cursor(cx, kWarehouseStocks, stock_fields());
}

bool build_product_stocks(Context& cx, double ind) {
  if (!make_product_stocks(cx)) return false;
  store::Session& s = *cx.session;
  const int remembered = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  const Places places(s);
  for (int n = 1; n <= 99; ++n) {
    if (!warehouse_exists(cx, n)) continue;
    // A warehouse that does not open still gets a row, so the list shows that it was not checked;
    // its zeros are not stock figures.
    if (!open_with_notice(cx, n)) {
      add_row(cx, n, "nie sprawdzono...", 0, 0, 0, 0);
      continue;
    }
    const std::string name = trade::var_text(cx, data::warehouse_name_var(n));
    // kNoCard keeps a warehouse without a card apart from one whose card shows a stock of 0.
    if (!trade::seek_index(s, "MG", ind)) {
      add_row(cx, n, name, kNoCard, 0, 0, 0);
      continue;
    }
    add_row(cx, n, name, num(s, "MG", "stan"), num(s, "MG", "stan_dp"),
            ordered_not_realised(cx, "ZMP_O", ind), ordered_not_realised(cx, "ZMP_D", ind));
  }
  // If the walk ended on the remembered warehouse, it is not opened a second time. Positions are
  // restored only when that warehouse is open, since the same record numbers in another
  // warehouse's tables would point at other records.
  bool back = static_cast<int>(trade::var_num(cx, "mag_akt", 1)) == remembered;
  if (!back) back = open_with_notice(cx, remembered);
  if (back)
    places.restore(s);
  else if (cx.dialogs)
    cx.dialogs->tell("Wybierz ponownie aktywny magazyn...",
                     "Nie zdołałem otworzyć aktywnego magazynu... " +
                         text::alltrim(trade::var_text(cx, "glob_file")) +
                         " magazyn: " + text::str(remembered, 2));
  s.go_top(kWarehouseStocks);
  return true;
}

std::string product_stocks_info(Context& cx, double ind) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "CNZ")) return "[" + trade::int_text(ind) + "]";
  shell::lib::RecordGuard keep(s, "CNZ");
  const bool found = trade::seek_index(s, "CNZ", ind);
  return "[" + trade::int_text(ind) + "]   " +
         (found ? text::alltrim(txt(s, "CNZ", "kod_prod")) + "   " +
                      text::alltrim(txt(s, "CNZ", "nazwa"))
                : std::string("   "));
}

}  // namespace qel::catalogue
