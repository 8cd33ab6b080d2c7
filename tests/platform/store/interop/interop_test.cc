// The store against independent peers (python3-dbf, python3-dbfread):
// what we write they read exactly, what they write we read exactly.
#include <gtest/gtest.h>

#include "platform/store/dbc.h"
#include "platform/store/dbf_invariants.h"
#include "platform/store/interop/peers.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}
DateTime at(Date d, int h, int mi, int s, int ms = 0) {
  return DateTime(d, ((h * 60 + mi) * 60 + s) * 1000 + ms);
}

// The long-text form of the dumps (see peers.h).
std::string long_text(const std::string& utf8) {
  unsigned long sum = 0;
  for (unsigned char c : utf8) sum += c;
  return "<len=" + std::to_string(text::length(utf8)) + " sum=" + std::to_string(sum) +
         " head=" + text::left(utf8, 10) + " tail=" + text::right(utf8, 10) + ">";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class InteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!peers::have_module("dbfread") || !peers::have_module("dbf"))
      GTEST_SKIP() << "python3-dbf / python3-dbfread not installed";
  }
  std::unique_ptr<Table> make(const std::string& name, const Structure& s, CreateOptions co = {}) {
    co.clock = &clock;
    auto t = Table::create(dir / name, s, errors, co);
    EXPECT_TRUE(t) << errors.last().message;
    return t;
  }
  void append(Table& t, const std::vector<std::pair<int, Value>>& values) {
    ASSERT_TRUE(t.append_blank());
    ASSERT_TRUE(t.replace(values)) << errors.last().message;
  }
  std::vector<std::string> lines(const std::string& dump) {
    std::vector<std::string> out;
    size_t a = 0;
    while (a < dump.size()) {
      size_t b = dump.find('\n', a);
      if (b == std::string::npos) b = dump.size();
      out.push_back(dump.substr(a, b - a));
      a = b + 1;
    }
    return out;
  }

  testkit::TempDir dir;
  ErrorSink errors;
  TestClock clock{at(ymd(2024, 3, 5), 10, 0, 0)};
};

// --- 1. store writes, peers read

TEST_F(InteropTest, PeersReadEveryTypeWeWrite) {
  const Structure s = {{"C", 'C', 254, 0}, {"N", 'N', 12, 3}, {"F", 'F', 10, 2},
                       {"D", 'D', 8, 0},   {"T", 'T', 8, 0},  {"L", 'L', 1, 0},
                       {"I", 'I', 4, 0},   {"Y", 'Y', 8, 4},  {"B", 'B', 8, 2}};
  std::string polish = "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ";
  std::string wide = text::pad_right(polish, 254, 'x');
  {
    auto t = make("types.dbf", s);
    append(*t, {{0, Value(wide)},
                {1, Value(-12345.678)},
                {2, Value(-0.5)},
                {3, Value(ymd(2024, 2, 29))},
                {4, Value(at(ymd(2024, 2, 29), 0, 0, 0))},
                {5, Value(true)},
                {6, Value(INT32_MIN)},
                {7, Value(900719925474.0991)},
                {8, Value(-1.25)}});
    append(*t, {{0, Value("")},
                {5, Value(false)},
                {6, Value(INT32_MAX)},
                {4, Value(at(ymd(1999, 12, 31), 23, 59, 59, 999))},
                {7, Value(-0.0001)},
                {8, Value(1e-300)}});
    ASSERT_TRUE(t->append_blank());  // blank: empty date, empty logical
  }
  std::string row1 = "C=" + long_text(wide) +
                     "|N=-12345.678|F=-0.5|D=2024-02-29|T=2024-02-29T00:00:00.000|L=T"
                     "|I=-2147483648|Y=900719925474.0991|B=-1.25";
  EXPECT_EQ(lines(peers::dbfread_dump(dir.path(), dir / "types.dbf")),
            (std::vector<std::string>{
                row1,
                "C=|N=None|F=None|D=None|T=1999-12-31T23:59:59.999|L=F|I=2147483647|Y=-0.0001"
                "|B=1e-300",
                "C=|N=None|F=None|D=None|T=None|L=None|I=0|Y=0|B=0.0"}));
  // python3-dbf keeps the padding of text.
  std::string blank = "C=" + long_text(std::string(254, ' '));
  EXPECT_EQ(lines(peers::pydbf_dump(dir.path(), dir / "types.dbf")),
            (std::vector<std::string>{
                row1,
                blank + "|N=None|F=None|D=None|T=1999-12-31T23:59:59.999|L=F|I=2147483647"
                        "|Y=-0.0001|B=1e-300",
                blank + "|N=None|F=None|D=None|T=None|L=None|I=0|Y=0|B=0.0"}));
  EXPECT_EQ(check_dbf_invariants(dir / "types.dbf"), "");
}

