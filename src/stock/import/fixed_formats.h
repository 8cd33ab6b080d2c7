// Purchase-list formats K (a wholesaler's delivery file matched by barcode)
// and F (a vehicle maker's delivery file, one invoice per file for one
// delivery address, names from the catalogue or the supplier price list).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "stock/import/staging_formats.h"

namespace qel::stock {

void read_k(Context& cx, const ListEnv& env, const std::vector<std::string>& lines);

// An F part code and its flag from kod_spec.
struct FCode {
  std::string code, flag;
};
FCode f_code(const std::string& kod_spec);

enum class FCheck { Ok, SeveralInvoices, OtherAddress };
// Whether the file is one invoice for `adr`; `found` the first other address.
FCheck check_f(const std::vector<std::string>& lines, const std::string& adr, std::string& found);
void read_f(Context& cx, const ListEnv& env, const std::vector<std::string>& lines);

// Splits the F file `source` into one file per delivery document beside it,
// then renames the source stem + ".old". The pieces written, in order.
std::vector<std::filesystem::path> dziel_f(const std::filesystem::path& source);

}  // namespace qel::stock
