// The header record of the sales document in entry and two windows' hot
// keys. o_dok_f makes the one-record cursor MFK_TMP of the header's
// structure (the structure of each station's MAG_nn\DOKS\MF<k>.DBF);
// fill_mfak writes the ff_* set into the station's open header file (alias
// MFK). zrob_skok and zrob_sort are the hot keys of the counter sale (the
// window under lada_obj) and of the product picker (under get_tw_obj); they
// reach the window's controls by name through the language's objects and do
// nothing while the window is not open. get_x takes an element's text.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/field.h"
#include "trade/trade_env.h"

namespace qel::trade {

// The header record's fields in their order.
const store::Structure& mfk_structure();

// Closes an open MFK_TMP, makes it anew with one blank record and leaves it
// selected.
bool o_dok_f(Context& cx);
// A station's header file MAG_nn\DOKS\MF<k>.DBF opened as the sales
// window opens it: the cursor is made, filled from the file when there is
// one (fields of the same name keep their values, new ones start empty),
// written back as the file in the record's structure (written aside and
// renamed, so the old file stays whole until the new one is), and that
// file opened exclusively as MFK in work area 204. False when it fails.
bool open_station_header(Context& cx, const std::filesystem::path& file);
// Nothing when MFK is not open; the caller's area is selected again.
void fill_mfak(Context& cx);

// The counter sale's controls the keys reach.
inline constexpr const char* kLadaHandle = "lada_obj";
// "X" Koniec (bt_koniec), "B" the discount field (pole_rabat), "I" the
// quantity field (pole_ilosc), "R" Rejestruj paragon (bt_rejestruj), "N"
// Nowy paragon (bt_nowy), "S" Szukaj (bt_szukaj); any other letter nothing.
void zrob_skok(Context& cx, const std::string& letter);
// 1..6 press bt_ind, bt_ozn, bt_dst, bt_inf1, bt_inf2, bt_naz of the picker.
void zrob_sort(Context& cx, int n);

// The text between the first "<tag>" and the first "</tag>" after it; ""
// when either is missing or the closing one comes first.
std::string get_x(std::string_view tag, std::string_view text);

}  // namespace qel::trade
