/*
 * Books a payment at the cash desk from the amounts in fak_gotowka and fak_karta and writes its
 * cash rows to OPK. rej_sprz chooses the path by the scope in glob_zal: for BLK and NEW it issues
 * an advance invoice in FAKTZ tied to a WPL row, for FAK and ZAK it adds the payment to an invoice
 * in FAKT or a purchase in DOST. Both paths share the session's current records, so record numbers
 * are kept and restored around steps that move them. rob_op_kas stands apart and books one
 * operation from its argument, with no document behind it.
 */
#include "pos/cashdesk/cash_payments.h"

#include <cmath>

#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/field.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_counters.h"
#include "pos/cashdesk/cash_print.h"
#include "pos/common/library_procs.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

using trade::Fields;
using trade::num;
using trade::r2;
using trade::txt;

constexpr const char* kBusy = "Kasa jest zajęta na innym stanowisku, spróbuj ponownie...";

// A one-digit year comes padded with a blank, so 5 gives " 5" and then "05", the form document
// numbers need between their slashes.
std::string zero2(double v) {
  std::string s = text::str(v, 2);
  for (char& c : s)
    if (c == ' ') c = '0';
  return s;
}

std::string time_text(Context& cx) {
  const DateTime t = cx.clock().now();
  char b[32];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
  return b;
}

// DUMMY of the main database opened exclusively in a work area of its own.
class NumberingLock {
 public:
  // Remembers the caller's work area and returns to it at once, so that code running under the
  // lock sees the same selection as before. held_ needs both a successful open and the alias in
  // place; the caller must ask held() before it relies on the lock.
  explicit NumberingLock(Context& cx) : s_(*cx.session) {
    back_ = s_.current();
    s_.select(0);
    area_ = s_.current();
    data::DbcRequest r;
    r.baza = (cx.data_dir() / "QEL").string();
    r.a_plik = "DUMMY";
    r.stato = "E";
    r.ali = "KAS_DUMMY";
    held_ = data::open_dbc(cx, r) && s_.area_of("KAS_DUMMY") != 0;
    s_.select(back_);
  }
  // The area is closed by its number, and only when the open succeeded; otherwise there is nothing
  // of this object's to close.
  ~NumberingLock() {
    if (held_) s_.close(area_);
    s_.select(back_);
  }
  bool held() const { return held_; }

 private:
  store::Session& s_;
  int back_ = 0;
  int area_ = 0;
  bool held_ = false;
};

struct Party {
  std::string names;  // the four name lines, trimmed, joined by blanks
};

// The card of `code` among the customers (ODB) or suppliers (DST), made current.
Party find_party(Context& cx, const char* alias, double code) {
  // A table that is not open or a code that is not found yields an empty name, not an error, so
  // the payment goes on without one. The key is the code as text, 6 wide.
  store::Session& s = *cx.session;
  Party p;
  if (!trade::is_open(s, alias) || !trade::seek_in(s, alias, 1, Value(text::str(code, 6))))
    return p;
  for (const char* f : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"}) {
    const std::string line = text::alltrim(txt(s, alias, f));
    if (line.empty()) continue;
    if (!p.names.empty()) p.names += " ";
    p.names += line;
  }
  return p;
}

struct Part {
  double amount;
  bool card;
};

// The parts of the payment that take part, cash first.
std::vector<Part> payment_parts(Context& cx) {
  std::vector<Part> parts;
  const double cash = r2(trade::var_num(cx, "fak_gotowka"));
  const double card = r2(trade::var_num(cx, "fak_karta"));
  if (cash != 0) parts.push_back({cash, false});
  if (card != 0) parts.push_back({card, true});
  return parts;
}

