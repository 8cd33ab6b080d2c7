// The bytes of a *.MEM file (what SAVE TO writes and RESTORE FROM reads), in
// the layout the sibling systems' platform writes, so that this system reads
// their WIS.MEM, VUD.MEM, LOJ.MEM, logo.mem and KLASC.MEM and they read ours.
// Texts and names are Windows-1250 in the file, UTF-8 here. The layout facts
// are listed at the top of mem_reader.cc.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vars/variable.h"

namespace qel::vars {

struct MemReadResult {
  bool ok = false;
  std::vector<NamedVariable> vars;  // in file order, names in lower case; empty unless ok
  std::string error;                // why the file was refused
  size_t offset = 0;                // where the damage starts
};

// Decodes a whole file. Never throws and never reads past `bytes`; a damaged
// or truncated file gives ok == false and no variables at all.
MemReadResult read_mem(std::string_view bytes);

struct MemItem {
  std::string_view name;
  const Variable* var;
};

// Encodes `items` in order, ending with the 0x1A mark.
std::string write_mem(std::span<const MemItem> items);

}  // namespace qel::vars
