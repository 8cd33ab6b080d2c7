/*
 * Copies the held document into the issue tables: one header in WYD, then one WYP position for
 * each line of FAK, tied together by the entry number that open_entry returns. The outcome goes
 * back through shared variables: glob_num, glob_rok and glob_opis identify the issue, and
 * ff_rejestr turns true only after the lines are written. A caller must therefore clear ff_rejestr
 * beforehand and test it afterwards, as bt_rej_dok does.
 */
#include "sales/registration/goods_issue.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "sales/station/fields.h"
#include "sales/station/header.h"
#include "sales/station/stations.h"
#include "trade/posting/numbering.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::Fields;
using trade::num;
using trade::set_var;
using trade::txt;

void pole_rej_wz(Context& cx) {
  store::Session& s = *cx.session;
  // Checked before a number is drawn, so a closed table does not use one up.
  if (!trade::is_open(s, "WYD") || !trade::is_open(s, "WYP") || !trade::is_open(s, "FAK")) return;
  trade::AreaGuard guard(cx);
  const int mg = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  // A negative number means none could be obtained; nothing has been written at that point.
  const double number = trade::get_fnum(cx, mg, "WZ");
  if (number < 0) return;
  const std::string series = trade::var_text(cx, "glob_opis");
  // The clock is read once, so the header and all positions carry the same time even if the minute
  // changes during the loop.
  const DateTime stamp = cx.clock().now();
  const std::string hhmm = text::left(trade::time_of_day(stamp), 5);
  const Date dat = fdate(cx, "pole_data");
  const double ktr = fnum(cx, "pole_ktr");
  // The year is kept as an offset from 2000: 2025 is stored as 25.
  const int year2 = stamp.date().year() - 2000;
  const double ne = trade::open_entry(cx, "WYD",
                                      {{"data", Value(dat)},
                                       {"wydanie", Value(number, 0)},
                                       {"rok", Value(year2)},
                                       {"opis", Value(series)},
                                       {"kontrahent", Value(ktr, 0)},
                                       {"platnik", Value(fnum(cx, "pole_nbc"), 0)},
                                       {"wart_n", Value(fnum(cx, "wart_n"), 2)},
                                       {"numer_dost", Value(ftxt(cx, "pole_dok"))},
                                       {"godzina", Value(hhmm)},
                                       {"data_rej", Value(stamp.date())},
                                       {"time_rej", Value(stamp)},
                                       {"user", Value(trade::var_text(cx, "has_user"))},
                                       {"user_rej", Value(trade::var_text(cx, "has_user"))},
                                       {"data_real", Value(fdate(cx, "pole_termin"))},
                                       {"magazyn", Value(mg)},
                                       {"blok", Value("T")}});
  // Without an entry number the positions would have no header to refer to, so nothing more is
  // written and ff_rejestr keeps its earlier value.
  if (ne <= 0) return;
  // Read back from WYD's current record, which has to be the new header still; nothing may move
  // WYD between open_entry and here.
  set_var(cx, "glob_num", Value(num(s, "WYD", "wydanie"), 0));
  set_var(cx, "glob_rok", Value(num(s, "WYD", "rok"), 0));
  set_var(cx, "glob_opis", Value(text::rtrim(txt(s, "WYD", "opis"))));
  set_var(cx, "ff_numer", Value(number, 0));
  set_var(cx, "ff_rok", Value(year2));
  set_var(cx, "ff_litera", Value(series));
  const bool oo = fbox(cx, "ch_oo");
  // An empty FAK would give a header without positions; bt_rej_dok rules that out in its header
  // checks.
  for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK")) {
    const double il = num(s, "FAK", "ilosc");
    // Quantity and reservation start equal: a line of 5 reserves 5. With ch_oo ticked every
    // position gets rate -2, whatever the line says, the same code rate_checks demands for such a
    // document.
    Fields f = {{"indeks", trade::val(s, "FAK", "indeks")},
                {"ilosc", Value(il, 3)},
                {"cenar", trade::val(s, "FAK", "cenar")},
                {"cenas", trade::val(s, "FAK", "cenas")},
                {"rezerwacja", Value(il, 3)},
                {"data", Value(dat)},
                {"godzina", Value(hhmm)},
                {"num_ewid", Value(ne, 0)},
                {"kontrahent", Value(ktr, 0)},
                {"vat", oo ? Value(-2) : trade::val(s, "FAK", "vat")},
                {"data_real", Value(fdate(cx, "pole_termin"))},
                {"kontr_nr", trade::val(s, "FAK", "kontr_nr")},
                {"kontr_dt", trade::val(s, "FAK", "kontr_dt")},
                {"kontr_kat", trade::val(s, "FAK", "kontr_kat")}};
    // The blank record becomes the current one of WYP, and replace then fills it; the two calls
    // belong together.
    s.append_blank("WYP");
    s.replace("WYP", f);
  }
  s.flush();
  set_var(cx, "ff_rejestr", Value(true));
  set_var(cx, "ff_wydruk", Value(false));
  fun_zap_mag(cx, trade::var_num(cx, "akt_stan_f"));
  const int station = static_cast<int>(trade::var_num(cx, "akt_stan_f"));
  // The station's marks repeat the flags set above: registered, not yet printed.
  mark_station(cx, station, "po_rej", "T");
  mark_station(cx, station, "po_dr", "N");
}

}  // namespace qel::sales
