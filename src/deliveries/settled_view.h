// A settled delivery seen from its ZW (dnf_pok), without its window: the
// PZ's stored values, the ZW's correction and their sum, the final
// invoice's head and the line pairs in ROB. Nothing is computed from
// prices; the only write is the EU-purchase flag of the ZW's own head.
#pragma once
#include <cstdint>
#include <string>

#include "deliveries/vat_slots.h"
#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::deliveries {

struct SettledHead {
  bool found = false;
  std::string dokument;  // the final invoice's number, "błąd wyszukiwania" when missing
  Date z_dnia;
  double dostawca = 0;
  std::string supplier;  // names 1-2, a line break, names 3-4
  double p_num = 0, p_rok = 0;
  std::string p_opis, p_dop;
  bool eu = false;  // stat_ue "U" when the window opened
  double num_wewn = 0, rok_wewn = 0;
};

class SettledView {
 public:
  // The ZW at record `rek` of REJ with the identity ne/dt/tm; fills ROB
  // (made when the caller has not made it).
  SettledView(Context& cx, uint32_t rek, double ne, Date dt, DateTime tm);

  const std::string& title() const { return title_; }
  double pz_ne() const { return pz_ne_; }
  Date pz_dt() const { return pz_dt_; }
  DateTime pz_tm() const { return pz_tm_; }
  int main_rate() const { return main_rate_; }
  int shown_main() const { return pair_main(main_rate_); }
  int shown_partner() const { return pair_partner(main_rate_); }
  const RateBlock& delivery() const { return delivery_; }
  const RateBlock& correction() const { return correction_; }
  const RateBlock& final_block() const { return final_; }
  const SettledHead& head() const { return head_; }
  const std::string& waluta() const { return waluta_; }
  double kurs() const { return kurs_; }
  const std::string& tabela() const { return tabela_; }
  Date tab_data() const { return tab_data_; }
  // "   12/24" for an EU purchase, else empty.
  std::string internal_number() const;
  bool zw_print_enabled() const { return correction_.gross() != 0; }
  bool internal_print_enabled() const { return head_.eu; }
  int rows() const { return rows_; }

  // A right click on "zakup unijny": true (unlocked) for a user with D.
  bool unlock_eu();
  bool eu_unlocked() const { return unlocked_; }
  // The box changed by the user: the ZW's head gets "U" or empty.
  bool set_eu(bool on);

 private:
  void read_head();
  void read_lines();

  Context& cx_;
  uint32_t rek_;
  double ne_;
  Date dt_;
  DateTime tm_;
  double pz_ne_ = 0;
  Date pz_dt_;
  DateTime pz_tm_;
  std::string title_, waluta_, tabela_;
  double kurs_ = 0;
  Date tab_data_;
  int main_rate_ = 23;
  RateBlock delivery_, correction_, final_;
  SettledHead head_;
  int rows_ = 0;
  bool unlocked_ = false;
};

// The per-rate values of the current REJ entry.
RateBlock stored_block(Context& cx);

}  // namespace qel::deliveries
