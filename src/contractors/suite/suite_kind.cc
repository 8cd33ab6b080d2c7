/*
 * Translates between a picker's kind and its letter or alias, trimming and upper-casing the input
 * first, so " odb " gives Customers; empty or unknown text falls through to Staff instead of
 * failing.
 */
#include "contractors/suite/suite_kind.h"

#include <string>

#include "platform/text/codepage.h"

namespace qel::contractors::suite {

SuiteKind suite_kind(std::string_view letter_or_alias) {
  const std::string t = text::upper(text::alltrim(letter_or_alias));
  if (t == "O" || t == "ODB") return SuiteKind::Customers;
  if (t == "D" || t == "DST") return SuiteKind::Suppliers;
  return SuiteKind::Staff;
}

const char* suite_alias(SuiteKind k) {
  switch (k) {
    case SuiteKind::Customers:
      return "ODB";
    case SuiteKind::Suppliers:
      return "DST";
    case SuiteKind::Staff:
      // Staff leaves the switch for the shared last return.
      break;
  }
  return "PRAC";
}

const char* suite_letter(SuiteKind k) {
  switch (k) {
    case SuiteKind::Customers:
      return "O";
    case SuiteKind::Suppliers:
      return "D";
    case SuiteKind::Staff:
      break;
  }
  return "P";
}

}  // namespace qel::contractors::suite
