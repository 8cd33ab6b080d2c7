// Type W work orders.
// One entry per structure: the names it serves, then its fields in record order.
#include "data/catalogue/structures/structures.h"

namespace qel::data {
namespace {

constexpr StructureEntry kEntries[] = {
    {"ZLC_ZEMB", R"(
ZLEC_ZEMB,C,10
Z_DNIA,D,8
NUM_EWID,N,6
DATA,D,8
OPIS,C,40
UMOWA,C,40
)"},
    {"ZLC_QORV", R"(
ZLEC_QORV,C,10
Z_DNIA,D,8
NUM_EWID,N,6
DATA,D,8
OPIS,C,40
NUM_ZEMB,N,6
DAT_ZEMB,D,8
ODBIORCA,N,6
KONTR_KAT,C,7
)"},
    {"ZLC_PART", R"(
NUM_QORV,N,6
DAT_QORV,D,8
INDEKS,N,8
IL_ZAM,N,12,3
IL_POT,N,12,3
IL_PZ,N,12,3
IL_WYD,N,12,3
IL_ZWR,N,12,3
IL_MM1,N,12,3
IL_MM2,N,12,3
IL_ZAB,N,12,3
REKORD,N,6
ILOSC,N,12,3
POLE_OK,C,1
ZLEC_QORV,C,10
ZLEC_ZEMB,C,10
NAZWA,C,50
)"},
    {"REJ_QORV", R"(
DATA_REJ,D,8
GODZINA,C,8
DATA,D,8
NUM_EWID,N,6
STATUS,C,1
RODZAJ,C,2
DOKUMENT,C,20
DOKUMENT_K,C,20
Z_DNIA,D,8
KONTRAHENT,N,6
USER,C,4
PASSWORD,C,12
WAGA,N,17,3
KOMENT,C,100
TIME_REJ,T,8
NUM_QORV,N,6
DAT_QORV,D,8
NUM_QORV_0,N,6
DAT_QORV_0,D,8
)"},
    {"OBR_QORV", R"(
INDEKS,N,8
ILOSC,N,12,3
STATUS,C,1
RODZAJ,C,2
NUM_EWID,N,6
DATA,D,8
GODZINA,C,5
KONTRAHENT,N,6
STAN,N,11,3
TIME_REJ,T,8
NUM_QORV,N,6
DAT_QORV,D,8
)"},
    {"ROB_WEXP", R"(
NUM_QORV,N,6
DAT_QORV,D,8
INDEKS,N,8
NAZWA,C,50
KOD_PROD,C,20
IL_ZAM,N,12,3
IL_POT,N,12,3
IL_PZ,N,12,3
IL_WYD,N,12,3
IL_ZWR,N,12,3
IL_MM1,N,12,3
IL_MM2,N,12,3
IL_ZAB,N,12,3
REKORD,N,6
ILOSC,N,12,3
POLE_OK,C,1
)"},
};

}  // namespace

std::span<const StructureEntry> work_orders_structures() {
  return kEntries;
}

}  // namespace qel::data
