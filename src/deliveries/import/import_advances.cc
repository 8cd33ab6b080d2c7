/*
 * Lists a customer's WPL payments as text and sums, first as a plain count and then from what the
 * advance window returns. count_advances walks the customer's records and sets lp_zali to 0;
 * review_advances runs the window and reads the choice back from lp_zali and tb_zali. Both fill
 * the same ImportAdvances: the count sets ilosc_zal and the box, the review replaces the box when
 * it gets an answer and sets the chosen sums. WPL is read under KeepPlace in both.
 */
#include "deliveries/import/import_advances.h"

#include <cstdio>

#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "shell/lib/text.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

using trade::num;
using trade::txt;

namespace {

// Two decimals at width 14, then trimmed, so 1250.5 gives "1250.50".
std::string amount(double v) {
  return text::alltrim(text::str(v, 14, 2));
}

}  // namespace

std::string advance_document(Context& cx) {
  store::Session& s = *cx.session;
  char rk[8];
  // Only the last two digits of the year are printed, with a leading zero: 2024 gives "24" and
  // 2005 gives "05".
  std::snprintf(rk, sizeof rk, "%02d", static_cast<int>(num(s, "WPL", "f_zal_rk")) % 100);
  return text::str(num(s, "WPL", "f_zal_nr"), 6) + "/" + rk + "/" + txt(s, "WPL", "f_zal_op") +
         shell::lib::fk_dop(txt(s, "WPL", "f_zal_opd"));
}

ImportAdvances count_advances(Context& cx, double code) {
  store::Session& s = *cx.session;
  ImportAdvances a;
  trade::set_var(cx, "lp_zali", Value(0));
  std::string list;
  double blk = 0;
  bool any = false;
  if (trade::is_open(s, "WPL")) {
    store::KeepPlace keep(s, "WPL");
    const std::string key = "O" + text::str(code, 6);
    if (trade::seek_in(s, "WPL", 2, Value(key))) {
      any = true;
      // The seek only finds the first record of the customer; the loop has to end itself where
      // typ_kontr or kontrahent changes.
      for (; !s.eof("WPL") && txt(s, "WPL", "typ_kontr") == "O" &&
             num(s, "WPL", "kontrahent") == code;
           s.skip(1, "WPL")) {
        const std::string st = text::rtrim(txt(s, "WPL", "status"));
        if (st != "NEW" && st != "BLK") continue;
        const double kwota = num(s, "WPL", "kwota");
        a.ilosc_zal += kwota;
        if (st == "NEW")
          list += advance_document(cx) + "   " + amount(kwota) + " zł\n";
        else
          blk += kwota;
      }
    }
  }
  a.ilosc_zal = trade::r2(a.ilosc_zal);
  if (!any) list = "Brak zaliczek, które możnaby rozliczyć...";
  a.box = list;
  // The list is empty here when the customer has records but none is "NEW"; the box then starts
  // with an empty line before the unconfirmed total.
  if (list.empty()) a.box += "\n";
  if (blk != 0) a.box += "Suma zaliczek niepotwierdzonych: " + amount(blk) + " zł";
  return a;
}

void review_advances(Context& cx, double code, double brutto, ImportAdvances& a) {
  store::Session& s = *cx.session;
  // -1 is set before the window runs, so that no answer can be told from 0, which means nothing
  // was chosen.
  trade::set_var(cx, "lp_zali", Value(-1));
  shell::lib::run_or_tell(cx, "zalicz_i", {Value(code, 0), Value(brutto, 2)});
  const int count = static_cast<int>(trade::var_num(cx, "lp_zali", -1));
  if (count == 0) a.box = "nie wskazano zaliczek do rozliczenia...";
  a.suma_zal = a.suma_vat = 0;
  a.pole_op.clear();
  const vars::Array* tb = cx.vars->array("tb_zali");
  if (count > 0 && tb) {
    a.box = "Zaliczki do rozliczenia:\n";
    for (size_t i = 1; i <= static_cast<size_t>(count); ++i) {
      const Value* kwota = tb->at(i, 1);
      const Value* rec = tb->at(i, 2);
      const Value* doc = tb->at(i, 3);
      // A row with a missing cell ends the list, even when lp_zali promised more rows.
      if (!kwota || !rec || !doc) break;
      a.box += doc->text() + "   " + amount(kwota->number()) + " zł\n";
      // The box line is already written, so an advance whose WPL record can't be reached is shown
      // but adds nothing to the sums.
      if (!trade::is_open(s, "WPL")) continue;
      store::KeepPlace keep(s, "WPL");
      if (!s.go(static_cast<uint32_t>(rec->number()), "WPL")) continue;
      a.pole_op += doc->text() + " " + text::dtoc(trade::val(s, "WPL", "f_zal_dt").date()) + "; ";
      a.suma_vat += num(s, "WPL", "f_zal_vat");
      a.suma_zal += num(s, "WPL", "kwota");
    }
  }
  // Any answer, even an empty choice, leaves nothing waiting; at -1 the counted amount stays.
  if (count >= 0) a.ilosc_zal = 0;
  a.suma_zal = trade::r2(a.suma_zal);
  a.suma_vat = trade::r2(a.suma_vat);
}

}  // namespace qel::deliveries
