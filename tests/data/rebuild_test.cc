// Verification and conversion of single tables and folders against the
// catalogue, with the open container.
#include <gtest/gtest.h>

#include <fstream>

#include "data/catalogue/catalogue.h"
#include "data/maintenance/check_sys.h"
#include "data/maintenance/maintenance.h"
#include "data/rebuild/rebuild.h"
#include "data/tables/open_table.h"
#include "data_fixture.h"
#include "platform/store/cdx/cdx_file.h"
#include "platform/store/dbc.h"
#include "platform/store/index_set.h"

namespace qel::data {
namespace {

class Rebuild : public testing::DataTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store::Database::create(dir_ / "QEL.DBC", cx_.errors()));
    ASSERT_TRUE(open_container(cx_, "QEL"));
  }
  std::unique_ptr<store::Table> open(const std::string& name) {
    return store::Table::open(data_file(cx_, name), store::OpenMode::Shared, cx_.errors());
  }
  std::vector<std::string> names(const store::Table& t) {
    std::vector<std::string> out;
    for (const auto& f : t.fields()) out.push_back(f.name);
    return out;
  }
  std::vector<std::string> catalogue_names(const std::string& table) {
    std::vector<std::string> out;
    for (const auto& f : structure_of(table)) out.push_back(f.name);
    return out;
  }
  bool catalogued(const std::string& table) {
    auto db = store::Database::open(dir_ / "QEL.DBC", cx_.errors());
    return db && db->has_table(table);
  }
};

TEST_F(Rebuild, SameRecordSizeStaysAsItIsEvenWithAnotherType) {
  // KOD is N(3) in the catalogue: C(3) has the same size and is not touched.
  make_table("STREFY.DBF", {{"KOD", 'C', 3}, {"NAZWA", 'C', 40}, {"OPIS", 'C', 40}},
             {{Value("A1"), Value("Północ"), Value("")}});
  EXPECT_EQ(test_dbf2(cx_, "STREFY", ""), "");
  auto t = open("STREFY.DBF");
  ASSERT_TRUE(t && t->read(1));
  EXPECT_EQ(t->fields()[0].type, 'C');
  EXPECT_EQ(t->get(0).text(), "A1 ");
  EXPECT_TRUE(catalogued("STREFY"));
  EXPECT_FALSE(data_file_exists(cx_, "AKUKU.DBF"));
  EXPECT_FALSE(data_file_exists(cx_, "TMP_S.DBF"));
}

TEST_F(Rebuild, ConversionKeepsRecordsByFieldName) {
  // An older layout: OPIS missing, NAZWA narrower, fields in another order,
  // a field the catalogue no longer has, one deleted record.
  make_table("STREFY.DBF", {{"NAZWA", 'C', 20}, {"STARE", 'C', 5}, {"KOD", 'N', 3}},
             {{Value("Północ"), Value("x"), Value(7)},
              {Value("Południe"), Value("y"), Value(8)},
              {Value("Usunięta"), Value("z"), Value(9)}});
  {
    auto t = store::Table::open(dir_ / "STREFY.DBF", store::OpenMode::Exclusive, cx_.errors());
    ASSERT_TRUE(t && t->read(3) && t->set_deleted(true));
  }
  test_dbf2(cx_, "STREFY", "");
  auto t = open("STREFY.DBF");
  ASSERT_TRUE(t);
  EXPECT_EQ(names(*t), catalogue_names("STREFY"));
  ASSERT_EQ(t->record_count(), 3u) << "every record is carried over, the deleted one marked";
  ASSERT_TRUE(t->read(2));
  EXPECT_EQ(t->get(0).number(), 8);
  EXPECT_EQ(t->get(1).text(), std::string("Południe") + std::string(32, ' '));
  EXPECT_EQ(t->get(2).text(), std::string(40, ' '));
  ASSERT_TRUE(t->read(3));
  EXPECT_TRUE(t->deleted());
  EXPECT_TRUE(catalogued("STREFY"));
  EXPECT_FALSE(data_file_exists(cx_, "AKUKU.DBF"));
}

TEST_F(Rebuild, ConversionCarriesMemoTexts) {
  make_table("HIB_DEK.DBF", {{"SYMBOL", 'C', 2}, {"KOD", 'N', 4}, {"KOMENT", 'M', 4}},
             {{Value("FV"), Value(12), Value("długi komentarz do kategorii")}});
  test_dbf2(cx_, "HIB_DEK", "");
  auto t = open("HIB_DEK.DBF");
  ASSERT_TRUE(t && t->read(1));
  EXPECT_EQ(names(*t), catalogue_names("HIB_DEK"));
  EXPECT_EQ(t->get(t->field_index("KOMENT")).text(), "długi komentarz do kategorii");
  EXPECT_EQ(t->get(t->field_index("KOD")).number(), 12);
  EXPECT_FALSE(data_file_exists(cx_, "AKUKU.FPT"));
}

TEST_F(Rebuild, TablesOfAnotherContainerAreReleasedAndAttached) {
  ASSERT_TRUE(store::Database::create(dir_ / "INNA.DBC", cx_.errors())
                  ->create_table(dir_ / "KATEGOR.DBF",
                                 {{"RODZAJ", 'C', 1}, {"KOD", 'N', 6}, {"OPIS", 'C', 20}}));
  test_dbf2(cx_, "KATEGOR", "");
  EXPECT_TRUE(catalogued("KATEGOR"));
  auto t = open("KATEGOR.DBF");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->backlink(), "QEL.DBC");
}

