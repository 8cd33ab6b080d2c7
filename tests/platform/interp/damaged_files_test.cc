// Statements over a damaged index or memo file: the handler hears the error
// number, a walk stops where the damage is, and qelsh ends with status 1.
#include <algorithm>
#include <string>
#include <vector>

#include "interp_fixture.h"
#include "platform/store/byte_order.h"

namespace qel::interp {
namespace {

using store::get_be32;
using store::get_le32;
using store::put_le32;

constexpr int kRecords = 200;
constexpr size_t kHeader = 32 + 3 * 32 + 1 + 263, kRecord = 1 + 10 + 5 + 4, kMemoAt = 16;

// The offsets of the only tag's leaves, left to right, read off the bytes.
std::vector<uint32_t> leaves_of(const std::string& b, int key_len) {
  const uint32_t toc_root = get_le32(b.data());
  const uint32_t header = get_le32(b.data() + toc_root + 24) & 0xFFFF;
  uint32_t n = get_le32(b.data() + header);
  while (!(b[n] & 2)) n = get_be32(b.data() + n + 12 + key_len + 4);
  std::vector<uint32_t> out;
  for (; n != 0xFFFFFFFF && out.size() < 1000; n = get_le32(b.data() + n + 8)) out.push_back(n);
  return out;
}

class DamagedFiles : public InterpTest {
 protected:
  void SetUp() override {
    ok({"CREATE TABLE t (k C(10), n N(5), m M)"});
    for (int i = 1; i <= kRecords; ++i) {
      const std::string n = std::to_string(i);
      ok({"APPEND BLANK", "REPLACE k WITH 'K" + std::to_string(1000 + i) + "', n WITH " + n +
                              ", m WITH 'memo " + n + "'"});
    }
    ok({"INDEX ON k TAG k", "USE"});
    cx.errors().set_handler([this](const ErrorEvent& e) {
      heard.push_back(e.number);
      return ErrorAction::Continue;
    });
  }
  // The error numbers heard while `statement` ran.
  std::vector<int> run(const std::string& statement) {
    heard.clear();
    interp->run(statement);
    return heard;
  }
  static bool has(const std::vector<int>& v, int number) {
    return std::find(v.begin(), v.end(), number) != v.end();
  }
  // The first leaf's right link pointing to itself.
  void loop_first_leaf() {
    std::string b = testkit::read_file(dir / "t.cdx");
    const std::vector<uint32_t> leaves = leaves_of(b, 10);
    ASSERT_GE(leaves.size(), 2u);
    put_le32(&b[leaves[0] + 8], leaves[0]);
    testkit::write_file(dir / "t.cdx", b);
  }

