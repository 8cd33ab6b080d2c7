/*
 * Keeps the currency of an invoice, its rate and its lines' currency prices consistent with the
 * sale-kind boxes. A change of a box ends in pole_ref_wal, which sets the currency, looks up the
 * rate through document_rate and recalculates the FAK lines from their PLN prices. A rate of 0
 * means that no table was found, and currency_invoice then does not treat the document as a
 * currency one. follow_currency repeats the line step after other work while the document is being
 * prepared.
 */
#include "sales/registration/sale_currency.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "sales/station/fields.h"
#include "sales/station/header.h"
#include "sales/station/lines.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::txt;

namespace {

// Acts only on an empty document date, and then sets the sale date too, replacing one already
// entered.
void dates_today(Context& cx) {
  if (!fdate(cx, "pole_data").empty()) return;
  fset(cx, "pole_data", Value(today(cx)));
  fset(cx, "pole_datasp", Value(today(cx)));
}

bool pln_document(Context& cx) {
  const std::string wl = ftxt(cx, "pole_wal");
  return wl.empty() || wl == "PLN";
}

void lines_refreshed(Context& cx) {
  line_currency_prices(cx);
  refresh_lines(cx);
}

}  // namespace

bool currency_invoice(Context& cx) {
  return fbox(cx, "ch_wal") && fnum(cx, "pole_kursu") != 0;
}

// The rate and table fields are cleared first, so a currency without a suitable table ends with
// rate 0 rather than the previous currency's rate.
void document_rate(Context& cx) {
  store::Session& s = *cx.session;
  const std::string wl = text::upper(ftxt(cx, "pole_wal"));
  const Date day = fdate(cx, "pole_data").plus_days(-1);
  fset(cx, "pole_kursu", Value(0));
  fset(cx, "pole_tab", Value(""));
  fset(cx, "pole_tabd", Value(Date()));
  if (!trade::is_open(s, "TAB_KUR") || wl.empty()) return;
  trade::AreaGuard g(cx);
  Date best;
  // Goes through the whole table and keeps the latest date not after the day before the document:
  // for the 10th, with tables of the 8th, 9th and 10th, the 9th wins. Of two records with the same
  // date the first met stays.
  s.scan(*s.area("TAB_KUR"), [&] {
    const Date d = trade::val(s, "TAB_KUR", "data").date();
    if (text::alltrim(txt(s, "TAB_KUR", "waluta")) != wl || d.empty() || d > day ||
        (!best.empty() && d <= best))
      return true;
    best = d;
    fset(cx, "pole_kursu", Value(num(s, "TAB_KUR", "kurs_sr"), 6));
    fset(cx, "pole_tab", Value(text::rtrim(txt(s, "TAB_KUR", "tabela"))));
    fset(cx, "pole_tabd", Value(d));
    return true;
  });
}

// Clearing the box leaves currency and rate as they are; ticking it always starts from EUR.
void ch_wal_changed(Context& cx) {
  dates_today(cx);
  if (!fbox(cx, "ch_wal")) return;
  fset(cx, "pole_wal", Value("EUR"));
  document_rate(cx);
}

void ch_wal_box(Context& cx) {
  ch_wal_changed(cx);
  lines_refreshed(cx);
}

// With none of the three boxes ticked the document returns to PLN at rate 1. Export or ch_dew
// makes it a currency invoice, while ch_unia alone leaves the currency as chosen.
void pole_ref_wal(Context& cx) {
  dates_today(cx);
  const bool dew = fbox(cx, "ch_dew"), eksp = fbox(cx, "ch_eksp"), unia = fbox(cx, "ch_unia");
  if (!dew && !eksp && !unia) {
    fset(cx, "ch_wal", Value(0));
    fset(cx, "pole_wal", Value("PLN"));
    fset(cx, "pole_kursu", Value(1));
  } else if (dew || eksp) {
    fset(cx, "ch_wal", Value(1));
    ch_wal_changed(cx);
    // ch_wal_changed has just put EUR, so the currency in pole_waluta is applied over it and the
    // rate looked up again.
    const std::string line = ftxt(cx, "pole_waluta");
    fset(cx, "pole_wal", Value(line.empty() ? std::string("EUR") : line));
    document_rate(cx);
  }
  lines_refreshed(cx);
}

