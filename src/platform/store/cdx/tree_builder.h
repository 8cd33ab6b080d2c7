// Writes a whole tag tree from entries already in tag order, bottom-up in
// one pass: leaves are filled left to right as far as each page holds, then
// every interior level is made from the last entries of the level below,
// until one node (the root) is left. Pages are taken one after another from
// the end of the file and written in long runs; nothing goes through the
// node cache.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/store/cdx/key_list.h"
#include "platform/store/cdx/node_store.h"

namespace qel::cdx {

// `order` lists entries of `keys` in tag order. Returns the root's offset
// through `root`; false (reported) when writing fails.
bool build_tree(NodeStore& st, const TreeShape& s, const KeyList& keys,
                const std::vector<uint32_t>& order, uint32_t& root);

}  // namespace qel::cdx