// One OPER_KAS row per part; `fixed` the fields every row of this payment carries.
bool write_cash_rows(Context& cx, const std::vector<Part>& parts, bool kp, bool transfer,
                     CounterFile counters, const Fields& fixed, bool absolute) {
  store::Session& s = *cx.session;
  double number = 0;
  for (const Part& p : parts) {
    if (!p.card) number = transfer ? 0 : raise_counter(cx, counters, kp ? "num_kp" : "num_kw");
    Fields f = {{"kasa", Value(trade::var_num(cx, "glob_kasa"), 0)},
                {"data", Value(sdate(cx))},
                {"time_rej", Value(cx.clock().now())},
                {"numer", Value(p.card && transfer ? 0 : number, 0)},
                {"strona", Value(kp ? "WN" : "MA")},
                {"user", Value(trade::var_text(cx, "has_user"))},
                {"kwota", Value(absolute ? std::fabs(p.amount) : p.amount, 2)}};
    f.insert(f.end(), fixed.begin(), fixed.end());
    if (p.card) {
      f.push_back({"karta", Value("T")});
      f.push_back({"karta_typ", Value("1")});
    }
    if (transfer) f.push_back({"bank", Value("T")});
    if (!s.append_blank("OPK") || !s.replace("OPK", f)) return false;
    if (!transfer) {
      // Set before the call below for each part, since a payment of cash and card changes its
      // value between the two rows.
      trade::set_var(cx, "to_kart", Value(p.card));
      drk_kpw(cx);
    }
  }
  return true;
}

// A part payment: the row keeps what was paid, a copy in the old status the
// rest. An advance of 0 is not split.
bool split_advance(store::Session& s, double paid) {
  const double kwota = num(s, "WPL", "kwota");
  if (kwota == 0 || kwota == paid) return true;
  const double dew = num(s, "WPL", "kwota_dew");
  const double new_dew = r2(dew * (paid / kwota));
  if (!s.replace("WPL", {{"kwota", Value(paid, 2)}, {"kwota_dew", Value(new_dew, 2)}}))
    return false;
  // The values are collected before append_blank, while the paid row is still current. They
  // already hold the reduced amounts, which is why the loop below sets both from the figures read
  // at the start.
  Fields copy;
  for (const store::FieldDef& f : s.area("WPL")->table->fields())
    copy.push_back({f.name, trade::val(s, "WPL", f.name)});
  for (auto& [name, v] : copy) {
    if (text::upper(name) == "KWOTA") v = Value(r2(kwota - paid), 2);
    if (text::upper(name) == "KWOTA_DEW") v = Value(r2(dew - new_dew), 2);
  }
  return s.append_blank("WPL") && s.replace("WPL", copy);
}

// Starts from the row count, so the result is at least that: 10 rows with a highest num_ewid of 8
// give 10, with 12 they give 12, and an empty table gives 0. The caller adds 1.
double highest_entry(store::Session& s) {
  double high = s.reccount("FAKTZ");
  store::WorkArea* wa = s.area("FAKTZ");
  s.scan(*wa, [&] {
    high = std::max(high, num(s, "FAKTZ", "num_ewid"));
    return true;
  });
  return high;
}

