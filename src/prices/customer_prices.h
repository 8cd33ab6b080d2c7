// The work of the special-price window ceny_spec: one customer's special
// prices (or every customer's for 0, 9999 and 999999), a price added or
// replaced for a customer and an item, deleted after a question, and the
// list written to a spreadsheet. The customer and item pickers are reached
// by their registered names.
//
// A (customer, item) row is looked up and appended under the table's lock,
// so two stations never add the same pair twice.
#pragma once
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::prices {

struct SpecialPrice {
  double kontrahent = 0, indeks = 0;
  std::string nazwa, kod_prod;  // of the item's card, empty without one
  double cenas = 0, cenar = 0;
  std::string waluta_s, waluta_r;
  Date data_str, data_waz;
  DateTime time_rej;
  std::string user_rej;
};

struct ItemShown {
  double indeks = 0;
  std::string nazwa, nazwa_brd, kod_prod, jedn_miary;
  double vat = 22;
  bool wholesale = false;  // "Cena hurtowa" editable
};

class SpecialPrices {
 public:
  SpecialPrices(Context& cx, double ktr);
  double customer() const { return ktr_; }
  const std::vector<std::string>& names() const { return names_; }  // four lines and NIP
  void set_customer(double code);
  // The customer button "?": the picker get_ktr for customers.
  void pick_customer();
  // The index typed: the item's fields, or VAT 22 and no wholesale price without a card.
  ItemShown item(double indeks);
  // The item button "?": the picker get_tow; the item chosen, or nullopt when cancelled.
  bool pick_item(ItemShown& shown);
  // The listed rows in tag 1 (customer, item) or tag 2 (item, customer) order.
  std::vector<SpecialPrice> rows(int order = 1);
  bool add(double indeks, double cenas, double cenar, const std::string& waluta, Date from,
           Date to);
  bool remove(const SpecialPrice& row);
  std::string export_path() const;
  bool export_file(int order = 1);

 private:
  bool listed(double kontrahent) const;
  bool has_d();
  Context& cx_;
  double ktr_ = 0;
  std::vector<std::string> names_ = std::vector<std::string>(5);
};

}  // namespace qel::prices
