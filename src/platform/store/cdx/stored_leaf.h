// Leaves as they are stored, searched and added to without decoding them.
// Random seeks and inserts into a big index touch leaves that have long left
// the decoded-node cache; unpacking a whole leaf (and packing it again) for
// one entry cost more than the rest of the work.
//
// Both work only on pages exactly as encode_node() writes a leaf (widths,
// masks and counts as it chooses them); for any other page they decline and
// the caller goes the decoded way, which also reports any damage.
//
// Contract: find_in_page() gives the first entry whose first `n` key bytes
// are >= `key` in tag order: its index, record number and full key (into
// `key_out`, key_len bytes); false when there is none in this leaf or the
// page is not one of ours.
//
// insert_in_page() inserts (key, rec) where it belongs in tag order
// and returns true only when the page is exactly as encode_node() writes a
// leaf (widths, masks and counts as it chooses them, free space zeroed), the
// entry fits without a change of widths and does not become the leaf's last
// (which would change the parent's key). The page is then byte for byte what
// decoding, inserting and encoding would give. On false the page is untouched.
#pragma once
#include <cstdint>

#include "platform/store/cdx/cdx_node.h"

namespace qel::cdx {

// `page` is kPageSize bytes.
bool find_in_page(const uint8_t* page, const TreeShape& s, const uint8_t* key, size_t n,
                  uint32_t& index, uint32_t& rec, uint8_t* key_out);
// `key` is s.key_len bytes. `ours`: the page is known to be as encode_node()
// writes a leaf (RawPage::ours), so the entries after the new one's place
// are not read; the result is the same.
bool insert_in_page(uint8_t* page, const TreeShape& s, const uint8_t* key, uint32_t rec,
                    bool ours = false);

}  // namespace qel::cdx
