// The settlements list rozlicz: what contractors still owe (sales headers of
// this system and of the car-service system) or are owed (purchase
// headers), as of today, for all contractors or one, in the work table ROZL
// (work area 35, the structure of FAK_LIST) with its date and contractor
// indexes; the sums unpaid and overdue, the Excel 5 copy and the printouts
// rozl_one and rozl_all. No table of the system is written.
//
// The work table takes a name no other file holds (r_<seconds>, then
// r_<seconds>_1, _2 ...), so two builds in one second never meet, and it is
// erased with its indexes when the list is dropped or the window closes.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/context.h"

namespace qel::pos {

struct Rozlicz {
  bool suppliers = false;  // "DOSTAWCY"
  bool one = false;        // "wybrany odbiorca" / "wybrany dostawca"
  double code = 0;         // the chosen contractor
  std::string caption = "wszyscy kontrahenci";
  bool qel = true;
  bool vud = true;
  bool vud_usable = false;
  bool xls = true;
  std::string folder = "c:\\raporty";
  double unpaid = 0, overdue = 0;
  bool salda = false, salda_enabled = false, salda_editable = false;
  bool can_print = false, can_swap = false;
  bool date_order = false;
  std::filesystem::path table;     // the current work table, empty when none
  std::filesystem::path xls_file;  // the copy last written
};

Rozlicz& rozlicz(Context& cx);

// Opening: the state anew, "VUD" usable only with ser_pth holding VUD.DBC,
// VUD.MEM and LOJ.MEM.
void rozlicz_start(Context& cx);
// pole_del: the list dropped, its files erased, the sums 0.
void pole_del(Context& cx);
void rozlicz_kind(Context& cx, bool suppliers);
void rozlicz_scope(Context& cx, bool one);
// "?": the contractor picker (get_ktr) and the code read back from glob_odb.
void rozlicz_pick(Context& cx);
// pole_licz: the list built; false when the work table could not be made.
bool pole_licz(Context& cx);
// pole_fill and its three passes; each adds to ROZL and the sums.
void pole_fill(Context& cx);
void fak_qel(Context& cx);
bool fak_vud(Context& cx);
// fak_vud's pass over FAKTS once the car-service tables are open.
void fak_vud_pass(Context& cx);
void zak_qel(Context& cx);
// The Excel 5 copy into the folder; false (told) when it cannot be made.
bool rozlicz_xls(Context& cx);
// "<>": date order and contractor order in turn.
void rozlicz_swap(Context& cx);
// "drukuj raport": the layout's values set and the list printed.
bool rozlicz_print(Context& cx);
// Closing the window: the last work table erased.
void rozlicz_close(Context& cx);

// The days a due date is past on `today`, 0 when not yet.
int days_overdue(Date due, Date today);

}  // namespace qel::pos
