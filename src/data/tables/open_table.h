// Opening a table under an alias in the current work area, the one way the
// system reaches its tables. A failing opening command does not stop the
// caller: it reaches the global error handler, and the procedures find out
// whether an attempt succeeded by looking whether the alias is open after it.
// glob_err is false while the opening command runs.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qel {
class Context;
}

namespace qel::data {

// The alias a path gives when the caller names none: its last 12 characters,
// trimmed, without everything up to the last "\" or ":"; in upper case.
std::string default_alias(std::string_view a_plik);

// open_dbc(baza, a_plik, stato, ali, sel, aga, in1 … in10).
struct DbcRequest {
  std::string baza;         // container path without extension; "" none
  std::string a_plik;       // table file path without extension
  std::string stato = "S";  // "S" shared, anything else exclusive
  std::string ali;          // alias; "" the default alias
  std::string sel = "0";    // "AGAIN" asks for a second shared handle
  std::string aga;          // "AGAIN" asks for a second shared handle
  int argc = 2;             // arguments of the call: more than six leave the table at order 1
};

// True when the table is open under the alias and its work area is current.
// A missing container gives false without a message; a missing table file
// flashes "Brak pliku: " + a_plik for a tenth of a second. Up to three
// attempts follow one another without a pause; success resets glob_elp.
bool open_dbc(Context& cx, const DbcRequest& r);

// Opens the container `base` (path without extension, shared) unless it is
// open, and makes it the current database; false when it is missing or
// cannot be opened.
bool use_database(Context& cx, const std::string& base);

// open_dbf(a_plik, stato, ali, in1 … in9): a free table, or any table by its
// file alone; one attempt; the file is not looked for first (a missing one
// raises rep_this through the handler). `indexes` become the table's index
// list, the first one controlling the order.
bool open_dbf(Context& cx, std::string_view a_plik, std::string_view stato = "S",
              std::string_view ali = {}, const std::vector<std::string>& indexes = {});

}  // namespace qel::data
