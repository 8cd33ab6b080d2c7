// Adding one entry to a leaf as it is stored, without decoding it. Random
// inserts into a big index touch leaves that have long left the decoded-node
// cache; unpacking a whole leaf and packing it again for one entry cost more
// than the rest of the insert.
//
// Contract: insert_in_page() inserts (key, rec) where it belongs in tag order
// and returns true only when the page is exactly as encode_node() writes a
// leaf (widths, masks and counts as it chooses them, free space zeroed), the
// entry fits without a change of widths and does not become the leaf's last
// (which would change the parent's key). The page is then byte for byte what
// decoding, inserting and encoding would give. On false the page is untouched
// and the caller goes the decoded way, which also reports any damage.
#pragma once
#include <cstdint>

#include "platform/store/cdx/node.h"

namespace qel::cdx {

// `key` is s.key_len bytes; `page` is kPageSize bytes.
bool insert_in_page(uint8_t* page, const TreeShape& s, const uint8_t* key, uint32_t rec);

}  // namespace qel::cdx
