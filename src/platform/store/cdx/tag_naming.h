// Tag descriptions to and from what the file keeps: names upper case, at most
// 10 characters; expressions in the file's code page; the option byte.
#pragma once
#include <string>

#include "platform/store/cdx/tag.h"
#include "platform/store/cdx/tag_header.h"
#include "platform/text/codepage.h"

namespace qel::cdx {

// Checks and normalises a spec (name, key length, expressions); false when
// it cannot be kept in a tag header.
bool normalise_spec(const TagSpec& spec, text::CodePage cp, TagInfo& out);
// The header for a normalised tag with this root.
TagHeader header_for(const TagInfo& info, uint32_t root, text::CodePage cp, bool compound);
// A tag as read from its header; the kind is Character until bound.
TagInfo info_from(const std::string& name, uint32_t header_offset, const TagHeader& h,
                  text::CodePage cp);
// The key of a name in the tag of tags (10 bytes, blank filled).
std::string name_key(const std::string& upper_name, text::CodePage cp);
// The name a tag-of-tags key stands for (fill bytes of either kind trimmed).
std::string name_of_key(std::string_view key, text::CodePage cp);
// Upper case, trimmed: how names compare.
std::string canonical_name(std::string_view name);

}  // namespace qel::cdx
