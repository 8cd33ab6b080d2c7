#include "platform/store/cdx/idx_file.h"

#include <gtest/gtest.h>

#include "cdx_test_util.h"
#include "platform/store/byte_order.h"
#include "testkit/temp_dir.h"

namespace qel::cdx {
namespace {

using testing::Entry;
using testing::walk;

TEST(IdxFile, SingleTagFileRoundTrip) {
  testkit::TempDir dir;
  ErrorSink errors;
  KeyList keys(8, '\0');
  for (uint32_t r = 1; r <= 30000; ++r) keys.add(numeric_key(30000.0 - r), r);
  {
    auto f = IdxFile::create(dir / "ceny.idx", errors,
                             {"", "cena", "cena > 0", KeyKind::Numeric, 0, true}, keys);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->tag().name(), "CENY");
  }
  const std::string bytes = testkit::read_file(dir / "ceny.idx");
  EXPECT_EQ(static_cast<uint8_t>(bytes[14]), opt::kCompact | opt::kFor);  // no compound bit
  auto f = IdxFile::open(dir / "ceny.idx", errors);
  ASSERT_TRUE(f);
  Tag& t = f->tag();
  ASSERT_TRUE(t.set_kind(KeyKind::Numeric));
  EXPECT_TRUE(t.info().descending);
  EXPECT_EQ(t.info().for_expr, "cena > 0");
  Cursor c = t.cursor();
  ASSERT_TRUE(c.first());
  EXPECT_EQ(decode_numeric_key(c.key()), 29999.0);
  EXPECT_EQ(c.recno(), 1u);
  ASSERT_TRUE(t.insert(numeric_key(1e6), 30001));
  ASSERT_TRUE(t.remove(numeric_key(0), 30000));
  ASSERT_TRUE(c.first());
  EXPECT_EQ(c.recno(), 30001u);
  ASSERT_TRUE(c.last());
  EXPECT_EQ(c.recno(), 29999u);
  EXPECT_TRUE(f->check());

  KeyList fresh(8, '\0');
  fresh.add(numeric_key(5), 1);
  ASSERT_TRUE(f->rebuild(fresh));
  EXPECT_EQ(walk(t), (std::vector<Entry>{{numeric_key(5), 1}}));
  EXPECT_EQ(errors.count(), 0) << errors.last().message;
}

TEST(IdxFile, NonCompactFilesAreRefused) {
  testkit::TempDir dir;
  ErrorSink errors;
  KeyList keys(4, ' ');
  keys.add("A", 1);
  ASSERT_TRUE(IdxFile::create(dir / "a.idx", errors, {"", "x", "", KeyKind::Character, 4}, keys));
  std::string b = testkit::read_file(dir / "a.idx");
  b[14] = 0;
  testkit::write_file(dir / "a.idx", b);
  EXPECT_FALSE(IdxFile::open(dir / "a.idx", errors));
  EXPECT_EQ(errors.last().number, err::kIndexMismatch);
}

}  // namespace
}  // namespace qel::cdx
