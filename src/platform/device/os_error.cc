#include "platform/device/os_error.h"

#include <cerrno>
#include <cstring>

namespace qel::device {

int error_number(int e, OsOp op) {
  switch (e) {
    case ENOENT:
      return err::kFileNotFound;
    case EACCES:
    case EPERM:
      return err::kAccessDenied;
    case EROFS:
      return err::kReadOnly;
    case EBUSY:
    case ETXTBSY:
      return err::kFileInUse;
    case EEXIST:
      return err::kFileExists;
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return err::kInvalidPath;
    default:
      break;
  }
  switch (op) {
    case OsOp::Read:
      return err::kReadError;
    case OsOp::Write:
      return err::kWriteError;
    case OsOp::Create:
      return err::kCannotCreate;
    case OsOp::Open:
      return err::kReadError;
    case OsOp::Run:
      return err::kAccessDenied;
  }
  return err::kReadError;
}

void report_os_error(ErrorSink& errors, int e, OsOp op, const std::string& what,
                     const std::string& operation) {
  const int number = error_number(e, op);
  std::string message = error_text(number);
  if (!what.empty()) message += " (" + what + ": " + std::strerror(e) + ")";
  errors.raise(number, std::move(message), operation, "device");
}

}  // namespace qel::device
