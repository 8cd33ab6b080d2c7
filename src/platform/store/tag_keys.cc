#include "platform/store/tag_keys.h"

#include "platform/store/cdx/tag.h"
#include "platform/store/index_set.h"

namespace qel::store {

TagBinding* plain_tag(WorkArea& wa, int n) {
  TagBinding* b = wa.indexes && n > 0 ? wa.indexes->tag(n) : nullptr;
  if (!b || !b->tag || b->descending || b->filter || b->tag->info().unique) return nullptr;
  return b;
}

std::optional<TagPlace> place_of(WorkArea& wa, TagBinding& tag) {
  const uint32_t rec = wa.table->recno();
  if (rec == 0) return std::nullopt;
  std::optional<std::string> key = wa.indexes->key_of(tag, wa.table->raw(), rec);
  if (!key) return std::nullopt;
  return TagPlace{std::move(*key), rec};
}

}  // namespace qel::store
