#include "platform/store/dbc.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/clock.h"
#include "platform/store/cdx/cdx_file.h"
#include "platform/store/dbc_property.h"
#include "platform/store/table.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

class DbcTest : public ::testing::Test {
 protected:
  testkit::TempDir dir;
  ErrorSink errors;
  const Structure kKody = {{"KOD", 'C', 10, 0}, {"NAZWA", 'C', 40, 0}};
};

TEST_F(DbcTest, NewContainerIsAVfpTableWithItsDatabaseRows) {
  auto db = Database::create(dir / "qel.dbc", errors);
  ASSERT_TRUE(db) << errors.last().message;
  EXPECT_EQ(db->name(), "QEL");
  EXPECT_TRUE(db->tables().empty());
  db.reset();
  auto t = Table::open(dir / "qel.dbc", OpenMode::Shared, errors);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->type_byte(), 0x30);
  EXPECT_EQ(t->table_flags(), 0x07);  // structural index + memo + container
  EXPECT_TRUE(std::filesystem::exists(dir / "qel.dct"));
  EXPECT_TRUE(std::filesystem::exists(dir / "qel.dcx"));
  ASSERT_GE(t->record_count(), 4u);
  const char* names[] = {"Database", "TransactionLog", "StoredProceduresSource",
                         "StoredProceduresObject"};
  for (uint32_t r = 1; r <= 4; ++r) {
    ASSERT_TRUE(t->read(r));
    EXPECT_EQ(t->get(0).number(), r);
    EXPECT_EQ(t->get(1).number(), 1);
    EXPECT_EQ(text::rtrim(t->get(2).text()), "Database");
    EXPECT_EQ(text::rtrim(t->get(3).text()), names[r - 1]);
  }
}

// The container and the tables it makes carry the clock's date (bytes 1-3: YY MM DD).
TEST_F(DbcTest, ContainerAndItsTablesAreDatedByTheClock) {
  TestClock clock(DateTime(*Date::from_ymd(2026, 3, 7), 0));
  auto db = Database::create(dir / "qel.dbc", errors, &clock);
  ASSERT_TRUE(db);
  ASSERT_TRUE(db->create_table("kody", kKody)) << errors.last().message;
  db.reset();
  for (const char* f : {"qel.dbc", "kody.dbf"}) {
    std::ifstream in(dir / f, std::ios::binary);
    char h[4] = {};
    in.read(h, 4);
    EXPECT_EQ(h[1], 26) << f;  // the year within its century
    EXPECT_EQ(h[2], 3) << f;
    EXPECT_EQ(h[3], 7) << f;
  }
}

TEST_F(DbcTest, TablesComeAndGoWithTheirBacklinks) {
  auto db = Database::create(dir / "qel.dbc", errors);
  ASSERT_TRUE(db);
  ASSERT_TRUE(db->create_table("kody", kKody)) << errors.last().message;
  std::filesystem::create_directories(dir / "MAG_01");
  ASSERT_TRUE(Table::create(dir / "MAG_01" / "stany.dbf", {{"ILOSC", 'N', 10, 2}}, errors));
  ASSERT_TRUE(db->add_table(dir / "MAG_01" / "stany.dbf"));
  EXPECT_EQ(db->tables(), (std::vector<std::string>{"KODY", "STANY"}));
  EXPECT_TRUE(db->has_table("Kody"));
  EXPECT_EQ(db->table_path("STANY"), dir / "MAG_01" / "stany.dbf");
  {
    auto t = Table::open(dir / "MAG_01" / "stany.dbf", OpenMode::Shared, errors);
    EXPECT_EQ(t->backlink(), "..\\qel.dbc");
    t = Table::open(dir / "kody.dbf", OpenMode::Shared, errors);
    EXPECT_EQ(t->backlink(), "qel.dbc");
  }
  // A table of one container cannot join another.
  auto other = Database::create(dir / "inna.dbc", errors);
  EXPECT_FALSE(other->add_table(dir / "kody.dbf"));

  ASSERT_TRUE(db->remove_table("KODY"));
  EXPECT_EQ(db->tables(), (std::vector<std::string>{"STANY"}));
  EXPECT_EQ(Table::open(dir / "kody.dbf", OpenMode::Shared, errors)->backlink(), "");
  ASSERT_TRUE(db->remove_table("STANY", true));
  EXPECT_FALSE(std::filesystem::exists(dir / "MAG_01" / "stany.dbf"));

  db = Database::open(dir / "qel.dbc", errors);  // what was written is what is read
  ASSERT_TRUE(db);
  EXPECT_TRUE(db->tables().empty());
}

