// Appends handed their record whole (append_values, RecordCopy): the table
// and index files come out byte for byte as APPEND BLANK and REPLACE leave
// them, in every mode of use, and whatever the table cannot take whole (a
// value that does not fit, a memo, an auto-increment field) goes the
// two-command way with its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using Row = std::vector<std::pair<int, Value>>;

// APPEND BLANK and REPLACE, the two commands every whole append must match.
bool two_commands(Session& s, const Row& row) {
  return s.append_blank() && s.replace_at(*s.cur(), row);
}

// Two stations' worth of the same table in two folders: one appends the
// old way, the other whole.
class WholeAppend : public ::testing::Test {
 protected:
  struct Side {
    fs::path dir;
    Context cx{std::make_shared<TestClock>()};
    Session* s = nullptr;
  };

  void make(Side& side, const char* name, const Structure& fields, const CreateOptions& co,
            const std::vector<std::pair<const char*, const char*>>& tags) {
    side.dir = dir.path() / name;
    fs::create_directories(side.dir);
    side.cx.set_data_dir(side.dir);
    side.s = &attach_session(side.cx);
    ASSERT_TRUE(side.s->create(side.dir / "t", fields, "T", co));
    for (const auto& [tag, key] : tags) ASSERT_TRUE(side.s->index_on(*side.s->cur(), tag, key));
    side.s->close(side.s->current());
  }
  void open(Side& side, OpenMode mode) {
    UseOptions uo;
    uo.mode = mode;
    ASSERT_TRUE(side.s->use(side.dir / "t", uo)) << side.cx.errors().last().message;
  }
  // The files of both sides after they are closed: every byte the same.
  void expect_same_files() {
    old_.s->close_all();
    whole_.s->close_all();
    for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
      const fs::path a = old_.dir / (std::string("t") + ext),
                     b = whole_.dir / (std::string("t") + ext);
      ASSERT_EQ(fs::exists(a), fs::exists(b)) << ext;
      if (!fs::exists(a)) continue;
      const std::string x = file_bytes(a), y = file_bytes(b);
      const auto at = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
      EXPECT_TRUE(x == y) << ext << " differs at byte " << (at.first - x.begin()) << " of "
                          << x.size() << " / " << y.size();
    }
  }

  testkit::TempDir dir;
  Side old_, whole_;
};

const Structure kGoods = {{"KOD", 'N', 7, 0},        {"NAZWA", 'C', 20, 0}, {"CENA", 'N', 10, 2},
                          {"DATA", 'D', 8, 0},       {"JEST", 'L', 1, 0},   {"ILE", 'I', 4, 0},
                          {"UWAGI", 'C', 8, 0, 0x02}};
const std::vector<std::pair<const char*, const char*>> kGoodsTags = {
    {"KOD", "kod"}, {"NAZWA", "UPPER(nazwa)"}, {"DATA", "DTOS(data)+STR(kod,7)"}};

std::vector<Row> goods_rows() {
  const Date d = *Date::from_ymd(2026, 12, 29);
  return {
      {{0, Value(7)}, {1, Value("siedem")}, {2, Value(12.5, 2)}, {3, Value(d)}, {4, Value(true)}},
      {{1, Value("żółw łąka")}, {0, Value(3)}, {5, Value(-4)}, {6, Value()}},  // non-ASCII, a null
      {{0, Value(12345678)}, {1, Value("za duży kod")}},  // does not fit: the blank record stays
      {{2, Value("tekst w liczbie")}},                    // wrong kind of value: the same
      {},                                                 // no values: a blank record
      {{0, Value(5)}, {6, Value("uwaga")}, {1, Value("pięć")}, {3, Value(d.plus_days(3))}},
  };
}

