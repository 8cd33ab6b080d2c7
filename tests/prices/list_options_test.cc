// The price-list settings: the defaults written at start-up, the prefixes
// kept only for lists of format S, and the one main list.
#include "prices/list_options.h"

#include <gtest/gtest.h>

#include "prices_fixture.h"

namespace qel::prices {
namespace {

using Options = testing::PricesTest;

TEST_F(Options, DefaultsWrittenWhenTheFileIsMissing) {
  namespace g = shell::settings::groups;
  // With the table gone, load_group has to create it and fill it with the defaults; the ASSERT
  // after it stops the test before the blocks are read from nothing.
  std::filesystem::remove(dir_.path() / "CEN_ZEW.MEM");
  shell::settings::load_group(cx_, g::kCenZew);
  ASSERT_TRUE(std::filesystem::exists(dir_.path() / "CEN_ZEW.MEM"));
  ListOptions o(cx_);
  o.open();
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(o.block(n).naz, "Cennik - " + std::to_string(n));
    EXPECT_EQ(o.block(n).wal, "PLN");
    EXPECT_FALSE(o.block(n).main);
  }
  // Zero stands for no main list, in step with the four unticked blocks above.
  EXPECT_EQ(trade::var_num(cx_, "cen_main"), 0);
}

TEST_F(Options, PrefixesOnlyForFormatS) {
  set("cen_frm2", Value("S"));
  set("cen_pr12", Value("GM"));
  set("cen_frm3", Value("D"));
  set("cen_pr13", Value("XX"));
  shell::settings::write_group(cx_, shell::settings::groups::kCenZew);
  ListOptions o(cx_);
  o.open();
  EXPECT_EQ(o.block(2).pr[0], "GM");
  EXPECT_TRUE(o.prefixes_editable(2));
  EXPECT_EQ(o.block(3).pr[0], "");
  EXPECT_FALSE(o.prefixes_editable(3));
  o.block(2).frm = "C";  // changed from S: its boxes keep their content once
  ASSERT_TRUE(o.save());
  EXPECT_EQ(text("cen_pr13"), "");
  EXPECT_EQ(text("cen_pr12"), "GM");
  // Block 2 is now read as format C, so GM is no longer loaded and the next save writes an empty
  // prefix over it.
  o.open();
  o.save();
  EXPECT_EQ(text("cen_pr12"), "") << "opening and saving once more clears them";
}

TEST_F(Options, OneMainListWithItsSupplierAndCurrency) {
  ListOptions o(cx_);
  o.open();
  o.block(4).dst = 321;
  o.block(4).wal = "eur";
  o.tick_main(3, true);
  // Ticking list 4 takes the tick off list 3, so the save below finds a single main list and
  // copies its number 4, its supplier 321 and its currency, "eur" being stored as "EUR".
  o.tick_main(4, true);
  EXPECT_FALSE(o.block(3).main);
  ASSERT_TRUE(o.save());
  EXPECT_EQ(trade::var_num(cx_, "cen_main"), 4);
  EXPECT_EQ(trade::var_num(cx_, "cen_dost"), 321);
  EXPECT_EQ(text("cen_waluta"), "EUR");
  o.open();
  // With no list ticked the save leaves cen_main as it was instead of writing 0.
  o.tick_main(4, false);
  o.save();
  EXPECT_EQ(trade::var_num(cx_, "cen_main"), 4) << "unticked alone keeps the main list";
}

}  // namespace
}  // namespace qel::prices
