// The exports' procedures and windows, by their names.
#pragma once

namespace qel {
class Registry;
}

namespace qel::archive::exports {

void register_exports(Registry& r);

}  // namespace qel::archive::exports
