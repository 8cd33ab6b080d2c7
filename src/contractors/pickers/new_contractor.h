// The quick creation of a contractor from the picker's panel, with its code
// from the numbering file FRST.MEM.
//
// The whole step from re-reading FRST.MEM, through the search for a free
// code and the append, to saving FRST.MEM runs under the contractor file's
// lock, so that two stations never take one code. A code counts as taken
// while any record holds it, deleted ones too: a new contractor never
// inherits the special prices, tasks or keys left under a deleted one's
// code. Codes below the start (frst_odb / frst_dst, at least 1) are never
// given.
#pragma once
#include <string>
#include <string_view>

#include "contractors/records/kind.h"

namespace qel {
class Context;
}

namespace qel::contractors {

struct NewContractor {
  std::string nazwa, nazwa_1, nazwa_2, nazwa_3, nazwa_4, nip, regon, tel_2, e_mail, kraj, kod_lit,
      kod_bis;
  bool zgoda = true, zgoda_2 = false;
  double strefa = 0;
  int vip = 0;        // 1 VIP, -1 "@", 0 neither
  char status = 'K';  // K, U, Z
};

enum class Made {
  Created,
  TooLittle,   // name line 1 or short name empty: told, nothing written
  NoFreeCode,  // no code from the start to 999999: told, nothing written
  Refused,     // the file's lock or the append refused: nothing written
};

struct Creation {
  Made made = Made::Refused;
  double code = 0;
};

// The short name as stored: Polish letters as plain ones, in capitals.
std::string short_name(std::string_view typed);

// The first code from `start` (at least 1) to 999999 that no record of the
// file holds, deleted records included; 0 when there is none.
double first_free_code(Context& cx, Kind k, double start);

// Appends the contractor (left current in its file) and exports its card
// file (fexp_ktr).
Creation quick_create(Context& cx, Kind k, const NewContractor& c);

}  // namespace qel::contractors
