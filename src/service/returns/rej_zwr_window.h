// The returns register window rej_zwr ("Rejestr zwrotów"): the register with
// its outstanding lines yellow, the print of a period, Ctrl+Del for A, D and O.
#pragma once

namespace qel {
class Registry;
}

namespace qel::service {

void register_rej_zwr(Registry& r);

}  // namespace qel::service
