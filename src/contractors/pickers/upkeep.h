// The upkeep of the contractor files from the picker: the tax-number checks
// of a new contractor and the look-up in the central debtor file ODC, a
// supplier made from a customer, deletion and change of code of a
// contractor without operations, the consistency check, and the removal of
// a stray document header. Each works on the file of its kind.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "contractors/records/kind.h"

namespace qel {
class Context;
}

namespace qel::contractors {

// --- tax number of a new contractor, on leaving the field
enum class NipCheck { Fine, Short, Taken };
struct NipVerdict {
  NipCheck check = NipCheck::Fine;
  double code = 0;  // the contractor holding it (Taken)
};
NipVerdict check_nip(Context& cx, Kind k, std::string_view typed);
// Shows the verdict's message; true when the field is to be emptied.
bool tell_nip(Context& cx, const NipVerdict& v);

// --- central debtor file, at every keystroke of the tax number
struct CentralRecord {
  std::string nip, nazwa, nazwa_1, nazwa_2, nazwa_3, nazwa_4;
  std::string summary;  // what the contacts box shows
};
std::optional<CentralRecord> central_lookup(Context& cx, std::string_view typed);
// The file already holds a contractor with that central record's tax number.
bool nip_in_file(Context& cx, Kind k, std::string_view nip);

// --- a supplier under the customer's code
struct SupplierFromCustomer {
  double kod = 0;
  std::string nazwa, nazwa_1, nazwa_2, nazwa_3, nazwa_4, nip, tel_2, e_mail, notes;
  char status = 'K';
};
// False when the supplier file holds the code already (nothing written).
bool make_supplier(Context& cx, const SupplierFromCustomer& c);

// --- deletion and change of code of the current record
bool may_delete(Context& cx, Kind k);  // no data_opr
// Marks it deleted and moves to the next record when there is one.
void delete_current(Context& cx, Kind k);
// Neither data_opr nor system_opr, and the user holds A, D and O.
bool may_change_code(Context& cx, Kind k);
// False when none is current or the code is 0 or held (deleted records too,
// looked for under the file's lock, which the change is written under).
bool change_code(Context& cx, Kind k, double code);

// --- consistency check
// Of records sharing a code the one added first stays, the others are
// marked deleted; every nip_0 becomes cnv_nip(nip). The file ends on
// `shown` in code order. Gives how many were marked deleted.
int check_file(Context& cx, Kind k, double shown);

// --- a stray sales (FAKT) or purchase (DOST) header, by record number
enum class HeaderVerdict { OtherWarehouse, Registered, Removable, Missing };
HeaderVerdict judge_header(Context& cx, Kind k, double rekord);
// Tells why not, or asks; true when the header was marked deleted.
bool remove_header(Context& cx, Kind k, double rekord);

}  // namespace qel::contractors