// BLK takes money in, with a positive invoice; the other scope that comes here, NEW, pays it back
// with a negative one. A cession (form 4) issues the invoice but writes no cash rows and does not
// split the WPL row.
bool advance_payment(Context& cx, double rek, int tp_wp, Date fak_dataf, const std::string& ops1,
                     const std::string& ops2) {
  store::Session& s = *cx.session;
  const bool kp = trade::var_text(cx, "glob_zal") == "BLK";
  const bool cession = tp_wp == 4;
  // Held until the function returns, so another station that needs the same lock cannot read the
  // highest entry number between this reading and the new FAKTZ row.
  NumberingLock lock(cx);
  if (!lock.held()) {
    if (cx.dialogs) cx.dialogs->tell(kBusy, "Nic z tego...", 3);
    return false;
  }
  if (rek > 0 && !s.go(static_cast<uint32_t>(rek), "WPL")) return false;
  trade::RecordLock wpl_lock(s, "WPL");
  if (!wpl_lock.held()) return false;

  const std::vector<Part> parts = payment_parts(cx);
  double paid = 0;
  for (const Part& p : parts) paid = r2(paid + p.amount);
  const double entry = highest_entry(s) + 1;
  const double number = raise_counter(cx, CounterFile::NumPar, kp ? "num_fz" : "num_fzk");
  if (number == 0) return false;
  const double customer = num(s, "WPL", "kontrahent");
  const Party party = find_party(cx, "ODB", customer);

  // The amount paid is gross and the tax is taken out of it: 123.00 at 23 gives net 100.00 and vat
  // 23.00, and for a refund both are negative. vat is the difference, so net and vat always add up
  // to the value.
  const double value = kp ? paid : -paid;
  const int basic = static_cast<int>(trade::var_num(cx, "glob_vat_a", 23));
  const double net = r2(value / ((100.0 + basic) / 100.0));
  const double vat = r2(value - net);
  int y = 0, m = 0, d = 0;
  fak_dataf.ymd(y, m, d);
  // The year is kept as an offset from 2000, so 2024 is stored as 24; an empty date gives 0.
  const int rok = fak_dataf.empty() ? 0 : y - 2000;
  Fields inv = {{"num_ewid", Value(entry, 0)},
                {"data", Value(fak_dataf)},
                {"wartosc", Value(value, 2)},
                {"platnosc", Value(form_letter(tp_wp))},
                {"odbiorca", Value(customer, 0)},
                {"platnik", Value(customer, 0)},
                {"kartoteka", Value("L")},
                {"termin", cx.vars->get("fak_dat_zapl")},
                {"zaplacono", Value(value, 2)},
                {"data_rej", Value(sdate(cx))},
                {"godzina", Value(time_text(cx))},
                {"sprzedawca", Value(trade::var_text(cx, "has_user"))},
                {"rodzaj", Value("V")},
                {"faktura", Value(number, 0)},
                {"opis", Value("ZAL")},
                {"rok", Value(rok)},
                {"opis_1", Value(ops1)},
                {"opis_2", Value(ops2)},
                {"system", Value("QEL")},
                {"system_nr", Value("0")},
                {"automat", Value("T")},
                {"korekta", Value(value < 0 ? "T" : "")}};
  if (basic == 24 || basic == 23 || basic == 22) {
    inv.push_back({"netto_" + std::to_string(basic), Value(net, 2)});
    inv.push_back({"vat_" + std::to_string(basic), Value(vat, 2)});
  }
  // An advance invoice already linked to this row is entered as the one the new invoice refers to.
  // This must be read before the link fields are replaced further down, which overwrites the same
  // f_zal fields.
  const double earlier = num(s, "WPL", "f_zal_nr");
  if (earlier != 0) {
    const Date k_data = trade::val(s, "WPL", "f_zal_dt").date();
    inv.push_back({"k_faktura", Value(earlier, 0)});
    inv.push_back({"k_rok", Value(num(s, "WPL", "f_zal_rk"), 0)});
    inv.push_back({"k_opis", Value(txt(s, "WPL", "f_zal_op"))});
    inv.push_back({"k_data", Value(k_data)});
    inv.push_back({"pd_kor", Value(text::str(earlier, 5) + "/" + zero2(num(s, "WPL", "f_zal_rk")) +
                                   "/" + txt(s, "WPL", "f_zal_op") + " " + text::dtoc(k_data))});
  }
  for (int i = 1; i <= 5; ++i) {
    const std::string n = "uwaga_" + std::to_string(i);
    inv.push_back({n, Value(trade::var_text(cx, "fak_" + n))});
  }
  if (!s.append_blank("FAKTZ") || !s.replace("FAKTZ", inv)) return false;
  // The tax is read back from the stored invoice row, so the link carries what the table holds.
  const double inv_vat =
      r2(num(s, "FAKTZ", "vat_22") + num(s, "FAKTZ", "vat_23") + num(s, "FAKTZ", "vat_24") +
         num(s, "FAKTZ", "vat_9") + num(s, "FAKTZ", "vat_8") + num(s, "FAKTZ", "vat_7"));
  // Written before the split, so a copy made for an unpaid rest carries this invoice too, and the
  // next payment of that rest will refer to it.
  const Fields link = {{"f_zal_nr", Value(number, 0)},   {"f_zal_rk", Value(rok)},
                       {"f_zal_op", Value("ZAL")},       {"f_zal_dt", Value(fak_dataf)},
                       {"f_zal_ne", Value(entry, 0)},    {"f_zal_sys", Value("K")},
                       {"f_zal_vat", Value(inv_vat, 2)}, {"f_zal_proc", Value(basic)},
                       {"f_zal_op_1", Value(ops1)},      {"f_zal_op_2", Value(ops2)}};
  if (!s.replace("WPL", link)) return false;

  if (!cession) {
    const std::string inv_no = text::alltrim(text::str(number, 5) + "/" + zero2(rok) + "/ZAL");
    const Fields fixed = {
        {"kontrahent", Value(customer, 0)},
        {"typ_ktr", Value("O")},
        {"nazwa_ktr", Value(party.names)},
        {"opis", Value(text::alltrim(txt(s, "WPL", "opis")) + " - wg f-ry VAT: " + inv_no)},
        {"system", Value("YOP")},
        {"rekord", Value(rek, 0)}};
    // split_advance appends a row, which becomes the current one. Without the return to this
    // record the status below would land on the copy of the rest instead of the paid row.
    const uint32_t wpl_rec = s.recno("WPL");
    if (!write_cash_rows(cx, parts, kp, tp_wp == 3, CounterFile::NumDok, fixed, false))
      return false;
    s.go(wpl_rec, "WPL");
    if (!split_advance(s, paid)) return false;
    s.go(wpl_rec, "WPL");
  }
  // Comes after the split because the copy takes over the status it finds; set earlier, the unpaid
  // rest would count as paid or returned too.
  if (!s.replace("WPL", {{"status", Value(kp ? "NEW" : "ZWR")}})) return false;
  s.go(s.recno("FAKTZ"), "FAKTZ");
  fak_druk(cx, false, true);
  return true;
}

}  // namespace

