// COPY TO a table whose layout is derived from the source's (TYPE FOX2X,
// FIELDS chosen or reordered) puts its records together from the source's
// bytes. The file it writes is byte for byte the file of a copy that
// appends each record blank and REPLACEs it field by field, for every field
// type, both code pages, memos, nulls, deleted records, a walk over part of
// the table, bytes another program wrote in forms of its own, and a value
// that does not fit. And a copy onto a table open in the session, under any
// name of its file, is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/copy.h"
#include "platform/store/dbf_header.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

namespace fs = std::filesystem;


// Every `step`-th visible record from the top.
class EveryNth : public RecordWalk {
 public:
  EveryNth(Session& s, std::string alias, uint32_t step) : s_(s), alias_(alias), step_(step) {}
  bool next() override {
    for (;;) {
      if (!(!started_ ? (started_ = true, s_.go_top(alias_)) : s_.skip(1, alias_))) return false;
      if (s_.eof(alias_)) return false;
      if (s_.recno(alias_) % step_ == 0) return true;
    }
  }

 private:
  Session& s_;
  std::string alias_;
  uint32_t step_;
  bool started_ = false;
};

FieldDef def(const char* name, char type, int len, int dec = 0, uint8_t flags = 0) {
  FieldDef f{name, type, len, dec};
  f.flags = flags;
  return f;
}

// Bytes another program may leave in a field, by field name; a record
// takes the (recno % count)-th form of each.
struct Foreign {
  const char* field;
  std::vector<std::string> forms;
};

const std::vector<Foreign>& foreign_forms() {
  static const std::vector<Foreign> f = {
      {"KWOTA",
       {"    123.45", "  0012.50 ", "     -0.00", "          ", "**********", "12.5      ",
        "   -7.10  ", "  +3.00   ", "    1e3   ", std::string("\0\0\0\0\0\0\0\0\0\0", 10),
        "-999999.99", "       .50", "    3.456 "}},
      {"ILE", {"  7", "007", " -0", "-12", "   ", "1 2", "999"}},
      {"TIGHT", {"0.50", " .50", "-.50", "1.00", "    ", "0.00"}},
      {"WIDE",
       {"  123456789012345678", "     123456789012345", "    1234567890123456",
        "                   0", "                  -5"}},
      {"DATA",
       {"20240229", "20241340", "2024010 ", "00000000", "        ", "19000101", "2023022X",
        "99991231"}},
      {"AKT", {"T", "F", "t", "y", "Y", "n", "?", " ", "1"}},
  };
  return f;
}

// Every byte above 0x7F somewhere in the texts, with controls and a NUL.
std::string high_bytes(uint32_t r) {
  std::string t(20, ' ');
  for (size_t j = 0; j < 12; ++j) t[j] = static_cast<char>(0x80 + (r * 12 + j) % 128);
  if (r % 4 == 0) t[13] = '\0';
  if (r % 5 == 0) t[14] = '\t';
  return t;
}

struct Source {
  const char* what;
  Structure fields;
  text::CodePage cp;
  bool memo;
};

