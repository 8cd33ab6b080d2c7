// Tables that COPY TO writes, read by an independent reader (python3-dbfread):
// the older format of TYPE FOX2X with its code page, and a current table with
// memos. An empty memo has no block, which the reader gives as None.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/store/interop/peers.h"
#include "platform/interp/interpreter.h"
#include "testkit/temp_dir.h"

namespace qel::interp {
namespace {

constexpr const char* kDump = R"(
import sys
from dbfread import DBF
t = DBF(sys.argv[1], encoding=sys.argv[2], char_decode_errors='strict')
print(hex(t.header.dbversion), t.header.language_driver, ' '.join(t.field_names))
for r in t:
    print('|'.join('' if v is None else str(v).rstrip() for v in r.values()))
)";

class Fox2xPeer : public ::testing::Test {
 protected:
  Fox2xPeer() : cx(std::make_shared<TestClock>()), in(cx) { cx.set_data_dir(dir.path()); }
  void ok(std::initializer_list<std::string> statements) {
    for (const std::string& s : statements)
      ASSERT_TRUE(in.run(s)) << s << ": " << cx.errors().last().message;
  }
  std::string dump(const std::string& file, const std::string& encoding) {
    std::string out;
    int rc = store::peers::run_python(dir.path(), kDump, {file, encoding}, &out);
    EXPECT_EQ(rc, 0) << out;
    return out;
  }
  testkit::TempDir dir;
  Context cx;
  Interpreter in;
};

TEST_F(Fox2xPeer, OlderFormatIn852And1250) {
  ok({"CREATE TABLE src (kod N(4), nazwa C(12), kiedy T, ile I)", "APPEND BLANK",
      "REPLACE kod WITH 7, nazwa WITH 'Gwóźdź ŁĄ', kiedy WITH {^2024-05-06 07:08:09}, ile WITH 3",
      "COPY TO o852 TYPE FOX2X AS 852", "COPY TO o1250 TYPE FOX2X AS 1250"});
  EXPECT_EQ(dump("o852.dbf", "cp852"), "0x3 100 KOD NAZWA KIEDY ILE\n7|Gwóźdź ŁĄ|2024-05-06|3\n");
  EXPECT_EQ(dump("o1250.dbf", "cp1250"), "0x3 200 KOD NAZWA KIEDY ILE\n7|Gwóźdź ŁĄ|2024-05-06|3\n");
}

TEST_F(Fox2xPeer, CopiedTableWithMemos) {
  ok({"CREATE TABLE src (id N(3), opis M)", "APPEND BLANK",
      "REPLACE id WITH 1, opis WITH 'Zażółć gęślą jaźń'", "APPEND BLANK", "REPLACE id WITH 2",
      "COPY TO dst", "COPY TO old TYPE FOX2X"});
  EXPECT_EQ(dump("dst.dbf", "cp1250"), "0x30 200 ID OPIS\n1|Zażółć gęślą jaźń\n2|\n");
  EXPECT_EQ(dump("old.dbf", "cp1250"), "0xf5 200 ID OPIS\n1|Zażółć gęślą jaźń\n2|\n");
}

}  // namespace
}  // namespace qel::interp
