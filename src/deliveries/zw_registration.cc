/*
 * Posts the final invoice as one document, in a fixed order. Checks that need no lock come first,
 * then the posting and DOST are locked, the PZ's link is read again and the numbers are drawn. The
 * register entry is written before the rest because its number, together with the operation date
 * and one shared time, identifies the lines, the purchase head and the links set on the PZ. A step
 * that fails stops those after it and marks the posting as failed.
 */
#include "deliveries/zw_registration.h"

#include <cstdio>
#include <string>

#include "deliveries/identity.h"
#include "deliveries/settlement.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::deliveries {
namespace {

using trade::Fields;
using trade::num;
using trade::r2;

// Either letter is enough, wherever it stands in the status; an empty status gives no right.
bool may_register(Context& cx) {
  const std::string st = trade::var_text(cx, "has_status");
  return st.find('Z') != std::string::npos || st.find('D') != std::string::npos;
}

// "   17/24/   ": the number in 5 places with blanks, the year, the series as stored.
std::string zw_number_text(double n, int year2, std::string series) {
  // The series is padded or cut to exactly 3 characters, so a number of up to 5 digits gives a
  // text of 12: 5 for the number, 4 for the slashes and year, 3 for the series.
  series.resize(3, ' ');
  char head[16];
  std::snprintf(head, sizeof head, "%5lld/%02d/", static_cast<long long>(n), year2);
  return head + series;
}

// Filled once per registration and handed to every writer, so that the entry, lines, head and
// links carry the same tm. A second reading of the clock for one of them would break the match
// between the records.
struct Moment {
  DateTime tm;
  Date today;
  std::string godzina;
};

// The values are those of the correction block, so the entry holds the change against the PZ and
// not the whole invoice. The entry's own number is not among the fields; open_entry returns it.
Fields entry_fields(Context& cx, const Settlement& st, const Moment& m, const std::string& dok) {
  const FinalInvoice& f = st.invoice();
  const DeliveryHead& h = st.head();
  const RateBlock& k = st.correction();
  Fields out = {{"data", Value(f.pole_data)},      {"data_rej", Value(m.today)},
                {"godzina", Value(m.godzina)},     {"time_rej", Value(m.tm)},
                {"rodzaj", Value("ZW")},           {"dokument", Value(dok)},
                {"dokument_k", Value(f.pole_dok)}, {"z_dnia", Value(f.pole_dat)},
                {"termin", Value(f.pole_termin)},  {"kontrahent", Value(f.pole_ktr, 0)}};
  // The nets are summed as they are and rounded once at the end. Three slots of 0.004 make 0.012
  // and so 0.01; rounding each first would give 0.
  double nets = 0;
  for (int i = 0; i < kSlots; ++i) {
    const double v = k.net[static_cast<size_t>(i)];
    nets += v;
    out.emplace_back("wart_r_" + slot_suffix(i), Value(v, 3));
  }
  // Only the 13 positive slots have a VAT array entry; going on to kSlots here would read past the
  // end of k.vat.
  for (int i = 0; i < kPositive; ++i)
    out.emplace_back("vat_" + slot_suffix(i), Value(k.vat[static_cast<size_t>(i)], 3));
  // The change in purchase value, rnu less nu: from 1000.00 to 1050.00 it is 50.00, and it is
  // negative when rnu is the lower one. The same rounded figure goes to koszt_trk and wart_r_us.
  const double koszt = r2(st.knu());
  out.insert(out.end(), {{"wart_z", Value(r2(nets), 3)},
                         {"wart_r", Value(r2(nets), 3)},
                         {"wart_s", Value(0.0, 3)},
                         {"wart_t", Value(r2(st.suma_dew()), 3)},
                         {"waluta", Value(f.tb_wal)},
                         {"koszt_trk", Value(koszt, 3)},
                         {"koszt_trz", Value(r2(st.knud()), 3)},
                         {"wart_r_us", Value(koszt, 3)},
                         {"user", Value(trade::var_text(cx, "has_user"))},
                         {"dost_nf", Value("T")},
                         {"dost_nf_ne", Value(h.ne, 0)},
                         {"dost_nf_dt", Value(h.dt)},
                         {"dost_nf_tm", Value(h.tm)},
                         {"tabela", Value(f.tb_tab.substr(0, 10))},
                         {"tab_data", Value(f.tb_dat)},
                         {"kurs_sr", Value(f.tb_kurs, 6)}});
  return out;
}

// Replaces old prices by new ones without changing quantities. For 10 pieces going from 5.00 to
// 5.20 it writes -10 at 5.00 and +10 at 5.20: the quantities cancel out and 2.00 of value remains.
// The first failed append ends the loop, and the caller then fails the whole posting.
bool append_lines(Context& cx, const Settlement& st, double ne, const Moment& m) {
  const Date dt = st.invoice().pole_data;
  for (const SettlementRow& r : st.rows()) {
    // A row with no quantity would only add two lines without value.
    if (r.ilosc == 0) continue;
    const Fields id = {{"num_ewid", Value(ne, 0)},
                       {"data", Value(dt)},
                       {"time_rej", Value(m.tm)},
                       {"rodzaj", Value("ZW")},
                       {"indeks", Value(r.indeks, 0)}};
    // Both lines start from the same identity. The reversing one keeps the registered rate and the
    // new one takes n_vat, so a changed rate moves the value from one rate to the other.
    Fields back = id, fresh = id;
    back.insert(back.end(), {{"ilosc", Value(-r.ilosc, 3)},
                             {"vat", Value(r.vat)},
                             {"cenat", Value(r.cenat, 4)},
                             {"cenaz", Value(r.cenaz, 4)}});
    fresh.insert(fresh.end(), {{"ilosc", Value(r.ilosc, 3)},
                               {"vat", Value(r.n_vat)},
                               {"cenat", Value(r.n_cenat, 4)},
                               {"cenaz", Value(r.n_cenaz, 4)},
                               {"typ_rek", Value("2")}});
    if (!trade::post_append(cx, "OBR", back) || !trade::post_append(cx, "OBR", fresh)) return false;
  }
  return true;
}

// Takes the same ne, date and time as the register entry, which ties the two together. The value
// is the gross of the correction block, with its unslotted amounts included.
Fields head_fields(Context& cx, const Settlement& st, const Moment& m, double ne, double zw,
                   int year2, const std::string& series, double fw) {
  const FinalInvoice& f = st.invoice();
  const DeliveryHead& h = st.head();
  Fields out = {{"magazyn", Value(h.mg)},
                {"num_ewid", Value(ne, 0)},
                {"data", Value(f.pole_data)},
                {"time_rej", Value(m.tm)},
                {"faktura", Value(zw, 0)},
                {"rok", Value(year2)},
                {"opis", Value(series)},
                {"opis_dod", Value(trade::var_text(cx, "pex_cent_dop"))},
                {"wartosc_z", Value(r2(st.correction().gross()), 3)},
                {"dostawca", Value(f.pole_ktr, 0)},
                {"termin", Value(f.pole_termin)},
                {"platnosc", Value("P")},
                {"data_rej", Value(m.today)},
                {"godzina", Value(m.godzina)},
                {"dokument", Value(f.pole_dok)},
                {"z_dnia", Value(f.pole_dat)},
                {"data_wp", Value(f.pole_data)},
                {"dost_nf", Value("T")},
                {"dost_nf_ne", Value(h.ne, 0)},
                {"dost_nf_dt", Value(h.dt)},
                {"dost_nf_tm", Value(h.tm)}};
  // An invoice in PLN comes with fw at 0 and skips this block; a foreign one has drawn a second
  // number and also records its currency, table and rate.
  if (fw > 0) {
    // The head takes the rate at 4 decimals while the register entry takes it at 6: 4.123456 is
    // 4.1235 here.
    const Value kurs(trade::r4(f.tb_kurs), 4);
    out.insert(out.end(), {{"num_wewn", Value(fw, 0)},
                           {"rok_wewn", Value(year2)},
                           {"stat_ue", Value("U")},
                           {"kurs_euro", kurs},
                           {"kurs_eurov", kurs},
                           {"tabela", Value(f.tb_tab.substr(0, 10))},
                           {"tabelav", Value(f.tb_tab.substr(0, 10))},
                           {"tab_data", Value(f.tb_dat)},
                           {"tab_datav", Value(f.tb_dat)},
                           {"waluta_ue", Value(f.tb_wal)},
                           {"wart_ue", Value(r2(st.suma_dew()), 3)}});
  }
  return out;
}

// A link on either the head or the register entry is enough to count as settled. Each record is
// refreshed before its field is read, as another station may have written it since it was last
// loaded. A record that is not found counts as having no link.
bool linked(store::Session& s, const DeliveryHead& h) {
  if (seek_head(s, h.mg, h.ne, h.dt, h.tm)) {
    s.refresh_record("DOST");
    if (num(s, "DOST", "dost_nf_ne") != 0) return true;
  }
  if (seek_entry(s, h.ne, h.dt, h.tm)) {
    s.refresh_record("REJ");
    if (num(s, "REJ", "dost_nf_ne") != 0) return true;
  }
  return false;
}

// The reverse of the dost_nf fields in the ZW's own records: here the PZ's entry and head receive
// the ZW's number, date and time. These are the fields linked() tests, so once they are written a
// second settlement is refused.
bool write_links(Context& cx, const DeliveryHead& h, double ne, Date dt, DateTime tm) {
  store::Session& s = *cx.session;
  const Fields link = {
      {"dost_nf_ne", Value(ne, 0)}, {"dost_nf_dt", Value(dt)}, {"dost_nf_tm", Value(tm)}};
  bool ok = true;
  if (seek_entry(s, h.ne, h.dt, h.tm)) ok = trade::post_replace(cx, "REJ", link);
  if (trade::is_open(s, "REJ")) s.set_order(*s.area("REJ"), 1);
  if (ok && seek_head(s, h.mg, h.ne, h.dt, h.tm)) ok = trade::post_replace(cx, "DOST", link);
  return ok;
}

}  // namespace

