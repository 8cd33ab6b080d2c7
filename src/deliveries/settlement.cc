/*
 * Works out what a final invoice changes in a delivery: delivery_ holds the stored amounts, final_
 * the lines at the new prices and rate, and correction_ the difference. The constructor reads the
 * entry, finds the rate, reads the lines and calls przelicz. Afterwards each setter changes one
 * input and ends in przelicz; dates and currency get there through licz_kurs, set_rate and
 * reprice. The code here only reads the stores.
 */
#include "deliveries/settlement.h"

#include "deliveries/identity.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

using store::KeepPlace;
using trade::num;
using trade::r2;
using trade::r3;
using trade::txt;
using trade::val;

// Rate 8 gives "08" and 23 gives "23"; -1 is "zw" and any other negative rate "np".
std::string vat_text(int rate) {
  if (rate == -1) return "zw";
  if (rate < 0) return "np";
  return rate < 10 ? "0" + std::to_string(rate) : std::to_string(rate);
}

Settlement::Settlement(Context& cx, int mg, double ne, Date dt, DateTime tm) : cx_(cx) {
  head_.mg = mg;
  head_.ne = ne;
  head_.dt = dt;
  head_.tm = tm;
  // Has to come first: it supplies the date and the currency for the rate lookup.
  read_entry();
  inv_.pole_dat = head_.p_dat;
  inv_.pole_termin = head_.p_dat;
  inv_.pole_data = cx_.clock().today();
  // The namespace is spelled out because the member licz_kurs hides the free function. The rate
  // must be known before read_lines, which converts prices with it.
  const InvoiceRate r = deliveries::licz_kurs(*cx_.session, head_.tp_wal, inv_.pole_dat);
  inv_.tb_wal = head_.tp_wal;
  inv_.tb_kurs = r.kurs;
  inv_.tb_tab = r.tabela;
  inv_.tb_dat = r.tab_data;
  read_lines();
  przelicz();
}

void Settlement::read_entry() {
  store::Session& s = *cx_.session;
  KeepPlace keep(s, "REJ");
  // Fallback for an entry that is not found: the identity's own date is used and the other values
  // keep their defaults.
  head_.p_dat = head_.dt;
  if (!seek_entry(s, head_.ne, head_.dt, head_.tm)) return;
  head_.p_dok = text::rtrim(txt(s, "REJ", "dokument_k"));
  head_.p_dat = val(s, "REJ", "data").date();
  head_.tp_wal = text::rtrim(txt(s, "REJ", "waluta"));
  head_.tp_kurs = num(s, "REJ", "kurs_sr");
  head_.tp_tab = text::rtrim(txt(s, "REJ", "tabela"));
  head_.tp_dat = val(s, "REJ", "tab_data").date();
  inv_.pole_ktr = num(s, "REJ", "kontrahent");
  for (int i = 0; i < kSlots; ++i)
    delivery_.net[static_cast<size_t>(i)] = num(s, "REJ", "wart_r_" + slot_suffix(i));
  for (int i = 0; i < kPositive; ++i)
    delivery_.vat[static_cast<size_t>(i)] = num(s, "REJ", "vat_" + slot_suffix(i));
  nu_ = num(s, "REJ", "koszt_trk");
  nud_ = num(s, "REJ", "koszt_trz");
}

void Settlement::read_lines() {
  store::Session& s = *cx_.session;
  KeepPlace keep(s, "OBR");
  KeepPlace keep_cn(s, "CNZ");
  if (!trade::seek_in(s, "OBR", 4, Value(identity_key(head_.ne, head_.dt, head_.tm)))) return;
  for (; has_identity(s, "OBR", head_.ne, head_.dt, head_.tm); s.skip(1, "OBR")) {
    SettlementRow r;
    r.indeks = num(s, "OBR", "indeks");
    r.ilosc = num(s, "OBR", "ilosc");
    r.vat = r.n_vat = static_cast<int>(num(s, "OBR", "vat"));
    // The new price starts equal to the old one, so a line changes in currency only once
    // set_new_price is called.
    r.cenat = r.n_cenat = r3(num(s, "OBR", "cenat"));
    r.cenaz = r3(num(s, "OBR", "cenaz"));
    if (trade::is_open(s, "CNZ") && trade::seek_index(s, "CNZ", r.indeks)) {
      r.nazwa = text::rtrim(txt(s, "CNZ", "nazwa"));
      r.kod_prod = text::rtrim(txt(s, "CNZ", "kod_prod"));
      r.jedn_miary = text::rtrim(txt(s, "CNZ", "jedn_miary"));
      r.usluga = txt(s, "CNZ", "uzup").starts_with("U");
    }
    // The price in currency times the invoice rate, to two places: 2.500 at 4.30 gives 10.75.
    r.n_cenaz = r2(r.n_cenat * inv_.tb_kurs);
    rows_.push_back(std::move(r));
  }
}