TEST_F(InteropTest, PeersReadMemosAcrossBlockBoundaries) {
  // Block size 64: lengths around one block (data + 8-byte header) and a long chain.
  const std::vector<std::string> memos = {"", "a", std::string(56, 'b'), std::string(64, 'c'),
                                          std::string(100 * 1024, 'd') + "ąęź"};
  {
    auto t = make("memo.dbf", {{"K", 'N', 3, 0}, {"M", 'M', 4, 0}});
    for (size_t i = 0; i < memos.size(); ++i)
      append(*t, {{0, Value(static_cast<int>(i))}, {1, Value(memos[i])}});
    ASSERT_TRUE(t->read(2));
    ASSERT_TRUE(t->set_deleted(true));
  }
  auto expect_line = [&](size_t i) {
    std::string m = memos[i].size() > 80 ? long_text(memos[i]) : memos[i];
    return "K=" + std::to_string(i) + "|M=" + m;
  };
  std::vector<std::string> want = {"K=0|M=None", expect_line(2), expect_line(3), expect_line(4),
                                   "deleted|" + expect_line(1)};
  EXPECT_EQ(lines(peers::dbfread_dump(dir.path(), dir / "memo.dbf")), want);
  want[0] = "K=0|M=";  // python3-dbf gives "" for an empty memo
  EXPECT_EQ(lines(peers::pydbf_dump(dir.path(), dir / "memo.dbf")), want);
  EXPECT_EQ(check_dbf_invariants(dir / "memo.dbf"), "");
}

// --- 2. peers write, store reads

// A python3-dbf script run in the test folder.
#define PYDBF(body) "import dbf, datetime, decimal\n" body

TEST_F(InteropTest, WeReadPythonDbfTablesOfEveryType) {
  std::string out;
  ASSERT_EQ(peers::run_python(dir.path(), PYDBF(R"PY(
t = dbf.Table('peer.dbf', 'nazwa C(30); ilosc N(10,2); waga F(8,3); data D; czas T; ok L; '
              'opis M; licznik I; cena Y; kurs B', dbf_type='vfp', codepage='cp1250')
t.open(dbf.READ_WRITE)
t.append(('Żółć gęślą jaźń ĄĘŁŃŚŹŻ', -1234.5, 3.25, datetime.date(2024, 2, 29),
          datetime.datetime(2024, 2, 29, 23, 59, 59, 999000), True, 'Notatka ąę\r\nźż',
          -2147483647, decimal.Decimal('922337203685477.5807'), 1.5))
t.append(('b', 0, 0, None, None, False, '', 2147483646, decimal.Decimal('-0.0001'), -2.5))
t.append()
for r in t:
    if r.nazwa.strip() == 'b':
        with r:
            r.opis = 'zmieniona ' * 50
        dbf.delete(r)
t.close()
)PY"),
                              {}, &out),
            0)
      << out;
  auto t = Table::open(dir / "peer.dbf", OpenMode::Shared, errors);
  ASSERT_TRUE(t) << errors.last().message;
  ASSERT_EQ(t->record_count(), 3u);
  ASSERT_TRUE(t->read(1));
  EXPECT_EQ(t->get(0).text(), text::pad_right("Żółć gęślą jaźń ĄĘŁŃŚŹŻ", 30));
  EXPECT_DOUBLE_EQ(t->get(1).number(), -1234.5);
  EXPECT_DOUBLE_EQ(t->get(2).number(), 3.25);
  EXPECT_EQ(t->get(3).date(), ymd(2024, 2, 29));
  EXPECT_EQ(t->get(4).datetime(), at(ymd(2024, 2, 29), 23, 59, 59, 999));
  EXPECT_TRUE(t->get(5).logical());
  EXPECT_EQ(t->get(6).text(), "Notatka ąę\r\nźż");
  EXPECT_EQ(t->get(7).number(), -2147483647);
  EXPECT_DOUBLE_EQ(t->get(8).number(), 922337203685477.5807);  // nearest double
  EXPECT_EQ(t->get(9).number(), 1.5);
  ASSERT_TRUE(t->read(2));
  EXPECT_TRUE(t->deleted());
  EXPECT_EQ(t->get(6).text(), repeat("zmieniona ", 50));
  EXPECT_DOUBLE_EQ(t->get(8).number(), -0.0001);
  ASSERT_TRUE(t->read(3));  // python3-dbf's blank record: '?' logical, 0-length memo
  EXPECT_FALSE(t->get(5).logical());
  EXPECT_EQ(t->get(6).text(), "");
  EXPECT_TRUE(t->get(3).date().empty());
  EXPECT_TRUE(t->get(4).datetime().empty());
  EXPECT_EQ(errors.count(), 0) << errors.last().message;
}