TEST_F(WholeAppend, EveryModeWritesTheBytesOfAppendBlankAndReplace) {
  struct Mode {
    const char* name;
    OpenMode mode;
    bool flock;  // shared under our own file lock
  };
  for (const Mode m :
       {Mode{"exclusive", OpenMode::Exclusive, false}, Mode{"shared", OpenMode::Shared, false},
        Mode{"flocked", OpenMode::Shared, true}}) {
    SCOPED_TRACE(m.name);
    make(old_, (std::string(m.name) + "_old").c_str(), kGoods, {}, kGoodsTags);
    make(whole_, (std::string(m.name) + "_whole").c_str(), kGoods, {}, kGoodsTags);
    open(old_, m.mode);
    open(whole_, m.mode);
    if (m.flock) ASSERT_TRUE(old_.s->flock() && whole_.s->flock());
    // Three rounds: enough for appends to follow appends and an unlock;
    // the second through append_with with a watcher (a posting's journal),
    // the third without one.
    std::vector<uint32_t> told;
    for (int round = 0; round < 3; ++round) {
      whole_.s->on_append = nullptr;
      if (round == 1)
        whole_.s->on_append = [&](WorkArea&, uint32_t r) { return told.push_back(r), true; };
      for (const Row& row : goods_rows()) {
        const int errs_old = old_.cx.errors().count(), errs_whole = whole_.cx.errors().count();
        const bool a = two_commands(*old_.s, row);
        const size_t was_told = told.size();
        const bool b = round == 0 ? append_values(*whole_.s, *whole_.s->cur(), row)
                                  : whole_.s->append_with(*whole_.s->cur(), row);
        // Told of the record's number, whether it came whole or blank first.
        if (round == 1) {
          EXPECT_EQ(told.size(), was_told + 1);
          if (told.size() == was_told + 1) EXPECT_EQ(told.back(), old_.s->recno());
        } else {
          EXPECT_EQ(told.size(), was_told);
        }
        EXPECT_EQ(a, b);
        EXPECT_EQ(old_.cx.errors().count() - errs_old, whole_.cx.errors().count() - errs_whole);
        if (a != b) continue;
        EXPECT_EQ(old_.s->recno(), whole_.s->recno());
        EXPECT_EQ(old_.s->eof(), whole_.s->eof());
        EXPECT_EQ(std::string(old_.s->cur()->table->raw()),
                  std::string(whole_.s->cur()->table->raw()));
        if (!m.flock && m.mode == OpenMode::Shared) old_.s->unlock(), whole_.s->unlock();
      }
    }
    whole_.s->on_append = nullptr;
    // Found by every tag where the old way finds it.
    WorkArea& wa = *whole_.s->cur();
    ASSERT_TRUE(wa.indexes && wa.indexes->verify());
    whole_.s->set_order(wa, 2);
    EXPECT_TRUE(whole_.s->seek(wa, Value("ŻÓŁW ŁĄKA")));
    expect_same_files();
  }
}

// Rows of the same fields, as a document's lines come: each starts from the
// record made last, with only the values that differ written over it. Every
// kind of value changes in turn, some only in a way operator== may not
// tell (a zero's sign, trailing blanks), a null and a value that does not
// fit come between; each record is the bytes the two commands write.
TEST_F(WholeAppend, RowsOfTheSameFieldsWriteTheBytesOfAppendBlankAndReplace) {
  make(old_, "same_old", kGoods, {}, kGoodsTags);
  make(whole_, "same_whole", kGoods, {}, kGoodsTags);
  open(old_, OpenMode::Exclusive);
  open(whole_, OpenMode::Exclusive);
  const Date d = *Date::from_ymd(2026, 12, 29);
  auto row = [&](double kod, const char* nazwa, double cena, Date data, bool jest, Value uwagi) {
    return Row{{0, Value(kod)},      {1, Value(nazwa)},    {2, Value(cena, 2)},
               {3, Value(data)},     {4, Value(jest)},     {5, Value(7)},
               {6, std::move(uwagi)}};
  };
  const std::vector<Row> rows = {
      row(1, "śruba", 2.5, d, true, Value("a")),
      row(1, "śruba", 2.5, d, true, Value("a")),       // all as before
      row(2, "śruba", 2.5, d, true, Value("a")),       // a number
      row(2, "śruba ", 2.5, d, true, Value("a")),      // trailing blank
      row(2, "nakrętka", 2.5, d, true, Value("a")),    // a text
      row(2, "nakrętka", 0.0, d, true, Value("a")),    // a zero
      row(2, "nakrętka", -0.0, d, true, Value("a")),   // its sign
      row(2, "nakrętka", -0.0, d.plus_days(1), false, Value("a")),  // a date, a logical
      row(2, "nakrętka", -0.0, d.plus_days(1), false, Value()),     // a null: from blank
      row(3, "nakrętka", -0.0, d.plus_days(1), false, Value("b")),
      row(12345678, "nakrętka", 1, d, false, Value("b")),  // does not fit
      row(4, "nakrętka", 1, d, false, Value("b")),
      row(4, "nakrętka", 1, Date(), false, Value("b")),    // an empty date
  };
  for (const Row& r : rows) {
    const bool a = two_commands(*old_.s, r);
    const bool b = whole_.s->append_with(*whole_.s->cur(), r);
    EXPECT_EQ(a, b);
    EXPECT_EQ(old_.s->recno(), whole_.s->recno());
    EXPECT_EQ(std::string(old_.s->cur()->table->raw()),
              std::string(whole_.s->cur()->table->raw()));
  }
  EXPECT_EQ(old_.cx.errors().count(), whole_.cx.errors().count());
  expect_same_files();
}

