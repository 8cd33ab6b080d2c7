// Registration of a stocktaking's differences (rem_rej): the difference of
// every stock card of the current warehouse listed in a work table of its
// own (DOK_R, opened exclusively, erased on closing), then one PW for the
// surpluses and one RW for the shortages, and the state "REJ". Each
// document is posted whole or not at all (trade/posting/posting_journal.h); when
// one is not, the state stays as it was.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::stock {

class StocktakingRegistration {
 public:
  explicit StocktakingRegistration(Context& cx);
  ~StocktakingRegistration();
  StocktakingRegistration(const StocktakingRegistration&) = delete;
  StocktakingRegistration& operator=(const StocktakingRegistration&) = delete;

  // The work table made and opened; false: "Nie udało się zainicjować...".
  bool open();
  bool opened() const { return opened_; }
  std::string caption() const;
  // The difference list and its totals.
  void get_pwr();
  int surpluses = 0, shortages = 0;
  double pole_pw = 0, pole_rw = 0;
  bool can_register() const { return surpluses != 0 || shortages != 0; }
  Date pole_data;
  double pole_ktr = 9999;
  // "Rejestruj": asks, posts, saves the state; true when registered.
  bool bt_rej();
  // The time spent waiting for the second document's second to come, in
  // seconds (elapsed, from the steady clock).
  double waited_s = 0;

 private:
  // One document of the differences, its time stamp in `stamp` (given:
  // the stamp of the document before, which this one's comes a second
  // after); false: nothing of it is posted.
  bool post(bool receipt, DateTime& stamp);
  double register_entry(DateTime stamp);
  struct PostedLine {
    double indeks, qty, cost, after;  // after: the card's stock once posted
  };
  bool post_cards(bool receipt, const std::string& sk, std::vector<PostedLine>& posted,
                  double& value);
  bool post_turnover(const std::vector<PostedLine>& posted, const std::string& sk, double ne,
                     DateTime stamp);
  void entry_values(uint32_t rej_rec, double number, const std::string& sk, double value);
  Context& cx_;
  std::filesystem::path file_;
  bool opened_ = false;
};

void register_rem_rej(Registry& r);

}  // namespace qel::stock