// The source with `n` records through the table API, then the bytes of the
// foreign forms and the high bytes written into the file, a record in
// seven deleted.
void make_source(const fs::path& p, const Source& src, uint32_t n, const Clock& clock) {
  ErrorSink sink;
  CreateOptions co;
  co.code_page = src.cp;
  co.clock = &clock;
  auto t = Table::create(p, src.fields, sink, co);
  ASSERT_TRUE(t) << sink.last().message;
  auto at = [&](const char* name) { return t->field_index(name); };
  for (uint32_t r = 1; r <= n; ++r) {
    ASSERT_TRUE(t->append_blank());
    std::vector<std::pair<int, Value>> v;
    auto put = [&](const char* name, Value x) {
      if (at(name) >= 0) v.emplace_back(at(name), std::move(x));
    };
    put("NAZWA", Value("Żółw gęś " + std::to_string(r)));
    put("KOD_B", Value("ab" + std::to_string(r % 100)));
    put("KWOTA", Value(r * 1.25 - 40, 2));
    put("ILE", Value(static_cast<int>(r % 50)));
    put("UL", Value(r * 0.001, 3));
    put("TIGHT", Value(r % 2 ? 0.5 : 0.25, 2));
    put("WIDE", Value(static_cast<double>(r) * 1e9, 0));
    put("DATA", Value(*Date::from_ymd(2024, 1 + r % 12, 1 + r % 28)));
    put("AKT", Value(r % 3 == 0));
    put("KROTKI", Value(r % 4 ? "Łódź" : ""));
    put("CALK", Value(static_cast<int>(r) - 100));
    put("KASA", Value(r * 10.0001, 4));
    put("DUZY", Value(r == 3 ? 1e300 : r / 7.0, 2));
    put("KIEDY", Value(DateTime(*Date::from_ymd(2024, 5, 1 + r % 30), static_cast<int>(r) * 1000)));
    if (r % 6 == 0)
      put("PUSTY", Value());
    else
      put("PUSTY", Value(r * 1.5, 1));
    if (r % 3 == 0) put("OPIS", Value("opis żółty " + std::to_string(r)));
    ASSERT_TRUE(t->replace(v)) << sink.last().message << " record " << r;
    if (r % 7 == 0) ASSERT_TRUE(t->set_deleted(true));
  }
  const uint32_t header = t->header_length(), len = t->record_length();
  t.reset();
  DbfHeader h;
  {
    std::string head(header, '\0');
    std::ifstream in(p, std::ios::binary);
    in.read(head.data(), header);
    ASSERT_EQ(parse_header(head, false, h), HeaderFault::None);
  }
  std::fstream io(p, std::ios::binary | std::ios::in | std::ios::out);
  for (const FieldSlot& f : h.fields) {
    const std::string name = f.def.name;
    for (uint32_t r = 1; r <= n; ++r) {
      std::string bytes;
      if (name == "NAZWA" && r % 2 == 0) bytes = high_bytes(r);
      for (const Foreign& x : foreign_forms())
        if (name == x.field && r % 3 != 1) bytes = x.forms[r % x.forms.size()];
      if (bytes.empty()) continue;
      ASSERT_EQ(bytes.size(), static_cast<size_t>(f.def.len)) << name;
      io.seekp(static_cast<std::streamoff>(header + uint64_t{r - 1} * len + f.offset));
      io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
}

// The copy as it was made before records went in runs: each record the
// walk visits appended blank and REPLACEd field by field (values made to
// fit the older format), then marked deleted as the source's is.
bool copy_field_by_field(Session& s, const std::string& alias, const fs::path& made,
                         const fs::path& ref, const CopySpec& spec,
                         const std::vector<uint32_t>& records) {
  const bool older = spec.type == CopyType::Fox2x;
  Table& src = *s.area(alias)->table;
  Structure fields;
  {
    auto t = Table::open(made, OpenMode::Shared, s.errors());
    if (!t) return false;
    fields = t->fields();
  }
  CreateOptions co;
  co.clock = &s.context().clock();
  co.code_page = older ? spec.code_page : src.code_page();
  if (older) co.format = TableFormat::FoxPro2;
  co.sync_at_close = false;
  auto t = Table::create(ref, fields, s.errors(), co);
  if (!t) return false;
  for (uint32_t r : records) {
    if (!s.go(r, alias)) return false;
    std::vector<std::pair<int, Value>> assign;
    for (size_t k = 0; k < fields.size(); ++k) {
      const int i = src.field_index(fields[k].name);
      Value v = src.get(i);
      if (older) v = convert_for_field(v, src.fields()[static_cast<size_t>(i)], fields[k]);
      assign.emplace_back(static_cast<int>(k), std::move(v));
    }
    if (!t->append_blank() || !t->replace(assign)) return false;
    if (src.deleted() && !t->set_deleted(true)) return false;
  }
  return t->write_out();
}

TEST(CopyDerived, RecordsAreTheBytesOfAFieldByFieldCopy) {
  const Source sources[] = {
      {"every older type, 1250",
       {def("NAZWA", 'C', 20), def("KOD_B", 'C', 6, 0, 0x04), def("KWOTA", 'N', 10, 2),
        def("ILE", 'N', 3), def("UL", 'F', 8, 3), def("TIGHT", 'N', 4, 2), def("WIDE", 'N', 20),
        def("DATA", 'D', 8), def("AKT", 'L', 1)},
       text::CodePage::Win1250,
       false},
      {"the same in 852",
       {def("NAZWA", 'C', 20), def("KWOTA", 'N', 10, 2), def("DATA", 'D', 8), def("AKT", 'L', 1)},
       text::CodePage::Cp852,
       false},
      {"newer types and nulls",
       {def("NAZWA", 'C', 20), def("KROTKI", 'V', 10), def("CALK", 'I', 4), def("KASA", 'Y', 8, 4),
        def("DUZY", 'B', 8, 2), def("KIEDY", 'T', 8), def("PUSTY", 'N', 6, 1, 0x02),
        def("KWOTA", 'N', 10, 2)},
       text::CodePage::Win1250,
       false},
      {"with a memo",
       {def("NAZWA", 'C', 20), def("KWOTA", 'N', 10, 2), def("OPIS", 'M', 4), def("DATA", 'D', 8)},
       text::CodePage::Win1250,
       true},
  };
  struct Copy {
    const char* what;
    CopyType type;
    text::CodePage cp;
    std::vector<std::string> fields;
    uint32_t step;  // 0: the whole table
    bool deleted_hidden;
  };
  const Copy copies[] = {
      {"older in 852", CopyType::Fox2x, text::CodePage::Cp852, {}, 0, false},
      {"older in 1250", CopyType::Fox2x, text::CodePage::Win1250, {}, 0, false},
      {"older, deleted hidden", CopyType::Fox2x, text::CodePage::Cp852, {}, 0, true},
      {"older, every third", CopyType::Fox2x, text::CodePage::Cp852, {}, 3, false},
      {"older, fields reordered",
       CopyType::Fox2x,
       text::CodePage::Cp852,
       {"kwota", "nazwa"},
       0,
       false},
      {"table, fields reordered",
       CopyType::Table,
       text::CodePage::Win1250,
       {"kwota", "nazwa"},
       2,
       false},
      {"table, some fields", CopyType::Table, text::CodePage::Win1250, {"nazwa", "kwota"}, 0, true},
  };
  constexpr uint32_t kRecords = 2600;  // past one run of records
  for (const Source& src : sources) {
    for (const Copy& c : copies) {
      SCOPED_TRACE(std::string(src.what) + " / " + c.what);
      testkit::TempDir dir;
      Context cx{std::make_shared<TestClock>()};
      cx.set_data_dir(dir.path());
      Session& s = attach_session(cx);
      // The large value that fits no older field is a case of its own.
      Source fits = src;
      std::erase_if(fits.fields, [&](const FieldDef& f) {
        return f.name == "DUZY" && c.type == CopyType::Fox2x;
      });
      make_source(dir / "src.dbf", fits, kRecords, cx.clock());
      if (HasFailure()) return;
      UseOptions uo;
      uo.alias = "SRC";
      ASSERT_TRUE(s.use(dir / "src.dbf", uo)) << cx.errors().last().message;
      s.deleted_hidden = c.deleted_hidden;
      std::vector<uint32_t> visited;
      for (uint32_t r = 1; r <= kRecords; ++r)
        if ((c.step == 0 || r % c.step == 0) && !(c.deleted_hidden && r % 7 == 0))
          visited.push_back(r);
      CopySpec spec;
      spec.type = c.type;
      spec.code_page = c.cp;
      spec.fields = c.fields;
      EveryNth nth(s, "SRC", c.step);
      if (c.step) spec.walk = &nth;
      ASSERT_TRUE(copy_to(s, "SRC", dir / "made.dbf", spec)) << cx.errors().last().message;
      ASSERT_TRUE(copy_field_by_field(s, "SRC", dir / "made.dbf", dir / "ref.dbf", spec, visited))
          << cx.errors().last().message;
      const std::string made = testkit::read_file(dir / "made.dbf"), ref = testkit::read_file(dir / "ref.dbf");
      ASSERT_EQ(made.size(), ref.size());
      ASSERT_GT(made.size(), visited.size());
      size_t first = 0;
      while (first < made.size() && made[first] == ref[first]) ++first;
      EXPECT_EQ(first, made.size()) << "first byte that differs";
      EXPECT_EQ(testkit::read_file(dir / "made.fpt"), testkit::read_file(dir / "ref.fpt"));
      EXPECT_EQ(fs::exists(dir / "made.fpt"), src.memo && c.fields.empty());
    }
  }
}

TEST(CopyDerived, AValueThatDoesNotFitStopsWhereTheFieldByFieldCopyStops) {
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(dir.path());
  Session& s = attach_session(cx);
  // Record 3's DUZY (1e300) fits no N(20) of the older format.
  make_source(dir / "src.dbf",
              {"", {def("NAZWA", 'C', 20), def("DUZY", 'B', 8, 2)}, text::CodePage::Win1250, false},
              20, cx.clock());
  UseOptions uo;
  uo.alias = "SRC";
  ASSERT_TRUE(s.use(dir / "src.dbf", uo));
  s.deleted_hidden = false;
  CopySpec spec;
  spec.type = CopyType::Fox2x;
  spec.code_page = text::CodePage::Cp852;
  EXPECT_FALSE(copy_to(s, "SRC", dir / "made.dbf", spec));
  const ErrorEvent made_error = cx.errors().last();
  EXPECT_EQ(made_error.number, err::kNumericOverflow);
  EXPECT_FALSE(copy_field_by_field(s, "SRC", dir / "made.dbf", dir / "ref.dbf", spec, {1, 2, 3}));
  EXPECT_EQ(cx.errors().last().message, made_error.message);
  const std::string made = testkit::read_file(dir / "made.dbf");
  EXPECT_EQ(made, testkit::read_file(dir / "ref.dbf"));
  auto t = Table::open(dir / "made.dbf", OpenMode::Shared, cx.errors());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->record_count(), 3u);  // two copied, the third appended blank
}

TEST(CopyDerived, NoCopyOntoATableOpenInTheSessionUnderAnyName) {
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(dir.path());
  Session& s = attach_session(cx);
  fs::create_directories(dir / "sub");
  ASSERT_TRUE(s.create(dir / "src.dbf", {def("KOD", 'N', 4)}, "SRC"));
  ASSERT_TRUE(s.append_blank());
  s.select(0);
  ASSERT_TRUE(s.create(dir / "other.dbf", {def("KOD", 'N', 4)}, "OTHER"));
  ASSERT_EQ(::link((dir / "other.dbf").c_str(), (dir / "linked.dbf").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "other.dbf").c_str(), (dir / "sub" / "symlink.dbf").c_str()), 0);
  struct Case {
    fs::path dest;
    bool refused;
  } cases[] = {
      {dir / "src.dbf", true},
      {dir / "sub" / ".." / "other.dbf", true},
      {dir / "." / "other.dbf", true},
      {dir / "linked.dbf", true},
      {dir / "sub" / "symlink.dbf", true},
      {dir / "sub" / ".." / "new.dbf", false},
      {dir / "other.dbf.bak", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest.string());
    const int before = cx.errors().count();
    EXPECT_EQ(copy_to(s, "SRC", c.dest, {}), !c.refused);
    if (c.refused) {
      ASSERT_GT(cx.errors().count(), before);
      EXPECT_EQ(cx.errors().last().number, err::kFileInUse);
    }
  }
  EXPECT_EQ(s.reccount("OTHER"), 0u);
  EXPECT_EQ(s.reccount("SRC"), 1u);
}

}  // namespace
}  // namespace qel::store
