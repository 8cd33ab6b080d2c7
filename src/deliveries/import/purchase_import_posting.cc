/*
 * Turns the rows of TMP_S and the per-rate sums of TMP_SPR into one purchase document. An entry is
 * opened in REJ first, because its number ties the turnover lines and the header to it. Each line
 * then updates its card in MG and appends to OBR, and for a currency invoice also stores the price
 * in DEW. The totals gathered on the way complete the REJ entry, and the header in DOST comes
 * last. A single flag collects failures and is handed to the posting's finish.
 */
#include "deliveries/import/purchase_import_posting.h"

#include <cstdio>

#include "deliveries/import/import_posting.h"
#include "deliveries/import/import_values.h"
#include "deliveries/vat_slots.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "trade/posting/card_values.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

using trade::num;
using trade::r2;
using trade::txt;

namespace {

// One row of TMP_S copied out, so that the posting loop works from memory and not from the table's
// current position.
struct Line {
  double indeks, ilosc, cenaz, cenar, cenas;
  int vat, linia;
  std::string kod_prod;
};

// Rows with indeks 0 are left out, so they reach neither a card nor the turnover. The callback
// returns true in both cases because the scan has to go on to the next row. With no usable rows
// the vector is empty and the posting continues with zero line totals.
std::vector<Line> lines(store::Session& s) {
  std::vector<Line> out;
  store::KeepPlace keep(s, "TMP_S");
  s.scan(*s.area("TMP_S"), [&] {
    if (num(s, "TMP_S", "indeks") == 0) return true;
    out.push_back({num(s, "TMP_S", "indeks"), num(s, "TMP_S", "ilosc"), num(s, "TMP_S", "cenaz"),
                   num(s, "TMP_S", "cenar"), num(s, "TMP_S", "cenas"),
                   static_cast<int>(num(s, "TMP_S", "vat_p")),
                   static_cast<int>(num(s, "TMP_S", "linia")),
                   text::rtrim(txt(s, "TMP_S", "kod_prod"))});
    return true;
  });
  return out;
}

}  // namespace

