// The import's procedures run by name: the postings of read files.
#pragma once

namespace qel {
class Registry;
}

namespace qel::deliveries {

void register_import(Registry& r);

}  // namespace qel::deliveries
