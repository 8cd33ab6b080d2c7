// Reservation of a received delivery (check_rez): the goods of a purchase
// receipt in DOK offered to the open customer-order lines and service-order
// part lines that wait for them (and for the items they substitute), the
// proposals corrected by the user, then the reservations written, the
// available stock lowered and the list RZ_TMP printed and left open.
//
// Mended against the older rule: an over-reserved service line cut back
// gives its excess back to available stock; service lines of another
// warehouse are not offered (their reservation would hold this
// warehouse's stock); an unreserved item on several lines is listed with
// their sum.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/date.h"

namespace qel::stock {

struct DeliveryRow {  // DK
  double indeks = 0;
  std::string nazwa, kod_prod, nr_zam;
  double ilosc = 0, zam = 0, ser = 0, pozostaje = 0, brakuje = 0;
  bool zmk = false;
};

struct ProposalRow {  // DZ (customer lines) and DS (service lines)
  double indeks = 0;
  std::string kod_prod;
  double indeks_z = 0;
  std::string kod_prod_z;
  double ilosc = 0, rezerwacja = 0, dopisz = 0, dop_old = 0, realizacja = 0, gotowe = 0;
  std::string opis, uwagi, status, kontr_kat;
  double kontr_nr = 0;
  Date kontr_dt;
  uint32_t rekord = 0;
};

class CheckRez {
 public:
  CheckRez(Context& cx, std::string ops_pz);

  // The opening: the sibling looked for, then the proposal.
  void open();
  const std::string& caption() const { return caption_; }
  bool vud_ok() const { return vud_ok_; }
  const std::string& info() const { return info_; }
  bool controversial() const { return controversial_; }

  std::vector<DeliveryRow> dk;
  std::vector<ProposalRow> dz, ds;

  // The shown item (filtr) and the rows of each grid that belong to it.
  void filtr(double indeks) { shown_ = indeks; }
  double shown() const { return shown_; }
  // A typed "Dodaj do rez." of row `i` of DZ (customer) or DS.
  void edit(bool service, size_t i, double value);

  // "Zakończ edycję dostawy i zapisz rezerwacje": false when a check
  // refused (nothing written; the list is printed all the same).
  bool save();
  // "Rezygnacja z rezerwacji".
  void cancel() {}

  // The list goes to this PDF instead of a printer when set.
  std::filesystem::path pdf_file;
  bool printed = false;

 private:
  void propose();
  void customer_lines(DeliveryRow& row, double item, const std::string& item_code, bool own,
                      double& rest, double& shortage);
  void service_lines(DeliveryRow& row, double item, const std::string& item_code, bool own,
                     double& rest, double& shortage);
  void build_list(bool ok);
  void print_list(bool ok);

  Context& cx_;
  std::string ops_pz_;
  std::string caption_;
  std::string info_;
  bool vud_ok_ = false;
  bool controversial_ = false;
  double shown_ = 0;
};

// The window: its three grids over the cursors DK, DZ and DS.
Value open_check_rez(Context& cx, const std::string& ops_pz);

}  // namespace qel::stock