bool post_purchase_import(Context& cx, const ImportValues& v, bool record_file) {
  store::Session& s = *cx.session;
  if (!has_import_right(cx, 'Z')) return false;
  const bool pln = v.wl_s == "PLN";
  // A rate of 1 for PLN lets the same multiplications serve both cases, whatever pole_kurs holds.
  // At a rate of 4.25 a cenas of 10.00 becomes 42.50, while in PLN it stays 10.00.
  const double kurs = pln ? 1 : v.pole_kurs;
  if (!pln && kurs == 0) {
    cx.dialogs->tell("Brak kursu waluty faktury - rejestracja niemożliwa...", "Nic z tego...", 4);
    return false;
  }
  if (!trade::is_open(s, "TMP_S") || !trade::is_open(s, "TMP_SPR")) return false;
  trade::AreaGuard area(cx);
  // The loop moves MG and DEW from item to item, so their places are kept for the caller.
  store::KeepPlace keep_mg(s, "MG"), keep_dew(s, "DEW");
  ImportPosting posting(cx, "PZ", v, record_file);
  if (!posting.started()) return false;
  const DateTime& now = posting.now();
  const int mg = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  const std::string user = trade::var_text(cx, "has_user");
  // PZ is numbered per warehouse. The second number, FW, is drawn under 0 instead of a warehouse
  // and only for a currency invoice, where it becomes num_wewn of the header.
  const double pz = trade::get_fnum(cx, mg, "PZ");
  const double fw = pln ? 0 : trade::get_fnum(cx, 0, "FW");
  const int year2 = v.df_s.empty() ? 0 : v.df_s.year() % 100;
  // A negative number means that none was obtained. The posting has already started by now, so it
  // has to be marked as failed before leaving.
  if (pz < 0 || fw < 0) {
    posting.fail();
    return false;
  }
  const double ne = posting.open_entry();
  if (ne <= 0) return false;
  // Remembered because the entry is completed only after all lines are posted, and REJ must then
  // stand on this record again.
  const uint32_t entry = s.recno("REJ");
  double retail = 0, currency = 0;
  bool ok = true;
  // Used for currency lines whose VAT code is 0: an invoice dated 31 December 2010 gives 22, one
  // dated 1 January 2011 gives 23. A PLN line with code 0 keeps its 0.
  const int zero_rate = v.df_s < *Date::from_ymd(2011, 1, 1) ? 22 : 23;
  for (const Line& l : lines(s)) {
    // The retail price is converted and rounded per unit before it is multiplied by the quantity.
    // The purchase price c is taken as it stands, without the rate.
    const double q = l.ilosc, c = l.cenaz, sp = r2(l.cenas * kurs);
    // Only a card made here receives cenaz. For an existing card the purchase price of this
    // invoice goes to cenad below.
    if (!trade::seek_index(s, "MG", l.indeks))
      ok = trade::post_append(cx, "MG", {{"indeks", Value(l.indeks, 0)}, {"cenaz", Value(c, 4)}}) &&
           ok;
    else
      s.refresh_record("MG");
    // Made once MG stands on the right card, since the new figures build on the old ones. A card
    // with 10 pieces worth 50 that receives 5 at 4 ends with stan 15 and stan_wz 70.
    trade::CardValues k(s);
    k.set("cenad", c);
    k.set("cenas", sp);
    k.set("stan", trade::r3(k["stan"] + q));
    k.set("stan_dp", trade::r3(k["stan_dp"] + q));
    k.set("stan_wz", trade::r4(k["stan_wz"] + q * c));
    k.add_all({"prm", "prr"}, q);
    k.add_all({"prm_wz", "prr_wz"}, q * c);
    k.add_all({"prm_ws", "prr_ws"}, q * sp);
    // The call stands before "&& ok", so it runs even after an earlier failure, and the flag still
    // stays false once it has become false.
    ok = trade::post_replace(cx, "MG", k.fields()) && ok;
    // The turnover line stores the purchase price in cenaz, cenar and cenas alike. The price in
    // the invoice's currency goes to cenat, and stan is the card's stock after this line.
    ok = trade::post_append(cx, "OBR",
                            {{"rodzaj", Value("PZ")},
                             {"num_ewid", Value(ne, 0)},
                             {"data", Value(v.df_s)},
                             {"time_rej", Value(now)},
                             {"kontrahent", Value(v.kod_s, 0)},
                             {"indeks", Value(l.indeks, 0)},
                             {"subkonto", Value(l.linia)},
                             {"ilosc", Value(q, 3)},
                             {"cenaz", Value(c, 4)},
                             {"cenar", Value(c, 4)},
                             {"cenas", Value(c, 4)},
                             {"cenat", Value(pln ? c : l.cenar, 4)},
                             {"waluta", Value(v.wl_s)},
                             {"vat", Value(!pln && l.vat == 0 ? zero_rate : l.vat)},
                             {"stan", Value(k["stan"], 3)}}) &&
         ok;
    // When DEW is not open the prices are skipped without failing the posting. A row already there
    // gets the update stamp, a new one the registration stamp and the product code.
    if (!pln && trade::is_open(s, "DEW")) {
      const trade::Fields price = {{"cenat", Value(l.cenar, 4)}, {"waluta", Value(v.wl_s)}};
      if (trade::seek_index(s, "DEW", l.indeks)) {
        trade::Fields f = {
            {"time_upd", Value(now)}, {"user_upd", Value(user)}, {"jak_upd", Value("m")}};
        f.insert(f.end(), price.begin(), price.end());
        ok = trade::post_replace(cx, "DEW", f) && ok;
      } else {
        trade::Fields f = {{"indeks", Value(l.indeks, 0)},
                           {"kod_prod", Value(l.kod_prod)},
                           {"time_rej", Value(now)},
                           {"user_rej", Value(user)},
                           {"jak_rej", Value("m")}};
        f.insert(f.end(), price.begin(), price.end());
        ok = trade::post_append(cx, "DEW", f) && ok;
      }
    }
    // Retail is summed unrounded and rounded once when stored, while the currency value is rounded
    // line by line.
    retail += q * sp;
    currency += r2(q * l.cenar);
  }
  // The register's per-rate values in złoty, under the file's own codes.
  trade::Fields rej = posting.register_values(zeros(pz, 5) + "/" + zeros(year2, 2));
  rej.insert(rej.end(), {{"termin", Value(v.tr_s)}, {"wart_s", Value(r2(retail), 3)}});
  double nets = 0, vats = 0;
  {
    store::KeepPlace keep(s, "TMP_SPR");
    s.scan(*s.area("TMP_SPR"), [&] {
      const int code = static_cast<int>(num(s, "TMP_SPR", "vat_p"));
      // A code without a slot has no column in the register, so its net value enters neither the
      // fields nor the totals.
      if (slot_of(code) < 0) return true;
      const std::string sl = slot_suffix(slot_of(code));
      // Each rate is converted and rounded before it is added, so the total agrees with the stored
      // columns: 100.00 at 4.2567 is stored and summed as 425.67.
      const double net = r2(num(s, "TMP_SPR", "netto") * kurs);
      nets += net;
      rej.emplace_back("wart_r_" + sl, Value(net, 3));
      if (code > 0) {
        const double vat = r2(num(s, "TMP_SPR", "vat") * kurs);
        vats += vat;
        rej.emplace_back("vat_" + sl, Value(vat, 3));
      }
      return true;
    });
  }
  rej.emplace_back("wart_r", Value(r2(nets), 3));
  rej.emplace_back("wart_z", Value(r2(nets), 3));
  if (!pln)
    rej.insert(rej.end(), {{"wart_t", Value(r2(currency), 3)},
                           {"waluta", Value(v.wl_s)},
                           {"kurs_sr", Value(kurs, 6)},
                           {"tabela", Value(v.pole_tab.substr(0, 10))},
                           {"tab_data", Value(v.pole_tab_data)}});
  // From here a failure stops further writes, because "ok &&" now stands before the calls.
  s.go(entry, "REJ");
  ok = ok && trade::post_replace(cx, "REJ", rej);
  // Here wartosc_z includes the VAT, whereas wart_z in the register is net. A due date equal to
  // the invoice date is replaced by one 30 days later, so 1 March gives 31 March; the register
  // keeps the date as read.
  trade::Fields head = {{"num_ewid", Value(ne, 0)},
                        {"data", Value(v.df_s)},
                        {"time_rej", Value(now)},
                        {"magazyn", Value(mg)},
                        {"faktura", Value(pz, 0)},
                        {"rok", Value(year2)},
                        {"data_wp", Value(v.df_s)},
                        {"wartosc_z", Value(r2(nets + vats), 3)},
                        {"dostawca", Value(v.kod_s, 0)},
                        {"platnosc", Value("P")},
                        {"termin", Value(v.tr_s == v.df_s ? v.df_s.plus_days(30) : v.tr_s)},
                        {"data_rej", Value(now.date())},
                        {"godzina", Value(trade::time_of_day(now))},
                        {"dokument", Value(zeros(v.fr_s, 6))},
                        {"z_dnia", Value(v.df_s)}};
  if (!pln)
    head.insert(head.end(), {{"stat_ue", Value("U")},
                             {"kurs_euro", Value(trade::r4(kurs), 4)},
                             {"kurs_eurov", Value(trade::r4(kurs), 4)},
                             {"tabela", Value(v.pole_tab.substr(0, 10))},
                             {"tabelav", Value(v.pole_tab.substr(0, 10))},
                             {"tab_data", Value(v.pole_tab_data)},
                             {"tab_datav", Value(v.pole_tab_data)},
                             {"wart_ue", Value(r2(currency), 3)},
                             {"waluta_ue", Value(v.wl_s)},
                             {"num_wewn", Value(fw, 0)},
                             {"rok_wewn", Value(year2)}});
  ok = ok && trade::post_append(cx, "DOST", head);
  return posting.finish(ok, "Faktura zakupu została zarejestrowana...");
}

}  // namespace qel::deliveries
