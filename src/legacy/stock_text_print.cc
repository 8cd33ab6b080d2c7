/*
 * Prints a stock list as plain text, one line for each goods item of KAT that passes the filter
 * and has at least one MAG row with non-zero stock. print_stock_text sets the destination and
 * checks the printer, then Printout::run writes the heading, scans KAT and ends with the totals.
 * For an item that passes, item() gathers its MAG rows, adds to the totals and breaks the page
 * when it is full. The counters and totals live in the Printout object and are not reset by run(),
 * so one object serves one run.
 */
#include "legacy/stock_text_print.h"

#include <array>
#include <cstdio>

#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/field_access.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/services/text_printout.h"

namespace qel::legacy {

namespace {

constexpr int kPageLines = 55;
const std::string kRule(132, '-');
const char* const kColumns =
    " Lp.      Indeks, oznaczenie i nazwa towaru (materiału)   Cena     Mag.01   Mag.02   "
    "Mag.03   Mag.04   Mag.05   Mag.xx    RAZEM ";

std::string cut(const std::string& s, size_t n) {
  return text::pad_right(text::left(s, n), n);
}

std::string pic(double v, const char* picture) {
  return text::transform(Value(v, 3), picture);
}

class Printout {
 public:
  Printout(Context& cx, const StockTextFilter& f) : cx_(cx), f_(f) {
    const DateTime now = cx.clock().now();
    // The time is cut out of the milliseconds since midnight: 50,700,000 gives 14 hours and 845
    // minutes, 845 % 60 = 5, so "14:05". It is taken once, so continued pages carry the same stamp
    // as the first.
    char hm[16];
    std::snprintf(hm, sizeof hm, "%02d:%02d", now.msecs() / 3600000, now.msecs() / 60000 % 60);
    stamp_ = " wszystkie magazyny;  sporz." + text::dtoc(now.date()) + " godz." + hm;
  }

  int run() {
    heading();
    store::Session& s = *cx_.session;
    store::WorkArea* kat = s.area("KAT");
    store::WorkArea* mag = s.area("MAG");
    // With either table not open the result is 0 and only the heading has been written. item()
    // dereferences the MAG area without a test of its own and relies on this check.
    if (!kat || !mag) return 0;
    // The goods in their second order where the table has one.
    if (kat->indexes) s.set_order(*kat, 2);
    // item() seeks by index and stops at the first row of another index, so MAG has to be in this
    // order for an item's rows to stand together.
    s.set_order(*mag, "magazyn1");
    int items = 0;
    s.scan(*kat, [&] {
      if (passes(s)) items += item(s) ? 1 : 0;
      return true;
    });
    closing();
    return items;
  }

 private:
  std::string v(const char* name) const { return vars::var_text(cx_, name); }
  void line(const std::string& l) { shell::services::ldr(cx_, l); }

  void page_top() {
    line(kRule);
    line(kColumns);
    line(kRule);
  }

  void heading() {
    shell::services::firm_nagl(cx_);
    line("");
    line(v("p5") + "  STANY MAGAZYNOWE" + v("p10"));
    line("");
    line(v("p15") + stamp_ + "    ceny: " + (f_.sale_prices ? "sprzedaży" : "zakupu") + "  " +
         (f_.with_vat ? "z VAT-em" : "bez VAT-u"));
    page_top();
    // The first page starts with three lines counted as used, while a later page starts from 0.
    lines_ = 3;
  }

  bool passes(store::Session& s) const {
    if (f_.dostawca != 0 && store::num(s, "KAT", "dostawca") != f_.dostawca) return false;
    if (f_.dzial != 0 && store::num(s, "KAT", "dzial") != f_.dzial) return false;
    const std::string g = text::pad_right(store::txt(s, "KAT", "grupa"), 2);
    // A filter shorter than two characters is filled up with "?", so "A" becomes "A?" and takes
    // group "A5" but not "B5". The item's own group is filled with blanks, which keeps both index
    // steps within the strings.
    const std::string want = text::pad_right(f_.grupa, 2, '?');
    for (size_t i = 0; i < 2; ++i)
      if (want[i] != '?' && want[i] != g[i]) return false;
    return true;
  }

