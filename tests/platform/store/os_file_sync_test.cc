// A file synced and not written since needs no second sync; every way of
// writing through the handle makes it need one again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/store/os/os_file.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

TEST(OsFileSync, AWriteAfterASyncAsksForTheNextOne) {
  testkit::TempDir dir;
  const auto p = dir.path() / "m.fpt";
  struct Case {
    const char* name;
    std::function<bool(OsFile&)> write;
  };
  const Case cases[] = {
      {"write_at", [](OsFile& f) { return f.write_at(3, "abc", 3); }},
      {"truncate", [](OsFile& f) { return f.truncate(2); }},
      {"extend", [](OsFile& f) { return f.extend(8192); }},
      {"writable map", [](OsFile& f) { return f.map(8, true) != nullptr; }},
  };
  for (const Case& c : cases) {
    OsFile f;
    ASSERT_TRUE(f.create(p, true)) << c.name;
    EXPECT_TRUE(f.unsynced()) << c.name << ": a file just opened";
    ASSERT_TRUE(f.write_at(0, "12345678", 8));
    ASSERT_TRUE(f.sync());
    EXPECT_FALSE(f.unsynced()) << c.name;
    ASSERT_TRUE(c.write(f)) << c.name;
    EXPECT_TRUE(f.unsynced()) << c.name;
    ASSERT_TRUE(f.sync());
    // A writable mapping may be written at any moment after the sync.
    EXPECT_EQ(f.unsynced(), std::string(c.name) == "writable map") << c.name;
    f.close();
    EXPECT_TRUE(f.unsynced()) << c.name << ": closed";
  }
}

}  // namespace
}  // namespace qel::store
