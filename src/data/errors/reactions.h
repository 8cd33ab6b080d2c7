// What the global error handler does for each error number: the one table of
// reactions. A row marked `GlobErrOn` applies only while glob_err is true
// (no table is being opened); while it is false such a number takes the
// fatal end, unless a `GlobErrOff` row of its own says otherwise. A number
// without a row takes the fatal end.
//
// Numbers whose condition the platform leaves open, and the failures of this
// program that carry them (reported by the data layer's maintenance and by
// the store as they come to exist):
//   1429  an outside helper program reported a failure of its own   nothing
//   1522  a table catalogued in a container has no file              rep_this
//   1550  a table's container link names another container           rep_this
//   1552  a table claims a container that does not catalogue it      rep_this
//   1558  an index key is longer than a tag can hold                 nothing (glob_err on)
//   1561  a container file is damaged or not a container             rep_this (glob_err on)
//   1881  a record changed by another station since it was read      was_err
//   1929  a window or control named in a call does not exist         nothing
//   1951  a menu pad or item named in a call does not exist          nothing
//   1976  a table's container link cannot be followed (no container) rep_this (glob_err on)
//   2066  a structural index holds keys of records that do not exist rep_this (glob_err on)
//   4277  a printer named for a printout is not installed            nothing
#pragma once
#include <span>
#include <string_view>

namespace qel::data {

namespace err_num {
inline constexpr int kHelperFailed = 1429;
inline constexpr int kTableFileMissing = 1522;
inline constexpr int kOtherContainer = 1550;
inline constexpr int kNotCatalogued = 1552;
inline constexpr int kKeyTooLong = 1558;
inline constexpr int kContainerDamaged = 1561;
inline constexpr int kUpdateConflict = 1881;
inline constexpr int kNoSuchControl = 1929;
inline constexpr int kNoSuchMenu = 1951;
inline constexpr int kLinkUnresolved = 1976;
inline constexpr int kIndexStale = 2066;
inline constexpr int kNoSuchPrinter = 4277;
}  // namespace err_num

enum class When { Always, GlobErrOn, GlobErrOff };

enum class Effect {
  Nothing,
  RepThis,         // rep_this true
  WasErr,          // was_err true
  MailFailed,      // glob_out false
  AliasClash,      // counts glob_elp up to 10, then tells
  Message,         // a box with the row's text and title, closing after `seconds`
  LockedMessage,   // the box of a locked table, then was_err true
  ReportBox,       // "Error number: " + message + the row's text + the report block
  ReadOnlyBox,     // as ReportBox; then the failing statement may run again
  MissingOperand,  // "Error: 1231 > " + glob_er_ops, then glob_er_ops = "error 1231"
  AccessNotice,    // a one-second notice naming glob_file
  Repair,          // napraw, the closing box, the end of the program
  Fatal,
};

struct Reaction {
  int number;
  When when;
  Effect effect;
  std::string_view text = {};
  std::string_view title = {};
  int seconds = 0;
};

std::span<const Reaction> reactions();

// The row that applies to `number` with glob_err as given; Fatal when none.
Reaction reaction_for(int number, bool glob_err);

}  // namespace qel::data
