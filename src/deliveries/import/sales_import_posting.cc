/*
 * Posts the rows of TMP_S as a sale or an issue, at the cost worked out from each stock card. The
 * REJ entry is opened first to obtain the number shared by all records, then the rows change MG
 * and append to OBR and OBR_K. The per-rate sums of TMP_SPR complete the entry. For an invoice the
 * advances are settled before the FAKT header is written, because the header stores their sums.
 * The customer's stamp in ODB closes the work.
 */
#include "deliveries/import/sales_import_posting.h"

#include <cstdio>
#include <vector>

#include "deliveries/import/import_posting.h"
#include "deliveries/import/import_values.h"
#include "deliveries/vat_slots.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "trade/posting/card_values.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

using trade::num;
using trade::r2;
using trade::txt;

namespace {

// One row of TMP_S. The value of typ steers the posting: 2 moves a stock card, 6 gets no turnover
// line, and other values get a turnover line with zero cost and stock.
struct Row {
  int typ, vat, linia;
  double indeks, ilosc, cenar, cenas;
  std::string nazwa;
};

// Rows with indeks 0 are kept here, unlike in the purchase posting, because their text is stored
// in OBR_K.
std::vector<Row> rows(store::Session& s) {
  std::vector<Row> out;
  store::KeepPlace keep(s, "TMP_S");
  s.scan(*s.area("TMP_S"), [&] {
    out.push_back({static_cast<int>(num(s, "TMP_S", "typ")),
                   static_cast<int>(num(s, "TMP_S", "vat_p")),
                   static_cast<int>(num(s, "TMP_S", "linia")), num(s, "TMP_S", "indeks"),
                   num(s, "TMP_S", "ilosc"), num(s, "TMP_S", "cenar"), num(s, "TMP_S", "cenas"),
                   text::rtrim(txt(s, "TMP_S", "nazwa"))});
    return true;
  });
  return out;
}

// Sums over the advances, which stay zero when none is settled.
struct Settled {
  double kwota = 0, vat = 0;
};

// The chosen advances still open, tied to the invoice under WPL's lock.
Settled settle_advances(Context& cx, const trade::Fields& invoice) {
  store::Session& s = *cx.session;
  Settled out;
  // The count comes from lp_zali, and column 2 of tb_zali holds the record number in WPL. With no
  // count, no array, no open WPL or no lock the sums stay zero and the invoice is still posted.
  const int count = static_cast<int>(trade::var_num(cx, "lp_zali"));
  const vars::Array* tb = cx.vars->array("tb_zali");
  if (count <= 0 || !tb || !trade::is_open(s, "WPL")) return out;
  trade::FileLock lock(s, "WPL");
  if (!lock.held()) return out;
  store::KeepPlace keep(s, "WPL");
  // The array is counted from 1. A missing element or a record that cannot be reached is passed
  // over.
  for (size_t i = 1; i <= static_cast<size_t>(count); ++i) {
    const Value* rec = tb->at(i, 2);
    if (!rec || !s.go(static_cast<uint32_t>(rec->number()), "WPL")) continue;
    // Read again now that the lock is held, so that the status test and the write rest on the same
    // stored record.
    s.refresh_record("WPL");
    if (text::rtrim(txt(s, "WPL", "status")) != "NEW") continue;
    trade::Fields f = invoice;
    f.emplace_back("status", Value("OLD"));
    // A record that could not be written adds nothing to the sums, and the remaining advances are
    // still tried.
    if (!trade::post_replace(cx, "WPL", f)) continue;
    out.kwota += num(s, "WPL", "kwota");
    out.vat += num(s, "WPL", "f_zal_vat");
  }
  return out;
}

}  // namespace

