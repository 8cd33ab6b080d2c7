// Colour groups: the goods-status colours of the catalogue (KOLS.MEM) and the
// month colours (KOLORY.MEM), from which kol_01 … kol_12 are built.
#include <cstdio>
#include <string>

#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"

namespace qel::shell::settings::groups {

namespace {

constexpr VarSpec kKolsVars[] = {
    {"kol_1r", 'N', "128", "status 1, red"},        {"kol_1g", 'N', "128", "status 1, green"},
    {"kol_1b", 'N', "0", "status 1, blue"},         {"kol_2r", 'N', "0", "status 2, red"},
    {"kol_2g", 'N', "0", "status 2, green"},        {"kol_2b", 'N', "255", "status 2, blue"},
    {"kol_3r", 'N', "255", "status 3, red"},        {"kol_3g", 'N', "255", "status 3, green"},
    {"kol_3b", 'N', "0", "status 3, blue"},         {"kol_4r", 'N', "255", "status 4, red"},
    {"kol_4g", 'N', "64", "status 4, green"},       {"kol_4b", 'N', "128", "status 4, blue"},
    {"kol_#r", 'N', "240", "status n, red", 5, 9},  {"kol_#g", 'N', "240", "status n, green", 5, 9},
    {"kol_#b", 'N', "240", "status n, blue", 5, 9},
};

constexpr VarSpec kKoloryVars[] = {
    {"skol_plk", 'C', "kolory", "name of the month-colour file"},
    {"skol_01r", 'N', "29", "January"},
    {"skol_01g", 'N', "215", "January"},
    {"skol_01b", 'N', "254", "January"},
    {"skol_02r", 'N', "19", "February"},
    {"skol_02g", 'N', "154", "February"},
    {"skol_02b", 'N', "186", "February"},
    {"skol_03r", 'N', "183", "March"},
    {"skol_03g", 'N', "234", "March"},
    {"skol_03b", 'N', "149", "March"},
    {"skol_04r", 'N', "118", "April"},
    {"skol_04g", 'N', "215", "April"},
    {"skol_04b", 'N', "53", "April"},
    {"skol_05r", 'N', "60", "May"},
    {"skol_05g", 'N', "115", "May"},
    {"skol_05b", 'N', "23", "May"},
    {"skol_06r", 'N', "252", "June"},
    {"skol_06g", 'N', "245", "June"},
    {"skol_06b", 'N', "160", "June"},
    {"skol_07r", 'N', "248", "July"},
    {"skol_07g", 'N', "232", "July"},
    {"skol_07b", 'N', "33", "July"},
    {"skol_08r", 'N', "165", "August"},
    {"skol_08g", 'N', "153", "August"},
    {"skol_08b", 'N', "5", "August"},
    {"skol_09r", 'N', "255", "September"},
    {"skol_09g", 'N', "198", "September"},
    {"skol_09b", 'N', "187", "September"},
    {"skol_10r", 'N', "254", "October"},
    {"skol_10g", 'N', "102", "October"},
    {"skol_10b", 'N', "75", "October"},
    {"skol_11r", 'N', "211", "November"},
    {"skol_11g", 'N', "33", "November"},
    {"skol_11b", 'N', "1", "November"},
    {"skol_12r", 'N', "165", "December"},
    {"skol_12g", 'N', "238", "December"},
    {"skol_12b", 'N', "254", "December"},
};

// kol_mm from the components, once after loading.
void month_colours(Context& cx, bool) {
  vars::VarStore& v = *cx.vars;
  for (int m = 1; m <= 12; ++m) {
    char mm[3];
    std::snprintf(mm, sizeof mm, "%02d", m);
    const std::string p = std::string("skol_") + mm;
    const double c =
        rgb(static_cast<int>(v.get(p + "r").number()), static_cast<int>(v.get(p + "g").number()),
            static_cast<int>(v.get(p + "b").number()));
    v.declare(std::string("kol_") + mm, Value(c, 0));
  }
}

}  // namespace

// Never written: the file holds what the installation put there, by name.
constinit const Group kKols{"KOLS.MEM", "", kKolsVars, kReadIfPresent, 28};
constinit const Group kKolory{"KOLORY.MEM", "skol_*", kKoloryVars,  kReadOrCreate,
                              28,           nullptr,  month_colours};

}  // namespace qel::shell::settings::groups
