// Groups of the warehouses and the goods catalogue: active month, warehouse
// names, last working day, seasons, VAT-rate switches, goods categories,
// minimum operation date, currencies, vehicle classes, price-calculator
// defaults and the customers exempt from the minimum margin.
#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"

namespace qel::shell::settings::groups {

namespace {

constexpr VarSpec kMiesiacVars[] = {
    {"mmm_miesiac", 'N', "0", "active month of warehouse 1 (the start date's)"},
    {"mmm_rok", 'N', "0", "active year of warehouse 1 (the start date's)"},
};

void this_month(Context& cx) {
  const Date d = cx.clock().today();
  cx.vars->declare("mmm_miesiac", Value(d.month()));
  cx.vars->declare("mmm_rok", Value(d.year()));
}

constexpr Folder kWarehouse1[] = {Folder::Warehouse1};
constexpr Reading kMiesiacReadings[] = {{kWarehouse1, Rule::ReadOrCreate}};

constexpr VarSpec kMagazynyVars[] = {
    {"nmg_##", 'C', "", "name of warehouse nn", 1, 99},
    {"nmg_00", 'C', "", "name of warehouse 00"},
};

constexpr VarSpec kAktDayVars[] = {
    {"akt_day", 'D', "", "the last working day"},
};

constexpr VarSpec kSezVars[] = {
    {"sez_d_od#", 'N', "1", "first day of season window n", 1, 3},
    {"sez_m_od#", 'N', "5", "month of that day", 1, 3},
    {"sez_d_do#", 'N', "22", "last day of season window n", 1, 3},
    {"sez_m_do#", 'N', "7", "month of that day", 1, 3},
};

constexpr VarSpec kVtstVars[] = {
    {"vtst_24", 'C', "0", "VAT row 24 shown"},     {"vtst_23", 'C', "0", "VAT row 23 shown"},
    {"vtst_22", 'C', "1", "VAT row 22 shown"},     {"vtst_19", 'C', "0", "VAT row 19 shown"},
    {"vtst_12", 'C', "0", "VAT row 12 shown"},     {"vtst_9", 'C', "0", "VAT row 9 shown"},
    {"vtst_8", 'C', "0", "VAT row 8 shown"},       {"vtst_7", 'C', "1", "VAT row 7 shown"},
    {"vtst_6", 'C', "0", "VAT row 6 shown"},       {"vtst_5", 'C', "0", "VAT row 5 shown"},
    {"vtst_4", 'C', "0", "VAT row 4 shown"},       {"vtst_3", 'C', "0", "VAT row 3 shown"},
    {"vtst_2", 'C', "0", "VAT row 2 shown"},       {"vtst_0", 'C', "1", "VAT row 0 shown"},
    {"vtst_zw", 'C', "1", "VAT row exempt shown"}, {"vtst_np", 'C', "0", "VAT row np shown"},
    {"vtst_v24", 'C', "0", "rate 24 offered"},     {"vtst_v23", 'C', "0", "rate 23 offered"},
    {"vtst_v22", 'C', "1", "rate 22 offered"},     {"vtst_v19", 'C', "1", "rate 19 offered"},
    {"vtst_v12", 'C', "1", "rate 12 offered"},     {"vtst_v9", 'C', "0", "rate 9 offered"},
    {"vtst_v8", 'C', "0", "rate 8 offered"},       {"vtst_v7", 'C', "1", "rate 7 offered"},
    {"vtst_v6", 'C', "0", "rate 6 offered"},       {"vtst_v5", 'C', "1", "rate 5 offered"},
    {"vtst_v4", 'C', "1", "rate 4 offered"},       {"vtst_v3", 'C', "1", "rate 3 offered"},
    {"vtst_v2", 'C', "1", "rate 2 offered"},       {"vtst_v0", 'C', "1", "rate 0 offered"},
    {"vtst_vzw", 'C', "1", "exempt offered"},      {"vtst_vnp", 'C', "1", "not subject offered"},
};

constexpr VarSpec kKtgVars[] = {
    {"ktg_k1", 'C', "01", "category code"},       {"ktg_n1", 'C', "Części przeglądowe", "name"},
    {"ktg_k2", 'C', "02", "category code"},       {"ktg_n2", 'C', "Części eksploatacyjne", "name"},
    {"ktg_k3", 'C', "03", "category code"},       {"ktg_n3", 'C', "Części mechaniczne", "name"},
    {"ktg_k4", 'C', "04", "category code"},       {"ktg_n4", 'C', "Części blacharskie", "name"},
    {"ktg_k5", 'C', "05", "category code"},       {"ktg_n5", 'C', "Akcesoria", "name"},
    {"ktg_k6", 'C', "06", "category code"},       {"ktg_n6", 'C', "Opony", "name"},
    {"ktg_k7", 'C', "07", "category code"},       {"ktg_n7", 'C', "Oleje", "name"},
    {"ktg_k8", 'C', "08", "category code"},       {"ktg_n8", 'C', "Produkty warsztatowe", "name"},
    {"ktg_k9", 'C', "09", "category code"},       {"ktg_n9", 'C', "Inne marki", "name"},
    {"ktg_k10", 'C', "00", "category code"},      {"ktg_n10", 'C', "Inne", "name"},
    {"ktg_k11", 'C', "J23", "category code"},     {"ktg_n11", 'C', "Akcesoria specjalne", "name"},
    {"ktg_k#", 'C', "", "category code", 12, 90}, {"ktg_n#", 'C', "", "name", 12, 90},
};

constexpr VarSpec kRtcVars[] = {
    {"rtc_min_dat", 'C', "20010101", "minimum operation date, YYYYMMDD"},
};

constexpr VarSpec kWalutyVars[] = {
    {"wal_k#", 'C', "", "currency code", 1, 48},
    {"wal_n#", 'C', "", "currency name", 1, 48},
    {"wal_auto", 'C', "N", "T: offer the day's rate table once a day"},
    {"wal_data", 'D', "1958.03.14", "day the offer was last accepted"},
    {"wal_cennik", 'C', "T", "T: the currency price list takes part in pricing"},
};

constexpr VarSpec kKlascVars[] = {
    {"kls_#", 'C', "", "vehicle class", 1, 50},
    {"kls_g#", 'C', "", "not used by this system", 1, 20},
    {"kls_gd#", 'C', "", "not used by this system", 1, 20},
};

// The vehicle-sales system's file wins; otherwise the data folder's.
constexpr Folder kKlascFolders[] = {Folder::VehicleSales, Folder::Data};
constexpr Reading kKlascReadings[] = {{kKlascFolders, Rule::ReadOrCreate}};

constexpr VarSpec kCalcVars[] = {
    {"cal_typ", 'C', "N", "price calculation N or M"},
    {"cal_proc", 'N', "30", "mark-up percentage"},
    {"cal_proc_h", 'N', "15", "second mark-up percentage"},
};

constexpr VarSpec kVipsVars[] = {
    {"vips_list", 'C', "", "six-digit codes of customers exempt from the minimum margin"},
};

}  // namespace

constinit const Group kMiesiac{"MIESIAC.MEM",    "mmm_*", kMiesiacVars,
                               kMiesiacReadings, 21,      this_month};
constinit const Group kMagazyny{"MAGAZYNY.MEM", "nmg_??", kMagazynyVars, kReadOrCreate, 24};
constinit const Group kAktDay{"AKT_DAY.MEM", "akt_day", kAktDayVars, kReadOrCreate, 24};
constinit const Group kSez{"SEZ.MEM", "sez_*", kSezVars, kReadOrCreate, 29};
constinit const Group kVtst{"VTST.MEM", "vtst_*", kVtstVars, kReadOrCreate, 29};
constinit const Group kKtg{"KTG.MEM", "ktg_*", kKtgVars, kReadOrCreate, 29};
// Whatever S_INFO.MEM holds becomes program-wide; nothing declares or writes it.
constinit const Group kSInfo{"S_INFO.MEM", "", {}, kReadIfPresent, 29};
constinit const Group kRtc{"RTC.MEM", "rtc_*", kRtcVars, kReadIfPresent, 34};
constinit const Group kWaluty{"WALUTY.MEM", "wal_*", kWalutyVars, kReadOrCreate, 34};
constinit const Group kKlasc{"KLASC.MEM", "kls_*", kKlascVars, kKlascReadings, 34};
constinit const Group kCalc{"", "cal_*", kCalcVars, {}, 34};
constinit const Group kVips{"VIPS.MEM", "vips_*", kVipsVars, kReadIfPresent, 34};

}  // namespace qel::shell::settings::groups
