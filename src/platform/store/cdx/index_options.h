// How an index file is opened.
#pragma once
#include <cstddef>

#include "platform/text/codepage.h"

namespace qel::cdx {

struct IndexOptions {
  // Exclusive: no other handle has the file; nothing is locked and changes
  // are written by flush() or when the file is closed.
  bool exclusive = false;
  bool read_only = false;
  text::CodePage code_page = text::CodePage::Win1250;  // of the expressions and tag names
  size_t cache_nodes = 16384;   // room for decoded nodes (2 kB each; more fit when smaller)
  size_t cache_pages = 131072;  // further nodes kept as stored pages (64 MB at most)
  bool map_pages = true;        // pages outside the caches through a mapping
};

}  // namespace qel::cdx
