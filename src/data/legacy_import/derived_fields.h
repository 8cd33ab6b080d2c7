// What the import derives after filling a table from the older version: the
// steps that follow particular tables. Each works on tables of the current
// database open under their own names; `old` is the old folder's path with
// its trailing "\" (for a warehouse, its MAG_nn subfolder).
#pragma once
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::data {

// "data_rej + blank + godzina read as a date-time" for every record of the
// table under `alias`, into `stamp_field`.
void fill_stamps(Context& cx, const std::string& alias, const char* date_field,
                 const char* time_field, const char* stamp_field);

// KODY: every password cleared.
void clear_passwords(Context& cx);

// MAGAZYNY: without number 0, packed, warehouse 1 added when missing; the
// numbers in file order.
std::vector<int> tidy_warehouses(Context& cx);

// `part` (ZAM_ARCO …) emptied and filled with the old `whole` table's records
// of kind `rodzaj`, then packed. `base` is the current database.
void split_orders(Context& cx, const std::string& base, const std::string& folder,
                  const std::string& part, const std::string& old_whole, const char* rodzaj);

// WPLATY: time stamps from their own date and time, else from the sales
// header of the same warehouse and entry number (FAKTURY, tag 4).
void payment_stamps(Context& cx);

// MAGAZYN: lokal = last_fakt.
void stock_locations(Context& cx);

// OBROTY: the time stamp of the REJESTR record with the same entry number
// and date. `base` and `folder` name the warehouse database.
void movement_stamps(Context& cx, const std::string& base, const std::string& folder);

}  // namespace qel::data
