#include "shell/settings/program_vars.h"

#include "settings_fixture.h"
#include "shell/settings/akt_day.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::shell::settings {

class ProgramVars : public SettingsTest {};

TEST_F(ProgramVars, WorkArraysDatesAndLists) {
  declare_program_vars(cx);
  struct Dim {
    const char* name;
    size_t rows, cols;
  } dims[] = {{"amags", 99, 1},    {"tb_fisk", 5000, 4},  {"tb_stan", 5000, 3},
              {"tb_buf", 5000, 3}, {"blok_nip", 5000, 1}, {"tb_wyn", 14, 2},
              {"tb_wal", 1, 0}};
  for (const auto& d : dims) {
    const vars::Array* a = v().array(d.name);
    ASSERT_NE(a, nullptr) << d.name;
    EXPECT_EQ(a->rows(), d.rows) << d.name;
    EXPECT_EQ(a->cols(), d.cols) << d.name;
  }
  EXPECT_EQ(v().array("tb_wal")->at(1)->text(), "PLN");
  EXPECT_EQ(v().get("glob_data").date(), *Date::from_ymd(2024, 1, 15));
  EXPECT_EQ(v().get("glob_tm").datetime(), clock->now());
  EXPECT_EQ(v().get("spec_data").date(), clock->today());
  EXPECT_EQ(v().get("has_folder").text(), "c:\\");
  EXPECT_EQ(v().get("glob_numer").text(), "   ");
  EXPECT_EQ(v().get("lista_vatow").text(), "23|22|19|12|08|07|05|04|03|02|00|-1|-2");
  EXPECT_EQ(v().get("glob_pin").number(), -1);
  EXPECT_EQ(v().get("kol_bad").number(), 100 + 100 * 256 + 90 * 65536);
  EXPECT_EQ(v().get("z_ord").number(), 2);  // no std_param yet: every position reads empty
}

TEST_F(ProgramVars, MonthColoursAreBuiltAfterLoading) {
  write_mem(data / "KOLORY.MEM", {{"skol_02r", Value(1)}, {"skol_02g", Value(2)}});
  load_group(cx, groups::kKolory);
  EXPECT_EQ(v().get("kol_02").number(), 1 + 2 * 256 + 186 * 65536);
  EXPECT_EQ(v().get("kol_12").number(), 165 + 238 * 256 + 254 * 65536);
}

TEST_F(ProgramVars, LastWorkingDayIsWrittenOnceADay) {
  load_group(cx, groups::kAktDay);
  EXPECT_TRUE(v().get("akt_day").date().empty());
  EXPECT_TRUE(update_akt_day(cx));
  EXPECT_EQ(read_mem(data / "AKT_DAY.MEM").get("akt_day").date(), clock->today());
  load_group(cx, groups::kAktDay);  // a second start the same day
  EXPECT_FALSE(update_akt_day(cx));
  clock->advance(24LL * 3600 * 1000);
  EXPECT_TRUE(update_akt_day(cx));
}

}  // namespace qel::shell::settings
