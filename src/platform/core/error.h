// Failures of platform commands. Nothing below the system throws into its
// callers: a failing operation reports one ErrorEvent to the context's
// handler and returns failure. The numbers are those the global error
// handler distinguishes; they are collected here so that every module
// reports the same condition under the same number.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qel {

namespace err {
// clang-format off
inline constexpr int kFileNotFound = 1;        // file does not exist
inline constexpr int kFileInUse = 3;           // file is in use (open elsewhere, exclusive)
inline constexpr int kEndOfFile = 4;           // end of file encountered
inline constexpr int kRecordOutOfRange = 5;    // record number out of range
inline constexpr int kDataTypeMismatch = 9;    // operand types do not fit
inline constexpr int kSyntax = 10;             // statement or expression not understood
inline constexpr int kBadArgument = 11;        // function argument value, type or count invalid
inline constexpr int kVariableNotFound = 12;   // name is neither field nor variable
inline constexpr int kAliasNotFound = 13;      // alias not open
inline constexpr int kNotATable = 15;          // file is not a table
inline constexpr int kBadWorkArea = 17;        // work area number out of range
inline constexpr int kAliasInUse = 24;         // alias already in use
inline constexpr int kNoOrder = 26;            // table has no index order set
inline constexpr int kUnknownCommand = 16;     // unrecognised command verb
inline constexpr int kUnknownPhrase = 36;      // unrecognised phrase or keyword
inline constexpr int kBeginningOfFile = 38;    // beginning of file encountered
inline constexpr int kNumericOverflow = 39;    // number does not fit its field
inline constexpr int kMemoInvalid = 41;        // memo file missing or invalid
inline constexpr int kFieldNotFound = 47;      // no such field
inline constexpr int kMemFileInvalid = 55;     // memory variable (*.MEM) file is invalid
inline constexpr int kNoTable = 52;            // no table open in the work area
inline constexpr int kTableLocked = 108;       // table locked by another station
inline constexpr int kRecordLocked = 109;      // record locked by another station
inline constexpr int kIndexMismatch = 114;     // index does not match the table
inline constexpr int kInvalidPath = 202;       // invalid path or file name
inline constexpr int kUnknownFunction = 1001;  // function or procedure not registered
inline constexpr int kCannotCreate = 1102;     // file cannot be created
inline constexpr int kReadError = 1104;        // error reading a file
inline constexpr int kWriteError = 1105;       // error writing a file
inline constexpr int kMissingOperand = 1231;   // missing operand
inline constexpr int kDivisionByZero = 1307;   // division or modulus by zero
inline constexpr int kFileExists = 1426;       // file cannot be created (exists, not accessible)
inline constexpr int kSpreadsheetFormat = 1661;  // spreadsheet file has an invalid format
inline constexpr int kTagNotFound = 1683;      // index tag not found
inline constexpr int kAccessDenied = 1705;     // access to the file refused
inline constexpr int kStructuralIndexMissing = 1707;  // structural index file not found
inline constexpr int kReadOnly = 1718;         // file is read-only
inline constexpr int kMailClient = 1723;       // mail client cannot be started
inline constexpr int kTableDamaged = 2091;     // table damaged; message names its file in '…'
// clang-format on
}  // namespace err

struct ErrorEvent {
  int number = 0;
  std::string message;    // Polish text; for 2091 it names the file between apostrophes
  std::string statement;  // the failing statement or operation, as text
  std::string procedure;  // where it failed (procedure or platform operation)
  int line = 0;
};

// What the handler asks of the failing operation.
enum class ErrorAction { Continue, Retry };

using ErrorHandler = std::function<ErrorAction(const ErrorEvent&)>;

// The context's error hook. Without a handler events are only remembered.
class ErrorSink {
 public:
  void set_handler(ErrorHandler h) { handler_ = std::move(h); }
  const ErrorHandler& handler() const { return handler_; }
  // Reports one failure; returns what the handler asks for.
  ErrorAction raise(int number, std::string message, std::string statement = {},
                    std::string procedure = {}, int line = 0);
  const ErrorEvent& last() const { return last_; }
  int count() const { return count_; }

  // While a hold is up, events are counted and remembered but reach the
  // handler only when the last hold ends: the store holds them inside its
  // moves and changes, so that what a handler does (a repair closes every
  // table) never happens under the cursors and pages still in use.
  class Hold {
   public:
    explicit Hold(ErrorSink& s) : s_(s) { ++s_.holds_; }
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    ErrorSink& s_;
  };
  void clear() {
    last_ = {};
    count_ = 0;
  }

 private:
  ErrorAction hand_over(const ErrorEvent& e);

  ErrorHandler handler_;
  ErrorEvent last_;
  int count_ = 0;
  int depth_ = 0;
  int holds_ = 0;
  std::vector<ErrorEvent> held_;
};

// Default Polish message for a number, used when the reporter has no better text.
std::string error_text(int number);

}  // namespace qel