  std::vector<int> heard;
};

TEST_F(DamagedFiles, ALeafPointingToItselfStopsEveryOrderedWalk) {
  loop_first_leaf();
  ok({"USE t ORDER k"});
  struct Case {
    const char* before;  // runs without an error
    const char* statement;
  } cases[] = {
      {"", "COUNT TO c"},     {"", "SUM n TO s"},         {"", "LOCATE FOR n = 199"},
      {"GO TOP", "SKIP 150"}, {"GO BOTTOM", "SKIP -150"}, {"", "LIST OFF n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    if (*c.before) {
      EXPECT_EQ(run(c.before), std::vector<int>{});
    }
    EXPECT_EQ(run(c.statement), std::vector<int>{err::kTableDamaged});
  }
  EXPECT_EQ(run("USE"), std::vector<int>{});
}

// The handler's repair closes every table while a walk is on it: the walk
// and its command stop there, touching nothing of the closed area.
TEST_F(DamagedFiles, AHandlerClosingTheTablesEndsTheWalk) {
  loop_first_leaf();
  cx.errors().set_handler([this](const ErrorEvent& e) {
    heard.push_back(e.number);
    if (e.number == err::kTableDamaged) cx.session->close_all();
    return ErrorAction::Continue;
  });
  const char* statements[] = {
      "COUNT TO c", "SUM n TO s",    "LOCATE FOR n = 199", "LIST OFF n", "REPLACE ALL n WITH n + 1",
      "DELETE ALL", "COPY TO kopia", "SKIP 150",
  };
  const std::string dbf = testkit::read_file(dir / "t.dbf"),
                    cdx = testkit::read_file(dir / "t.cdx");
  for (const char* st : statements) {
    SCOPED_TRACE(st);
    testkit::write_file(dir / "t.dbf", dbf);
    testkit::write_file(dir / "t.cdx", cdx);
    ok({"USE t ORDER k"});
    heard.clear();
    EXPECT_FALSE(interp->run(st));
    EXPECT_EQ(heard, std::vector<int>{err::kTableDamaged});
    EXPECT_TRUE(cx.session->used_areas().empty());
  }
  lines();
}

TEST_F(DamagedFiles, DamagedMemosGiveError41) {
  struct Case {
    const char* what;
    const char* file;
    size_t at;
    size_t cut;  // 0: a pointer of record 5 set to `at`
  };
  const Case cases[] = {
      {"pointer past the end", "t.dbf", 99999, 0},
      {"pointer into the header", "t.dbf", 2, 0},
      {"memo file cut", "t.fpt", 0, 512 + 64 * 3 + 4},
  };
  const std::string dbf = testkit::read_file(dir / "t.dbf"),
                    fpt = testkit::read_file(dir / "t.fpt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::write_file(dir / "t.dbf", dbf);
    testkit::write_file(dir / "t.fpt", fpt);
    std::string b = testkit::read_file(dir / c.file);
    if (c.cut)
      b.resize(c.cut);
    else
      put_le32(&b[kHeader + 4 * kRecord + kMemoAt], static_cast<uint32_t>(c.at));
    testkit::write_file(dir / c.file, b);
    ok({"USE t EXCLUSIVE", "GO 5"});
    EXPECT_EQ(run("? m"), std::vector<int>{err::kMemoInvalid});
    EXPECT_EQ(run("REPLACE m WITH 'nowy tekst, dłuższy niż ten, który był'"),
              std::vector<int>{err::kMemoInvalid});
    EXPECT_TRUE(has(run("PACK"), err::kMemoInvalid));
    ok({"USE"});
    const std::string after = testkit::read_file(dir / c.file);
    EXPECT_TRUE(after.substr(c.cut ? 0 : kHeader) == b.substr(c.cut ? 0 : kHeader));
  }
}

// A value computed from a damaged memo fails its expression, and a REPLACE
// computing it changes nothing of the record, like any other failed value.
TEST_F(DamagedFiles, AFailedMemoReadChangesNothing) {
  std::string b = testkit::read_file(dir / "t.fpt");
  b.resize(512 + 64 * 3 + 4);
  testkit::write_file(dir / "t.fpt", b);
  const char* statements[] = {
      "REPLACE k WITH LEFT(m, 5)",
      "REPLACE n WITH 999, k WITH m",
      "REPLACE n WITH 999, k WITH 'x' + t.m",
      "REPLACE ALL n WITH LEN(m) FOR RECNO() = 5",
  };
  ok({"USE t", "GO 5"});
  const std::string dbf = testkit::read_file(dir / "t.dbf");
  for (const char* st : statements) {
    SCOPED_TRACE(st);
    ok({"GO 5"});
    EXPECT_EQ(run(st), std::vector<int>{err::kMemoInvalid});
    EXPECT_EQ(testkit::read_file(dir / "t.dbf"), dbf);
    EXPECT_EQ(eval("k"), Value(std::string("K1005     ")));
    EXPECT_EQ(eval("n"), Value(5.0, 0));
  }
  lines();
  EXPECT_EQ(run("? LEN(m)"), std::vector<int>{err::kMemoInvalid});
  EXPECT_EQ(run("? 'x' + m"), std::vector<int>{err::kMemoInvalid});
  EXPECT_EQ(lines(), std::vector<std::string>{});
}

TEST_F(DamagedFiles, QelshEndsWithStatus1) {
  const std::string dbf = testkit::read_file(dir / "t.dbf");
  loop_first_leaf();
  std::string b = dbf;
  put_le32(&b[kHeader + 4 * kRecord + kMemoAt], 99999);
  testkit::write_file(dir / "t.dbf", b);
  struct Case {
    const char* statements;
    int number;
  } cases[] = {
      {"USE t ORDER k; COUNT TO c; ? 'dalej'", err::kTableDamaged},
      {"USE t; GO 5; ? m; ? 'dalej'", err::kMemoInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    std::string out;
    const std::string cmd = "cd '" + dir.path().string() + "' && '" + QEL_QELSH + "' -c \"" +
                            c.statements + "\" 2>stderr.txt";
    EXPECT_EQ(testkit::run_command(cmd, &out, 60), 1);
    const std::string err = testkit::read_file(dir / "stderr.txt");
    EXPECT_EQ(err.rfind("error " + std::to_string(c.number) + ": ", 0), 0u) << err;
    EXPECT_EQ(out.find("dalej"), std::string::npos) << out;
  }
}

// With the global error handler its repair closes the tables under the
// walk: the run ends there with status 1, it does not crash.
TEST_F(DamagedFiles, QelshWithTheHandlerEndsAfterTheRepair) {
#ifdef QEL_QELSH_PLATFORM_ONLY
  GTEST_SKIP() << "qelsh built without the system's procedures";
#endif
  loop_first_leaf();
  for (const char* st : {"COUNT TO c", "REPLACE ALL n WITH n + 1", "LIST OFF n"}) {
    SCOPED_TRACE(st);
    std::string out;
    const std::string cmd = "cd '" + dir.path().string() + "' && '" + QEL_QELSH +
                            "' -e --answer yes -c \"USE t ORDER k; " + st +
                            "; ? 'dalej'\" 2>stderr.txt";
    EXPECT_EQ(testkit::run_command(cmd, &out, 60), 1);
    EXPECT_EQ(out.find("dalej"), std::string::npos) << out;
    const std::string err = testkit::read_file(dir / "stderr.txt");
    EXPECT_NE(err.find("error 2091: "), std::string::npos) << err;
    // The repair left a whole table and index: the next run walks them.
    loop_first_leaf();
  }
}

}  // namespace
}  // namespace qel::interp
