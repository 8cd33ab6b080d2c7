// The archive of purchase receipts (arch_pz) without its window: the
// receipts of the last N days in R_T, walked from the register's newest
// date back to the first day outside the period; the header panel and the
// lines (DOK) of the highlighted receipt; the corrections of five header
// fields after the question and the confirmation code.
#pragma once
#include <string>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::deliveries {

struct PzPanel {
  Date data;
  double kwota = 0;
  bool kwota_bold = false;  // the purchase header's value
  double kontrahent = 0;
  std::string dokument, dokument_k;
  Date z_dnia;
  double wart_z = 0, wart_r = 0, wart_s = 0;
  std::string nazwa[4], nip;
  std::string rejestrowal, kiedy;
  bool potwierdz = false, rezerwacje = false;  // which buttons are enabled
  double ne = 0;
  Date dt;
  DateTime tm;
};

enum class PzField { data, dokument, kontrahent, dokument_k, z_dnia };

class PzArchive {
 public:
  explicit PzArchive(Context& cx);
  ~PzArchive();
  PzArchive(const PzArchive&) = delete;
  PzArchive& operator=(const PzArchive&) = delete;

  // Builds R_T over the last `days` days and refreshes the panel for its first row.
  void build(int days);
  const std::string& caption() const { return caption_; }
  int days() const { return days_; }
  int rows() const;
  // R_T on row `row` (from 1), then the panel and DOK from it.
  void select_row(int row);
  void refresh();
  const PzPanel& panel() const { return panel_; }

  // The right click on a field: the question and the code; true unlocks it.
  bool unlock(PzField f);
  // The unlocked field left holding `v`: written into the receipt and R_T.
  bool write(PzField f, const Value& v);

  // The description handed to the reservation.
  std::string description() const;
  void potwierdzenie();
  void rezerwacje();

 private:
  void load_lines();
  void repair_value();

  Context& cx_;
  std::string caption_;
  int days_ = 60;
  PzPanel panel_;
};

}  // namespace qel::deliveries