bool post_sales_import(Context& cx, const ImportValues& v, bool record_file) {
  store::Session& s = *cx.session;
  if (!has_import_right(cx, 'S')) return false;
  if (!trade::is_open(s, "TMP_S") || !trade::is_open(s, "TMP_SPR")) return false;
  // Any kind other than "I" or "C", an empty one included, is posted as RW.
  const bool invoice = v.ft_s == "I" || v.ft_s == "C";
  const std::string kind = invoice ? "FV" : "RW";
  trade::AreaGuard area(cx);
  store::KeepPlace keep_mg(s, "MG");
  ImportPosting posting(cx, kind, v, record_file);
  if (!posting.started()) return false;
  const DateTime& now = posting.now();
  const int mg = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  const std::string user = trade::var_text(cx, "has_user");
  const int year2 = v.df_s.empty() ? 0 : v.df_s.year() % 100;
  // An invoice 123 of 2024 gets the number 000123/24/I-P.
  const std::string number = zeros(v.fr_s, 6) + "/" + zeros(year2, 2) + "/I-P";
  const double ne = posting.open_entry();
  if (ne <= 0) return false;
  // Kept for the return to this entry once the totals are known.
  const uint32_t entry = s.recno("REJ");
  bool ok = true;
  double retail = 0, cost_total = 0;
  for (const Row& r : rows(s)) {
    double cost = 0, stan = 0;
    // Only these rows touch MG. For the others cost and stan keep their zeros, which then go into
    // the turnover line.
    if (r.typ == 2) {
      // A missing card is created with nothing but its indeks. Its stock and purchase price are
      // then zero, so the cost is 0 and an issue of 3 leaves stan at -3.
      if (!trade::seek_index(s, "MG", r.indeks))
        ok = trade::post_append(cx, "MG", {{"indeks", Value(r.indeks, 0)}}) && ok;
      else
        s.refresh_record("MG");
      trade::CardValues k(s);
      // The unit cost is the average value of the stock: 100 for 8 pieces gives 12.50. With no
      // stock there is nothing to divide by, so the card's purchase price is used. It must be
      // worked out before stan and stan_wz are changed below.
      cost = k["stan"] != 0 ? r2(k["stan_wz"] / k["stan"]) : k["cenaz"];
      const double q = r.ilosc;
      k.set("cenas", r.cenas);
      k.set("stan", trade::r3(k["stan"] - q));
      k.set("stan_dp", trade::r3(k["stan_dp"] - q));
      k.set("stan_wz", trade::r4(k["stan_wz"] - q * cost));
      // Invoices and issues are counted in separate fields of the card. In each branch the four
      // pairs take the quantity, then its value at cost, at the selling price and at the retail
      // price.
      if (invoice) {
        k.add_all({"spm", "spr"}, q);
        k.add_all({"spm_wz", "spr_wz"}, q * cost);
        k.add_all({"spm_wr", "spr_wr"}, q * r.cenar);
        k.add_all({"spm_ws", "spr_ws"}, q * r.cenas);
      } else {
        k.add_all({"rom", "ror"}, q);
        k.add_all({"rom_wz", "ror_wz"}, q * cost);
        k.add_all({"rom_wr", "ror_wr"}, q * r.cenar);
        k.add_all({"rom_ws", "ror_ws"}, q * r.cenas);
      }
      ok = trade::post_replace(cx, "MG", k.fields()) && ok;
      // The stock after this row, for the turnover line.
      stan = k["stan"];
      retail += q * r.cenas;
      cost_total += q * cost;
    }
    if (r.typ != 6)
      ok = trade::post_append(cx, "OBR",
                              {{"indeks", Value(r.indeks, 0)},
                               {"ilosc", Value(r.ilosc, 3)},
                               {"cenar", Value(r.cenar, 4)},
                               {"cenas", Value(r.cenas, 4)},
                               {"cenaz", Value(cost, 4)},
                               {"vat", Value(r.vat)},
                               {"rodzaj", Value(kind)},
                               {"data", Value(v.df_s)},
                               {"num_ewid", Value(ne, 0)},
                               {"time_rej", Value(now)},
                               {"stan", Value(stan, 3)},  // 0 for a line without a card
                               {"kontrahent", Value(v.kod_s, 0)},
                               {"subkonto", Value(r.linia)}}) &&
           ok;
    // A row without a catalogue item has its name stored here, cut to 80 characters. This test
    // does not depend on typ, so a row of typ 6 with indeks 0 leaves its text even though it has
    // no turnover line.
    if (r.indeks == 0 && trade::is_open(s, "OBR_K"))
      ok = trade::post_append(cx, "OBR_K",
                              {{"num_ewid", Value(ne, 0)},
                               {"time_rej", Value(now)},
                               {"subkonto", Value(r.linia)},
                               {"linia", Value(text::substr(r.nazwa, 0, 80))}}) &&
           ok;
  }
  trade::Fields rej = posting.register_values(number);
  double nets = 0, vats = 0;
  {
    store::KeepPlace keep(s, "TMP_SPR");
    s.scan(*s.area("TMP_SPR"), [&] {
      const int code = static_cast<int>(num(s, "TMP_SPR", "vat_p"));
      const double net = num(s, "TMP_SPR", "netto"), vat = num(s, "TMP_SPR", "vat");
      // Added before the slot test, so a code without a column of its own still counts in wart_r.
      // VAT is summed only for codes above 0.
      nets += net;
      if (code > 0) vats += vat;
      if (slot_of(code) < 0) return true;
      rej.emplace_back("wart_r_" + slot_suffix(slot_of(code)), Value(net, 3));
      if (code > 0) rej.emplace_back("vat_" + slot_suffix(slot_of(code)), Value(vat, 3));
      return true;
    });
  }
  // In a sale wart_z is the cost of the goods and wart_r the net selling value, so the two usually
  // differ.
  rej.insert(rej.end(), {{"wart_r", Value(r2(nets), 3)},
                         {"wart_z", Value(r2(cost_total), 3)},
                         {"wart_s", Value(r2(retail), 3)},
                         {"termin", Value(v.tr_s)}});
  s.go(entry, "REJ");
  ok = ok && trade::post_replace(cx, "REJ", rej);
  // Advances are tied only to an invoice whose records have been written so far without failure.
  if (invoice && ok) {
    const Settled adv = settle_advances(cx, {{"magazyn", Value(mg)},
                                             {"num_ewid", Value(ne, 0)},
                                             {"faktura", Value(v.fr_s, 0)},
                                             {"rok", Value(year2)},
                                             {"data_dok", Value(v.df_s)},
                                             {"godz_dok", Value(trade::time_of_day(now))}});
    const bool kor = v.ft_s == "C";
    // The value stored in wartosc is net plus VAT. The file's due date is used only when later
    // than the invoice date, otherwise 30 days are added: 10 May with the same due date gives 9
    // June. A correction differs from an invoice just in status and podstawa.
    ok = trade::post_append(
        cx, "FAKT",
        {{"num_ewid", Value(ne, 0)},
         {"faktura", Value(v.fr_s, 0)},
         {"rok", Value(year2)},
         {"opis", Value("I-P")},
         {"data", Value(v.df_s)},
         {"data_s", Value(v.df_s)},
         {"time_rej", Value(now)},
         {"wartosc", Value(r2(nets + vats), 3)},
         {"wartosc_z", Value(r2(cost_total), 3)},
         {"wartosc_s", Value(r2(retail), 3)},
         {"odbiorca", Value(v.kod_s, 0)},
         {"nabywca", Value(v.kod_s, 0)},
         {"platnik", Value(v.kod_s, 0)},
         {"termin", Value(v.tr_s > v.df_s ? v.tr_s : v.df_s.plus_days(30))},
         {"platnosc", Value("P")},
         {"vat", Value(r2(vats), 3)},
         {"data_rej", Value(now.date())},
         {"godzina", Value(trade::time_of_day(now))},
         {"sprzedawca", Value(user)},
         {"magazyn", Value(mg)},
         {"rodzaj", Value("V")},
         {"status", Value(kor ? "S" : "")},
         {"podstawa", Value(kor ? "Dok.źródłowy:  przyczyna: zwrot towaru" : "")},
         {"zal_kwt", Value(r2(adv.kwota), 3)},
         {"zal_vat", Value(r2(adv.vat), 3)},
         {"uwagi_7", Value(text::substr(trade::var_text(cx, "pole_op"), 0, 60))}});
  }
  // The customer is looked up by the code as text of width 6. A closed table or an unknown
  // customer leaves the result unchanged, but a stamp that cannot be written fails the posting.
  if (ok && trade::is_open(s, "ODB")) {
    store::KeepPlace keep(s, "ODB");
    if (trade::seek_in(s, "ODB", 1, Value(text::str(v.kod_s, 6))))
      ok = trade::post_replace(cx, "ODB",
                               {{"data_opr", Value(now.date())}, {"system_opr", Value("QEL")}});
  }
  return posting.finish(ok, invoice ? "Faktura sprzedaży została zarejestrowana..."
                                    : "Wydanie RW zostało zarejestrowana...");
}

}  // namespace qel::deliveries
