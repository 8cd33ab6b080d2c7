// The work of the supplier price-list window cen_zew without its widgets:
// the shown list, the search, the new-goods panel filled from a list row,
// the proposal of a free index, the saving of a new goods card and the bulk
// update of the goods file from the shown list.
//
// Locks: from "nowy indeks" to "zapisz" the goods table is held under its
// file lock, so two stations are never offered the same index and a card is
// never saved twice; the lock goes with the save, with another row picked
// or with the window.
#pragma once
#include <memory>
#include <string>

#include "prices/list_import.h"
#include "prices/price_lists.h"

namespace qel {
class Context;
}

namespace qel::prices {

struct Panel {
  double indeks = 0;
  std::string nazwa, kod_prod, jedn_miary, pkwiu;
  double vat = 0;
  double net = 0;  // net sale price
  double list_price = 0;
  std::string waluta;  // empty for a list in PLN
  std::string flag, group;
  double purchase = 0;
  std::string zamiennik, kod_nc;
  bool known = false;  // the row's code has a goods card
};

// "0.00 zł": the gross of the net price at the panel's rate (a negative rate counts 0).
std::string gross_label(double net, double vat);

class PriceListPanel {
 public:
  explicit PriceListPanel(Context& cx);
  ~PriceListPanel();

  int shown() const { return shown_; }
  const ListSettings& list() const { return list_; }
  const Panel& panel() const { return panel_; }
  Panel& panel() { return panel_; }
  const std::string& caption() const { return caption_; }
  bool can_import() const { return can_import_; }
  bool can_update() const { return can_update_; }
  bool can_new_index() const { return can_new_; }
  bool can_save() const { return can_save_; }
  bool markups() const { return list_.frm == "M" || list_.frm == "D"; }

  // Algorithm 2: shows list n (0 or another number empties the view).
  void show(int n, const std::string& search = {});
  // Positions the list on the first code beginning with the text; false when none.
  bool search(const std::string& text);
  // The panel from the current list row.
  void pick();
  void new_index();
  // True when a card was saved.
  bool save();
  // The whole shown list through check_kdp; gives glob_lp.
  double bulk_update(const Progress& progress = {});
  // "import cennika": refused without right D.
  double import(const Progress& progress = {});
  // "Rezygnacja": back to the main list when another one is shown.
  void back_to_main();

 private:
  void release_lock();
  Context& cx_;
  int shown_ = 0;
  ListSettings list_;
  Panel panel_;
  std::string caption_ = "Cennik dostawcy";
  bool can_import_ = false, can_update_ = false, can_new_ = false, can_save_ = false;
  bool locked_ = false;
};

}  // namespace qel::prices
