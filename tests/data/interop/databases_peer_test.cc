// Option 2 on an empty data folder, read back by independent programs:
// python3-dbf reads every table with the catalogue's field names, types and
// widths; Perl's XBase::Index lists every tag of every table (by name: it
// shows the tag of tags, which is sorted; the creation sequence is checked
// by the maintenance tests) and reads the keys and filters of tags over
// records written here.
#include <gtest/gtest.h>

#include <sstream>

#include "data/catalogue/catalogue.h"
#include "data/catalogue/database_lists.h"
#include "data/catalogue/tag_list.h"
#include "data/data_fixture.h"
#include "data/maintenance/check_sys.h"
#include "data/register_data.h"
#include "data/tables/append.h"
#include "data/tables/open_table.h"
#include "platform/store/interop/peers.h"

namespace qel::data {
namespace {

namespace peers = store::peers;

class DatabasesPeer : public testing::DataTest {
 protected:
  DatabasesPeer() {
    cx_.vars->declare("test_moto", Value(true));
    register_data(cx_.registry());
    check_sys(cx_, 2);
  }

  // The tables of both lists with the folder they stand in.
  std::vector<std::string> table_paths() {
    std::vector<std::string> out;
    for (auto t : main_tables())
      if (std::find(out.begin(), out.end(), std::string(t)) == out.end()) out.emplace_back(t);
    for (auto t : warehouse_tables()) out.push_back("MAG_01/" + std::string(t));
    return out;
  }
  static std::string table_of(const std::string& path) {
    return path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  }
};

TEST_F(DatabasesPeer, PythonDbfReadsEveryTableAsTheCatalogueSays) {
  const std::string script = R"PY(
import dbf, sys
for name in sys.argv[1:]:
    t = dbf.Table(name + '.DBF')
    t.open(dbf.READ_ONLY)
    parts = []
    for f in t.field_names:
        kind, length, dec = t.field_info(f)[:3]
        kind = kind if isinstance(kind, str) else chr(kind)
        parts.append('%s,%s,%d,%d' % (f.upper(), kind, length, dec))
    print(name + '|' + ';'.join(parts))
    t.close()
)PY";
  std::vector<std::string> paths = table_paths();
  std::string out;
  ASSERT_EQ(peers::run_python(dir_.path(), script, paths, &out), 0) << out;
  std::istringstream lines(out);
  std::string line;
  size_t seen = 0;
  while (std::getline(lines, line)) {
    std::string path = line.substr(0, line.find('|'));
    std::string want;
    for (const auto& f : structure_of(table_of(path))) {
      int len = f.type == 'M' ? 4 : f.len;  // a memo field holds a 4-byte block number
      if (!want.empty()) want += ";";
      want += f.name + "," + f.type + "," + std::to_string(len) + "," + std::to_string(f.dec);
    }
    EXPECT_EQ(line.substr(line.find('|') + 1), want) << path;
    ++seen;
  }
  EXPECT_EQ(seen, paths.size());
}

TEST_F(DatabasesPeer, XBaseListsEveryTagOfEveryTable) {
  std::filesystem::path script = dir_ / "tags.pl";
  testkit::write_file(script, R"PL(
use strict;
use XBase::Index;
for my $f (@ARGV) {
  next unless -e "$f.cdx" or -e "$f.CDX";
  my $file = -e "$f.cdx" ? "$f.cdx" : "$f.CDX";
  my $idx = XBase::Index->new($file, 'type' => 'C') or die XBase::Index->errstr;
  print "$f|", join(',', sort map { lc } $idx->tags), "\n";
}
)PL");
  std::string cmd = std::string(peers::kPerl) + " " + peers::quote(script.string());
  for (const auto& p : table_paths()) cmd += " " + peers::quote((dir_ / p).string());
  std::string out;
  ASSERT_EQ(testkit::run_command(cmd + " 2>&1", &out, peers::kTimeoutSeconds), 0) << out;
  std::map<std::string, std::string> listed;  // by table name; tables of both lists agree
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line))
    listed[line.substr(line.rfind('/') + 1, line.find('|') - line.rfind('/') - 1)] =
        line.substr(line.find('|') + 1);
  for (const auto& p : table_paths()) {
    std::vector<std::string> names;
    for (const Tag& t : tags_of(table_of(p))) names.push_back(t.name);
    std::sort(names.begin(), names.end());
    std::string want;
    for (const auto& n : names) want += (want.empty() ? "" : ",") + n;
    EXPECT_EQ(listed[table_of(p)], want) << p;
  }
}

TEST_F(DatabasesPeer, XBaseReadsTheKeysOfTagsOverRecords) {
  DbcRequest r;
  r.baza = "QEL";
  r.a_plik = "cennik";
  r.ali = "CN";
  ASSERT_TRUE(open_dbc(cx_, r));
  const std::tuple<int, const char*, const char*> cards[] = {
      {12, "ab-12", " "}, {3, "Zestaw-1", "Z"}, {100, "óbręcz", " "}};
  for (auto [indeks, kod, zestaw] : cards) {
    app_bl(cx_);
    ASSERT_TRUE(cx_.session->replace(
        "", {{"indeks", Value(indeks)}, {"kod_prod", Value(kod)}, {"zestaw", Value(zestaw)}}));
  }
  cx_.session->close_all();
  std::string out =
      peers::xbase_index_dump(dir_.path(), dir_ / "CENNIK.CDX", {"CENNIK1", "CENNIK2", "CENNIK8"});
  // Keys are Windows-1250 bytes: "óbręcz" in upper case is "ÓBRĘCZ".
  std::string ob =
      "\xD3"
      "BR\xCA"
      "CZ";
  EXPECT_NE(out.find("CENNIK1        3#2\nCENNIK1       12#1\nCENNIK1      100#3\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("CENNIK2 AB-12#1\nCENNIK2 ZESTAW-1#2\nCENNIK2 " + ob + "#3\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("CENNIK8 ZESTAW-1#2\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("CENNIK8 AB-12"), std::string::npos) << "the filter keeps kits only";
}

}  // namespace
}  // namespace qel::data
