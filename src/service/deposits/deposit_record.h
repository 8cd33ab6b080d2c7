// One customer deposit of DEPOZYTY (alias DPZ) as the deposits window shows
// and writes it: the tyre lines, the statuses, the stamps and the save,
// confirmation and return.
//
// A new deposit's entry number is the last record's plus one, read and the
// record appended under DPZ's file lock, so two stations never share one.
#pragma once
#include <array>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::service {

// A tyre line opis_1..5: description (50), rim letter, tread depth in mm.
struct TyreLine {
  std::string opis;
  std::string felga = "-";
  int bieznik = 0;
};
// The 60 characters stored: description padded to 50, the letter, the depth
// right-aligned in three, six blanks.
std::string tyre_text(const TyreLine& t);
TyreLine tyre_of(const std::string& stored);

// "-" → "S" → "A" → "-"; "L" → "Z", anything else → "L".
std::string next_rim(const std::string& f);
std::string next_season(const std::string& r);

std::string status_text(const std::string& status);
// The list colour of a status as red + green * 256 + blue * 65536.
int status_colour(const std::string& status);

struct DepositForm {
  double kontrah = 0;
  std::array<std::string, 4> nazwy;
  Date data;
  std::string godzina;  // HH:MM:SS
  Date termin;
  std::string nazwa, kod_prod, jedn_miary = "szt.";
  double ilosc = 0, wartosc = 1, cenas = 1, indeks = 0;
  std::string magazyn, lokal, uwagi_1, uwagi_2, rodzaj = "?";
  std::array<TyreLine, 5> opony;
  // shown only
  std::string status;
  Date data_zwr;
  std::string godz_zwr;
  std::array<std::string, 5> stamps;
};

// The customer's four name lines from ODB; found false when not there.
std::array<std::string, 4> customer_lines(Context& cx, double kod, bool& found);

// A fresh entry: today, now, the "Rejestruje: " line.
DepositForm new_deposit(Context& cx);
// The current deposit of DPZ (an empty form past its end).
DepositForm read_deposit(Context& cx);
bool has_current_deposit(Context& cx);

enum class DepositSave { Saved, NoCustomer, Failed };
// "Zapisz": a new deposit (is_new) or the current one corrected; `was_mag`
// the storage place when the correction began. A correction keeps the
// acceptance date and time. On Saved the deposit is DPZ's current record.
DepositSave save_deposit(Context& cx, const DepositForm& f, bool is_new,
                         const std::string& was_mag);

// "Potwierdź" of a "0" deposit and "Zwrot" of an "A" one, each asked first;
// true when written.
bool confirm_deposit(Context& cx);
bool return_deposit(Context& cx);

}  // namespace qel::service
