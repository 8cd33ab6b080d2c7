// The lines a work-order print prints, without a window: the line cursor
// ROBD (operation lines of ZLO, additional lines of ZLOD, reserved parts of
// REZ, blank rows up to 16), the numbering of its line groups, and the
// work-time cursor KCP of the mechanics' time records. The tables are the
// car-service side's, open under their aliases; building the lines brings the
// parts' cenar in REZ up to date and building KCP deletes repeated records.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr int kRobdArea = 31101, kKcpArea = 31102;

// The empty cursor ROBD with its tag rbd1 (group text, line number).
bool create_robd(Context& cx);
// Empties and refills ROBD for the order; the count of operation and
// additional lines (what the print window shows), -1 when ROBD is not open.
int rebuild_robd(Context& cx, double pozycja, double zlecenie);
// Gives every row its ssl_num and the first four group texts to ssl_1..ssl_4;
// the highest number given.
int number_line_groups(Context& cx);
// KCP of the order's time records; the count of rows made from records.
int build_kcp(Context& cx, double zlecenie);

// Minutes between a time record's start and stop on its day; 0 when the
// stop is empty or before the start. Fractions of a minute count.
double minutes_worked(const std::string& start, const std::string& stop);
// The kind text of an additional line: "materiał", std_usl_obc, the maker's
// operation as "12-3456-78", or "usługa".
std::string additional_kind(const Context& cx, const std::string& typ_oper,
                            const std::string& oper_mb);

}  // namespace qel::service
