// The dealer-file import "read_plk": a vehicle maker's invoice and delivery
// file read into a receipt.
#pragma once

namespace qel {
class Registry;
}

namespace qel::stock {

void register_read_plk(Registry& r);

}  // namespace qel::stock
