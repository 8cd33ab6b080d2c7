// BLOK_NIP.TXT read into blok_nip: at most 5000 numbers, short lines skipped,
// each line a 30-character field in its key form.
#include "shell/startup/blocked_nips.h"

#include <string>

#include "startup_fixture.h"

namespace qel::shell::startup {
namespace {

class BlockedNips : public StartupTest {
 protected:
  void SetUp() override { cx.set_data_dir(tmp.path()); }
  std::string row(int n) { return cx.vars->array("blok_nip")->at(n, 1)->text(); }
};

TEST_F(BlockedNips, TheFirst5000OfMoreAreStored) {
  std::string text;
  for (int i = 0; i < 6000; ++i) text += std::to_string(1000000000 + i) + "\r\n";
  testkit::write_file(tmp / "blok_nip.txt", text);
  EXPECT_EQ(load_blocked_nips(cx), 5000);
  EXPECT_EQ(cx.vars->get("bl_nip").number(), 5000);
  EXPECT_EQ(row(1), "1000000000    ");
  EXPECT_EQ(row(5000), "1000004999    ");
}

TEST_F(BlockedNips, ShortLinesAreSkippedAndLongOnesCut) {
  testkit::write_file(tmp / "BLOK_NIP.TXT",
                      "12345\r\n"
                      "   1234   \r\n"
                      "\r\n"
                      "PL 123-456-78-90\r\n"
                      "  123456  \n"
                      "                         12  345\r\n"  // cut at 30: "12  3"
                      "\x1a");
  EXPECT_EQ(load_blocked_nips(cx), 2);
  EXPECT_EQ(row(1), "PL1234567890  ");
  EXPECT_EQ(row(2), "123456        ");
}

TEST_F(BlockedNips, NoFileStoresNothing) {
  EXPECT_EQ(load_blocked_nips(cx), 0);
  EXPECT_EQ(cx.vars->get("bl_nip").number(), 0);
}

}  // namespace
}  // namespace qel::shell::startup