TEST_F(InteropTest, WeReadPythonDbfNulls) {
  std::string out;
  ASSERT_EQ(peers::run_python(dir.path(), PYDBF(R"PY(
t = dbf.Table('nulls.dbf', 'a C(5) null; b N(5,1) null; c M null; d D null', dbf_type='vfp',
              codepage='cp1250')
t.open(dbf.READ_WRITE)
t.append(('x', dbf.Null, dbf.Null, datetime.date(2020, 1, 2)))
t.append((dbf.Null, 1.5, 'memo', dbf.Null))
t.close()
)PY"),
                              {}, &out),
            0)
      << out;
  auto t = Table::open(dir / "nulls.dbf", OpenMode::Shared, errors);
  ASSERT_TRUE(t) << errors.last().message;
  ASSERT_TRUE(t->read(1));
  EXPECT_EQ(t->get(0).text(), "x    ");
  EXPECT_TRUE(t->get(1).is_null());
  EXPECT_TRUE(t->get(2).is_null());
  EXPECT_EQ(t->get(3).date(), ymd(2020, 1, 2));
  ASSERT_TRUE(t->read(2));
  EXPECT_TRUE(t->get(0).is_null());
  EXPECT_EQ(t->get(1).number(), 1.5);
  EXPECT_EQ(t->get(2).text(), "memo");
  EXPECT_TRUE(t->get(3).is_null());
}

TEST_F(InteropTest, WeReadPythonDbfDBase3WithDbtMemos) {
  std::string out;
  ASSERT_EQ(peers::run_python(dir.path(), PYDBF(R"PY(
t = dbf.Table('d3.dbf', 'a C(5); n N(6,2); m M', dbf_type='db3', codepage='cp852')
t.open(dbf.READ_WRITE)
t.append(('ąęż', -1.5, 'pamięć dBase ' * 100))
t.append(('b', 2, ''))
t.close()
)PY"),
                              {}, &out),
            0)
      << out;
  OpenOptions oo;
  oo.default_code_page = text::CodePage::Cp852;  // python3-dbf marks 852 as 0x1F, unknown to us
  auto t = Table::open(dir / "d3.dbf", OpenMode::Shared, errors, oo);
  ASSERT_TRUE(t) << errors.last().message;
  EXPECT_EQ(t->type_byte(), 0x83);
  ASSERT_TRUE(t->read(1));
  EXPECT_EQ(t->get(0).text(), "ąęż  ");
  EXPECT_EQ(t->get(1).number(), -1.5);
  EXPECT_EQ(t->get(2).text(), repeat("pamięć dBase ", 100));
  ASSERT_TRUE(t->read(2));
  EXPECT_EQ(t->get(2).text(), "");
}

// --- 3. the invariants checker judges peers' files too

TEST_F(InteropTest, InvariantsCheckerCatchesPythonDbfQuirks) {
  std::string out;
  ASSERT_EQ(peers::run_python(dir.path(), PYDBF(R"PY(
for name, spec in (('plain.dbf', 'a C(5); n N(4,0)'), ('memo.dbf', 'a C(5); m M')):
    t = dbf.Table(name, spec, dbf_type='vfp')
    t.open(dbf.READ_WRITE)
    t.append()
    t.close()
)PY"),
                              {}, &out),
            0)
      << out;
  EXPECT_EQ(check_dbf_invariants(dir / "plain.dbf"), "");
  // python3-dbf leaves the memo flag of byte 28 off.
  EXPECT_EQ(check_dbf_invariants(dir / "memo.dbf"), "memo flag in byte 28\n");
}

// --- 4. nulls and older flavours that we write