TEST_F(DbcTest, RowsCarryTheirPropertiesAndParents) {
  auto db = Database::create(dir / "qel.dbc", errors);
  ASSERT_TRUE(db->create_table("kody", kKody));
  ASSERT_TRUE(db->add_index_row("KODY", "KOD"));
  db.reset();
  auto t = Table::open(dir / "qel.dbc", OpenMode::Shared, errors);
  std::vector<std::string> rows;
  for (uint32_t r = 6; r <= t->record_count(); ++r) {
    ASSERT_TRUE(t->read(r));
    auto props = dbc::parse_properties(t->get(4).text());
    ASSERT_TRUE(props);
    rows.push_back(std::to_string(static_cast<int>(t->get(0).number())) + "<" +
                   std::to_string(static_cast<int>(t->get(1).number())) + " " +
                   text::rtrim(t->get(2).text()) + " " + text::rtrim(t->get(3).text()) + " " +
                   dbc::property_text(*props, dbc::kPath));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"6<1 Table kody kody.dbf", "7<6 Field kod ",
                                            "8<6 Field nazwa ", "9<6 Index kod "}));
}

TEST_F(DbcTest, PropertyEntriesRoundTrip) {
  std::string memo = dbc::text_property(dbc::kPath, "kody.dbf") +
                     dbc::int_property(dbc::kVersion, 256) +
                     dbc::bool_property(dbc::kIsUnique, true);
  EXPECT_EQ(memo.substr(0, 7), std::string("\x10\x00\x00\x00\x01\x00\x01", 7));
  auto props = dbc::parse_properties(memo);
  ASSERT_TRUE(props);
  ASSERT_EQ(props->size(), 3u);
  EXPECT_EQ(dbc::property_text(*props, dbc::kPath), "kody.dbf");
  EXPECT_EQ((*props)[1].value, std::string("\x00\x00\x01\x00", 4));
  EXPECT_EQ((*props)[2].value, "\x01");
  EXPECT_FALSE(dbc::parse_properties(memo.substr(0, memo.size() - 1)));
  EXPECT_FALSE(dbc::parse_properties(std::string("\x03\x00\x00\x00\x01\x00\x01", 7)));
}

TEST_F(DbcTest, OpeningAPlainTableAsContainerFails) {
  ASSERT_TRUE(Table::create(dir / "kody.dbf", kKody, errors));
  EXPECT_FALSE(Database::open(dir / "kody.dbf", errors));
  EXPECT_EQ(errors.last().number, 15);
  EXPECT_FALSE(Database::open(dir / "brak.dbc", errors));
  EXPECT_EQ(errors.last().number, 1);
}

// The .dcx as the index layer reads it: both tags, live rows only.
std::vector<std::string> tag_entries(const std::filesystem::path& dcx, const char* tag,
                                     ErrorSink& errors) {
  std::vector<std::string> out;
  auto f = cdx::CdxFile::open(dcx, errors);
  if (!f) return {"cannot open"};
  cdx::Tag* t = f->tag(tag);
  if (!t) return {"no tag"};
  cdx::Cursor c = t->cursor();
  for (bool on = c.first(); on; on = c.next())
    out.push_back(text::rtrim(std::string(c.key())) + "#" + std::to_string(c.recno()));
  return out;
}

TEST_F(DbcTest, IndexFollowsTheRows) {
  auto db = Database::create(dir / "qel.dbc", errors);
  ASSERT_TRUE(db->create_table("kody", kKody));
  ASSERT_TRUE(db->create_table("Akcyza", {{"X", 'N', 3, 0}}));
  ASSERT_TRUE(db->remove_table("kody"));
  db.reset();
  EXPECT_EQ(tag_entries(dir / "qel.dcx", "OBJECTTYPE", errors),
            (std::vector<std::string>{"         1Database#1", "         1Database#2",
                                      "         1Database#3", "         1Database#4",
                                      "         1Database#5", "         1Table#9",
                                      "         9Field#10"}));
  auto names = tag_entries(dir / "qel.dcx", "OBJECTNAME", errors);
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names[0], "         1Database  database#1");
  EXPECT_EQ(names[5], "         1Table     akcyza#9");
  // A lost index is built again from the rows.
  std::filesystem::remove(dir / "qel.dcx");
  db = Database::open(dir / "qel.dbc", errors);
  ASSERT_TRUE(db);
  db.reset();
  EXPECT_EQ(tag_entries(dir / "qel.dcx", "OBJECTNAME", errors), names);
}

}  // namespace
}  // namespace qel::store