// Ticking one box clears the other two; clearing a box leaves the others alone.
void sale_kind_box(Context& cx, const std::string& box, bool ticked) {
  fset(cx, box, Value(ticked ? 1 : 0));
  if (ticked) {
    for (const char* other : {"ch_unia", "ch_eksp", "ch_dew"})
      if (box != other) fset(cx, other, Value(0));
    if (box != "ch_unia") {
      fset(cx, "pole_waluta", Value("EUR"));
      fset(cx, "pole_wal", Value("EUR"));
    }
  }
  pole_ref_wal(cx);
}

SaleKinds sale_kinds(Context& cx) {
  return {fbox(cx, "ch_unia"), fbox(cx, "ch_eksp"), fbox(cx, "ch_dew")};
}

// Does nothing when the boxes are unchanged, so a currency typed by hand is not overwritten.
void sale_kinds_changed(Context& cx, const SaleKinds& before) {
  const SaleKinds now = sale_kinds(cx);
  if (now == before) return;
  if (now.eksp && !before.eksp) {
    fset(cx, "ch_unia", Value(0));
    fset(cx, "ch_dew", Value(0));
    fset(cx, "pole_waluta", Value("EUR"));
    fset(cx, "pole_wal", Value("EUR"));
  }
  pole_ref_wal(cx);
}

bool line_currency_prices(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "FAK")) return false;
  const bool cur = currency_invoice(cx);
  if (!cur && !pln_document(cx)) return false;  // a foreign code without a rate: as typed
  const double rate = fnum(cx, "pole_kursu");
  const std::string wl = cur ? ftxt(cx, "pole_wal") : std::string("PLN");
  trade::AreaGuard g(cx);
  // The walk moves the FAK cursor, so the user's line is remembered here and restored at the end
  // if that record number still exists.
  const uint32_t back = s.recno("FAK");
  bool changed = false;
  for (bool more = s.go_top("FAK"); more && !s.eof("FAK"); more = s.skip(1, "FAK")) {
    const std::string was = text::alltrim(txt(s, "FAK", "waluta"));
    // A PLN document keeps the price of an order line in the order's currency.
    if (!cur && (was == "PLN" || !text::alltrim(txt(s, "FAK", "src_zam")).empty())) continue;
    const double cenar = num(s, "FAK", "cenar");
    // Derived from the PLN price each time, so roundings do not pile up: 100.00 at 4.30 gives
    // 23.26.
    const double ct = cur ? text::round_half(cenar / rate, 2) : cenar;
    // Compared at the four decimals that are stored; an unchanged line is not written, and
    // follow_currency then skips the refresh.
    if (was == wl && text::round_half(num(s, "FAK", "cenat"), 4) == text::round_half(ct, 4))
      continue;
    s.replace("FAK", {{"cenat", Value(ct, 4)}, {"waluta", Value(wl)}});
    changed = true;
  }
  if (back > 0 && back <= s.reccount("FAK")) s.go(back, "FAK");
  return changed;
}

void follow_currency(Context& cx) {
  if (!trade::is_open(*cx.session, "FAK")) return;
  if (in_preparation(cx)) {
    if (line_currency_prices(cx)) refresh_lines(cx);
    return;
  }
  if (!trade::var_flag(cx, "ff_rejestr")) return;
  const double t = trade::var_num(cx, "ff_wart_t"), tv = trade::var_num(cx, "ff_wart_tv"),
               tn = trade::var_num(cx, "ff_wart_tn");
  // All three at zero means there are no registered currency totals, and the displayed values
  // stay.
  if (t == 0 && tv == 0 && tn == 0) return;
  fset(cx, "wart_t", Value(t, 2));
  fset(cx, "wart_tv", Value(tv, 2));
  fset(cx, "wart_tn", Value(tn, 2));
}

}  // namespace qel::sales