// The same codes steer the booking: 3 makes the cash rows transfers and 4 is the cession without
// cash rows. An unknown code gives an empty text.
std::string form_letter(int tp_wp) {
  switch (tp_wp) {
    case 1:
      return "G";
    case 2:
      return "T";
    case 3:
      return "P";
    case 4:
      return "C";
    default:
      return "";
  }
}

// For a value of 1000 with zaplacono 300, doplata 200 and zal_kwt 100 the result is 400. It works
// on the current FAKT row, and a result of 0 or less makes rej_sprz book on the MA side.
double invoice_open_amount(Context& cx) {
  store::Session& s = *cx.session;
  return r2(num(s, "FAKT", "wartosc") -
            (num(s, "FAKT", "zaplacono") + num(s, "FAKT", "doplata") + num(s, "FAKT", "zal_kwt")));
}

// Like the invoice's open amount, but on the current DOST row and without an advance to deduct.
double purchase_open_amount(Context& cx) {
  store::Session& s = *cx.session;
  return r2(num(s, "DOST", "wartosc_z") -
            (num(s, "DOST", "zaplacono") + num(s, "DOST", "doplata")));
}

// A scope other than the four, or a table that is not open, returns false before anything is
// written. With rek of 0 or less the current row is used.
bool rej_sprz(Context& cx, double rek, int tp_wp, Date fak_dataf, const std::string& ops1,
              const std::string& ops2) {
  const std::string scope = trade::var_text(cx, "glob_zal");
  if (scope == "BLK" || scope == "NEW")
    return advance_payment(cx, rek, tp_wp, fak_dataf, ops1, ops2);
  if (scope != "FAK" && scope != "ZAK") return false;
  store::Session& s = *cx.session;
  const bool fak = scope == "FAK";
  const char* alias = fak ? "FAKT" : "DOST";
  if (!trade::is_open(s, alias)) return false;
  if (rek > 0 && !s.go(static_cast<uint32_t>(rek), alias)) return false;
  // Decided before doplata is raised: an invoice of 100 paid in full has 0 open afterwards and
  // would then pass for a payout. Purchases are payouts in every case.
  const bool kp = fak && invoice_open_amount(cx) > 0;
  Fields fixed;
  if (fak) {
    const double buyer = num(s, "FAKT", "nabywca");
    const std::string no =
        text::alltrim(text::str(num(s, "FAKT", "faktura"), 6) + "/" + zero2(num(s, "FAKT", "rok")) +
                      "/" + txt(s, "FAKT", "opis"));
    fixed = {{"typ_ktr", Value("O")},
             {"nazwa_ktr", Value(find_party(cx, "ODB", buyer).names)},
             {"kontrahent", Value(buyer, 0)},
             {"opis", Value("Zapł.za f-rę: " + no)},
             {"typ_oper", Value("F")}};
  } else {
    const double supplier = num(s, "DOST", "dostawca");
    fixed = {{"typ_ktr", Value("D")},
             {"nazwa_ktr", Value(find_party(cx, "DST", supplier).names)},
             {"kontrahent", Value(supplier, 0)},
             {"opis", Value("Wypłata z tyt.: " + text::alltrim(txt(s, "DOST", "dokument")))},
             {"typ_oper", Value("Z")}};
  }
  fixed.push_back({"system", Value("QEL")});
  fixed.push_back({"rekord", Value(rek, 0)});
  const uint32_t rec = s.recno(alias);
  const std::vector<Part> parts = payment_parts(cx);
  if (!write_cash_rows(cx, parts, kp, tp_wp == 3, CounterFile::NumPar, fixed, true)) return false;
  s.go(rec, alias);
  double paid = 0;
  for (const Part& p : parts) paid = r2(paid + p.amount);
  trade::RecordLock lock(s, alias);
  if (!lock.held()) return false;
  // Adds to earlier payments: with doplata 20, cash 30 and card 50 the field becomes 100, and the
  // open amount falls by 80.
  return s.replace(alias, {{"doplata", Value(r2(num(s, alias, "doplata") + paid), 2)}});
}

