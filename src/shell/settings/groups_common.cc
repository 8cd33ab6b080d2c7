// Groups of the common initialisation: data version, frame geometry, firm
// numbers and the names of the exchange-rate sources.
#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"

namespace qel::shell::settings::groups {

namespace {

constexpr VarSpec kWinQelVars[] = {
    {"sys_dir", 'C', "", "the data folder"},
};
constexpr Folder kStartFolder[] = {Folder::Start};
constexpr Reading kFromStart[] = {{kStartFolder, Rule::ReadIfPresent}};

constexpr VarSpec kVersionVars[] = {
    {"ver_nr", 'C', "v.2.72e", "version of the data (the program's until VERSION.MEM says)"},
    {"ver_dat", 'C', "2023.03.14", "date of that version"},
    {"ver_sys", 'C', "QEL", "system the data belong to"},
    {"ver_opis", 'C', "System ewidencji obrotu towarowego - magazyn", "description of the system"},
};

constexpr VarSpec kScrVars[] = {
    {"scr_h", 'N', "60", "height of the main frame"},
    {"scr_w", 'N', "750", "width of the main frame (min_width)"},
    {"scr_t", 'N', "100", "top of the main frame"},
    {"scr_l", 'N', "10", "left of the main frame"},
    {"scr_800", 'L', "T", "saved with the group; read by no procedure"},
};

// A read SCR.MEM means the program has run here before.
void scr_read(Context& cx, bool read) {
  if (read) cx.vars->set("first", Value(false));
}

constexpr VarSpec kKontoVars[] = {
    {"kk_numer", 'C', "", "firm number; read by no procedure", 0, 0, 13},
    {"kk_regon", 'C', "", "REGON; read by no procedure", 0, 0, 40},
    {"kk_pesel", 'C', "", "PESEL; read by no procedure", 0, 0, 40},
    {"kk_konto_#", 'C', "", "bank accounts; read by no procedure", 1, 3, 40},
};

constexpr VarSpec kTabKurVars[] = {
    {"tabk_b1", 'C', "NBP", "first exchange-rate source"},
    {"tabk_b2", 'C', "Bank nr 2", "second exchange-rate source"},
    {"tabk_b3", 'C', "Bank nr 3", "third exchange-rate source"},
};

}  // namespace

constinit const Group kWinQel{"WIN_QEL.MEM", "sys_dir", kWinQelVars, kFromStart, 9};
constinit const Group kVersion{"VERSION.MEM", "ver_*", kVersionVars, kReadIfPresent, 15};
constinit const Group kScr{"SCR.MEM", "scr_*", kScrVars, kReadIfPresent, 15, nullptr, scr_read};
constinit const Group kKonto{"KONTO.MEM", "kk_*", kKontoVars, kReadIfPresent, 15};
constinit const Group kTabKur{"TAB_KUR.MEM", "tabk_*", kTabKurVars, kReadOrCreate, 15};

}  // namespace qel::shell::settings::groups
