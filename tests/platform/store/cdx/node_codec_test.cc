#include "platform/store/cdx/node_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace qel::cdx {
namespace {

Node leaf_of(const std::vector<std::pair<std::string, uint32_t>>& entries, int len) {
  Node n;
  n.attr = kAttrLeaf;
  n.key_len = len;
  for (auto& [k, r] : entries) {
    std::string key = k;
    key.resize(static_cast<size_t>(len), ' ');
    n.keys.insert(n.keys.end(), key.begin(), key.end());
    n.recs.push_back(r);
    ++n.count;
  }
  count_leaf(n);
  return n;
}

TEST(NodeCodec, WidthsGrowWithRecordNumbers) {
  struct Case {
    int key_len;
    uint32_t max_rec;
    int bytes, rec_bits, dt_bits;
  };
  const Case cases[] = {
      {10, 1000, 3, 16, 4},     {10, 65535, 3, 16, 4},    {10, 70000, 4, 24, 4},
      {10, 16777215, 4, 24, 4}, {10, 16777216, 5, 32, 4}, {8, 70000, 4, 24, 4},
      {240, 255, 3, 8, 8},      {240, 70000, 5, 24, 8},   {1, 4000000, 3, 22, 1},
  };
  for (const Case& c : cases) {
    LeafWidths w;
    ASSERT_TRUE(leaf_widths(c.key_len, c.max_rec, w));
    EXPECT_EQ(w.bytes, c.bytes) << c.key_len << " " << c.max_rec;
    EXPECT_EQ(w.rec_bits, c.rec_bits);
    EXPECT_EQ(w.dup_bits, c.dt_bits);
    EXPECT_EQ(w.trail_bits, c.dt_bits);
  }
}

TEST(NodeCodec, LeafRoundTripAndPacking) {
  const TreeShape s{10, ' ', false};
  Node n = leaf_of({{"JAN", 7}, {"JAN KOWAL", 70000}, {"JANINA", 3}, {"", 12}}, 10);
  n.right = 0x1200;
  uint8_t page[kPageSize];
  ASSERT_TRUE(encode_node(n, page));
  EXPECT_EQ(page[23], 4);  // record 70000 needs 4-byte entries
  // Entry 1 ("JAN KOWAL" after "JAN"): the shared part stops before "JAN"'s fill,
  // so the blank after JAN is stored again: dup 3, trail 1, 6 bytes stored.
  uint32_t e1 = page[28] | page[29] << 8 | page[30] << 16 | uint32_t(page[31]) << 24;
  EXPECT_EQ(e1 & 0xFFFFFF, 70000u);
  EXPECT_EQ((e1 >> 24) & 0xF, 3u);
  EXPECT_EQ(e1 >> 28, 1u);
  const int stored = 3 + 6 + 3 + 0;  // JAN, " KOWAL", "INA", ""
  EXPECT_EQ(page[12] | page[13] << 8, kLeafSpace - 4 * 4 - stored);
  Node back;
  ASSERT_TRUE(decode_node(page, 0x800, s, back));
  EXPECT_EQ(back.count, 4u);
  EXPECT_EQ(back.keys, n.keys);
  EXPECT_EQ(back.recs, n.recs);
  EXPECT_EQ(back.right, 0x1200u);
  EXPECT_EQ(back.left, kNone);
}

TEST(NodeCodec, SharedBytesReachingIntoTheFillAreCutOnReading) {
  // Another writer may count the blanks after "AB" as shared with "AB C";
  // such a page reads right, and is written back under our rule.
  const TreeShape s{5, ' ', false};
  Node n = leaf_of({{"AB", 1}, {"AB C", 2}}, 5);
  n.dups[1] = 3;
  uint8_t page[kPageSize];
  ASSERT_TRUE(encode_node(n, page));
  Node back;
  ASSERT_TRUE(decode_node(page, 0x400, s, back));
  EXPECT_EQ(std::string(back.keys.begin(), back.keys.end()), "AB   AB C ");
  EXPECT_EQ(back.dups[1], 2);
  EXPECT_EQ(back.payload, 4u);
  uint8_t again[kPageSize];
  ASSERT_TRUE(encode_node(back, again));
  Node third;
  ASSERT_TRUE(decode_node(again, 0x400, s, third));
  EXPECT_EQ(third.keys, back.keys);
}

// Leaves read back as written for key lengths on both sides of 16 bytes
// (short keys are put together in a word): keys sharing all, some or none of
// the previous key, keys all fill, fill bytes inside a key, the page's
// first and last stored byte, 3- to 5-byte entries; and a foreign page whose
// shared counts reach into the previous key's fill.
TEST(NodeCodec, LeavesOfEveryKeyLengthReadBackAsWritten) {
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (char fill : {' ', '\0'})
    for (int len : {1, 2, 3, 7, 8, 9, 15, 16, 17, 24}) {
      for (int pattern = 0; pattern < 4; ++pattern) {
        Node n;
        n.attr = kAttrLeaf;
        n.key_len = len;
        n.fill = fill;
        std::string prev(static_cast<size_t>(len), fill);
        for (uint32_t c = 0;; ++c) {
          std::string key(static_cast<size_t>(len), fill);
          if (pattern == 0) {  // numbers right-aligned: long shared heads
            std::string d = std::to_string(1000 + c * 7);
            for (size_t j = 0; j < d.size() && j < key.size(); ++j)
              key[key.size() - 1 - j] = d[d.size() - 1 - j];
          } else if (pattern == 1) {  // random heads of random lengths, fill inside
            const size_t used = next() % (static_cast<size_t>(len) + 1);
            for (size_t j = 0; j < used; ++j)
              key[j] = next() % 5 == 0 ? fill : static_cast<char>('A' + next() % 3);
          } else if (pattern == 2) {  // runs of equal keys and of all-fill keys
            key = c % 3 == 2 ? std::string(static_cast<size_t>(len), fill) : prev;
            if (c % 5 == 0) key[static_cast<size_t>(next()) % key.size()] = 'Z';
          } else {  // every byte set
            for (char& ch : key) ch = static_cast<char>(0x21 + next() % 90);
          }
          n.keys.insert(n.keys.end(), key.begin(), key.end());
          n.recs.push_back(pattern == 3 ? 16777216 + c : 1 + next() % 60000);
          ++n.count;
          count_leaf(n);
          if (!leaf_fits(n.count + 1, n.payload + static_cast<uint32_t>(len), n.max_rec, len))
            break;
          prev = key;
        }
        uint8_t page[kPageSize];
        ASSERT_TRUE(encode_node(n, page)) << len << " " << pattern;
        const TreeShape s{len, fill, false};
        Node back;
        back.keys.assign(3, 'x');  // a recycled node's leftovers
        ASSERT_TRUE(decode_node(page, 0x400, s, back)) << len << " " << pattern;
        EXPECT_EQ(back.count, n.count);
        EXPECT_EQ(back.keys, n.keys) << "key length " << len << " pattern " << pattern;
        EXPECT_EQ(back.recs, n.recs);
        EXPECT_EQ(back.dups, n.dups);
        EXPECT_EQ(back.trails, n.trails);
        EXPECT_EQ(back.payload, n.payload);
        EXPECT_EQ(back.max_rec, n.max_rec);
      }
      // Another writer's shared count reaching into the fill after "AB".
      if (len >= 4 && fill == ' ') {
        Node n = leaf_of({{"AB", 1}, {"AB C", 2}, {"AB CD", 3}}, len);
        n.dups[1] = 3;
        uint8_t page[kPageSize];
        ASSERT_TRUE(encode_node(n, page));
        Node back;
        ASSERT_TRUE(decode_node(page, 0x400, TreeShape{len, ' ', false}, back));
        std::string want;
        for (const char* k : {"AB", "AB C", "AB CD"}) {
          std::string key = k;
          key.resize(static_cast<size_t>(len), ' ');
          want += key;
        }
        EXPECT_EQ(std::string(back.keys.begin(), back.keys.end()), want) << len;
        EXPECT_EQ(back.dups[1], 2) << len;
      }
    }
}

// An entry put into a leaf's written page gives the page a whole encode of
// the leaf writes, or is refused where it cannot.
TEST(NodeCodec, EntryPutIntoAWrittenPageGivesTheWholeEncode) {
  using Entries = std::vector<std::pair<std::string, uint32_t>>;
  Entries full;  // a leaf, keys in order, with no room for one more long key
  for (uint32_t r = 1;; ++r) {
    full.push_back({"K" + std::to_string(100000 + r * 37), r});
    const Node n = leaf_of(full, 10);
    if (!leaf_fits(n.count + 1, n.payload + 10, n.max_rec, 10)) break;
  }
  struct Case {
    const char* what;
    Entries before;
    std::pair<std::string, uint32_t> added;
    bool put;
  };
  const Case cases[] = {
      {"at the end", {{"A", 1}, {"B", 2}}, {"C", 3}, true},
      {"at the front", {{"B", 1}, {"C", 2}}, {"A", 3}, true},
      {"between shared heads", {{"JAN", 1}, {"JANINA", 2}}, {"JANEK", 3}, true},
      {"nearer the end", {{"A", 1}, {"B", 2}, {"D", 3}}, {"C", 4}, true},
      {"last of equal keys", {{"X", 1}, {"X", 2}}, {"X", 3}, true},
      {"among equal keys", {{"X", 1}, {"X", 3}}, {"X", 2}, true},
      {"all fill after all fill", {{"", 1}, {"A", 2}}, {"", 3}, true},
      {"a full key among short ones", {{"AB", 1}, {"AC", 2}}, {"ABCDEFGHIJ", 3}, true},
      {"into an empty leaf", {}, {"A", 1}, true},
      {"wider entries needed", {{"A", 1}, {"B", 2}}, {"C", 70000}, false},
      {"no room", full, {"0000000000", 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entries after = c.before;
    after.push_back(c.added);
    std::sort(after.begin(), after.end());
    const auto i = static_cast<uint32_t>(
        std::find(after.begin(), after.end(), c.added) - after.begin());
    const Node was = leaf_of(c.before, 10);
    const Node now = leaf_of(after, 10);
    uint8_t page[kPageSize];
    ASSERT_TRUE(encode_node(was, page));
    const int next_was = i < was.count ? 10 - (i ? was.dups[i] : 0) - was.trails[i] : 0;
    ASSERT_EQ(insert_into_page(now, i, next_was, page), c.put);
    if (!c.put) continue;
    uint8_t want[kPageSize];
    ASSERT_TRUE(encode_node(now, want));
    EXPECT_EQ(std::memcmp(page, want, kPageSize), 0);
  }
}

TEST(NodeCodec, InteriorRoundTripBigEndian) {
  const TreeShape s{4, '\0', false};
  Node n;
  n.attr = kAttrRoot;
  n.key_len = 4;
  n.count = 2;
  n.keys = {1, 2, 3, 4, 5, 6, 7, 8};
  n.recs = {0x01020304, 9};
  n.childs = {0x400, 0x600};
  uint8_t page[kPageSize];
  ASSERT_TRUE(encode_node(n, page));
  EXPECT_EQ(std::memcmp(page + 16, "\x01\x02\x03\x04\x00\x00\x04\x00", 8), 0);
  Node back;
  ASSERT_TRUE(decode_node(page, 0x200, s, back));
  EXPECT_EQ(back.keys, n.keys);
  EXPECT_EQ(back.recs, n.recs);
  EXPECT_EQ(back.childs, n.childs);
}

TEST(NodeCodec, RejectsPagesThatCannotBeNodes) {
  const TreeShape s{10, ' ', false};
  Node n = leaf_of({{"A", 1}, {"B", 2}}, 10);
  uint8_t good[kPageSize];
  ASSERT_TRUE(encode_node(n, good));
  struct Case {
    const char* what;
    int at;
    uint8_t value;
  };
  const Case cases[] = {
      {"attribute", 0, 7},
      {"key count past the page", 2, 200},
      {"entry width", 23, 0},
      {"bits beyond the entry", 20, 30},
      {"trailing count > key", 29, 0xF0},
  };
  for (const Case& c : cases) {
    uint8_t page[kPageSize];
    std::memcpy(page, good, kPageSize);
    page[c.at] = c.value;
    Node out;
    EXPECT_FALSE(decode_node(page, 0x200, s, out)) << c.what;
  }
}

}  // namespace
}  // namespace qel::cdx