TEST_F(Rebuild, AWarehouseFolderGetsItsListAndLeavesOtherFilesAlone) {
  std::filesystem::create_directories(dir_ / "MAG_01");
  ASSERT_TRUE(store::Database::create(dir_ / "MAG_01" / "QEL_01.DBC", cx_.errors()));
  ASSERT_TRUE(open_container(cx_, "MAG_01\\QEL_01"));
  make_table("MAG_01/OBCA.DBF", {{"X", 'C', 1}}, {{Value("x")}});
  test_dbf(cx_, "MAG_01\\");
  auto db = store::Database::open(dir_ / "MAG_01" / "QEL_01.DBC", cx_.errors());
  ASSERT_TRUE(db);
  EXPECT_EQ(db->tables().size(), 37u);
  EXPECT_FALSE(db->has_table("OBCA"));
  EXPECT_TRUE(open("MAG_01/OBCA.DBF")->backlink().empty());
}

TEST_F(Rebuild, WorkFilesTakeTheirTemplates) {
  std::filesystem::create_directories(dir_ / "MAG_01" / "DOKS");
  make_table("MAG_01/DOKS/FA123456.DBF", {{"INDEKS", 'N', 8}}, {{Value(4711)}});
  make_table("MAG_01/DOKS/BM000042.DBF", {{"INDEKS", 'N', 8}});
  make_table("MAG_01/DOKS/MF123456.DBF", {{"INDEKS", 'N', 8}});
  make_table("MAG_01/DOKS/FA12345.DBF", {{"INDEKS", 'N', 8}});  // one character short
  test_dbf(cx_, "MAG_01\\DOKS\\");
  auto fa = open("MAG_01/DOKS/FA123456.DBF");
  ASSERT_TRUE(fa && fa->read(1));
  EXPECT_EQ(names(*fa), catalogue_names("FAKTURA"));
  EXPECT_EQ(fa->get(fa->field_index("INDEKS")).number(), 4711);
  EXPECT_EQ(names(*open("MAG_01/DOKS/BM000042.DBF")), catalogue_names("BUFOR_M"));
  EXPECT_EQ(open("MAG_01/DOKS/MF123456.DBF")->fields().size(), 1u);
  EXPECT_EQ(open("MAG_01/DOKS/FA12345.DBF")->fields().size(), 1u);
  EXPECT_TRUE(open("MAG_01/DOKS/FA123456.DBF")->backlink().empty());
}

TEST_F(Rebuild, AnUnknownStructureEndsTheProgram) {
  test_dbf2(cx_, "NIEZNANA", "");
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(dialogs_->last().text, "Nie znalazłem definicji struktury zbioru NIEZNANA");
  EXPECT_FALSE(data_file_exists(cx_, "NIEZNANA.DBF"));
}

TEST_F(Rebuild, DodBazyAttachesExistingTablesKeepingTheirRecords) {
  make_table("STREFY.DBF", structure_of("STREFY"), {{Value(1), Value("A"), Value("")}});
  ASSERT_TRUE(store::Database::create(dir_ / "INNA.DBC", cx_.errors())
                  ->create_table(dir_ / "CLA.DBF", structure_of("CLA")));
  dod_bazy(cx_, "");
  EXPECT_TRUE(catalogued("STREFY"));
  EXPECT_TRUE(catalogued("CLA"));
  EXPECT_FALSE(catalogued("KODY")) << "only existing files";
  EXPECT_EQ(open("STREFY.DBF")->record_count(), 1u);
}

// The index pass builds a tag again when the one in the file cannot be
// trusted (an exclusive writer stopped with its changes in memory), and
// counts it built only when it holds every record.
TEST_F(Rebuild, TheIndexPassBuildsAgainATagItCannotTrust) {
  make_table("STREFY.DBF", structure_of("STREFY"), {{Value(1)}, {Value(2)}, {Value(3)}});
  ASSERT_EQ(test_dbf2(cx_, "STREFY", ""), "");
  runtime(cx_).index_mode = "C";
  runtime(cx_).index_folder = "";
  ASSERT_TRUE(kontrola(cx_, "STREFY", "strefy", "kod (3)"));
  {
    // Records the tag never heard of, and the mark such a writer leaves.
    auto t =
        store::Table::open(data_file(cx_, "STREFY.DBF"), store::OpenMode::Exclusive, cx_.errors());
    for (int k : {4, 5}) ASSERT_TRUE(t->append_blank() && t->replace(0, Value(k)));
  }
  {
    std::fstream f(data_file(cx_, "STREFY.CDX"), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(cdx::kUnwrittenMarkAt);
    f.write(cdx::kUnwrittenMark, sizeof cdx::kUnwrittenMark);
  }
  EXPECT_TRUE(kontrola(cx_, "STREFY", "strefy", "kod (3)"));
  EXPECT_FALSE(cdx::CdxFile::has_unwritten_mark(data_file(cx_, "STREFY.CDX")));
  ASSERT_TRUE(open_dbf(cx_, "STREFY", "E"));
  ASSERT_TRUE(cx_.session->cur()->indexes);
  EXPECT_TRUE(cx_.session->cur()->indexes->verify("strefy"));
  cx_.session->close_all();
}

}  // namespace
}  // namespace qel::data