TEST_F(InteropTest, PeersReadOurNullFlags) {
  const Structure s = {{"A", 'C', 5, 0, 0x02},
                       {"B", 'N', 5, 1, 0x02},
                       {"M", 'M', 4, 0, 0x02},
                       {"D", 'D', 8, 0, 0x02}};
  {
    auto t = make("nulls.dbf", s);
    append(*t, {{0, Value("x")}, {1, Value()}, {2, Value()}, {3, Value(ymd(2020, 1, 2))}});
    append(*t, {{0, Value()}, {1, Value(1.5)}, {2, Value("memo")}, {3, Value()}});
  }
  // dbfread shows the raw flags: bit n for field n (every field is nullable here).
  std::string raw = peers::dbfread_dump(dir.path(), dir / "nulls.dbf", true);
  EXPECT_NE(raw.find("_NullFlags=b:06"), std::string::npos) << raw;
  EXPECT_NE(raw.find("_NullFlags=b:09"), std::string::npos) << raw;
  EXPECT_EQ(lines(peers::pydbf_dump(dir.path(), dir / "nulls.dbf")),
            (std::vector<std::string>{"A=x    |B=None|M=None|D=2020-01-02",
                                      "A=None|B=1.5|M=memo|D=None"}));
  EXPECT_EQ(check_dbf_invariants(dir / "nulls.dbf"), "");
}

TEST_F(InteropTest, PeersReadOurOlderFlavours) {
  const Structure s = {
      {"NAZWA", 'C', 10, 0}, {"KWOTA", 'N', 8, 2}, {"DATA", 'D', 8, 0}, {"OK", 'L', 1, 0}};
  for (auto cp : {text::CodePage::Cp852, text::CodePage::Win1250}) {
    CreateOptions co;
    co.format = TableFormat::DBase3;
    co.code_page = cp;
    {
      auto t = make("old.dbf", s, co);
      append(
          *t,
          {{0, Value("Łódź")}, {1, Value(-12.5)}, {2, Value(ymd(2023, 12, 31))}, {3, Value(true)}});
    }
    std::string b = testkit::read_file(dir / "old.dbf");
    EXPECT_EQ(static_cast<uint8_t>(b[0]), 0x03);
    EXPECT_EQ(static_cast<uint8_t>(b[29]), cp == text::CodePage::Cp852 ? 0x64 : 0xC8);
    EXPECT_EQ(lines(peers::dbfread_dump(dir.path(), dir / "old.dbf")),
              (std::vector<std::string>{"NAZWA=Łódź|KWOTA=-12.5|DATA=2023-12-31|OK=T"}));
    EXPECT_EQ(check_dbf_invariants(dir / "old.dbf"), "");
  }
  CreateOptions fox;
  fox.format = TableFormat::FoxPro2;
  {
    auto t = make("fox.dbf", {{"NAZWA", 'C', 10, 0}, {"OPIS", 'M', 10, 0}}, fox);
    append(*t, {{0, Value("ąę")}, {1, Value(std::string(300, 'm') + "ż")}});
    append(*t, {{0, Value("pusta")}});
  }
  EXPECT_EQ(static_cast<uint8_t>(testkit::read_file(dir / "fox.dbf")[0]), 0xF5);
  EXPECT_EQ(lines(peers::dbfread_dump(dir.path(), dir / "fox.dbf")),
            (std::vector<std::string>{"NAZWA=ąę|OPIS=" + long_text(std::string(300, 'm') + "ż"),
                                      "NAZWA=pusta|OPIS=None"}));
  EXPECT_EQ(check_dbf_invariants(dir / "fox.dbf"), "");
}

// --- 5. containers