// Any rdz other than "KP" is booked as a payout. The amount is stored without its sign, so strona
// alone tells the direction. Unlike in a split payment, a card operation (gotkart 2) draws a
// number of its own. rekord 0 marks that no document row belongs to it.
bool rob_op_kas(Context& cx, const CashOperation& op) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "OPK")) return false;
  const bool kp = op.rdz == "KP";
  const double number = raise_counter(cx, CounterFile::NumDok, kp ? "num_kp" : "num_kw");
  Fields f = {{"kasa", Value(op.nr)},
              {"data", Value(op.dat)},
              {"time_rej", Value(cx.clock().now())},
              {"numer", Value(number, 0)},
              {"strona", Value(kp ? "WN" : "MA")},
              {"kontrahent", Value(op.ktr, 0)},
              {"typ_ktr", Value(op.tpk)},
              {"nazwa_ktr", Value(op.op_ktr)},
              {"opis", Value(op.ops)},
              {"system", Value("YOP")},
              {"rekord", Value(0)},
              {"kwota", Value(std::fabs(op.kwt), 2)},
              {"user", Value(trade::var_text(cx, "has_user"))}};
  if (op.gotkart == 2) {
    f.push_back({"karta", Value("T")});
    f.push_back({"karta_typ", Value("1")});
  }
  if (!s.append_blank("OPK") || !s.replace("OPK", f)) return false;
  trade::set_var(cx, "to_kart", Value(op.gotkart == 2));
  if (op.drk) drk_kpw(cx);
  return true;
}

}  // namespace qel::pos