  bool item(store::Session& s) {
    const double ind = store::num(s, "KAT", "indeks");
    std::array<double, 6> cols{};
    double stock = 0, value = 0;
    bool any = false;
    store::WorkArea& mag = *s.area("MAG");
    if (s.seek(mag, Value(text::str(ind, 8)))) {
      for (; !s.eof("MAG") && store::num(s, "MAG", "indeks") == ind; s.skip(1, "MAG")) {
        const double stan = store::num(s, "MAG", "stan");
        // A row with zero book stock is passed over even when its stan_dp is not zero, so it
        // neither fills a column nor makes the item printable.
        if (stan == 0) continue;
        any = true;
        const int m = static_cast<int>(text::val(store::txt(s, "MAG", "magazyn")));
        // Warehouse 3 goes to cols[2]; 7, or a text that gives 0, goes to the last column. Only
        // the columns follow the book or available choice: the total and the value are built from
        // book stock.
        cols[m >= 1 && m <= 5 ? m - 1 : 5] += f_.available ? store::num(s, "MAG", "stan_dp") : stan;
        stock += stan;
        value += store::num(s, "MAG", "stan_wz");
      }
    }
    if (!any) return false;
    purchase_total_ += value;
    // Average purchase cost over the item's rows. Rows of +5 and -5 still set any but sum to 0,
    // and the test avoids dividing by that.
    const double cost = stock != 0 ? value / stock : 0;
    sale_total_ += stock * store::num(s, "KAT", "cenab");
    double vat = store::num(s, "KAT", "vat");
    // A negative rate counts as 0, so it cannot pull the gross price below the net one.
    if (vat < 0) vat = 0;
    // Sale prices come straight from KAT, while purchase prices are the average cost: value 100
    // over stock 10 gives 10.00, or 12.30 with a VAT rate of 23.
    const double price = f_.sale_prices ? store::num(s, "KAT", f_.with_vat ? "cenab" : "cenas")
                         : f_.with_vat  ? text::round_half(cost * (1 + vat / 100), 2)
                                        : cost;
    // Tested before the item is written, so a new page is begun only when there is a further line
    // to put on it.
    if (lines_ >= kPageLines) {
      line(kRule);
      line("\f");
      lines_ = 0;
      line(v("p15") + stamp_);
      page_top();
    }
    std::string l = v("p15") + text::str(++count_, 4) + ".  " + text::str(ind, 6) + " " +
                    cut(store::txt(s, "KAT", "oznaczenie"), 10) + " " +
                    cut(store::txt(s, "KAT", "nazwa"), 31) + "  " + pic(price, "9999.99") + " |";
    // A zero quantity is left blank at the full seven characters, which keeps the later columns in
    // line.
    for (double q : cols) l += (q != 0 ? pic(q, "9999.99") : std::string(7, ' ')) + " |";
    l += pic(stock, "99999.999") + " |" + v("p15");
    line(l);
    ++lines_;
    return true;
  }

  void closing() {
    line(v("p15") + kRule);
    // The purchase total appears only on a printout at purchase prices; the sale total is printed
    // either way and is built from cenab whatever the price and VAT choices.
    if (!f_.sale_prices)
      line("Wartość w cenach zakupu (netto): " + pic(purchase_total_, "999,999.99") + " zł");
    line("Wartość w cenach sprzedaży (brutto): " + pic(sale_total_, "999,999.99") + " zł");
  }

  Context& cx_;
  StockTextFilter f_;
  std::string stamp_;
  int lines_ = 0, count_ = 0;
  double purchase_total_ = 0, sale_total_ = 0;
};

}  // namespace

int print_stock_text(Context& cx, const StockTextFilter& f) {
  const std::string tp = text::alltrim(vars::var_text(cx, "std_tp_drk"));
  if (tp == "W") {
    cx.vars->set("pri_prn", Value("W"));
    shell::services::select_queue(cx, text::alltrim(vars::var_text(cx, "std_norm_druk")));
  } else {
    // For a setting such as "LPT1" this passes on "1".
    cx.vars->set("pri_prn", Value(text::substr(tp, 3, 1)));
  }
  if (!shell::services::sprawdz_druk(cx)) return -1;
  store::AreaGuard keep(*cx.session);
  Printout p(cx, f);
  // A run that found a table closed returns 0 here and still goes through stop_druk, because
  // printing has already begun by then.
  const int items = p.run();
  shell::services::stop_druk(cx);
  return items;
}

}  // namespace qel::legacy
