// COPY TO hands its destination to the system without forcing it to disk
// unless asked: either way the new file holds every record and its count.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/store/byte_order.h"
#include "platform/store/copy.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

// Reads the whole file in binary, so the comparison is byte for byte; a file that cannot be opened
// gives an empty string, which the caller's size check stops at.
std::string bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CopyForce, UnforcedCopyHoldsTheSameBytesAsAForcedOne) {
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(dir.path());
  Session& s = attach_session(cx);
  ASSERT_TRUE(s.create("src", {{"KOD", 'N', 6, 0}, {"OPIS", 'M', 4, 0}}, "SRC"));
  for (int i = 1; i <= 7; ++i) {
    ASSERT_TRUE(s.append_blank());
    ASSERT_TRUE(s.replace({}, {{"kod", Value(i)}, {"opis", Value("opis " + std::to_string(i))}}));
  }
  struct Case {
    CopyType type;
    bool structure_only;
    uint32_t records;
  } cases[] = {
      {CopyType::Table, false, 7}, {CopyType::Fox2x, false, 7}, {CopyType::Table, true, 0}};
  for (const Case& c : cases) {
    // Folds both settings into one number: the type's value times ten, plus 1 for a structure-only
    // copy.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.structure_only);
    std::string written[2];
    for (bool force : {false, true}) {
      CopySpec spec;
      spec.type = c.type;
      spec.structure_only = c.structure_only;
      spec.force_to_disk = force;
      const auto dest = dir / (force ? "forced.dbf" : "handed.dbf");
      ASSERT_TRUE(copy_to(s, "SRC", dest, spec)) << cx.errors().last().message;
      // The bool is the index: false fills written[0], true written[1].
      written[force] = bytes_of(dest);
      // Must stop the test here on a short file, since the count is read next from bytes 4 to 7
      // without a bounds check.
      ASSERT_GE(written[force].size(), 32u);
      EXPECT_EQ(get_le32(written[force].data() + 4), c.records);
      auto t = Table::open(dest, OpenMode::Shared, cx.errors());  // header check on
      ASSERT_TRUE(t) << cx.errors().last().message;
      ASSERT_EQ(t->record_count(), c.records);
      if (c.records) {
        // Record numbers start at 1, so the count is also the last record: 7, whose memo must read
        // "opis 7". A structure-only copy has none to read.
        ASSERT_TRUE(t->read(c.records));
        EXPECT_EQ(t->get(1).text(), "opis 7");
      }
    }
    EXPECT_EQ(written[0], written[1]);
  }
}

}  // namespace
}  // namespace qel::store
