// The maintenance entry check_sys (the Tools pad's "Weryfikacja struktury
// programu" and the start switch "I"). Every option first closes all tables
// and databases; all but 11 then ask the administrator identifier.
//   1  "Pliki indeksowe": rebuilds every tag of the main and of every listed
//      warehouse database
//   2  "Struktura baz danych": container, every table and tag of the main
//      database and of every warehouse database, document time stamps,
//      VERSION.MEM
//   3  switched off (blokada)
//   4  the warehouse definition (the registered def_mags), refused while a
//      module window is open
//   5  the import from the older text-mode version (the registered imp_dat)
//   11 as 1, without the administrator identifier
// An option that reaches its end shows "Operacja zakończona, uruchom program
// ponownie..." and ends the program. An incomplete main container stops
// option 1 and 11 with a message, without ending the program.
#pragma once
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::data {

void check_sys(Context& cx, int option);

// One warehouse database n: container, tables, tags, the time-stamp repair
// when `fix`, the work-file folder DOKS.
void gen_mag(Context& cx, int n, bool fix);

// The document time stamps of warehouse n that data of older versions lack.
void repair_stamps(Context& cx, int n);

// The administrator guard in front of the options: the registered has_og
// (the administrator dialog, which grants access through is_ok "X") when
// there is one; otherwise granted with test_moto set, or when the identifier
// typed into an input line matches the installation's general password.
bool administrator_granted(Context& cx);

// The container `base` (without extension) with its memo and, when its header
// says it has one, its index file.
bool container_complete(Context& cx, const std::string& base);

// Warehouse numbers of MAGAZYNY in file order (1 when the list is empty).
std::vector<int> warehouse_numbers(Context& cx);

}  // namespace qel::data
