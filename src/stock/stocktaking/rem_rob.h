// The stocktaking of one warehouse (rem_rob): its state in MAG_nn\REM.MEM
// (rem_status "", "NEW" or "REJ", rem_data, rem_dataz), the counts on the
// stock cards (MAGAZYN.remanent, -999 not counted), the list of book stock
// against the count, additions by hand and from a data collector's file.
//
// Locks: an addition is one read-modify-write of the card's record under its
// lock, so two stations counting one item add up; a missing card is made
// under the stock table's file lock, so it is never made twice.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::stock {

constexpr double kNotCounted = -999;

// What one stock card gives the list and the registration.
struct CountFigures {
  double counted = 0, surplus = 0, shortage = 0;
};
// uncounted_as_stock: glob_rem 1 (an uncounted card counts as its stock).
CountFigures count_figures(double stan, double remanent, bool uncounted_as_stock);

std::filesystem::path rem_file(Context& cx, int mg);
// Reads the warehouse's REM.MEM into rem_status, rem_data and rem_dataz
// (creating it with the empty values when missing); saves all three.
void read_rem(Context& cx, int mg);
bool save_rem(Context& cx, int mg);

struct CountRow {
  double indeks = 0;
  std::string nazwa, oznaczenie, jm, lokal;
  bool card = false;
  double stan = 0, counted = 0, surplus = 0, shortage = 0;
  bool is_counted = false;
  // Background colour as 0xRRGGBB.
  unsigned colour = 0;
};

class StockCount {
 public:
  StockCount(Context& cx, int mg);
  int warehouse() const { return mg_; }

  // Each activation: the warehouse current again, the state read, refreshed.
  void activate();
  void pole_ref(int with_list);
  std::string header() const;
  std::string status() const;
  bool list_shown() const { return list_shown_; }
  const std::vector<CountRow>& rows() const { return rows_; }

  // Enabling by state.
  bool can_new() const, can_del() const, can_roz() const, can_rej() const, can_dop() const,
      can_mode() const, can_read() const;

  bool bt_new();
  bool bt_del();
  // Right click on "Usuń remanent": true when reopened (the window closes).
  bool reopen();

  // The option group: 1 uncounted as stock, 2 as zero.
  void set_opc_typ(int choice);
  int opc_typ() const;

  // Entry mode "C" standard, "S" location list; row filter "W" or "N".
  void pole_uklad(const std::string& mode);
  const std::string& mode() const { return mode_; }
  void pole_zero(const std::string& filter);
  const std::string& zero() const { return zero_; }

  // Search by producer code, supplier code, name, info, index: false when
  // nothing begins with the text (the catalogue then stands on the nearest code).
  bool pole_seek(const std::string& text);

  // The current item: the row of the list (0-based), or the catalogue's item.
  void set_current(double indeks);
  double current() const { return current_; }
  struct Item {
    std::string indeks, kod_prod, nazwa, jm, stan, rem, dif;
    double cenaz = 0;
  };
  Item pole_pok() const;

  // "dodaj do remanentu": false with price_needed when the price box must
  // first take a price above 0.
  bool bt_dop(double qty, double price, bool& price_needed);

  // "czytaj z pliku": the count file of czyt_pth and czyt_plk; lines counted.
  std::filesystem::path count_file() const;
  int bt_read();

  // "Wydrukuj rozbieżności": the cards whose count differs from the stock,
  // by index (opc_hr 1) or producer code, to the printer chosen or to
  // `pdf`; the rows printed.
  int bt_roz(int opc_hr, const std::filesystem::path& pdf = {});

  // The registration by name; true when the stocktaking is registered (the
  // window closes).
  bool bt_rej();
  void drukuj();

 private:
  bool right(char letter, const char* text);
  bool add_to_card(double indeks, double qty, double price);
  bool too_large_ = false;  // the last count refused by the card's field
  // The cards' figures as a pass over the stock table found them (by index);
  // null: each row seeks its card.
  struct CardsRead;
  void refresh(int with_list, const CardsRead* known);
  void build_rows(const CardsRead* known);
  struct RowFields;
  CountRow row_of(double indeks, const RowFields& f, bool as_stock, const CardsRead* known);

  Context& cx_;
  int mg_;
  std::string mode_ = "C", zero_ = "W";
  bool list_shown_ = false;
  double current_ = 0;
  std::vector<CountRow> rows_;
};

// The location list GRPL of the current warehouse's cards; false when it
// could not be made.
bool gen_rempl(Context& cx);

void register_rem_rob(Registry& r);

}  // namespace qel::stock
