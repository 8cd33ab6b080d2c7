/*
 * Keeps the customers' advances, which are records of WPL with typ_kontr "O" and a status. A new
 * one starts as BLK, and next_advance_status leads it through NEW, ZWR and OLD back to BLK.
 * customer_advances reads them into Advance values whose rekord is the record number that
 * delete_advance and update_advance take. The two register functions check everything and find the
 * rate before they append, so a refusal on those grounds leaves no blank record. They return an
 * empty text on success, otherwise two texts parted by "|".
 */
#include "contractors/records/advances.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/lib/dates.h"
#include "trade/documents/rates.h"

namespace qel::contractors {

namespace {

constexpr const char* kPayments = "WPL";

// Pads but never cuts: 5 gives "05", while 2024 stays "2024".
std::string two_digits(double n) {
  std::string t = trade::int_text(n);
  while (t.size() < 2) t.insert(t.begin(), '0');
  return t;
}

// An empty date gives blanks of the same ten-character width, so the text around it keeps its
// place; 7 March 2024 gives "2024.03.07".
std::string ymd_dots(Date d) {
  if (d.empty()) return "    .  .  ";
  const std::string s = d.dtos();
  return s.substr(0, 4) + "." + s.substr(4, 2) + "." + s.substr(6, 2);
}

}  // namespace

// A blank symbol counts as home money, like the three spellings of the zloty. The comparison is
// case-sensitive, so the symbol must be in capitals.
bool is_currency_advance(const std::string& waluta) {
  const std::string w = text::alltrim(waluta);
  return !w.empty() && w != "PLN" && w != "ZLP" && w != "ZL";
}

std::string advance_status_name(const std::string& status) {
  const std::string s = text::rtrim(status);
  if (s == "BLK") return "niepotwierdzona";
  if (s == "NEW") return "gotowa do rozliczenia";
  if (s == "ZWR") return "zwrócona";
  if (s == "OLD") return "rozliczona";
  return "???";
}

// Empty for an advance in home money, otherwise for example "zaliczka walutowa: 1250.50 EUR".
std::string advance_info(const Advance& a) {
  if (!is_currency_advance(a.waluta)) return {};
  return "zaliczka walutowa: " + text::ltrim(text::str(a.kwota_dew, 16, 2)) + " " +
         text::alltrim(a.waluta);
}

// BLK is answered first because it has no advance invoice to name; after that a null head can only
// mean an unknown status.
std::string advance_status_line(const Advance& a) {
  const std::string s = text::rtrim(a.status);
  if (s == "BLK") return "niepotwierdzona";
  const char* head = s == "NEW"   ? "do rozliczenia (f-ra zal: "
                     : s == "ZWR" ? "zwrócona (f-ra zal: "
                     : s == "OLD" ? "rozliczona (f-ra zal: "
                                  : nullptr;
  if (!head) return "???";
  std::string t = head + trade::int_text(a.f_zal_nr) + "/" + two_digits(a.f_zal_rk) + "/" +
                  text::rtrim(a.f_zal_op) + "   " + shell::lib::sdat(a.f_zal_dt) + ")";
  // The settling document is added only to OLD, and only when an invoice or warehouse number is
  // there. With faktura 12, rok 24, data_dok 7 March 2024 and magazyn 3 it reads "  f-ra:12/24  z
  // dn.2024.03.07  QEL (mag.nr 3)"; a magazyn of 0 or less gives "VUD" at the end.
  if (s == "OLD" && (a.faktura != 0 || a.magazyn != 0)) {
    t += "  f-ra:" + trade::int_text(a.faktura) + "/" + two_digits(a.rok) + "  z dn." +
         ymd_dots(a.data_dok) + "  " +
         (a.magazyn > 0 ? "QEL (mag.nr " + trade::int_text(a.magazyn) + ")" : std::string("VUD"));
  }
  return t;
}

// The steps form a ring: OLD goes back to BLK, and so does any status not known here.
std::string next_advance_status(const std::string& status) {
  const std::string s = text::rtrim(status);
  if (s == "BLK") return "NEW";
  if (s == "NEW") return "ZWR";
  if (s == "ZWR") return "OLD";
  return "BLK";
}

// Words the step that next_advance_status makes from the same status, so the two chains of tests
// must be changed together.
std::string advance_step_text(const std::string& status) {
  const std::string s = text::rtrim(status);
  if (s == "BLK") return "z 'niepotwierdzona' na 'gotowa do rozliczenia'";
  if (s == "NEW") return "z 'gotowa do rozliczenia' na 'zwrócona'";
  if (s == "ZWR") return "z 'zwrócona' na 'rozliczona'";
  return "z 'rozliczona' na 'niepotwierdzona'";
}

std::vector<Advance> customer_advances(Context& cx, double customer) {
  store::Session& s = *cx.session;
  std::vector<Advance> out;
  store::WorkArea* wa = shell::lib::open_area(s, kPayments);
  if (!wa) return out;
  shell::lib::RecordGuard back(s, kPayments);
  shell::lib::OrderGuard order(s, *wa, 2);
  // The key is "O" and the customer's code six wide: customer 42 is sought as "O", four blanks and
  // "42".
  if (!order.ok() || !shell::lib::seek_in(s, *wa, Value("O" + text::str(customer, 6)), 2))
    return out;
  auto n = [&](const char* f) { return trade::num(s, kPayments, f); };
  auto t = [&](const char* f) { return text::rtrim(trade::txt(s, kPayments, f)); };
  auto d = [&](const char* f) { return trade::val(s, kPayments, f).date(); };
  // Records of one customer lie together in tag 2 order, so the walk ends at the first with
  // another type or code. The end-of-file test stands first, before any field is read.
  while (!s.eof(kPayments) && t("typ_kontr") == "O" && n("kontrahent") == customer) {
    // A record with a blank status is passed over, since only advances carry one.
    if (!t("status").empty()) {
      Advance a;
      a.data = d("data");
      a.kwota = n("kwota");
      a.kwota_dew = n("kwota_dew");
      a.waluta = t("waluta");
      a.kurs = n("kurs");
      a.vat_spec = t("vat_spec");
      a.vat = n("vat");
      a.opis = t("opis");
      a.status = t("status");
      a.f_zal_nr = n("f_zal_nr");
      a.f_zal_rk = n("f_zal_rk");
      a.f_zal_op = t("f_zal_op");
      a.f_zal_dt = d("f_zal_dt");
      a.f_zal_vat = n("f_zal_vat");
      a.f_zal_proc = n("f_zal_proc");
      a.magazyn = n("magazyn");
      a.faktura = n("faktura");
      a.rok = n("rok");
      a.data_dok = d("data_dok");
      a.rekord = s.recno(kPayments);
      out.push_back(std::move(a));
    }
    s.skip(1, kPayments);
  }
  return out;
}

// Takes an advance in home money or, with in_currency, in the currency named. The date may be
// today or earlier, not later, and the description may not be blank.
std::string register_advance(Context& cx, double customer, const NewAdvance& a) {
  store::Session& s = *cx.session;
  const Date today = cx.clock().today();
  const std::string refused = "Nie mogę zarejestrować takiej zaliczki...";
  if (a.data.empty() || a.data > today || text::alltrim(a.opis).empty() ||
      (a.kwota <= 0 && a.kwota_dew <= 0) || (a.in_currency && a.kwota_dew <= 0))
    return refused + "|Dane niekomletne";
  const std::string wl = text::rtrim(a.waluta);
  if (a.in_currency && (wl.size() != 3 || wl.find(' ') != std::string::npos))
    return refused + "|Błędny symbol waluty";
  // These values stand for home money: both amounts are the same and the symbol is PLN, whatever
  // a.waluta holds.
  double kwota = a.kwota, dew = a.kwota, rate = 1;
  std::string waluta = "PLN";
  if (a.in_currency) {
    // The rate is today's, not that of the advance's own date. 100 EUR at 4.30 gives kwota 430.00
    // and kwota_dew 100.
    rate = trade::ask_krs(cx, wl, today);
    if (rate <= 0)
      return "Brak kursu waluty w tabeli kursów, nie mogę przeliczyć zaliczki...|" + wl;
    dew = a.kwota_dew;
    waluta = wl;
    kwota = trade::r2(a.kwota_dew * rate);
  }
  if (!shell::lib::open_area(s, kPayments) || !s.append_blank(kPayments))
    return "Nie mogę dopisać zaliczki do tabeli wpłat...|Błąd";
  const DateTime now = cx.clock().now();
  const std::string hms =
      two_digits(now.hour()) + ":" + two_digits(now.minute()) + ":" + two_digits(now.second());
  // Both VAT fields come from vat_zero: "Z" with 0, or a blank vat_spec with the rate in
  // glob_vat_a.
  s.replace(kPayments, {{"kontrahent", Value(customer, 0)},
                        {"typ_kontr", Value("O")},
                        {"kwota", Value(kwota, 2)},
                        {"kwota_dew", Value(dew, 2)},
                        {"waluta", Value(waluta)},
                        {"opis", Value(text::left(a.opis, 50))},
                        {"status", Value("BLK")},
                        {"data", Value(a.data)},
                        {"data_rej", Value(today)},
                        {"godzina", Value(hms)},
                        {"vat_spec", Value(a.vat_zero ? "Z" : "")},
                        {"vat", Value(a.vat_zero ? 0.0 : trade::var_num(cx, "glob_vat_a"), 0)}});
  s.unlock(kPayments);
  s.flush();
  return {};
}

// Unlike register_advance it takes one amount, in the currency named, and writes no VAT fields. 50
// EUR at 4.20 gives kwota 210.00 and kwota_dew 50.00; 300 ZLP gives 300.00 in both, under PLN.
std::string register_order_advance(Context& cx, double customer, Date data, double amount,
                                   const std::string& waluta, const std::string& opis) {
  store::Session& s = *cx.session;
  const Date today = cx.clock().today();
  const std::string refused = "Nie mogę zarejestrować takiej zaliczki...";
  if (data.empty() || data > today || amount <= 0 || text::alltrim(opis).empty())
    return refused + "|Dane niekomletne";
  const std::string wl = text::rtrim(waluta);
  if (wl.size() != 3 || wl.find(' ') != std::string::npos) return refused + "|Błędny symbol waluty";
  // "ZL" needs no test here, as the length check above has already refused it.
  const bool home = wl == "PLN" || wl == "ZLP";
  double kwota = amount;
  if (!home) {
    const double rate = trade::ask_krs(cx, wl, today);
    if (rate <= 0)
      return "Brak kursu waluty w tabeli kursów, nie mogę przeliczyć zaliczki...|" + wl;
    kwota = trade::r2(amount * rate);
  }
  if (!shell::lib::open_area(s, kPayments) || !s.append_blank(kPayments))
    return "Nie mogę dopisać zaliczki do tabeli wpłat...|Błąd";
  const DateTime now = cx.clock().now();
  s.replace(kPayments, {{"kontrahent", Value(customer, 0)},
                        {"typ_kontr", Value("O")},
                        {"kwota", Value(kwota, 2)},
                        {"kwota_dew", Value(trade::r2(amount), 2)},
                        {"waluta", Value(home ? std::string("PLN") : wl)},
                        {"opis", Value(text::left(opis, 50))},
                        {"status", Value("BLK")},
                        {"data", Value(data)},
                        {"data_rej", Value(today)},
                        {"godzina", Value(two_digits(now.hour()) + ":" + two_digits(now.minute()) +
                                          ":" + two_digits(now.second()))}});
  s.unlock(kPayments);
  s.flush();
  return {};
}

// WPL must be open already, and the number must lie between 1 and the record count. The lock is
// declared after the guard, so it is released first, while the file still stands on the advance.
bool delete_advance(Context& cx, uint32_t rekord) {
  store::Session& s = *cx.session;
  if (rekord == 0 || !trade::is_open(s, kPayments) || rekord > s.reccount(kPayments)) return false;
  shell::lib::RecordGuard back(s, kPayments);
  if (!s.go(rekord, kPayments) || s.deleted(kPayments)) return false;
  trade::RecordLock lock(s, kPayments);
  if (!lock.held()) return false;
  // Another station may have moved the advance on before the lock was won, so the record is read
  // again and only then must its status be BLK.
  s.refresh_record(kPayments);
  if (text::rtrim(trade::txt(s, kPayments, "status")) != "BLK") return false;
  const bool ok = s.delete_record(kPayments);
  s.flush();
  return ok;
}

// Writes the given fields whatever the status is, unlike delete_advance, so this is also the way a
// status can be changed. False when the number is out of range, the lock is not won or the write
// fails.
bool update_advance(Context& cx, uint32_t rekord, const trade::Fields& f) {
  store::Session& s = *cx.session;
  if (rekord == 0 || !trade::is_open(s, kPayments) || rekord > s.reccount(kPayments)) return false;
  shell::lib::RecordGuard back(s, kPayments);
  if (!s.go(rekord, kPayments)) return false;
  trade::RecordLock lock(s, kPayments);
  if (!lock.held()) return false;
  const bool ok = s.replace(kPayments, f);
  s.flush();
  return ok;
}

}  // namespace qel::contractors
