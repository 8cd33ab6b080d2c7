// The archive's procedures and windows, by name.
#pragma once

namespace qel {
class Registry;
}

namespace qel::archive {

void register_archive(Registry& r);

}  // namespace qel::archive
