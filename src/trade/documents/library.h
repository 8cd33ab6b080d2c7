// The rest of the posting library: texts for grid columns and printouts
// (contractor name, document description, vehicle), small calculations
// (loyalty discount, own customer terms, stocktaking difference), a line
// writer, date formats, character filtering, and the procedures that other
// windows call but that have nothing to do (registered as such).
//
// Locks: none; they read shared tables only.
#pragma once
#include <string>

#include "platform/core/date.h"
#include "trade/trade_env.h"

namespace qel::trade {

// Contractor name for lists: customer kinds "O", "FV", "FR", "DS" read ODB,
// supplier kinds "D", "PZ" read DST. The one-off codes 9999 and 999999 give
// a customer kind the four name lines of the document's buyer in ADRESY
// (warehouse mag_akt, entry ne, year of dt), each trimmed, joined by blanks.
std::string fun_klio(Context& cx, const std::string& tp, double ktr, double ne = 0, Date dt = {});

// "dokument dokument_k YY.MM.DD" of the register entry ne, dt, tm (else the
// first entry of ne and dt); empty when there is none.
std::string fun_dok(Context& cx, double ne, Date dt, DateTime tm);

// Vehicle at position pz of the car-service vehicles (MAIN, tag 7): "O" make
// and model, "R" registration, "N" body number, another tp "---"; "???"
// when not found.
std::string fun_poj(Context& cx, double pz, const std::string& tp);

// Loyalty discount loj_<tp>1 .. loj_<tp>10 for il years; 0 for il <= 0.
double count_rbl(Context& cx, const std::string& tp, double il);

// Whether customer kd has terms of his own (a discount-group row or a
// special price); false for a current row of a cost-plus customer or
// without RAB_GR.
bool test_spc(Context& cx, double kd);

// remanent - stan of the current MG card; a remanent of -999 (not counted)
// counts as stan when glob_rem is 1, else as 0.
double fun_br(Context& cx);

// kd without every character of pomin.
std::string cnv_pomin(const std::string& kd, const std::string& pomin);

// Writes lin and CR LF to the open low-level file hnd (FCREATE, FOPEN);
// true when all of its bytes, the CR LF included, were written.
bool shell_fun(Context& cx, double hnd, const std::string& lin);

// DD-MM-YYYY.
std::string dtof(Date d);

}  // namespace qel::trade
