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
  // A fill of 'B' puts key bytes on both sides of it: a key's fill can then
  // cut into the head its neighbour shares with the key before.
  const TreeShape shapes[] = {{8, ' ', false},  {20, ' ', false}, {50, ' ', true},
                              {4, '\0', false}, {8, 'B', false},  {12, 'B', true}};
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
      // A page known to be as encoded (ours) is not read past the new
      // entry's place: the same bytes, the same refusals.
      for (const bool ours : {false, true}) {
        uint8_t got[kPageSize];
        std::memcpy(got, page, kPageSize);
        const bool done =
            insert_in_page(got, s, reinterpret_cast<const uint8_t*>(add.key.data()), rec, ours);
        EXPECT_EQ(done, !last && fits && before.bytes == after.bytes)
            << s.key_len << " " << round << " " << ours;
        if (done) {
          in_place += !ours;
          EXPECT_EQ(std::memcmp(got, want, kPageSize), 0) << s.key_len << " " << round << " " << ours;
        } else {
          EXPECT_EQ(std::memcmp(got, page, kPageSize), 0) << "changed on refusal";
        }
      }
    }
    EXPECT_GT(in_place, 100) << s.key_len;
  }
}

// The in-place insert compares keys where they are stored and puts together
// only the key after the new one; these are the leaves where that is easy
// to get wrong. Each row is checked against the decoded way, and the key
// must then be found where it went.
TEST(StoredLeaf, InsertEdgesMatchTheDecodedWay) {
  const TreeShape asc{8, ' ', false}, desc{8, ' ', true};
  auto pad = [](std::string k, const TreeShape& s) {
    k.resize(static_cast<size_t>(s.key_len), s.fill);
    return k;
  };
  // A leaf that takes no more entries of this kind.
  std::vector<Item> full;
  for (uint32_t r = 1;; ++r) {
    full.push_back({pad(std::to_string(1000 + 2 * r), asc), r});
    uint8_t page[kPageSize];
    if (!encode(asc, full, page)) break;
  }
  full.pop_back();
  struct Case {
    const char* what;
    TreeShape s;
    std::vector<Item> items;
    Item add;
    bool in_place;
  };
  const Case cases[] = {
      {"more fill than both neighbours", asc, {{"A", 1}, {"ABC", 2}, {"B", 3}}, {"AB", 4}, true},
      {"less fill than both neighbours",
       asc,
       {{"AB", 1}, {"ABD", 2}, {"B", 3}},
       {"ABCDEFG", 4},
       true},
      {"no fill between filled keys", asc, {{"AB", 1}, {"AC", 2}, {"B", 3}}, {"ABZZZZZZ", 4}, true},
      {"first entry", asc, {{"AB", 5}, {"AC", 2}}, {"AA", 4}, true},
      {"keys sharing more than the new one are passed over",
       asc,
       {{"ABCDEF1", 1}, {"ABCDEF2", 2}, {"ABCDEF3", 3}, {"ABD", 4}, {"B", 5}},
       {"ABCE", 6},
       true},
      {"before a long shared run",
       asc,
       {{"A", 1}, {"ABCDEF1", 2}, {"ABCDEF2", 3}, {"B", 4}},
       {"ABB", 6},
       true},
      {"equal keys by record, in the middle",
       asc,
       {{"AB", 3}, {"AB", 9}, {"B", 1}},
       {"AB", 5},
       true},
      {"equal keys by record, first", asc, {{"AB", 3}, {"AB", 9}}, {"AB", 1}, true},
      {"equal keys by record, last", asc, {{"AB", 3}, {"AB", 9}}, {"AB", 10}, false},
      {"descending", desc, {{"C", 1}, {"BB", 2}, {"B", 3}, {"A", 4}}, {"BA", 5}, true},
      {"descending, equal keys", desc, {{"C", 1}, {"B", 9}, {"B", 3}, {"A", 4}}, {"B", 5}, true},
      // Fill cuts into the head the next key shares with the one before.
      {"fill shortens the next key's head",
       desc,
       {{"A  Z", 1}, {"A  \x01", 2}, {"\x01", 3}},
       {"A", 4},
       true},
      {"new last entry", asc, {{"A", 1}, {"B", 2}}, {"C", 3}, false},
      {"full leaf", asc, full, {"1003ABCD", 300}, false},
      {"wider entries", asc, {{"A", 1}, {"C", 2}}, {"B", 1u << 20}, false},
  };
  for (const Case& c : cases) {
    std::vector<Item> items = c.items;
    for (Item& it : items) it.key = pad(it.key, c.s);
    const Item add{pad(c.add.key, c.s), c.add.rec};
    uint8_t page[kPageSize];
    ASSERT_TRUE(encode(c.s, items, page)) << c.what;
    auto at = std::lower_bound(items.begin(), items.end(), add,
                               [&](const Item& a, const Item& b) { return order(c.s, a, b) < 0; });
    const auto index = static_cast<uint32_t>(at - items.begin());
    items.insert(at, add);
    uint8_t want[kPageSize];
    const bool fits = encode(c.s, items, want);
    uint8_t got[kPageSize];
    std::memcpy(got, page, kPageSize);
    const auto* k = reinterpret_cast<const uint8_t*>(add.key.data());
    uint8_t as_ours[kPageSize];
    std::memcpy(as_ours, page, kPageSize);
    EXPECT_EQ(insert_in_page(as_ours, c.s, k, add.rec, true), c.in_place) << c.what;
    EXPECT_EQ(std::memcmp(as_ours, c.in_place ? want : page, kPageSize), 0) << c.what;
    ASSERT_EQ(insert_in_page(got, c.s, k, add.rec), c.in_place) << c.what;
    if (!c.in_place) {
      EXPECT_EQ(std::memcmp(got, page, kPageSize), 0) << c.what;
      continue;
    }
    ASSERT_TRUE(fits) << c.what;
    EXPECT_EQ(std::memcmp(got, want, kPageSize), 0) << c.what;
    uint32_t found = 0, rec = 0;
    std::string key(static_cast<size_t>(c.s.key_len), '?');
    ASSERT_TRUE(find_in_page(got, c.s, k, add.key.size(), found, rec,
                             reinterpret_cast<uint8_t*>(key.data())))
        << c.what;
    // The first of equal keys is found, which is the new one only when it sorts first.
    EXPECT_EQ(key, add.key) << c.what;
    if (found == index) {
      EXPECT_EQ(rec, add.rec) << c.what;
    }
    EXPECT_LE(found, index) << c.what;
  }
}

