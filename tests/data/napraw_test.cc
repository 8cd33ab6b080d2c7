// The table repair: a damaged table is copied, emptied and refilled, the copy
// stays under a name no earlier repair holds, and nothing is touched when
// the user refuses, the file is missing or the table is held elsewhere.
#include <gtest/gtest.h>

#include <fstream>

#include "data/errors/napraw.h"
#include "data/tables/open_table.h"
#include "data_fixture.h"
#include "platform/store/cdx/cdx_file.h"
#include "platform/store/index_set.h"

namespace qel::data {
namespace {

class Napraw : public testing::DataTest {
 protected:
  void SetUp() override {
    store::Structure s = {{"KOD", 'C', 4}, {"INFO", 'M', 4}, {"ILE", 'N', 5, 1}};
    make_table("KODY.DBF", s,
               {{Value("AB"), Value("pierwszy"), Value(1.5)},
                {Value("CD"), Value("drugi"), Value(2.0)},
                {Value("EF"), Value("trzeci"), Value(3.0)}});
    auto t = open(false);
    ASSERT_TRUE(t && t->read(2) && t->set_deleted(true));
  }

  std::unique_ptr<store::Table> open(bool check = true, const std::string& name = "KODY.DBF") {
    store::OpenOptions oo;
    oo.check_header = check;
    oo.clock = &cx_.clock();
    return store::Table::open(dir_ / name, store::OpenMode::Exclusive, cx_.errors(), oo);
  }

