// The index tags of every table (inde_dbf_bis's list as data). Rows stand
// table by table; within a table in creation order, so that the n-th row of
// a table is its order number n. One row with the table "GRUPA_n" and the tag
// "grupa_n" stands for the nine group tables, n from 1 to 9.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel::data {

struct TagRow {
  std::string_view table;   // upper case
  std::string_view tag;     // lower case
  std::string_view key;     // key notation
  std::string_view filter;  // filter notation; empty: none
};

std::span<const TagRow> tag_rows();

// The placeholder of the group tables.
inline constexpr std::string_view kGroupTable = "GRUPA_n";

// A tag with its names resolved (the group row made concrete).
struct Tag {
  std::string table;
  std::string name;
  std::string key;
  std::string filter;
};

// The group row for table GRUPA_n (n from 1 to 9).
Tag group_tag(const TagRow& row, int n);

// The tags of one table in creation order; empty for a table without tags.
std::vector<Tag> tags_of(std::string_view table);

}  // namespace qel::data