// The question is put before any lock is taken, so other stations are not held up while the clerk
// decides. Each refusal up to that point returns with nothing drawn or written.
ZwResult register_zw(Context& cx, const Settlement& st) {
  store::Session& s = *cx.session;
  const FinalInvoice& f = st.invoice();
  if (!may_register(cx)) {
    cx.dialogs->tell("Wymagany poziom uprawnień 'Z' lub 'D'...", "Brak dostępu...", 4);
    return ZwResult::no_right;
  }
  if (text::alltrim(f.pole_dok).empty()) {
    cx.dialogs->tell("Określ numer faktury...", "Nic z tego...", 4);
    return ZwResult::no_number;
  }
  // PLN needs no rate and passes with 0. The comparison is exact, which works because set_currency
  // stores the code in upper case.
  const bool pln = f.tb_wal == "PLN";
  if (!pln && f.tb_kurs == 0) {
    cx.dialogs->tell("Brak kursu waluty faktury końcowej - wpisz kurs...", "Nic z tego...", 4);
    return ZwResult::no_rate;
  }
  if (!cx.dialogs->ask_yes_no("Czy jesteś pewien, że już mogę zarejstrować fakturę końcową?",
                              "Na pewno? Wszystko sprawdziłeś?"))
    return ZwResult::not_confirmed;

  // These put back the selected area and the places in REJ and DOST on every way out, as the
  // searches and appends below move them.
  trade::AreaGuard area(cx);
  store::KeepPlace keep_rej(s, "REJ"), keep_dost(s, "DOST");
  const Moment m{cx.clock().now(), cx.clock().today(), trade::time_of_day(cx.clock().now())};
  const DeliveryHead& h = st.head();
  trade::DocumentPosting posting(cx, "ZW " + trade::int_text(h.mg) + " " + m.tm.date().dtos() +
                                         " " + std::to_string(m.tm.msecs()));
  if (!posting.held()) return ZwResult::failed;
  // Lives to the end of the function, so the lock covers everything from the link check to the
  // commit.
  trade::FileLock heads(s, "DOST");
  if (!heads.held()) {
    posting.fail();
    return ZwResult::failed;
  }
  if (linked(s, h)) {
    posting.fail();
    cx.dialogs->tell("Dostawa została już rozliczona...", "Nie ma po co tu wchodzić...", 4);
    return ZwResult::settled_before;
  }
  // Drawn only after the link check, so a delivery already settled uses up no number. ZW is
  // counted under the PZ's warehouse, FW under 0.
  const double zw = trade::get_fnum(cx, h.mg, "ZW");
  const std::string series = trade::var_text(cx, "glob_opis");
  // 2024 gives 24; an empty date gives 0, which the number text shows as "00".
  const int year2 = f.pole_data.empty() ? 0 : f.pole_data.year() % 100;
  const double fw = pln ? 0 : trade::get_fnum(cx, 0, "FW");
  // A negative number means that none could be drawn. Zero is allowed through because fw is 0 for
  // PLN.
  if (zw < 0 || fw < 0) {
    posting.fail();
    return ZwResult::failed;
  }
  // Must come first: the lines, head and links all need the number it returns, and one that is not
  // positive stops the chain below.
  const double ne =
      trade::open_entry(cx, "REJ", entry_fields(cx, st, m, zw_number_text(zw, year2, series)));
  bool ok = ne > 0 && append_lines(cx, st, ne, m) &&
            trade::post_append(cx, "DOST", head_fields(cx, st, m, ne, zw, year2, series, fw)) &&
            write_links(cx, h, ne, f.pole_data, m.tm);
  // The posting is marked before commit is called, and commit's answer alone decides between
  // failed and registered.
  if (!ok) posting.fail();
  if (!posting.commit()) return ZwResult::failed;
  s.flush();
  return ZwResult::registered;
}

}  // namespace qel::deliveries
