// Damaged files: every fault gives an error number naming the file, and no
// call hangs or crashes, whatever the pointers say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "cdx_test_util.h"
#include "platform/store/byte_order.h"
#include "platform/store/cdx/cdx_file.h"
#include "testkit/temp_dir.h"

namespace qel::cdx {
namespace {

using store::get_le32;
using store::put_le16;
using store::put_le32;
using testing::name_key;

constexpr int kLen = 12;

struct Layout {
  uint32_t header = 0;  // the tag's header
  uint32_t root = 0;
  std::vector<uint32_t> leaves;  // left to right
};

// Finds the tag's leaves by walking the bytes, as a reader of the format would.
Layout layout_of(const std::string& b) {
  Layout l;
  const uint32_t toc_root = get_le32(b.data());
  // One tag: one 3-byte entry whose low 16 bits are the header offset.
  l.header = get_le32(b.data() + toc_root + 24) & 0xFFFF;
  l.root = get_le32(b.data() + l.header);
  uint32_t n = l.root;
  while (!(b[n] & 2)) n = store::get_be32(b.data() + n + 12 + kLen + 4);
  for (; n != kNone; n = get_le32(b.data() + n + 8)) l.leaves.push_back(n);
  return l;
}

class Damaged : public ::testing::Test {
 protected:
  void SetUp() override {
    auto f = CdxFile::create(path_, errors_);
    KeyList keys(kLen, ' ');
    for (uint32_t r = 1; r <= 20000; ++r) keys.add(name_key(r, kLen), r);
    ASSERT_TRUE(f->add_tag({"T", "k", "", KeyKind::Character, kLen}, keys));
    f.reset();
    good_ = testkit::read_file(path_);
    layout_ = layout_of(good_);
    ASSERT_GT(layout_.leaves.size(), 100u);
    ASSERT_EQ(layout_.header, 1536u);
  }

  // Runs every reading and writing operation on the damaged bytes; returns
  // the error numbers reported (empty when all went through).
  std::vector<int> exercise(const std::string& bytes) {
    testkit::write_file(path_, bytes);
    ErrorSink errors;
    std::vector<int> numbers;
    errors.set_handler([&](const ErrorEvent& e) {
      numbers.push_back(e.number);
      EXPECT_NE(e.message.find("'" + path_.string() + "'"), std::string::npos) << e.message;
      return ErrorAction::Continue;
    });
    auto f = CdxFile::open(path_, errors);
    if (!f) return numbers;
    if (Tag* t = f->tag("T")) {
      Cursor c = t->cursor();
      for (bool on = c.first(); on; on = c.next()) {
      }
      for (bool on = c.last(); on; on = c.prev()) {
      }
      c.seek(name_key(777, kLen));
      uint64_t n = 0;
      t->count(n);
      t->insert(name_key(4242, kLen), 30000);
      t->remove(name_key(4243, kLen), 4243);
    }
    f->check();
    return numbers;
  }

  std::string with(std::function<void(std::string&)> change) const {
    std::string b = good_;
    change(b);
    return b;
  }

  testkit::TempDir dir_;
  std::filesystem::path path_ = dir_ / "zepsuty.cdx";
  ErrorSink errors_;
  std::string good_;
  Layout layout_;
};

TEST_F(Damaged, IntactFileGivesNoErrors) {
  EXPECT_TRUE(exercise(good_).empty());
}

TEST_F(Damaged, FaultsAreReportedNotHangsOrCrashes) {
  const Layout& l = layout_;
  const uint32_t mid = l.leaves[l.leaves.size() / 2];
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> allowed;
  };
  const std::vector<int> tree = {err::kTableDamaged};
  const std::vector<int> header = {err::kIndexMismatch};
  const std::vector<int> either = {err::kTableDamaged, err::kIndexMismatch};
  const std::vector<Case> cases = {
      {"shorter than a header", good_.substr(0, 1000), header},
      {"truncated in the tree", good_.substr(0, good_.size() / 2), either},
      {"tag key length 0", with([&](std::string& b) { put_le16(&b[l.header + 12], 0); }), header},
      {"tag key length over 240", with([&](std::string& b) { put_le16(&b[l.header + 12], 300); }),
       header},
      {"tag key length of another size",
       with([&](std::string& b) { put_le16(&b[l.header + 12], 8); }), either},
      {"file key length not 10", with([&](std::string& b) { put_le16(&b[12], 12); }), header},
      {"root outside the file", with([&](std::string& b) { put_le32(&b[l.header], 0x7FFFFE00); }),
       either},
      {"root not on a page", with([&](std::string& b) { put_le32(&b[l.header], l.root + 3); }),
       either},
      {"right sibling to itself", with([&](std::string& b) { put_le32(&b[mid + 8], mid); }), tree},
      {"siblings in a ring", with([&](std::string& b) {
         put_le32(&b[l.leaves.back() + 8], l.leaves.front());
         put_le32(&b[l.leaves.front() + 4], l.leaves.back());
       }),
       tree},
      {"left sibling back to the first",
       with([&](std::string& b) { put_le32(&b[mid + 4], l.leaves.front()); }), tree},
      {"child pointing at the root",
       with([&](std::string& b) { store::put_be32(&b[l.root + 12 + kLen + 4], l.root); }), tree},
      {"leaf with a garbage entry width", with([&](std::string& b) { b[mid + 23] = 0; }), tree},
      {"leaf with too many keys", with([&](std::string& b) { put_le16(&b[mid + 2], 400); }), tree},
      {"tag header pointing into the tree",
       with([&](std::string& b) { put_le32(&b[get_le32(b.data()) + 24], mid); }), either},
      {"all zero after the header", with([&](std::string& b) {
         std::memset(&b[l.header + 1024], 0, b.size() - l.header - 1024);
       }),
       either},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> got = exercise(c.bytes);
    EXPECT_FALSE(got.empty());
    for (int n : got)
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), n), c.allowed.end()) << n;
  }
}

