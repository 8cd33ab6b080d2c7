// The full check of a tree, level by level from the root.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/store/cdx/node_codec.h"
#include "platform/store/cdx/tree.h"

namespace qel::cdx {

bool Tree::check() {
  Node* root = root_node();
  if (!root) return false;
  std::vector<uint32_t> level{root->offset}, below;
  std::unordered_set<uint32_t> seen;
  const int len = s_.key_len;
  for (size_t depth = 0; !level.empty(); ++depth) {
    if (depth > kMaxDepth) return st_.fail();
    below.clear();
    const Node* prev = nullptr;
    bool leaves = false;
    for (size_t i = 0; i < level.size(); ++i) {
      if (!seen.insert(level[i]).second) return st_.fail();
      Node* n = st_.node(level[i], s_);
      if (!n) return false;
      if (i == 0) leaves = n->leaf();
      if (n->leaf() != leaves || (n->count == 0 && (depth > 0 || !n->leaf()))) return st_.fail();
      if (n->left != (prev ? prev->offset : kNone)) return st_.fail();
      if (prev && prev->right != n->offset) return st_.fail();
      for (uint32_t j = 0; j < n->count; ++j) {
        const uint8_t* k = n->key(j, len);
        const uint8_t* pk = j ? n->key(j - 1, len)
                              : (prev && prev->count ? prev->key(prev->count - 1, len) : nullptr);
        const uint32_t pr = j ? n->recs[j - 1] : (pk ? prev->recs[prev->count - 1] : 0);
        if (pk && compare(pk, pr, k, n->recs[j]) >= 0) return st_.fail();
      }
      if (n->leaf()) {
        for (uint32_t j = 1; j < n->count; ++j) {
          const uint8_t* k = n->key(j, len);
          const int t = n->trails[j], pt = n->trails[j - 1];
          if (t > trail_count(k, len, s_.fill) || n->dups[j] > len - std::max(t, pt) ||
              std::memcmp(k, k - len, n->dups[j]) != 0)
            return st_.fail();
        }
        recount_leaf(*n);
        if (!leaf_fits(n->count, n->payload, n->max_rec, len)) return st_.fail();
      } else {
        for (uint32_t j = 0; j < n->count; ++j) {
          Node* c = st_.node(n->childs[j], s_);
          if (!c) return false;
          if (c->count == 0 || c->recs[c->count - 1] != n->recs[j] ||
              std::memcmp(c->key(c->count - 1, len), n->key(j, len), len) != 0)
            return st_.fail();
          below.push_back(n->childs[j]);
        }
      }
      prev = n;
    }
    if (prev->right != kNone) return st_.fail();
    level.swap(below);
  }
  return true;
}

}  // namespace qel::cdx
