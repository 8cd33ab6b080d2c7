// The transaction import window (imp_poji) without its widgets: the files
// of the import folder not yet recorded in FAST, the chosen one read, its
// totals and buttons, the corrections of a goods name and of the
// contractor, and the registration handed to the purchase (rej_QEL_z) or
// sales (rej_QEL_s) posting by name, which records the file in FAST.
#pragma once
#include <string>

#include "deliveries/import/import_advances.h"
#include "deliveries/import/import_reading.h"

namespace qel {
class Context;
}

namespace qel::deliveries {

class ImportStation {
 public:
  ImportStation(Context& cx, const std::string& mode);
  ~ImportStation();
  ImportStation(const ImportStation&) = delete;
  ImportStation& operator=(const ImportStation&) = delete;

  const std::string& mode() const { return mode_; }
  const std::string& kind() const { return kind_; }
  bool sales() const { return is_sales_kind(kind_); }
  // Sets the kind and builds the file list, reading its first file.
  void set_kind(const std::string& kind);
  // "<>": the other kind of the mode.
  void switch_kind();
  int files() const;
  // Row `row` (from 1) of the list chosen and read; 0 chooses none.
  void choose(int row);
  void sort_by_name();
  void sort_by_date();

  const ImportValues& values() const { return v_; }
  const std::string& chosen() const { return chosen_; }
  const std::string& notice() const { return notice_; }
  // Algorithm of the totals and buttons.
  bool register_enabled() const;
  bool advances_enabled() const;
  double to_pay() const;
  double net_total() const;  // quantity x cenar over TMP_S
  std::string net_caption() const;

  bool usun_po_rej = true;
  const ImportAdvances& advances() const { return adv_; }
  // "Pokaż zaliczki": the review of a sales file's waiting advances.
  void pokaz_zaliczki();

  // "zapisz" of the goods name below the grid; of the contractor's data.
  // Each needs the right of the file's side: Z for a purchase, S for a sale.
  void save_goods_name(double indeks, const std::string& nazwa);
  void save_contractor(const std::string (&nazwa)[4], const std::string& nip);
  // "Zarejestruj": the values published and the posting run by name; true
  // when it posted the file (which it records in FAST when asked).
  bool zarejestruj();

 private:
  void reset();
  void purchase_costs();
  bool may_correct() const;

  Context& cx_;
  std::string mode_, kind_, chosen_, notice_;
  ImportValues v_;
  ImportAdvances adv_;
};

}  // namespace qel::deliveries
