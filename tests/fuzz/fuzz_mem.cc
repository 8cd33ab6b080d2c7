// The *.MEM reader over arbitrary bytes: it must never crash, and whatever it
// accepts must survive being written and read again.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/vars/mem_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel::vars;
  MemReadResult r = read_mem(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!r.ok) return 0;
  std::vector<MemItem> items;
  for (const auto& nv : r.vars) items.push_back({nv.name, &nv.var});
  MemReadResult again = read_mem(write_mem(items));
  if (!again.ok || again.vars.size() != r.vars.size()) std::abort();
  return 0;
}
