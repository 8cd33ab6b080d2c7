// Spreadsheet day numbers (the 1900 date system): day 1 is 1900-01-01 and
// day 60 the 1900-02-29 that never was, kept for compatibility, so from
// 1900-03-01 on the serial is the number of days since 1899-12-30. The
// fraction of a day is the time.
#pragma once
#include <optional>

#include "platform/core/date.h"

namespace qel::transfer {

// Nullopt for the empty date and days before 1900-01-01.
std::optional<double> excel_serial(Date d);
std::optional<double> excel_serial(DateTime t);

// The empty date for serials below 1 (and the fictitious day 60 gives 1900-02-28).
Date date_from_serial(double serial);
DateTime datetime_from_serial(double serial);

}  // namespace qel::transfer
