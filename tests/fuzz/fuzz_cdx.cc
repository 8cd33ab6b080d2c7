// The index reader over arbitrary bytes: opening, listing tags, walking,
// seeking, counting, checking and changing a damaged file must never crash
// or hang; they may only fail with a reported error.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/store/cdx/cdx_file.h"
#include "testkit/fuzz_work_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  static const std::filesystem::path path = testkit::fuzz_work_dir("cdx") / "f.cdx";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  ErrorSink errors;
  cdx::IndexOptions opts;
  opts.exclusive = true;
  opts.cache_nodes = 64;
  if (auto file = cdx::CdxFile::open(path, errors, opts)) {
    for (const cdx::TagInfo& info : file->tags()) {
      cdx::Tag* t = file->tag(info.name);
      if (!t) continue;
      cdx::Cursor c = t->cursor();
      int steps = 0;
      for (bool on = c.first(); on && steps < 2000; on = c.next()) ++steps;
      for (bool on = c.last(); on && steps < 4000; on = c.prev()) ++steps;
      c.seek("M");
      uint64_t n = 0;
      t->count(n);
      t->insert("FUZZ", 7);
      t->remove("FUZZ", 7);
    }
    file->check();
    file->drop_tag("T");
  }
  std::filesystem::remove(path);
  return 0;
}
