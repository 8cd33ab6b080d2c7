// The mm_* and ff_* header sets and the VAT-rate switches.
#include "trade/documents/header_sets.h"

#include <gtest/gtest.h>

#include "trade_fixture.h"

namespace qel::trade {
namespace {

// Adds nothing to the base fixture; it gives these tests their own name.
class HeaderSets : public testing::TradeTest {};

// First without a file, where each switch takes its default, then with a file that names two of
// them.
TEST_F(HeaderSets, VatSwitchDefaultsAndAPartialFile) {
  init_vat(cx_);
  const char* off[] = {"19", "12", "5", "4", "2", "np"};
  const char* on[] = {"24", "23", "22", "9", "8", "7", "6", "3", "0", "zw"};
  for (const char* r : off) EXPECT_EQ(cx_.vars->get(std::string("vtst_") + r).text(), "0") << r;
  for (const char* r : on) EXPECT_EQ(cx_.vars->get(std::string("vtst_") + r).text(), "1") << r;

  // Both values are the opposite of the default, 5 turned on and 23 turned off, so a match can
  // only come from the file.
  vars::VarStore file;
  file.declare("vtst_5", Value("1"));
  file.declare("vtst_23", Value("0"));
  ASSERT_TRUE(file.save(dir_ / "VTST.MEM"));
  init_vat(cx_);
  EXPECT_EQ(cx_.vars->get("vtst_5").text(), "1");
  EXPECT_EQ(cx_.vars->get("vtst_23").text(), "0");
  EXPECT_EQ(cx_.vars->get("vtst_12").text(), "0") << "default kept";
  EXPECT_EQ(cx_.vars->get("vtst_8").text(), "1") << "default kept";
}

// The variables are given values before the calls, to tell what is taken over, cleared and kept:
// pex_cent_dop goes into mm_dop, the 12 in mm_r23 becomes 0, and ff_kurs stays 4.5.
TEST_F(HeaderSets, StartValues) {
  cx_.vars->set("pex_cent_dop", Value("CE"));
  cx_.vars->set("ff_kurs", Value(4.5));
  cx_.vars->set("mm_r23", Value(12));
  init_mag(cx_);
  init_spr(cx_);
  EXPECT_EQ(cx_.vars->get("mm_dop").text(), "CE");
  EXPECT_EQ(cx_.vars->get("mm_litera").text(), "QEL");
  EXPECT_EQ(cx_.vars->get("mm_dnf").text(), "N");
  EXPECT_TRUE(cx_.vars->get("mm_rejestr").logical());
  EXPECT_TRUE(cx_.vars->get("mm_data").date().empty());
  EXPECT_EQ(var("mm_r23"), 0);
  EXPECT_EQ(var("mm_rnp"), 0);
  EXPECT_EQ(var("mm_v2"), 0);
  // mm_v0 must not be created at all, while mm_v2 is there with 0.
  EXPECT_FALSE(cx_.vars->exists("mm_v0"));
  EXPECT_EQ(cx_.vars->get("ff_typ").text(), "V");
  EXPECT_EQ(cx_.vars->get("ff_tpc").text(), "D");
  EXPECT_FALSE(cx_.vars->get("ff_unia").logical());
  EXPECT_EQ(var("ff_kurs"), 4.5) << "kept through init_spr";
  EXPECT_EQ(cx_.vars->get("ff_uwag6").text(), "");
}

}  // namespace
}  // namespace qel::trade
