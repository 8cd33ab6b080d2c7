// The VAT structure, decrees and contract of one registered document as
// the window "Struktura VAT-u, dekrety" shows and corrects them: amounts as
// stored in the register entry, the header's number and dates.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::archive::exports {

// The sixteen rates in the window's order; the first thirteen have a VAT amount.
inline constexpr std::array<const char*, 16> kVatRates = {
    "24", "23", "22", "19", "12", "9", "8", "7", "6", "5", "4", "3", "2", "0", "zw", "np"};
inline constexpr size_t kTaxedRates = 13;
// Whether the window shows the rate's row (24, 19, 12, 9 and 6 stay hidden).
bool rate_shown(size_t i);

class VatStructure {
 public:
  // The document on the current record of REJ.
  explicit VatStructure(Context& cx);

  std::string caption() const;
  const std::string& kind() const { return kind_; }
  bool sales() const { return kind_ == "FV" || kind_ == "FR"; }
  bool vat_save_allowed() const { return kind_ != "RW" && kind_ != "PW"; }
  bool header_found() const { return fakt_rec_ || dost_rec_; }

  std::array<double, 16> net{};
  std::array<double, kTaxedRates> vat{};
  // A net typed: a taxed rate's VAT follows it.
  void set_net(size_t i, double v);
  double gross() const;

  std::string konto_1 = "000-0000-000000", konto_2 = "000-0000-000000";
  std::string kontr_kat;
  double kontr_nr = 0;
  Date kontr_dt;
  double faktura = 0, rok = 13;
  std::string opis;
  Date data, data_s;

  // The second "zapisz zmiany": amounts, totals and the header's number.
  bool save_vat();
  // The first "zapisz zmiany": decrees and contract.
  bool save_decrees();
  // The document date moved with its header, its lines and the corrections naming it.
  bool change_date(Date d);
  bool change_sale_date(Date d);

 private:
  Context& cx_;
  uint32_t rec_ = 0, fakt_rec_ = 0, dost_rec_ = 0;
  std::string kind_, dokument_;
  double ne_ = 0;
  DateTime tm_;
};

}  // namespace qel::archive::exports
