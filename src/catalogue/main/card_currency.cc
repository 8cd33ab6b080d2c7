/*
 * Reads and writes a product's row in the currency price list DEW and works out the margin text
 * for its card. currency_view gathers the row with its tariff data and decides whether the
 * currency price applies; save_currency_row creates or updates the same row. margin_text sets the
 * cost from MG against a retail price, converted at the rate found by newest_rate, and licz_mr
 * calls it with the data of the current CN record. All of them need a context that has a session.
 */
#include "catalogue/main/card_currency.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

namespace {

using trade::num;
using trade::txt;

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

std::string stamp_text(store::Session& s, const char* time) {
  const Value v = trade::val(s, "DEW", time);
  return v.is_datetime() ? text::ttoc(v.datetime()) : std::string();
}

// A value that is not a datetime counts as empty too, so currency_view leaves out the whole
// "Założył" or "Korygował" text instead of showing one without a time.
bool empty_stamp(store::Session& s, const char* time) {
  const Value v = trade::val(s, "DEW", time);
  return !v.is_datetime() || v.datetime() == DateTime();
}

// The newest average rate of a currency; 0 when TAB_KUR has none.
double newest_rate(store::Session& s, const std::string& currency) {
  store::WorkArea* wa = s.area("TAB_KUR");
  if (!wa || !s.set_order(*wa, 1)) return 0;
  // Cut and padded to exactly three characters, as the same text serves as the start of the key
  // and is compared with waluta below.
  const std::string cur = text::pad_right(text::left(currency, 3), 3);
  const bool near = s.near;
  // With near on, a failed search stops at the next higher key instead of the end of the table.
  // "EUR~" sorts after the EUR keys, so the search lands on the first row of the next currency,
  // and the row before it is the last EUR one.
  s.near = true;
  // Past the currency's last key, then one row back.
  s.seek(*wa, Value(cur + "~"));
  // Put back at once, since the setting belongs to the session and would change how other searches
  // end.
  s.near = near;
  if (s.eof("TAB_KUR"))
    s.go_bottom("TAB_KUR");
  else
    s.skip(-1, "TAB_KUR");
  // When the currency has no rates, the row reached belongs to another currency or lies outside
  // the table; without this test a foreign rate would be returned.
  if (s.bof("TAB_KUR") || s.eof("TAB_KUR") || txt(s, "TAB_KUR", "waluta") != cur) return 0;
  return num(s, "TAB_KUR", "kurs_sr");
}

}  // namespace

CurrencyView currency_view(Context& cx, double ind, double pln_retail) {
  CurrencyView v;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // When the variable is not set, the default "T" leaves pricing by the currency list switched on.
  const bool on = trim(trade::var_text(cx, "wal_cennik", "T")) == "T";
  if (trade::is_open(s, "DEW") && trade::seek_index(s, "DEW", ind)) {
    v.has_row = true;
    v.info = "Dane z cennika dewizowego:";
    if (!empty_stamp(s, "time_rej"))
      v.created = "Założył: " + txt(s, "DEW", "user_rej") + "-" + stamp_text(s, "time_rej") + "(" +
                  txt(s, "DEW", "jak_rej") + ")";
    if (!empty_stamp(s, "time_upd"))
      v.changed = "Korygował: " + txt(s, "DEW", "user_upd") + "-" + stamp_text(s, "time_upd") +
                  "(" + txt(s, "DEW", "jak_upd") + ")";
    v.cenat = num(s, "DEW", "cenat");
    v.cenah = num(s, "DEW", "cenah");
    v.cenar = num(s, "DEW", "cenar");
    v.waluta = txt(s, "DEW", "waluta");
    v.waluta_h = txt(s, "DEW", "waluta_h");
    v.waluta_r = txt(s, "DEW", "waluta_r");
    v.taryfa = txt(s, "DEW", "taryfa");
    const bool pln_first = trim(trade::var_text(cx, "std_ncend")) == "T";
    // With std_ncend at "T" a zloty price wins: a pln_retail of 120 rules the currency price out,
    // while 0 lets a cenar of 25 apply. A cenar of 0 does not apply in either case.
    v.currency_applies = on && (!pln_first || pln_retail == 0) && v.cenar != 0;
    // The retail price may have its own currency; when waluta_r is blank, the row's general waluta
    // is taken.
    if (v.currency_applies)
      v.margin_currency = trim(v.waluta_r).empty() ? trim(v.waluta) : trim(v.waluta_r);
    if (store::WorkArea* cla = s.area("CLA"); cla && !trim(v.taryfa).empty()) {
      s.set_order(*cla, 1);
      if (s.seek(*cla, Value(v.taryfa))) {
        v.tariff_text = txt(s, "CLA", "opis");
        v.duty = num(s, "CLA", "stawka");
        v.excise = num(s, "CLA", "podatek");
        v.border = num(s, "CLA", "stawka_2");
      }
    }
  } else {
    v.info = "Towar nie występuje w cenniku dewizowym";
  }
  // Set last, so that it replaces either message above. The fields already read from the row stay
  // filled.
  if (!on) v.info = "Tryb wyceny w oparciu o cennik dewizowy jest wyłączony";
  return v;
}

