/*
 * Finds the rate in one full scan of TAB_KUR, keeping the best row so far, so the result does not
 * depend on an index order.
 */
#include "deliveries/rate_lookup.h"

#include "platform/text/codepage.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

InvoiceRate licz_kurs(store::Session& s, const std::string& waluta, Date invoice_date) {
  const std::string wal = text::alltrim(waluta);
  if (wal == "PLN") return {1, "nie dotyczy", {}};
  InvoiceRate found{0, "brak danych", {}};
  if (!trade::is_open(s, "TAB_KUR") || invoice_date.empty()) return found;
  trade::AreaGuard keep(s);
  Date best;
  s.scan(*s.area("TAB_KUR"), [&] {
    const Date d = trade::val(s, "TAB_KUR", "data").date();
    // With tables of days 3, 5 and 6 and an invoice of day 6, day 5 wins; of two equal dates the
    // first scanned stays.
    if (d.empty() || d >= invoice_date || (!best.empty() && d <= best)) return true;
    if (text::alltrim(trade::txt(s, "TAB_KUR", "waluta")) != wal) return true;
    best = d;
    found = {trade::num(s, "TAB_KUR", "kurs_sr"), text::rtrim(trade::txt(s, "TAB_KUR", "tabela")),
             d};
    return true;
  });
  return found;
}

}  // namespace qel::deliveries