  // Raises the header's record count so that the table no longer opens.
  void damage() {
    std::fstream f(dir_ / "KODY.DBF", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    const char count[4] = {9, 0, 0, 0};
    f.write(count, 4);
  }

  std::vector<std::string> codes(const std::string& name) {
    std::vector<std::string> out;
    auto t = open(true, name);
    if (!t) return out;
    for (uint32_t r = 1; r <= t->record_count(); ++r)
      if (t->read(r) && !t->deleted()) out.push_back(t->get(0).text() + "/" + t->get(1).text());
    return out;
  }
};

TEST_F(Napraw, RepairsTheTableAnIndexMessageNames) {
  damage();
  runtime(cx_).handler_on = false;  // only look: the handler would repair at once
  EXPECT_FALSE(open());
  EXPECT_EQ(cx_.errors().last().number, err::kTableDamaged);
  runtime(cx_).handler_on = true;
  testkit::write_file(dir_ / "KODY.CDX", "damaged index");
  dialogs_->answer(ui::Answer::Yes);
  napraw(cx_, "Tabela 'KODY.CDX' jest uszkodzona.");

  // 10:20:30 is second 37230 of the day: the copy ends in 7230.
  const std::vector<std::string> kept = {"AB  /pierwszy", "EF  /trzeci"};
  EXPECT_EQ(codes("KODY_7230.DBF"), kept);
  EXPECT_EQ(codes("KODY.DBF"), kept);
  auto t = open();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->record_count(), 2u) << "deleted records are not carried over";
  ASSERT_FALSE(dialogs_->shown().empty());
  EXPECT_EQ(dialogs_->last().text,
            "Plik: KODY.DBF został naprawiony, kopia dostępna jest w pliku: KODY_7230");
  EXPECT_EQ(dialogs_->last().title, "Gotowe...");
  EXPECT_EQ(dialogs_->last().timeout_ms, 10000);
  bool waited = false;
  for (const auto& s : dialogs_->shown())
    if (s.kind == ui::Shown::Kind::Notice) {
      waited = s.text == "C Z E K A J . . . trwa synchronizacja danych";
      EXPECT_FALSE(s.notice.is_open());
    }
  EXPECT_TRUE(waited);
}

// A repair killed after it emptied the table left the table's files kept
// beside it: the next repair puts them back first and loses no record.
TEST_F(Napraw, ARepairCutShortGetsTheKeptTableBackFirst) {
  for (const char* ext : {".DBF", ".FPT"})
    std::filesystem::copy_file(dir_ / (std::string("KODY") + ext),
                               dir_ / (std::string("KODY") + ext + ".napraw"));
  {
    auto t = open();
    ASSERT_TRUE(t && t->zap());  // as the killed repair left it
  }
  damage();
  dialogs_->answer(ui::Answer::Yes);
  napraw(cx_, "Tabela 'KODY.DBF' jest uszkodzona.");
  EXPECT_EQ(codes("KODY.DBF"), (std::vector<std::string>{"AB  /pierwszy", "EF  /trzeci"}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "KODY.DBF.napraw"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "KODY.FPT.napraw"));
}

TEST_F(Napraw, NeverOverwritesAnEarlierCopy) {
  make_table("KODY_7230.DBF", {{"X", 'C', 1}}, {{Value("x")}});
  dialogs_->answer(ui::Answer::Yes).answer(ui::Answer::Yes);
  napraw(cx_, "Tabela 'KODY.DBF' jest uszkodzona.");
  EXPECT_EQ(open(true, "KODY_7230.DBF")->record_count(), 1u);
  EXPECT_EQ(open(true, "KODY_7230.DBF")->fields()[0].name, "X");
  EXPECT_EQ(codes("KODY_7231.DBF").size(), 2u);
  EXPECT_EQ(repair_copy_name(cx_, "KODY.DBF"), "KODY_7232");

  // A memo or index left of an earlier copy holds its name as well.
  testkit::write_file(dir_ / "KODY_7232.FPT", "earlier memo");
  testkit::write_file(dir_ / "kody_7233.cdx", "earlier index");
  EXPECT_EQ(repair_copy_name(cx_, "KODY.DBF"), "KODY_7234");
}

TEST_F(Napraw, NothingIsTouchedWithoutConsentFileOrExclusiveUse) {
  dialogs_->answer(ui::Answer::No);
  napraw(cx_, "Tabela 'KODY.DBF' jest uszkodzona.");
  EXPECT_EQ(dialogs_->shown().size(), 1u);
  EXPECT_FALSE(data_file_exists(cx_, "KODY_7230.DBF"));

  dialogs_->clear();
  dialogs_->answer(ui::Answer::Yes);
  napraw(cx_, "Tabela 'BRAK.DBF' jest uszkodzona.");
  ASSERT_EQ(dialogs_->shown().size(), 2u);
  EXPECT_EQ(dialogs_->last().text, "Brak wskazanej tabeli... Skontaktuj się z autorem programu...");
  EXPECT_EQ(dialogs_->last().title, "Nic z tego...");

  auto held = open();  // another handle holds the table
  ASSERT_TRUE(held);
  dialogs_->clear();
  dialogs_->answer(ui::Answer::Yes);
  napraw(cx_, "Tabela 'KODY.DBF' jest uszkodzona.");
  EXPECT_FALSE(data_file_exists(cx_, "KODY_7230.DBF"));
  EXPECT_EQ(dialogs_->last().text,
            "Plik: KODY.DBF nie został naprawiony - tabela jest używana w innym miejscu...");
  held.reset();
  EXPECT_EQ(codes("KODY.DBF").size(), 2u);
  auto t = open();
  EXPECT_EQ(t->record_count(), 3u);
}

TEST_F(Napraw, TheHandlerRepairsAndEndsTheProgram) {
  damage();
  dialogs_->answer(ui::Answer::Yes);
  cx_.errors().raise(err::kTableDamaged, "Tabela 'kody.dbf' jest uszkodzona.");
  EXPECT_EQ(codes("KODY.DBF").size(), 2u);
  EXPECT_EQ(dialogs_->last().title, "Zamykanie po awarii...");
  EXPECT_EQ(ends_, 1);
}

TEST_F(Napraw, ATableThatFailsToOpenIsRepaired) {
  damage();
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_FALSE(open_dbf(cx_, "kody"));
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(codes("KODY.DBF").size(), 2u);
}

// The tags of a repaired table hold every record again: those its index
// names, or the catalogue's when the index cannot be read.
TEST_F(Napraw, EveryTagIsBuiltAgainFromTheRefilledRecords) {
  struct Case {
    const char* name;
    bool unreadable;
    std::vector<std::string> tags;
  };
  const Case cases[] = {{"stale index", false, {"ILE", "KOD"}},
                        {"unreadable index", true, {"KODY"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    store::Session& s = *cx_.session;
    store::UseOptions ex;
    ex.mode = store::OpenMode::Exclusive;
    ASSERT_TRUE(s.use("kody", ex));
    ASSERT_TRUE(s.index_on(*s.cur(), "ile", "ile") && s.index_on(*s.cur(), "kod", "kod"));
    s.close_all();
    if (c.unreadable) testkit::write_file(data_file(cx_, "KODY.CDX"), std::string(3000, 'x'));
    damage();
    dialogs_->clear();
    dialogs_->answer(ui::Answer::Yes);
    napraw(cx_, "Tabela 'KODY.DBF' jest uszkodzona.");
    EXPECT_EQ(dialogs_->last().title, "Gotowe...");

    ErrorSink quiet;
    auto f = cdx::CdxFile::open(data_file(cx_, "KODY.CDX"), quiet);
    ASSERT_TRUE(f);
    std::vector<std::string> names;
    for (const auto& t : f->tags()) names.push_back(t.name);
    EXPECT_EQ(names, c.tags);
    f.reset();
    ASSERT_TRUE(s.use("kody", ex));
    ASSERT_TRUE(s.cur()->indexes);
    EXPECT_TRUE(s.cur()->indexes->verify());
    ASSERT_TRUE(s.set_order(*s.cur(), c.tags.back()));
    EXPECT_TRUE(s.seek(*s.cur(), Value("EF")));
    EXPECT_EQ(s.reccount(), 2u);
    s.close_all();
    std::filesystem::remove(dir_ / "KODY_7230.DBF");
    std::filesystem::remove(dir_ / "KODY_7230.FPT");
  }
}

TEST_F(Napraw, TheCopyKeepsTheTablesFileModes) {
  using std::filesystem::perms;
  const perms own = perms::owner_read | perms::owner_write;
  std::filesystem::permissions(dir_ / "KODY.DBF", own);
  std::filesystem::permissions(data_file(cx_, "KODY.FPT"), own | perms::group_read);
  damage();
  dialogs_->answer(ui::Answer::Yes);
  napraw(cx_, "Tabela 'KODY.DBF' jest uszkodzona.");
  EXPECT_EQ(std::filesystem::status(data_file(cx_, "KODY_7230.DBF")).permissions(), own);
  EXPECT_EQ(std::filesystem::status(data_file(cx_, "KODY_7230.FPT")).permissions(),
            own | perms::group_read);
}

TEST(NaprawText, QuotedFile) {
  EXPECT_EQ(quoted_file("Tabela 'C:\\DANE\\KODY.DBF' jest uszkodzona."), "C:\\DANE\\KODY.DBF");
  EXPECT_EQ(quoted_file("bez nazwy"), "");
  EXPECT_EQ(quoted_file("jeden ' tylko"), "");
}

}  // namespace
}  // namespace qel::data
