// Every settings group, each a table of its variables and defaults. The
// tables live in the files of their subject: groups_common.cc (frame,
// version, firm numbers, rate sources), groups_general.cc (`std_*`),
// groups_documents.cc, groups_warehouse.cc, groups_exchange.cc and
// groups_colours.cc. catalogue.h lists them in load order.
#pragma once
#include "shell/settings/group.h"

namespace qel::shell::settings::groups {

// The data folder, read from the start folder before anything else (not in the catalogue).
extern const Group kWinQel;
// Common initialisation.
extern const Group kVersion, kScr, kKonto, kTabKur;
// General parameters.
extern const Group kStd;
// Documents, printouts and the fiscal printer.
extern const Group kFk, kXml, kPunkty, kFUwg, kNumPar, kDrZam, kLogo, kFrst, kIndFir, kIndUkl,
    kFisk, kRodo;
// Warehouses, catalogue, VAT rates and currencies.
extern const Group kMiesiac, kMagazyny, kAktDay, kSez, kVtst, kKtg, kSInfo, kRtc, kWaluty, kKlasc,
    kCalc, kVips;
// File exchange and links with other systems.
extern const Group kVyken, kHib, kStp, kCenZew, kSerwis, kWis, kKartCen, kDef, kVud, kLoj, kJux,
    kImp, kImpz, kPex, kPlz, kConPar, kCzyt;
// Colours.
extern const Group kKols, kKolory;

}  // namespace qel::shell::settings::groups