// Decodes the container with dbfread (its .dct given as .fpt, raw) and the
// PROPERTY layout by hand, sharing no code with the store.
TEST_F(InteropTest, PeersReadOurContainer) {
  {
    auto db = Database::create(dir / "qel.dbc", errors);
    ASSERT_TRUE(db) << errors.last().message;
    ASSERT_TRUE(db->create_table("kody", {{"KOD", 'C', 10, 0}, {"NAZWA", 'C', 40, 0}}));
    ASSERT_TRUE(db->add_index_row("kody", "kod"));
  }
  std::filesystem::copy_file(dir / "qel.dbc", dir / "cat.dbf");
  std::filesystem::copy_file(dir / "qel.dct", dir / "cat.fpt");
  std::string out;
  ASSERT_EQ(peers::run_python(dir.path(), R"PY(
import struct, dbfread
t = dbfread.DBF('cat.dbf', raw=True)
for r in t:
    oid = struct.unpack('<i', r['OBJECTID'])[0]
    pid = struct.unpack('<i', r['PARENTID'])[0]
    props = []
    block = struct.unpack('<I', r['PROPERTY'])[0]
    if block:
        with open('cat.fpt', 'rb') as f:
            bs = struct.unpack('>H', f.read(8)[6:8])[0]
            f.seek(block * bs)
            kind, length = struct.unpack('>II', f.read(8))
            data = f.read(length)
        pos = 0
        while pos < len(data):
            n = struct.unpack('<i', data[pos:pos + 4])[0]
            assert data[pos + 4] == 1
            pid_ = struct.unpack('>H', data[pos + 5:pos + 7])[0]
            props.append('%d:%s' % (pid_, data[pos + 7:pos + n].hex()))
            pos += n
    print(oid, pid, r['OBJECTTYPE'].decode().strip(), r['OBJECTNAME'].decode().strip(),
          ','.join(props))
)PY",
                              {}, &out),
            0)
      << out;
  EXPECT_EQ(lines(out),
            (std::vector<std::string>{
                "1 1 Database Database 24:0000000b", "2 1 Database TransactionLog ",
                "3 1 Database StoredProceduresSource ", "4 1 Database StoredProceduresObject ",
                "5 1 Database StoredProceduresDependencies ", "6 1 Table kody 1:6b6f64792e64626600",
                "7 6 Field kod ", "8 6 Field nazwa ", "9 6 Index kod "}));
  // python3-dbf reads the same catalogue (binary memos as bytes).
  auto py = lines(peers::pydbf_dump(dir.path(), dir / "cat.dbf"));
  ASSERT_EQ(py.size(), 9u);
  EXPECT_NE(py[0].find("|PROPERTY=b:0b000000010018"
                       "0000000b|"),
            std::string::npos)
      << py[0];
  EXPECT_NE(py[5].find("|PROPERTY=b:10000000010001"
                       "6b6f64792e64626600|"),
            std::string::npos)
      << py[5];
  // The table's backlink names the container, as the peers see it.
  std::string link;
  ASSERT_EQ(peers::run_python(dir.path(), R"PY(
with open('kody.dbf', 'rb') as f:
    head = f.read(32)
    hl = int.from_bytes(head[8:10], 'little')
    f.seek(hl - 263)
    print(f.read(263).rstrip(b'\0').decode())
)PY",
                              {}, &link),
            0)
      << link;
  EXPECT_EQ(link, "qel.dbc\n");
  EXPECT_EQ(lines(peers::pydbf_dump(dir.path(), dir / "kody.dbf")), std::vector<std::string>{});
}

TEST_F(InteropTest, PerlXBaseReadsTheContainerIndex) {
  if (!peers::have_perl_xbase()) GTEST_SKIP() << "libdbd-xbase-perl not installed";
  {
    auto db = Database::create(dir / "qel.dbc", errors);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->create_table("kody", {{"KOD", 'C', 10, 0}}));
    ASSERT_TRUE(db->create_table("akcyza", {{"X", 'N', 3, 0}}));
    ASSERT_TRUE(db->remove_table("kody"));  // its rows leave the FOR .NOT.DELETED() tags
    ASSERT_TRUE(db->add_index_row("akcyza", "x"));
  }
  std::filesystem::copy_file(dir / "qel.dcx", dir / "cat.cdx");
  EXPECT_EQ(
      lines(peers::xbase_index_dump(dir.path(), dir / "cat.cdx", {"OBJECTTYPE", "OBJECTNAME"})),
      (std::vector<std::string>{
          "OBJECTNAME,OBJECTTYPE", "OBJECTTYPE          1Database#1",
          "OBJECTTYPE          1Database#2", "OBJECTTYPE          1Database#3",
          "OBJECTTYPE          1Database#4", "OBJECTTYPE          1Database#5",
          "OBJECTTYPE          1Table#8", "OBJECTTYPE          8Field#9",
          "OBJECTTYPE          8Index#10", "OBJECTNAME          1Database  database#1",
          "OBJECTNAME          1Database  storedproceduresdependencies#5",
          "OBJECTNAME          1Database  storedproceduresobject#4",
          "OBJECTNAME          1Database  storedproceduressource#3",
          "OBJECTNAME          1Database  transactionlog#2",
          "OBJECTNAME          1Table     akcyza#8", "OBJECTNAME          8Field     x#9",
          "OBJECTNAME          8Index     x#10"}));
}

}  // namespace
}  // namespace qel::store
