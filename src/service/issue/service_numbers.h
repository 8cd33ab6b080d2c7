// The texts that name a service issue: its document number (an empty series
// becomes "_" and the warehouse, the year is today's) and the link text
// dokument_k that ties an RW to the sibling's order.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel::service {

// "00012/26/_03", "00012/26/_03/X".
std::string issue_number(double number, const std::string& series, int warehouse,
                         const std::string& suffix, Date today);

// "000042/VUD/001234 P3"; a production order ("JUX") ends in three blanks.
std::string issue_link(double pozycja, const std::string& sibling, double zlecenie,
                       const std::string& typ_zlec, double serwis);

}  // namespace qel::service