bool save_currency_row(Context& cx, double ind, const CurrencyRow& row) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "DEW")) return false;
  store::AreaGuard guard(s);
  const DateTime now = cx.clock().now();
  const std::string user = trade::var_text(cx, "has_user");
  trade::Fields f;
  // A new row gets the time_rej group of stamps and an existing one the time_upd group, so later
  // saves leave the creation data as they were.
  if (!trade::seek_index(s, "DEW", ind)) {
    if (!s.append_blank("DEW")) return false;
    f = {{"indeks", Value(ind, 0)},
         {"time_rej", Value(now)},
         {"user_rej", Value(user)},
         {"jak_rej", Value("M")}};
  } else {
    f = {{"time_upd", Value(now)}, {"user_upd", Value(user)}, {"jak_upd", Value("M")}};
  }
  f.insert(f.end(), {{"cenat", Value(row.cenat, 3)},
                     {"cenah", Value(row.cenah, 3)},
                     {"cenar", Value(row.cenar, 3)},
                     {"waluta", Value(text::upper(row.waluta))},
                     {"waluta_h", Value(text::upper(row.waluta_h))},
                     {"waluta_r", Value(text::upper(row.waluta_r))},
                     {"taryfa", Value(row.taryfa)}});
  // Covers the write for both cases. If the lock is not obtained, replace is not called and the
  // result is false.
  trade::RecordLock lock(s, "DEW");
  const bool ok = lock.held() && s.replace("DEW", f);
  s.flush();
  return ok;
}

std::string margin_text(Context& cx, double ind, const std::string& currency, double currency_price,
                        bool service_or_kit) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::seek_index(s, "MG", ind)) return {};
  double cost = num(s, "MG", "cenaz");
  // With stock on hand the cost is the average value of a piece: a stan_wz of 1250 over a stan of
  // 100 gives 12.50. At zero stock there is nothing to divide by, and cenaz is kept.
  if (const double stan = num(s, "MG", "stan"); stan != 0)
    cost = trade::r2(num(s, "MG", "stan_wz") / stan);
  double price = num(s, "MG", "cenas");
  const std::string cur = trim(currency);
  // The price is replaced only when a rate exists: 10 at a rate of 4.30 becomes 43.00. For "ZL",
  // or without a rate, the cenas read above is used.
  if (cur != "ZL" && trade::is_open(s, "TAB_KUR"))
    if (const double rate = newest_rate(s, cur); rate != 0)
      price = trade::r2(currency_price * rate);
  if (cost == 0 || service_or_kit) return {};
  if (price <= cost) return "- % !!!";
  // The margin is a share of the price, not of the cost: cost 75 and price 100 give 25.0%.
  const double margin = text::round_half((price - cost) / price * 100, 1);
  // The text has room for four characters, which "100.0" would exceed. Rounding alone can lead
  // here: cost 0.03 and price 100 give 99.97, rounded to 100.0.
  if (margin >= 100) return "99.9%";
  return text::str(margin, 4, 1) + "%";
}

// Works on the record CN stands on, so the caller has to position it first; with CN closed or at
// its end the text is empty.
std::string licz_mr(Context& cx, const std::string& currency) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "CN") || s.eof("CN")) return {};
  const double ind = num(s, "CN", "indeks");
  // Either mark, a leading "U" in uzup or "Z" in zestaw, makes margin_text return an empty text.
  const bool service = text::left(txt(s, "CN", "uzup"), 1) == "U";
  const bool kit = txt(s, "CN", "zestaw") == "Z";
  double price = 0;
  if (trade::is_open(s, "DEW")) {
    store::AreaGuard guard(s);
    if (trade::seek_index(s, "DEW", ind)) price = num(s, "DEW", "cenar");
  }
  return margin_text(cx, ind, currency, price, service || kit);
}

}  // namespace qel::catalogue
