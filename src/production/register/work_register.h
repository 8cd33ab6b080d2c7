// The work-order register's engine: one operation of a kind registered on
// the lines of a work order from the operation window's cursor ROB_WP
// (rej_qorv), its document printed (druk_qorv), and the lookups the grids
// call per row (pok_qorv, fun_rejw).
//
// Locks: warehouse 1's DUMMY, opened exclusively, is held around the
// number (get_fnum) and the one or two register entries, so no two stations
// share an entry number; a station that cannot open it registers nothing
// and takes no number. Lines are written after the lock is released, one
// replace per line as the register always did.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::production {

inline constexpr const char* kOperationCursor = "ROB_WP";
inline constexpr int kRegisterArea = 91, kLinesArea = 92;

// REJ_QORV as REJW in area 91 and OBR_QORV as OBRW in 92, shared, each
// closed first; false when either did not open (the opening told why).
bool open_register(Context& cx);

struct RegisterCall {
  std::string tp;  // PT, PZ, WD, ZW, M1, M2, RW
  Date dat;
  std::string dok;
  Date zdat;
  std::string ops;
  double nrw = 0;
  Date dtw;
  double nrw2 = 0;  // the target work order of M1
  Date dtw2;
};

// "00012/24/QOR": the number in five digits, the operation date's year.
std::string register_number_text(double number, Date dat);

// rej_qorv: true only when the operation was registered; glob_ne,
// glob_data and glob_tm then name its (source-side) document. Without the
// register's tables or the lock nothing is written and no number taken. PZ
// and RW are posted as stock documents of the current warehouse
// (work_stock.h).
bool rej_qorv(Context& cx, const RegisterCall& c);

// pok_qorv: the work order's zlec_qorv, or "???".
std::string pok_qorv(Context& cx, double nrw, Date dtw);

// fun_rejw: "D" the number text, "DK" the source document, "K" the comment
// (with the other work order of an M1); "???" for no such document.
std::string fun_rejw(Context& cx, double ne, Date dt, DateTime tm, const std::string& tp);

// druk_qorv: the document glob_ne, glob_data, glob_tm to the printer chosen
// in the dialog (or its preview or PDF).
bool druk_qorv(Context& cx);

void register_work_register(Registry& r);

}  // namespace qel::production
