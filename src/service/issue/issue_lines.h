// The service issue (ser_rw) without its window: the order's lines offered
// for an RW or an RWK with the stock behind them, their marks and
// quantities, and the header the registration needs. The list is the work
// cursor RW_TMP (every field of REZ and the issue's own), which the grid
// shows and a script can read; IssueLine is the typed view of one row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::service {

struct IssueLine {
  std::string zrodlo = "REZ";  // "REZ" a reservation line, "ZWRS" a returns line
  uint32_t rekord = 0;
  double indeks = 0, magazyn = 0, system = 0, firma = 0;
  double ilosc = 0, rezerwacja = 0, gotowe = 0, realizacja = 0, wydano = 0;
  double cenaz = 0, cenar = 0, cenas = 0, rabat = 0, rabat_dod = 0;
  std::string nazwa, kod_prod, jedn_miary, stat_sp, ext_op, usluga, uwagi;
  double stan = 0, stan_dp = 0, stan_wz = 0;
  double ilosc_akt = 0;
  std::string stat_il, opis;
};

inline constexpr const char* kRwTmp = "RW_TMP";

struct IssueHeader {
  std::string kind = "RW";  // "RW" or "RWK"
  bool service = true;      // false: a production operation
  bool order_open = true;
  double zlecenie = 0, pozycja = 0, serwis = 0, kod_sp = 0, nabywca = 0;
  std::string typ_zlec, opis;
  Date data;
  double kategoria = 0;
  bool category_fixed = false;  // the order's category prescribes it
  std::string vin, komis, nr_rej, klasa, rodzaj;
  double mechanic = 0;
  bool for_sale = true;  // "towar przeznaczony do sprzedaży"; else as cost
  bool pin_required = true;
  bool remove_returned = false;
};

class ServiceIssue {
 public:
  explicit ServiceIssue(Context& cx);

  // The opening with the opener's arguments; the order stands current in ZLC.
  void open(const std::string& kind, const std::string& variant, double zlecenie, Date data,
            const std::string& opis, double pozycja);

  IssueHeader header;
  // The rows of RW_TMP: row n is its record n + 1. Reading and writing a
  // row leave the cursor's record pointer (the grid's row) where it was.
  size_t count() const;
  IssueLine line(size_t row) const;
  void put(size_t row, const IssueLine& l);
  std::vector<IssueLine> lines() const;
  bool is_rwk() const { return header.kind == "RWK"; }
  bool may_change_status() const;    // right D
  bool may_change_category() const;  // right D, or no category prescribed

  // Marking: a double click, "zaznacz wszystko", "odznacz wszystko".
  void toggle(size_t row);
  void mark_all();
  void unmark_all();
  size_t marked() const;
  // "zapisz" of the quantity; false (told) for an RWK above what can go back.
  bool set_quantity(size_t row, double q);
  // The two status boxes exclude each other.
  void set_for_sale(bool on) { header.for_sale = on; }
  // The PIN requirement: only a user with right D may switch it off.
  bool set_pin_required(bool on);
  // "Towar odbiera": the name shown beside the code, empty when unknown.
  std::string mechanic_name(double code) const;

  // The margin text of a row, and whether it is red.
  std::string margin_text(size_t row, bool* red) const;

 private:
  void read_lines();
  void read_stock();
  void state_of(IssueLine& l) const;

  Context& cx_;
};

}  // namespace qel::service
