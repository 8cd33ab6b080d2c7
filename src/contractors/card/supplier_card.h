// The supplier card info_dst without its window: the columns of DST it
// loads and saves (in the order the Save writes them), the caption, the
// contact box and the notes file notes\D_<code>.TXT.
#pragma once
#include <map>
#include <span>
#include <string>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::contractors {

std::span<const char* const> supplier_columns_saved();

struct SupplierValues {
  bool found = false;
  std::map<std::string, Value> columns;
  std::string notes;
};

SupplierValues load_supplier(Context& cx, double code);
// "Dane szczegółowe: " + names + "    [" + short name + "]".
std::string supplier_caption(const SupplierValues& v);
// Status "U" and "Z" as stored, anything else "K".
std::string supplier_status(const std::string& stored);
// False when the record could not be written; a missing supplier writes
// nothing and counts as done. An empty notes text keeps the notes file.
bool save_supplier(Context& cx, double code, SupplierValues v);
// The contact persons of kind "D" with their categories.
std::string supplier_contacts(Context& cx, double code);

}  // namespace qel::contractors
