// "Rejestracja" of the sales window (bt_rej_dok): the ordered checks of the
// header, the customer and the lines, the hand-over values z_* and lok_*
// (private to the routine), the registration dialog zaliczki for an invoice
// or a named receipt or the goods-issue registration for an FZ, and after a
// registration the customer's order lines realised.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

void bt_rej_dok(Context& cx);

// The refused sale's text written to c:\tarmel\info\<YYYYMMDDhhmmss>.txt
// and opened by the desktop; the file, or empty when none was written.
std::filesystem::path write_error_report(Context& cx, const std::string& text);

// The order positions the registered lines satisfy (step 28).
void realise_orders(Context& cx);

// The two-character VAT-rate text of the rate list ("08", "-1").
std::string rate_code(double v);

}  // namespace qel::sales
