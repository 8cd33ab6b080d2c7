// Sales report work tables.
// One entry per structure: the names it serves, then its fields in record order.
#include "data/catalogue/structures/structures.h"

namespace qel::data {
namespace {

constexpr StructureEntry kEntries[] = {
    {"ROB_SPR1", R"(
NAZWA,C,40
MIESIAC_01,N,17,3
MIESIAC_02,N,17,3
MIESIAC_03,N,17,3
MIESIAC_04,N,17,3
MIESIAC_05,N,17,3
MIESIAC_06,N,17,3
MIESIAC_07,N,17,3
MIESIAC_08,N,17,3
MIESIAC_09,N,17,3
MIESIAC_10,N,17,3
MIESIAC_11,N,17,3
MIESIAC_12,N,17,3
)"},
    {"ROB_SPR2", R"(
TYP,C,1
NUMER,N,2
WRT_1,N,17,3
WRZ_1,N,17,3
WRT_2,N,17,3
WRZ_2,N,17,3
WRT_3,N,17,3
WRZ_3,N,17,3
WRT_4,N,17,3
WRZ_4,N,17,3
WRT_5,N,17,3
WRZ_5,N,17,3
RAZEM_WRT,N,17,3
RAZEM_WRZ,N,17,3
)"},
    {"ROB_SPR3", R"(
STREFA,N,3
OPIS,C,3
WART_S,N,17,3
WART_R,N,17,3
WART_Z,N,17,3
WART_I,N,6
)"},
};

}  // namespace

std::span<const StructureEntry> sales_reports_structures() {
  return kEntries;
}

}  // namespace qel::data