// Seeks by prefixes of every length land where a scan of the entries does.
TEST(StoredLeaf, FindsTheFirstEntryNotBeforeAPrefix) {
  const TreeShape shapes[] = {{8, ' ', false}, {20, ' ', true}, {4, '\0', false}, {8, 'B', true}};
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

// A walk along a stored leaf from any entry gives the entries that follow
// as the leaf holds them: keys, record numbers and the record a few on.
TEST(StoredLeaf, AWalkFromAnyEntryReadsTheEntriesThatFollow) {
  const TreeShape shapes[] = {{8, ' ', false}, {20, ' ', true}, {4, '\0', false}, {8, 'B', true}};
  std::mt19937 rng(11);
  for (const TreeShape& s : shapes) {
    for (int round = 0; round < 100; ++round) {
      std::vector<Item> items(1 + rng() % 60);
      for (Item& it : items) it = {random_key(rng, s), 1 + static_cast<uint32_t>(rng() % 60000)};
      std::sort(items.begin(), items.end(),
                [&](const Item& a, const Item& b) { return order(s, a, b) < 0; });
      uint8_t page[kPageSize];
      if (!encode(s, items, page)) continue;
      LeafWalk w;
      ASSERT_TRUE(w.read(page, s));
      const auto from = static_cast<uint32_t>(rng() % items.size());
      uint32_t pos = 0;
      ASSERT_TRUE(key_place(page, w, from, pos));
      std::string key = items[from].key;
      for (uint32_t i = from; i + 1 < items.size(); ++i) {
        uint32_t rec = 0, ahead = 0;
        ASSERT_TRUE(next_in_page(page, w, i, pos, reinterpret_cast<uint8_t*>(key.data()), rec,
                                 ahead))
            << s.key_len << " " << round << " " << i;
        EXPECT_EQ(key, items[i + 1].key);
        EXPECT_EQ(rec, items[i + 1].rec);
        const size_t on = i + 1 + LeafWalk::kAhead;
        EXPECT_EQ(ahead, on < items.size() ? items[on].rec : 0u);
      }
      uint32_t rec = 0, ahead = 0;
      EXPECT_FALSE(next_in_page(page, w, static_cast<uint32_t>(items.size() - 1), pos,
                                reinterpret_cast<uint8_t*>(key.data()), rec, ahead))
          << "the leaf's last entry";
    }
  }
}

// A walk stops where a page is no sound leaf: an interior node, entries
// wider than a page holds, counts that cannot be a key's.
TEST(StoredLeaf, AWalkStopsAtPagesThatAreNoSoundLeaf) {
  const TreeShape s{10, ' ', false};
  const std::vector<Item> items = {{"ALA       ", 3}, {"ALAN      ", 9}, {"OLA       ", 4}};
  uint8_t good[kPageSize];
  ASSERT_TRUE(encode(s, items, good));
  LeafWalk w;
  ASSERT_TRUE(w.read(good, s));
  struct Case {
    const char* what;
    void (*damage)(uint8_t* page);
    bool readable;  // the head still reads; the walk must stop at the entries
  };
  const Case cases[] = {
      {"an interior node", [](uint8_t* p) { p[0] = 0; }, false},
      {"more entries than a page holds", [](uint8_t* p) { p[2] = 0xFF, p[3] = 0x7F; }, false},
      {"entries of nine bytes", [](uint8_t* p) { p[23] = 9; }, false},
      {"a second key longer than the key", [](uint8_t* p) { p[24 + p[23] + 2] |= 0xF0; }, true},
  };
  for (const Case& c : cases) {
    uint8_t page[kPageSize];
    std::memcpy(page, good, kPageSize);
    c.damage(page);
    LeafWalk d;
    EXPECT_EQ(d.read(page, s), c.readable) << c.what;
    if (!c.readable) continue;
    uint32_t pos = 0;
    std::string key = items[0].key;
    uint32_t rec = 0, ahead = 0;
    const bool walked = key_place(page, d, 0, pos) &&
                        next_in_page(page, d, 0, pos, reinterpret_cast<uint8_t*>(key.data()), rec,
                                     ahead) &&
                        key_place(page, d, 2, pos);
    EXPECT_FALSE(walked) << c.what;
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
