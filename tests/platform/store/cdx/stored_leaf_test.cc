#include "platform/store/cdx/stored_leaf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/store/cdx/node_codec.h"

namespace qel::cdx {
namespace {

struct Item {
  std::string key;
  uint32_t rec;
};

int order(const TreeShape& s, const Item& a, const Item& b) {
  int c = std::memcmp(a.key.data(), b.key.data(), static_cast<size_t>(s.key_len));
  if (c == 0) c = a.rec < b.rec ? -1 : (a.rec > b.rec ? 1 : 0);
  return s.descending ? -c : c;
}

// The leaf as the decoded way writes it.
bool encode(const TreeShape& s, const std::vector<Item>& items, uint8_t* page) {
  Node n;
  n.attr = kAttrLeaf;
  n.key_len = s.key_len;
  n.fill = s.fill;
  n.left = 0x400;
  n.right = kNone;
  for (const Item& it : items) {
    n.keys.insert(n.keys.end(), it.key.begin(), it.key.end());
    n.recs.push_back(it.rec);
  }
  n.count = static_cast<uint32_t>(items.size());
  count_leaf(n);
  return leaf_fits(n.count, n.payload, n.max_rec, s.key_len) && encode_node(n, page);
}

// Keys that share heads and end in fill bytes, the cases the counts are about.
std::string random_key(std::mt19937& rng, const TreeShape& s) {
  static const char kHeads[][6] = {"", "A", "AB", "ABC", "B", "BA"};
  std::string k = kHeads[rng() % 6];
  const size_t tail = rng() % static_cast<size_t>(s.key_len);
  for (size_t i = 0; i < tail && k.size() < static_cast<size_t>(s.key_len); ++i)
    k += static_cast<char>("AB C"[rng() % 4]);
  k.resize(static_cast<size_t>(s.key_len), s.fill);
  return k;
}

// Every insert done in place must give the bytes of decode, insert, encode;
// those refused must be the ones the decoded way has to do (last entry,
// no room, wider entries).
TEST(StoredLeaf, InsertGivesTheBytesOfTheDecodedWay) {
  const TreeShape shapes[] = {{8, ' ', false}, {20, ' ', false}, {50, ' ', true}, {4, '\0', false}};
  std::mt19937 rng(7);
  for (const TreeShape& s : shapes) {
    int in_place = 0;
    for (int round = 0; round < 400; ++round) {
      std::vector<Item> items(rng() % 40);
      for (Item& it : items) it = {random_key(rng, s), 1 + static_cast<uint32_t>(rng() % 60000)};
      std::sort(items.begin(), items.end(),
                [&](const Item& a, const Item& b) { return order(s, a, b) < 0; });
      uint8_t page[kPageSize];
      if (!encode(s, items, page)) continue;
      const uint32_t rec = 1 + static_cast<uint32_t>(rng() % (round % 5 ? 60000 : 20000000));
      const Item add{random_key(rng, s), rec};
      auto at = std::lower_bound(items.begin(), items.end(), add,
                                 [&](const Item& a, const Item& b) { return order(s, a, b) < 0; });
      const bool last = at == items.end();
      LeafWidths before, after;
      uint32_t max_rec = 0;
      for (const Item& it : items) max_rec = std::max(max_rec, it.rec);
      leaf_widths(s.key_len, max_rec, before);
      leaf_widths(s.key_len, std::max(max_rec, rec), after);
      items.insert(at, add);
      uint8_t want[kPageSize];
      const bool fits = encode(s, items, want);
      uint8_t got[kPageSize];
      std::memcpy(got, page, kPageSize);
      const bool done =
          insert_in_page(got, s, reinterpret_cast<const uint8_t*>(add.key.data()), rec);
      EXPECT_EQ(done, !last && fits && before.bytes == after.bytes) << s.key_len << " " << round;
      if (done) {
        ++in_place;
        EXPECT_EQ(std::memcmp(got, want, kPageSize), 0) << s.key_len << " " << round;
      } else {
        EXPECT_EQ(std::memcmp(got, page, kPageSize), 0) << "changed on refusal";
      }
    }
    EXPECT_GT(in_place, 100) << s.key_len;
  }
}

// Seeks by prefixes of every length land where a scan of the entries does.
TEST(StoredLeaf, FindsTheFirstEntryNotBeforeAPrefix) {
  const TreeShape shapes[] = {{8, ' ', false}, {20, ' ', true}, {4, '\0', false}};
  std::mt19937 rng(5);
  for (const TreeShape& s : shapes) {
    for (int round = 0; round < 300; ++round) {
      std::vector<Item> items(1 + rng() % 40);
      for (Item& it : items) it = {random_key(rng, s), 1 + static_cast<uint32_t>(rng() % 60000)};
      std::sort(items.begin(), items.end(),
                [&](const Item& a, const Item& b) { return order(s, a, b) < 0; });
      uint8_t page[kPageSize];
      if (!encode(s, items, page)) continue;
      const std::string probe = random_key(rng, s);
      const size_t n = 1 + rng() % static_cast<size_t>(s.key_len);
      auto want = std::find_if(items.begin(), items.end(), [&](const Item& it) {
        const int c = std::memcmp(it.key.data(), probe.data(), n);
        return s.descending ? c <= 0 : c >= 0;
      });
      uint32_t index = 0, rec = 0;
      std::string key(static_cast<size_t>(s.key_len), '?');
      const bool found = find_in_page(page, s, reinterpret_cast<const uint8_t*>(probe.data()), n,
                                      index, rec, reinterpret_cast<uint8_t*>(key.data()));
      ASSERT_EQ(found, want != items.end()) << s.key_len << " " << round;
      if (!found) continue;
      EXPECT_EQ(index, static_cast<uint32_t>(want - items.begin()));
      EXPECT_EQ(rec, want->rec);
      EXPECT_EQ(key, want->key);
    }
  }
}

// Pages another writer laid out differently, or damaged ones, are left alone.
TEST(StoredLeaf, LeavesOtherLayoutsAndDamageAlone) {
  const TreeShape s{10, ' ', false};
  std::vector<Item> items = {{"ALA       ", 3}, {"ALAN      ", 9}, {"OLA       ", 4}};
  uint8_t page[kPageSize];
  ASSERT_TRUE(encode(s, items, page));
  const std::string key = "ALAN B    ";
  auto refused = [&](uint8_t* p) {
    uint8_t copy[kPageSize];
    std::memcpy(copy, p, kPageSize);
    return !insert_in_page(p, s, reinterpret_cast<const uint8_t*>(key.data()), 5) &&
           std::memcmp(copy, p, kPageSize) == 0;
  };
  struct Change {
    int at;
    uint8_t value;
  };
  const Change changes[] = {
      {0, 1},      // an interior node
      {0, 7},      // no such node type
      {2, 200},    // more entries than the page holds
      {12, 0},     // free space count off
      {23, 4},     // wider entries than needed
      {21, 5},     // other count widths
      {26, 0x71},  // a first entry with a duplicate count
  };
  for (const Change& c : changes) {
    uint8_t p[kPageSize];
    std::memcpy(p, page, kPageSize);
    p[c.at] = c.value;
    EXPECT_TRUE(refused(p)) << c.at;
  }
  std::mt19937 rng(3);
  for (int i = 0; i < 2000; ++i) {
    uint8_t p[kPageSize];
    std::memcpy(p, page, kPageSize);
    for (int k = 0; k < 4; ++k) p[rng() % kPageSize] = static_cast<uint8_t>(rng());
    uint8_t copy[kPageSize];
    std::memcpy(copy, p, kPageSize);
    if (!insert_in_page(p, s, reinterpret_cast<const uint8_t*>(key.data()), 5)) {
      EXPECT_EQ(std::memcmp(copy, p, kPageSize), 0);
    }
  }
  EXPECT_TRUE(insert_in_page(page, s, reinterpret_cast<const uint8_t*>(key.data()), 5));
}

}  // namespace
}  // namespace qel::cdx
