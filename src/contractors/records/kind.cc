/*
 * Maps a letter to one of the two contractor files by its first character alone, and back to alias
 * and letter.
 */
#include "contractors/records/kind.h"

namespace qel::contractors {

Kind kind_of(std::string_view letter) {
  return !letter.empty() && (letter[0] == 'D' || letter[0] == 'd') ? Kind::Suppliers
                                                                   : Kind::Customers;
}

const char* alias_of(Kind k) {
  return k == Kind::Suppliers ? "DST" : "ODB";
}

const char* letter_of(Kind k) {
  return k == Kind::Suppliers ? "D" : "O";
}

}  // namespace qel::contractors
