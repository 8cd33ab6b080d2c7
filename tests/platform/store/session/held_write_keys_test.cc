// While a shared table's index pages are held back under its file lock (a
// posting's, a slice's), its appends, changes and seeks go on as usual: the
// index file must come out byte for byte as when each change goes out at
// once (but for the count of its writes), and the tags stay right.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/field_access.h"
#include "platform/store/index_set.h"
#include "platform/store/index_write_hold.h"
#include "platform/store/session.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

std::string bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keys in record order (KOD), against it (NAZWA, far apart, repeated),
// descending, under a FOR clause, and one that grows with the record but
// with a changed record among them.
struct Folder {
  testkit::TempDir dir;
  Context cx;
  Session* s = nullptr;
  Folder() {
    cx.set_data_dir(dir.path());
    s = &attach_session(cx);
    EXPECT_TRUE(s->create("ruch", {{"KOD", 'N', 7, 0}, {"NAZWA", 'C', 30, 0}}, "RUCH"));
    WorkArea& wa = *s->cur();
    EXPECT_TRUE(s->index_on(wa, "KOD", "kod"));
    EXPECT_TRUE(s->index_on(wa, "NAZWA", "UPPER(nazwa)"));
    EXPECT_TRUE(s->index_on(wa, "NAZWAD", "nazwa", "", true));
    EXPECT_TRUE(s->index_on(wa, "PARZYSTE", "nazwa", "kod % 2 = 0"));
    for (uint32_t r = 1; r <= 40; ++r) append(r);
    s->close_all();
    UseOptions uo;
    uo.mode = OpenMode::Shared;
    EXPECT_TRUE(s->use("ruch", uo));
  }
  static std::string name_of(uint32_t r) { return "N" + std::to_string((r * 7919u) % 503u); }
  void append(uint32_t r) {
    ASSERT_TRUE(
        s->append_with(*s->cur(), {{0, Value(static_cast<int>(r))}, {1, Value(name_of(r))}}));
  }
  // Appends, a change of an earlier record among them, and a seek by a tag
  // the appends fed, as a posting does.
  void work(bool held) {
    FileLock lock(*s, "RUCH");
    ASSERT_TRUE(lock.held());
    std::optional<IndexWriteHold> hold;
    if (held) hold.emplace(*s, std::vector<std::string>{"RUCH"});
    for (uint32_t r = 41; r <= 400; ++r) {
      append(r);
      if (r == 200) {
        ASSERT_TRUE(s->go(17));
        ASSERT_TRUE(s->replace({}, {{"nazwa", Value("ZMIENIONA")}}));
        ASSERT_TRUE(s->go(r));
      }
      if (r % 97 == 0) {
        ASSERT_TRUE(s->set_order(*s->cur(), 2));
        ASSERT_TRUE(s->seek(*s->cur(), Value(name_of(r))));
        EXPECT_EQ(s->cur()->table->get(1).text().substr(0, name_of(r).size()), name_of(r));
        ASSERT_TRUE(s->set_order(*s->cur(), 0));
      }
    }
  }
};

TEST(HeldWriteKeys, TheIndexFileIsAsWhenEachChangeGoesOutAtOnce) {
  Folder at_once, held;
  at_once.work(false);
  held.work(true);
  // Every read through the set finds each record under its key.
  WorkArea& wa = *held.s->cur();
  EXPECT_TRUE(wa.indexes->verify());
  at_once.s->close_all();
  held.s->close_all();
  std::string a = bytes_of(at_once.dir.path() / "ruch.cdx");
  std::string b = bytes_of(held.dir.path() / "ruch.cdx");
  ASSERT_GT(a.size(), 12u);
  ASSERT_EQ(a.size(), b.size());
  // The header's change counter counts the writes of the pages: held back,
  // they go out fewer times. Every other byte is the same.
  a.replace(8, 4, 4, '\0');
  b.replace(8, 4, 4, '\0');
  EXPECT_TRUE(a == b) << "the index files differ";
  EXPECT_TRUE(bytes_of(at_once.dir.path() / "ruch.dbf") == bytes_of(held.dir.path() / "ruch.dbf"));
}

}  // namespace
}  // namespace qel::store