TEST_F(WholeAppend, ARecordCopiedFromAnotherTableIsWhatItsValuesWouldWrite) {
  // The source in another code page, its fields in another order, one of
  // another width, one the copy lacks; a binary text with high bytes.
  const Structure from = {{"NAZWA", 'C', 20, 0}, {"KOD", 'N', 7, 0},       {"OPIS", 'C', 10, 0},
                          {"CENA", 'N', 10, 2},  {"BIN", 'C', 6, 0, 0x04}, {"NIC", 'C', 4, 0},
                          {"SKROT", 'C', 6, 0}};
  const Structure to = {{"KOD", 'N', 7, 0},   {"NAZWA", 'C', 20, 0}, {"SKROT", 'C', 6, 0},
                        {"CENA", 'N', 10, 2}, {"OPIS", 'C', 12, 0},  {"BIN", 'C', 6, 0, 0x04},
                        {"EXTRA", 'C', 5, 0}};
  CreateOptions cp852;
  cp852.code_page = text::CodePage::Cp852;
  make(old_, "copy_old", to, cp852, {{"KOD", "kod"}, {"NAZWA", "UPPER(nazwa)"}});
  make(whole_, "copy_whole", to, cp852, {{"KOD", "kod"}, {"NAZWA", "UPPER(nazwa)"}});
  const fs::path src = dir.path() / "src";
  fs::create_directories(src);
  {
    Context cx{std::make_shared<TestClock>()};
    Session& s = attach_session(cx);
    ASSERT_TRUE(s.create(src / "z", from, "Z"));
    const Row rows[] = {
        {{0, Value("plain ascii")},
         {1, Value(1)},
         {2, Value("opis")},
         {3, Value(1.25, 2)},
         {4, Value(std::string("\x01\xff\x80" "ab", 5))},
         {5, Value("nic")},
         {6, Value("abc")}},
        {{0, Value("zażółć gęślą")}, {1, Value(2)}, {2, Value("jaźń")}, {6, Value("ąę")}},
        {{1, Value(3)}},
    };
    for (const Row& r : rows) ASSERT_TRUE(s.append_with(*s.cur(), r));
  }
  for (Side* side : {&old_, &whole_}) {
    open(*side, OpenMode::Shared);
    UseOptions uo;
    uo.area = -1;
    ASSERT_TRUE(side->s->use(src / "z", uo));
    side->s->select("T");
  }
  WorkArea& z_old = *old_.s->area("Z");
  WorkArea& z = *whole_.s->area("Z");
  RecordCopy copy(*z.table, *whole_.s->cur());
  EXPECT_FALSE(copy.complete());  // NIC has nowhere to go
  EXPECT_EQ(copy.to(5), -1);
  for (uint32_t r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    ASSERT_TRUE(old_.s->go(r, "Z") && whole_.s->go(r, "Z"));
    // The old way: every field's value by name, the price given anew.
    Row assign;
    for (size_t i = 0; i < from.size(); ++i)
      if (copy.to(i) >= 0) assign.emplace_back(copy.to(i), z_old.table->get(static_cast<int>(i)));
    for (auto& [j, v] : assign)
      if (j == 3) v = Value(99.5, 2);
    assign.emplace_back(6, Value("x"));
    ASSERT_TRUE(two_commands(*old_.s, assign));
    ASSERT_TRUE(copy.append(*whole_.s, z.table->raw(), {{3, Value(99.5, 2)}, {6, Value("x")}}));
    EXPECT_EQ(std::string(old_.s->cur()->table->raw()), std::string(whole_.s->cur()->table->raw()));
    old_.s->unlock("T"), whole_.s->unlock("T");
  }
  // A field given anew that the copied value would not fit: still one REPLACE list.
  ASSERT_TRUE(whole_.s->go(1, "Z"));
  EXPECT_TRUE(copy.append(*whole_.s, z.table->raw(), {{4, Value("dwanaście z")}}));
  EXPECT_EQ(whole_.s->field("T", "OPIS")->text(), "dwanaście z ");
  whole_.s->delete_record("T");
  ASSERT_TRUE(old_.s->go(1, "Z"));
  Row again;
  for (size_t i = 0; i < from.size(); ++i)
    if (copy.to(i) >= 0) again.emplace_back(copy.to(i), z_old.table->get(static_cast<int>(i)));
  for (auto& [j, v] : again)
    if (j == 4) v = Value("dwanaście z");
  ASSERT_TRUE(two_commands(*old_.s, again));
  old_.s->delete_record("T");
  expect_same_files();
}

TEST_F(WholeAppend, AMemoOrAnAutoIncrementGoesTheTwoCommandWay) {
  struct Case {
    const char* name;
    Structure fields;
    Row row;
  };
  const Case cases[] = {
      {"memo", {{"KOD", 'N', 5, 0}, {"TRESC", 'M', 4, 0}}, {{0, Value(1)}, {1, Value("treść")}}},
      {"autoinc", {{"ID", 'I', 4, 0, 0x0C}, {"NAZWA", 'C', 10, 0}}, {{1, Value("pierwszy")}}},
  };
  for (const Case& c : cases)
    for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
      const std::string name = std::string(c.name) + (mode == OpenMode::Shared ? "_s" : "_x");
      SCOPED_TRACE(name);
      make(old_, (name + "_old").c_str(), c.fields, {}, {{"A", "STR(RECNO())"}});
      make(whole_, (name + "_whole").c_str(), c.fields, {}, {{"A", "STR(RECNO())"}});
      open(old_, mode);
      open(whole_, mode);
      for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(two_commands(*old_.s, c.row));
        ASSERT_TRUE(append_values(*whole_.s, *whole_.s->cur(), c.row));
        old_.s->unlock(), whole_.s->unlock();
      }
      EXPECT_EQ(text::rtrim(whole_.s->field("", c.fields[1].name)->text()),
                c.row.back().second.text());
      expect_same_files();
    }
}

}  // namespace
}  // namespace qel::store
