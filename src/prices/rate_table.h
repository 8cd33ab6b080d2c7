// The work of the exchange-rate window tab_kur: rates typed by hand for the
// symbols of the manual list, deleted with a question, and the currency list
// of the document windows (tb_wal) rebuilt when the window closes.
//
// The window lists only the nine symbols of its shown list; that restriction
// is the window's own and ends with it, so the rate lookups of the rest of
// the program always see every row. A save looks for the (currency, day)
// row and appends it under the table's lock, so two stations never add the
// same row twice.
#pragma once
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::prices {

// The nine symbols the window lists and the eleven it accepts by hand.
bool shown_symbol(const std::string& symbol);
bool manual_symbol(const std::string& symbol);

struct RateEntry {
  std::string waluta;
  Date data;
  std::string tabela;
  double kurs_kd = 0, kurs_sd = 0, kurs_sr = 0;
  double kurs_kp = 0, kurs_sp = 0;  // the cash rates of the row last clicked
};

// The (currency, day) row of TAB_KUR, appended under the table's lock when
// missing with its day, currency and table number; TAB_KUR stands on it.
bool rate_row(Context& cx, const std::string& symbol, Date day, const std::string& tabela);

// "Zapisz ": refused with the window's messages; true when saved.
bool save_rate(Context& cx, const RateEntry& e);
// "usuń": the row of a listed symbol and day, after the question.
bool delete_rate(Context& cx, const std::string& symbol, Date day);
// The closing: tb_wal becomes the symbols of the rows seen (only the listed
// ones unless `all`), in alphabetical order; unchanged when none.
void rebuild_tb_wal(Context& cx, bool all);
// The listed rows, newest first (by day then currency, or by currency then day).
std::vector<RateEntry> listed_rates(Context& cx, bool by_currency);
// A check box's switch ("wal_auto" or "wal_cennik"): the group read again,
// the switch set and the whole group written.
void set_rate_switch(Context& cx, const std::string& name, bool on);

}  // namespace qel::prices