// Also moves the term to the same day, so a term of its own must be set after this call.
void Settlement::set_invoice_date(Date d) {
  inv_.pole_dat = d;
  inv_.pole_termin = d;
  licz_kurs();
}

// The term plays no part in the lookup, but the rate is fetched again, replacing one given through
// set_rate.
void Settlement::set_term(Date d) {
  inv_.pole_termin = d;
  licz_kurs();
}

void Settlement::set_operation_date(Date d) {
  inv_.pole_data = d;
  licz_kurs();
}

void Settlement::set_currency(const std::string& wal) {
  inv_.tb_wal = text::upper(wal);
  licz_kurs();
}

void Settlement::licz_kurs() {
  const InvoiceRate r = deliveries::licz_kurs(*cx_.session, inv_.tb_wal, inv_.pole_dat);
  inv_.tb_tab = r.tabela;
  inv_.tb_dat = r.tab_data;
  set_rate(r.kurs);
}

// A rate set directly holds until a date or currency setter runs licz_kurs again.
void Settlement::set_rate(double kurs) {
  inv_.tb_kurs = kurs;
  reprice();
}

// A row out of range is ignored. The price is rounded to three places before it is converted, then
// all totals are counted anew.
void Settlement::set_new_price(size_t row, double n_cenat) {
  if (row >= rows_.size()) return;
  rows_[row].n_cenat = r3(n_cenat);
  rows_[row].n_cenaz = r2(rows_[row].n_cenat * inv_.tb_kurs);
  przelicz();
}

void Settlement::reprice() {
  for (SettlementRow& r : rows_) r.n_cenaz = r2(r.n_cenat * inv_.tb_kurs);
  przelicz();
}

// Starts from zero each time, so it can be called after any change without adding up twice.
void Settlement::przelicz() {
  final_ = {};
  rnu_ = rnud_ = suma_dew_ = 0;
  main_rate_ = static_cast<int>(trade::var_num(cx_, "glob_vat_a", 23));
  std::vector<std::pair<int, double>> unslotted;
  for (const SettlementRow& r : rows_) {
    const double value = r2(r.ilosc * r.n_cenaz);
    const double value_dew = r2(r.ilosc * r.n_cenat);
    const int slot = slot_of(r.vat);
    if (slot >= 0)
      final_.net[static_cast<size_t>(slot)] += value;
    else
      unslotted.emplace_back(r.vat, value);
    if (r.usluga) {
      rnu_ += value;
      rnud_ += value_dew;
    }
    suma_dew_ += value_dew;
    // The last line with one of these rates decides: 23 followed by 7 gives 22. Other rates leave
    // the choice as it was.
    switch (r.vat) {
      case 19:
        main_rate_ = 19;
        break;
      case 22:
      case 7:
        main_rate_ = 22;
        break;
      case 23:
      case 8:
        main_rate_ = 23;
        break;
      case 24:
      case 9:
        main_rate_ = 24;
        break;
      default:
        break;
    }
  }
  for (int i = 0; i < kPositive; ++i) {
    const size_t k = static_cast<size_t>(i);
    final_.net[k] = r2(final_.net[k]);
    // VAT is taken on the summed net, not line by line: two lines of 0.10 at 23 give 0.05, where
    // separate rounding would give 0.04.
    final_.vat[k] = r2(final_.net[k] * kSlotRate[k] / 100.0);
  }
  // A rate without a slot still counts, among the remaining rates.
  for (const auto& [rate, value] : unslotted) {
    final_.other_net += value;
    // Here VAT is rounded for each line, and rates of zero or below add a net without VAT.
    if (rate > 0) final_.other_vat += r2(value * rate / 100.0);
  }
  for (int i = 0; i < kSlots; ++i) {
    const size_t k = static_cast<size_t>(i);
    // A final net of 80.00 against a delivery of 100.00 gives -20.00; a negative value lowers the
    // delivery.
    correction_.net[k] = r2(final_.net[k] - delivery_.net[k]);
  }
  for (int i = 0; i < kPositive; ++i) {
    const size_t k = static_cast<size_t>(i);
    correction_.vat[k] = r2(final_.vat[k] - delivery_.vat[k]);
  }
  // read_entry fills delivery_ by slot only, so there is nothing to subtract from the remaining
  // rates.
  correction_.other_net = final_.other_net;
  correction_.other_vat = final_.other_vat;
}

}  // namespace qel::deliveries
