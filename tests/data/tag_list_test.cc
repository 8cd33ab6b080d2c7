// The tag list: every key and filter maps to expression text that the
// store's evaluator compiles, reads only fields of its table and gives a key
// of one kind on a blank record; the notation maps as documented.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "blank_record_env.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/database_lists.h"
#include "data/catalogue/key_notation.h"
#include "data/catalogue/tag_list.h"
#include "platform/expr/expression.h"

namespace qel::data {
namespace {

TEST(KeyNotation, MapsEachForm) {
  struct Case {
    const char* notation;
    const char* expression;
  };
  const Case cases[] = {
      {"kod", "kod"},
      {"kod (6)", "STR(kod,6)"},
      {"kontrahent (6, zeros) + indeks (8)",
       "PADL(ALLTRIM(STR(kontrahent,6)),6,\"0\")+STR(indeks,8)"},
      {"data (date) + rok (2)", "DTOC(data)+STR(rok,2)"},
      {"time_rej (time)", "TTOC(time_rej)"},
      {"time_rej (time14)", "TTOC(time_rej,1)"},
      {"nazwa (upper)", "UPPER(nazwa)"},
      {"info_1 1-20 (upper)", "UPPER(SUBSTR(info_1,1,20))"},
      {"nip (tax number)", "cnv_nip(nip)"},
  };
  for (const Case& c : cases) EXPECT_EQ(key_expression(c.notation), c.expression) << c.notation;
  for (const char* bad : {"", "kod (7x)", "kod (lower)", "a-b", "kod 20-1 (upper)", "kod +"})
    EXPECT_EQ(key_expression(bad), std::nullopt) << bad;

  EXPECT_EQ(filter_expression(""), "");
  EXPECT_EQ(filter_expression("zestaw = \"Z\""), "zestaw==\"Z\"");
  EXPECT_EQ(filter_expression("sub_kat not 0"), "sub_kat<>0");
  EXPECT_EQ(filter_expression("sub_kat = 0"), "sub_kat=0");
  EXPECT_EQ(filter_expression("sub_kat > 0"), std::nullopt);
}

// The tables that no structure defines; their tags are never built.
bool undefined(std::string_view table) {
  return find_structure(table) == nullptr;
}

TEST(TagList, EveryKeyCompilesOverItsOwnTable) {
  std::map<std::string, std::set<std::string>> tags;
  for (const TagRow& row : tag_rows()) {
    std::string table(row.table == kGroupTable ? "GRUPA_1" : row.table);
    SCOPED_TRACE(table + " " + std::string(row.tag));
    EXPECT_TRUE(tags[table].insert(std::string(row.tag)).second) << "tag name repeated";
    auto key = key_expression(row.key);
    auto filter = filter_expression(row.filter);
    ASSERT_TRUE(key.has_value());
    ASSERT_TRUE(filter.has_value());
    if (undefined(table)) continue;

    store::Structure s = structure_of(table);
    testing::BlankRecordEnv env(s);
    auto k = expr::Expression::compile(*key, env.context().errors());
    ASSERT_TRUE(k.has_value()) << *key;
    std::optional<Value> v = k->evaluate(env);
    ASSERT_TRUE(v.has_value()) << *key << ": " << env.context().errors().last().message;
    EXPECT_TRUE(v->is_text() || v->is_number()) << *key;
    if (!filter->empty()) {
      auto f = expr::Expression::compile(*filter, env.context().errors());
      ASSERT_TRUE(f.has_value()) << *filter;
      EXPECT_TRUE(f->test(env).has_value()) << *filter;
    }
  }
}

TEST(TagList, TextFiltersCompareWholeFields) {
  // "Equal exactly" and the platform's "=" agree only when the text fills the field.
  for (const TagRow& row : tag_rows()) {
    auto q = row.filter.find('"');
    if (q == std::string_view::npos) continue;
    std::string field(row.filter.substr(0, row.filter.find(' ')));
    size_t width = row.filter.size() - q - 2;
    for (char& c : field) c = static_cast<char>(c - 32 * (c >= 'a' && c <= 'z'));
    bool found = false;
    for (const auto& f : structure_of(row.table))
      if (f.name == field) {
        found = true;
        EXPECT_EQ(static_cast<size_t>(f.len), width) << row.table << " " << row.tag;
      }
    EXPECT_TRUE(found) << row.table << " " << row.tag;
  }
}

TEST(TagList, TablesOfTheListsKeepTheirTagSequence) {
  auto faktury = tags_of("FAKTURY");
  ASSERT_EQ(faktury.size(), 5u);
  EXPECT_EQ(faktury[3].name, "faktury4");
  auto cennik = tags_of("CENNIK");
  ASSERT_EQ(cennik.size(), 8u);
  EXPECT_EQ(cennik[7].filter, "zestaw = \"Z\"");
  auto g = tags_of("GRUPA_7");
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].table, "GRUPA_7");
  EXPECT_EQ(g[0].name, "grupa_7");
  EXPECT_TRUE(tags_of("GRUPA_0").empty());
  EXPECT_TRUE(tags_of("DOKUMENT").empty());
  EXPECT_EQ(tags_of("DEPOZYTY").size(), 9u);
  EXPECT_EQ(tags_of("CRM").size(), 12u);
}

TEST(TagList, UnstampedIdentityKeysEndInBlanks) {
  for (const char* table : {"FAKTURY", "DOSTAWY", "REJESTR", "OBROTY"}) {
    bool ends = false;
    for (const Tag& t : tags_of(table)) ends = ends || t.key.ends_with("+ u_stamp");
    EXPECT_TRUE(ends) << table;
  }
}

}  // namespace
}  // namespace qel::data
