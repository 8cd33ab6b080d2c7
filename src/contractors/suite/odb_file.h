// The work of the vehicle-sales customer picker get_odb on that system's
// customer table (alias ODB there), without a window: the search as typed,
// "szukaj", the results of a choice and the save of a new customer with
// its contact person.
//
// A new customer takes the code after the highest one (the larger of the
// last code in code order and the number of records, plus 1); finding it
// and appending run under the table's file lock.
#pragma once
#include <string>
#include <string_view>

#include "contractors/suite/kli_file.h"

namespace qel {
class Context;
}

namespace qel::contractors::suite {

// The number as a code on tag 1, then on tag 4; the text on tag 2 (short
// name); the normalised tax number on tag 3. True when a customer was found.
bool odb_find_as_typed(Context& cx, std::string_view typed);

// "szukaj": the next customer whose names, address and additional
// information hold the text; the walk starts again from the top after a
// change of the text, a move in the list and after the last match.
class OdbTextSearch {
 public:
  void arm() { restart_ = true; }
  bool press(Context& cx, std::string_view typed);

 private:
  bool restart_ = true;
};

// glob_odb, glob_nazwa_1 … 4 and glob_nip of the current customer.
void odb_write_results(Context& cx);

struct OdbEntry {
  std::string nazwa, nazwisko, imie, kod_poczt, miasto, adres, nip, inf_dod;
  double kart_cent = 0;
  // The contact person.
  std::string nazwisko2, imie2, kod_poczt2, miasto2, adres2, komorka2, email2;
};
// Stores a new customer (left current); TooLittle is told.
KliSave odb_save(Context& cx, const OdbEntry& e);
// After a save with "zaplanuj kontakt w CRM": the event dialog for the
// customer, and a word when the user has no employee number.
void odb_plan_contact(Context& cx, double code, double kart_cent);
// The central customer file of std_pth_cent / std_typ_cent can be reached.
bool odb_central_reachable(Context& cx);

}  // namespace qel::contractors::suite
