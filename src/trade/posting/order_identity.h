// How an order is found, the same for customer orders (ZMA_O, ZMP_O) and
// supplier orders (ZMA_D, ZMP_D) and for every window that keeps them: its
// entry number, date and time of day name its lines (tag 4 of the lines'
// table) and, with its warehouse, its header (tag 4 of the headers' table).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "trade/trade_env.h"

namespace qel::trade {

// STR(num_ewid,6) + DTOC(data) + godzina: tag 4 of ZMP_O / ZMP_D.
std::string order_lines_key(double num_ewid, Date data, const std::string& godzina);
// STR(magazyn,2) + the lines' key: tag 4 of ZMA_O / ZMA_D.
std::string order_header_key(double mg, double num_ewid, Date data, const std::string& godzina);

// Records of the order's stored lines in `lines`, in tag 4 order (the
// alias is left in that order); none when the alias is not open. The
// selected work area is the caller's again.
std::vector<uint32_t> order_line_records(Context& cx, const std::string& lines, double ne, Date dt,
                                         const std::string& godz);

// Seeks the order's header in `headers` by tag 4 (the alias is left in that
// order); false when it is not open or the header is gone.
bool seek_order_header(Context& cx, const std::string& headers, double mg, double ne, Date dt,
                       const std::string& godz);

}  // namespace qel::trade
