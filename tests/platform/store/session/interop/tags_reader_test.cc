// The structural index that the session keeps through appends, replaces,
// deletes and a pack, read by an independent reader (Perl's XBase::Index):
// every character tag lists every record it should, in byte order, with the
// right record numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

// Runs the script on the index file and the named tags, then parses what it prints: a "tag X" line
// starts a tag, "end" and "tags ..." lines are skipped, and other lines are a key, a tab and a
// record number. Entries stay in the order printed, so the caller checks order as well as content.
std::map<std::string, std::vector<std::pair<std::string, uint32_t>>> read_tags(
    const std::filesystem::path& cdx, const std::vector<std::string>& tags) {
  std::string cmd = "perl " QEL_SOURCE_DIR "/tests/platform/store/cdx/interop/xbase_tags.pl '" +
                    cdx.string() + "'";
  for (auto& t : tags) cmd += " " + t;
  std::string out;
  EXPECT_EQ(testkit::run_command(cmd, &out, 60), 0) << out;
  std::map<std::string, std::vector<std::pair<std::string, uint32_t>>> got;
  std::istringstream in(out);
  std::string line, tag;
  while (std::getline(in, line)) {
    if (line.rfind("tag ", 0) == 0)
      tag = line.substr(4);
    else if (line == "end" || line.rfind("tags ", 0) == 0)
      continue;
    else {
      // The last tab is the separator, so a key that holds a tab itself stays whole.
      size_t tab = line.rfind('\t');
      got[tag].emplace_back(line.substr(0, tab),
                            static_cast<uint32_t>(std::stoul(line.substr(tab + 1))));
    }
  }
  return got;
}

TEST(TagsReader, IndependentReaderSeesEveryKeyAfterChanges) {
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(dir.path());
  Session& s = attach_session(cx);
  Structure st = {
      {"KOD", 'N', 6, 0}, {"NAZWA", 'C', 20, 0}, {"DATA", 'D', 8, 0}, {"STATUS", 'C', 1, 0}};
  ASSERT_TRUE(s.create("ruch", st, "RUCH"));
  WorkArea& wa = *s.cur();
  ASSERT_TRUE(s.index_on(wa, "KODDATA", "STR(kod,6)+DTOS(data)"));
  ASSERT_TRUE(s.index_on(wa, "NAZWA", "UPPER(nazwa)"));
  ASSERT_TRUE(s.index_on(wa, "NOWE", "UPPER(nazwa)", "status=\"N\""));
  const char* names[] = {"śruba", "Łożysko", "opaska", "zawór", "Ćwiek", "adapter", "żarówka"};
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(s.append_blank());
    // The dates are all valid, as the day runs from 1 to 28. STATUS is N when i divides by 3, so
    // NOWE starts with 1000 of the 3000 records.
    ASSERT_TRUE(
        s.replace({}, {{"kod", Value(i % 97)},
                       {"nazwa", Value(std::string(names[i % 7]) + " " + std::to_string(i))},
                       {"data", Value(*Date::from_ymd(2024, 1 + i % 12, 1 + i % 28))},
                       {"status", Value(i % 3 ? " " : "N")}}));
  }
  // Moves keys in NAZWA and NOWE, and brings records with a blank status into NOWE.
  for (uint32_t r = 5; r <= 3000; r += 7) {
    s.go(r);
    s.replace({}, {{"nazwa", Value("zmiana " + std::to_string(r))}, {"status", Value("N")}});
  }
  for (uint32_t r = 3; r <= 3000; r += 11) {
    s.go(r);
    s.delete_record();
  }
  // Packing out the deleted records renumbers those after them, so the tags must hold the new
  // numbers.
  ASSERT_TRUE(s.pack());
  // 500 is above the codes given so far (0 to 96), so these keys move to the end of KODDATA.
  for (uint32_t r = 2; r <= s.reccount(); r += 13) {
    s.go(r);
    s.replace({}, {{"kod", Value(500)}});
  }
  s.close_all();

  // What each tag should hold, computed from the table.
  ASSERT_TRUE(s.use("ruch"));
  std::map<std::string, std::vector<std::pair<std::string, uint32_t>>> want;
  s.scan(*s.cur(), [&] {
    uint32_t r = s.recno();
    char kod[16];
    // Pads as STR(kod,6) does: 7 becomes five blanks and a 7, so byte order is number order.
    std::snprintf(kod, sizeof kod, "%6d", static_cast<int>(s.field({}, "KOD")->number()));
    std::string name =
        text::from_utf8(text::upper(s.field({}, "NAZWA")->text()), text::CodePage::Win1250);
    want["KODDATA"].emplace_back(std::string(kod) + s.field({}, "DATA")->date().dtos(), r);
    want["NAZWA"].emplace_back(name, r);
    if (s.field({}, "STATUS")->text() == "N") want["NOWE"].emplace_back(name, r);
    return true;
  });
  s.close_all();
  // Strings compare as unsigned bytes, so Win1250 letters above 127 follow ASCII; equal keys, such
  // as code 500 on one date, go by record number.
  for (auto& [tag, v] : want) std::sort(v.begin(), v.end());
  auto got = read_tags(dir / "ruch.cdx", {"KODDATA", "NAZWA", "NOWE"});
  for (auto& [tag, v] : want) {
    // A tag missing from the output gives an empty list here, which fails the size check.
    std::vector<std::pair<std::string, uint32_t>> g = got[tag];
    // The reader gives text keys without their trailing blanks, in the file's bytes.
    for (auto& e : v) e.first.erase(e.first.find_last_not_of(' ') + 1);
    for (auto& e : g) e.first.erase(e.first.find_last_not_of(' ') + 1);
    ASSERT_EQ(g.size(), v.size()) << tag;
    EXPECT_EQ(g, v) << tag;
  }
}

}  // namespace
}  // namespace qel::store
