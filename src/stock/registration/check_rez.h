// Reservation of a received delivery (check_rez): the goods of a purchase
// receipt in DOK offered to the open customer-order lines and service-order
// part lines that wait for them (and for the items they substitute), the
// proposals corrected by the user, then the reservations written, the
// available stock lowered and the list RZ_TMP printed and left open.
//
// The proposal lives in the work cursors, made afresh on every run, so that
// the grids show them and a script sees and changes them as the window does:
//   DOK_T  one row per delivered item (lines summed, references joined)
//   DK     the delivery summary: zam, ser, pozostaje, brakuje per item
//   DZ     proposals for customer-order lines, DS for service lines:
//          dopisz (editable), dop_old (taken into DK), uwagi ("błąd")
//
// Mended against the older rule: an over-reserved service line cut back
// gives its excess back to available stock; service lines of another
// warehouse are not offered (their reservation would hold this
// warehouse's stock); an unreserved item on several lines is listed with
// their sum.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/context.h"
#include "platform/core/date.h"

namespace qel {
class Registry;
}

namespace qel::stock {

class CheckRez {
 public:
  CheckRez(Context& cx, std::string ops_pz);

  // The opening: the sibling looked for, the cursors made, then the proposal.
  void open();
  const std::string& caption() const { return caption_; }
  bool vud_ok() const { return vud_ok_; }
  const std::string& info() const { return info_; }
  bool controversial() const { return controversial_; }

  // filtr: DZ and DS restricted to the item's rows, each at its first row.
  void filtr(double indeks);
  double shown() const { return shown_; }
  // A typed "Dodaj do rez." on the current row of DS (service) or DZ.
  void edit(bool service, double value);
  // "pokaż kontrowersyjne" / "pokaż wszystkie": true while DK shows only
  // the rows short or over-proposed; DK at its first row either way.
  bool toggle_controversial();

  // "Zakończ edycję dostawy i zapisz rezerwacje": false when a check
  // refused (nothing written; the list is printed all the same).
  bool save();

  // The work cursors go (RZ_TMP stays).
  void close_cursors();

  // The list goes to this PDF instead of a printer when set.
  std::filesystem::path pdf_file;
  bool printed = false;

 private:
  struct Proposal;
  void make_cursors();
  void propose();
  void customer_lines(uint32_t dk_rec, double item, const std::string& item_code, bool own,
                      double& rest, double& shortage);
  void service_lines(uint32_t dk_rec, double item, const std::string& item_code, bool own,
                     double& rest, double& shortage);
  void add_proposal(const char* alias, const Proposal& p, double wanted, double& rest,
                    double& shortage, uint32_t dk_rec, const char* total);
  void build_list(bool ok);
  void print_list(bool ok);

  Context& cx_;
  std::string ops_pz_;
  std::string caption_;
  std::string info_;
  bool vud_ok_ = false;
  bool controversial_ = false;
  bool only_controversial_ = false;
  double shown_ = 0;
};

// The window class check_rez (CREATEOBJECT("check_rez", ops_pz)) and the
// procedure that opens it modally.
void register_check_rez(Registry& r);

}  // namespace qel::stock
