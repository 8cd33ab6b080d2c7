// The settlement of a delivery taken in before its invoice (dnf_rozl),
// without its window: the PZ as registered, the final invoice being typed,
// the working list of new prices and the three per-rate blocks. Nothing is
// stored here; zw_registration.h records it.
#pragma once
#include <string>
#include <vector>

#include "deliveries/rate_lookup.h"
#include "deliveries/vat_slots.h"
#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::deliveries {

// One row of the working list DNF_TMP.
struct SettlementRow {
  double indeks = 0;
  std::string kod_prod, nazwa, jedn_miary;
  double ilosc = 0;
  int vat = 0, n_vat = 0;
  double cenat = 0, cenaz = 0;  // as registered, held to 3 decimals
  double n_cenat = 0, n_cenaz = 0;
  bool usluga = false;  // the goods card says service
};

// The PZ's identity and its delivery group.
struct DeliveryHead {
  int mg = 1;
  double ne = 0;
  Date dt;
  DateTime tm;
  std::string p_dok, tp_wal, tp_tab;
  Date p_dat, tp_dat;
  double tp_kurs = 0;
};

// The final invoice as typed.
struct FinalInvoice {
  std::string pole_dok;
  Date pole_dat, pole_termin, pole_data;
  double pole_ktr = 0;
  std::string tb_wal;
  double tb_kurs = 0;
  std::string tb_tab;
  Date tb_dat;
};

class Settlement {
 public:
  // Reads the PZ of warehouse `mg` with the identity ne/dt/tm.
  Settlement(Context& cx, int mg, double ne, Date dt, DateTime tm);

  const DeliveryHead& head() const { return head_; }
  const FinalInvoice& invoice() const { return inv_; }
  FinalInvoice& invoice() { return inv_; }
  const std::vector<SettlementRow>& rows() const { return rows_; }

  // The reactions of the final-invoice group.
  void set_invoice_date(Date d);  // the term follows, the rate is looked up
  void set_term(Date d);
  void set_operation_date(Date d);
  void set_currency(const std::string& wal);  // upper-cased, rate looked up
  void licz_kurs();                           // rate of the table, rows repriced
  void set_rate(double kurs);                 // a rate typed: rows repriced
  // A new currency price in column 10 of a row.
  void set_new_price(size_t row, double n_cenat);
  // "przelicz": every row repriced at the current rate.
  void reprice();
  // Recalculates the final and correction blocks (pole_przelicz).
  void przelicz();

  const RateBlock& delivery() const { return delivery_; }
  const RateBlock& correction() const { return correction_; }
  const RateBlock& final_block() const { return final_; }
  int main_rate() const { return main_rate_; }
  int shown_main() const { return pair_main(main_rate_); }
  int shown_partner() const { return pair_partner(main_rate_); }
  double nu() const { return nu_; }
  double nud() const { return nud_; }
  double rnu() const { return rnu_; }
  double rnud() const { return rnud_; }
  double knu() const { return rnu_ - nu_; }
  double knud() const { return rnud_ - nud_; }
  double suma_dew() const { return suma_dew_; }

 private:
  void read_entry();
  void read_lines();

  Context& cx_;
  DeliveryHead head_;
  FinalInvoice inv_;
  std::vector<SettlementRow> rows_;
  RateBlock delivery_, correction_, final_;
  double nu_ = 0, nud_ = 0, rnu_ = 0, rnud_ = 0, suma_dew_ = 0;
  int main_rate_ = 23;
};

// The text a VAT rate shows in the grid: two digits, "zw" for -1, "np" below.
std::string vat_text(int rate);

}  // namespace qel::deliveries
