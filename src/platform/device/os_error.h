// The error numbers of the platform for what the operating system reports
// (errno), so every device operation reports one condition the same way.
#pragma once
#include <string>

#include "platform/core/error.h"

namespace qel::device {

// What the failing operation was doing; decides the number of errors that
// have no more specific one.
enum class OsOp { Read, Write, Create, Open, Run };

int error_number(int errno_value, OsOp op);

// Reports `errno_value` to `errors` with the platform's text, the OS text
// and `what` (a path or a program name) in the message.
void report_os_error(ErrorSink& errors, int errno_value, OsOp op, const std::string& what,
                     const std::string& operation);

}  // namespace qel::device