// Leaves whose sibling links come back round: every walk through them stops
// with 2091 after what it found in order, however the links agree.
TEST(DamagedWalk, LinksInARingStopTheWalk) {
  testkit::TempDir dir;
  const std::filesystem::path path = dir / "petla.cdx";
  constexpr uint32_t kRecords = 3000;
  struct Case {
    const char* what;
    bool equal_keys;  // every entry with one key: order alone cannot show the ring
    bool at_once;     // the damaged link itself fails (a ring goes round before it stops)
    std::function<void(std::string&, const Layout&)> damage;
  };
  const std::vector<Case> cases = {
      {"leaf pointing to itself", false, true,
       [](std::string& b, const Layout& l) { put_le32(&b[l.leaves[3] + 8], l.leaves[3]); }},
      {"leaf pointing to itself both ways", false, true,
       [](std::string& b, const Layout& l) {
         put_le32(&b[l.leaves[3] + 4], l.leaves[3]);
         put_le32(&b[l.leaves[3] + 8], l.leaves[3]);
       }},
      {"right sibling out of the file", false, true,
       [](std::string& b, const Layout& l) { put_le32(&b[l.leaves[3] + 8], 0x7FFFFE00); }},
      {"right sibling off a page", false, true,
       [](std::string& b, const Layout& l) { put_le32(&b[l.leaves[3] + 8], l.leaves[4] + 7); }},
      {"ring of equal keys linked both ways", true, false,
       [](std::string& b, const Layout& l) {
         put_le32(&b[l.leaves.back() + 8], l.leaves.front());
         put_le32(&b[l.leaves.front() + 4], l.leaves.back());
       }},
      {"ring through an emptied leaf", false, false,
       [](std::string& b, const Layout& l) {
         put_le16(&b[l.leaves[1] + 2], 0);
         put_le32(&b[l.leaves[1] + 8], l.leaves[0]);
         put_le32(&b[l.leaves[0] + 4], l.leaves[1]);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> model;  // keys in tag order
    {
      ErrorSink errors;
      auto f = CdxFile::create(path, errors);
      KeyList keys(kLen, ' ');
      for (uint32_t r = 1; r <= kRecords; ++r)
        keys.add(c.equal_keys ? name_key(1, kLen) : name_key(r, kLen), r);
      ASSERT_TRUE(f->add_tag({"T", "k", "", KeyKind::Character, kLen}, keys));
      for (const auto& [k, r] : testing::walk(*f->tag("T"))) model.push_back(k);
    }
    std::string b = testkit::read_file(path);
    const Layout l = layout_of(b);
    ASSERT_GT(l.leaves.size(), 10u);
    c.damage(b, l);
    testkit::write_file(path, b);

    ErrorSink errors;
    std::vector<int> heard;
    errors.set_handler([&](const ErrorEvent& e) {
      heard.push_back(e.number);
      return ErrorAction::Continue;
    });
    auto f = CdxFile::open(path, errors);
    ASSERT_TRUE(f);
    Tag* t = f->tag("T");
    ASSERT_TRUE(t);
    // Forward, then back: no more steps than twice the entries, ending on the error.
    for (bool forward : {true, false}) {
      heard.clear();
      Cursor cur = t->cursor();
      std::vector<std::string> seen;
      for (bool on = forward ? cur.first() : cur.last(); on && seen.size() <= 2 * kRecords;
           on = forward ? cur.next() : cur.prev())
        seen.emplace_back(cur.key());
      if (!forward) std::reverse(seen.begin(), seen.end());
      if (heard.empty()) {  // a link only one way is damaged: the other way may be whole
        EXPECT_FALSE(cur.error());
        EXPECT_TRUE(seen == model) << forward;
        continue;
      }
      EXPECT_LE(seen.size(), 2 * kRecords) << forward;
      EXPECT_TRUE(cur.error()) << forward;
      EXPECT_FALSE(cur.valid()) << forward;
      EXPECT_EQ(heard, std::vector<int>{err::kTableDamaged}) << forward;
      // What came before the error came in order, nothing skipped.
      if (c.at_once) {
        const size_t n = seen.size();
        EXPECT_TRUE(forward ? std::equal(seen.begin(), seen.end(), model.begin())
                            : std::equal(seen.begin(), seen.end(), model.end() - n))
            << forward;
      }
    }
    heard.clear();
    uint64_t n = 0;
    EXPECT_FALSE(t->count(n));
    EXPECT_EQ(heard, std::vector<int>{err::kTableDamaged});
    heard.clear();
    Cursor cur = t->cursor();
    cur.seek(model.back());
    for (int i = 0; i < 10 && cur.valid(); ++i) cur.next();
    EXPECT_LE(heard.size(), 1u);
    EXPECT_FALSE(f->check());
  }
}

TEST_F(Damaged, BrokenFreeListIsForgottenNotFollowed) {
  // A free list that runs into a live node must not hand that node out again.
  std::string b = good_;
  put_le32(&b[4], layout_.leaves[3]);
  testkit::write_file(path_, b);
  ErrorSink errors;
  auto f = CdxFile::open(path_, errors);
  Tag* t = f->tag("T");
  for (uint32_t r = 20001; r <= 24000; ++r) ASSERT_TRUE(t->insert(name_key(r % 97, kLen), r));
  EXPECT_TRUE(f->check());
  uint64_t n = 0;
  ASSERT_TRUE(t->count(n));
  EXPECT_EQ(n, 24000u);
  EXPECT_EQ(errors.count(), 0);
}

}  // namespace
}  // namespace qel::cdx
