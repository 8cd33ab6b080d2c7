#include "shell/settings/catalogue_settings.h"

#include "platform/vars/name_pattern.h"
#include "shell/settings/groups.h"

namespace qel::shell::settings {

namespace {

using namespace groups;

constexpr const Group* kOrder[] = {
    &kVersion, &kScr,    &kKonto,  &kTabKur, &kStd,     &kStp,     &kFk,       &kXml,
    &kPunkty,  &kVyken,  &kFUwg,   &kHib,    &kMiesiac, &kNumPar,  &kMagazyny, &kAktDay,
    &kKols,    &kKolory, &kCenZew, &kSerwis, &kWis,     &kKartCen, &kDef,      &kVud,
    &kLoj,     &kJux,    &kImp,    &kImpz,   &kDrZam,   &kSez,     &kLogo,     &kFrst,
    &kIndFir,  &kIndUkl, &kFisk,   &kVtst,   &kKtg,     &kSInfo,   &kPex,      &kRtc,
    &kPlz,     &kWaluty, &kKlasc,  &kConPar, &kCalc,    &kVips,    &kCzyt,     &kRodo,
};

}  // namespace

std::span<const Group* const> catalogue() {
  return kOrder;
}

const Group* find_group(std::string_view file) {
  const std::string want = vars::fold_name(file);
  for (const Group* g : kOrder)
    if (!g->file.empty() && vars::fold_name(g->file) == want) return g;
  return nullptr;
}

}  // namespace qel::shell::settings
