// The contract list KONTRAKT (alias KNOT) as get_knot keeps it: the number
// proposed for a new contract, the save with its two checks, deletion, the
// search by code and the picker's results glob_knot, glob_knot_nr and
// glob_knot_dt.
//
// A new contract takes its number and is appended under KNOT's lock; when
// another station took the proposed number meanwhile (a contract of that
// number and date exists), the next free number is taken instead, so that
// nobody's contract is written over.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::contractors {

struct Contract {
  double kontr_nr = 0;
  Date kontr_dt;
  std::string kontr_kat, kontr_opis, info_1, info_2, typ_ktr, konto_k, konto_s, konto_z;
  double kontrahent = 0;
  double ktr[4] = {0, 0, 0, 0};
  std::string ktr_t[4];
};

// The larger of the record count (deleted included) and the highest number
// among the contracts not deleted, plus 1.
double next_contract_number(Context& cx);

// A customer's short name as the contract stores it; "nieznany" for 0 or
// one not among the customers.
std::string customer_name(Context& cx, double code);

// The current contract of KNOT (blank with number 0 at the end).
Contract current_contract(Context& cx);

enum class ContractSave { Saved, BadCode, NotUnique, Refused };
// `is_new`: the panel came from "Nowy". Tells the user why not; the saved
// contract is left current.
ContractSave save_contract(Context& cx, Contract& c, bool is_new);

// Asks, then marks the current contract deleted.
bool delete_contract(Context& cx);

// The first contract whose code begins with the text (trimmed, capitals),
// in code order; none current when there is none.
bool find_contract(Context& cx, std::string_view typed);

// OK: the current contract (or blanks) into the glob_knot variables.
void write_contract_results(Context& cx);

}  // namespace qel::contractors
