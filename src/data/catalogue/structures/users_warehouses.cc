// Users, warehouses, zones and the lock probes.
// One entry per structure: the names it serves, then its fields in record order.
#include "data/catalogue/structures/structures.h"

namespace qel::data {
namespace {

constexpr StructureEntry kEntries[] = {
    // PASWORD is wider than the 12 characters of earlier installations: it holds
    // the salted hash of the login, which needs up to 128. WIS_PASS holds the
    // catalogue password encrypted with its nonce and tag, as text: 200.
    {"KODY", R"(
KOD,C,4
IMIE,C,12
NAZWISKO,C,25
STATUS,N,1
PASWORD,C,128
NR_PRAC,N,6
ACC_MOD,C,12
KASA,N,2
KATALOG,C,40
STAT_ACC,C,25
ETAT,N,5,1
INFO,C,200
SERWIS,C,8
RABAT_T,N,2
RABAT_U,N,2
MAGAZYN,C,200
FOLDER,C,200
WIS_USER,C,100
WIS_PASS,C,200
LOG_IN,T,8
LOG_OUT,T,8
LANG,C,2
FOLDER_PRT,C,200
USER_DOWN,C,200
)"},
    {"MAGAZYNY", R"(
MAGAZYN,N,3
NAZWA,C,15
RODZAJ,C,1
STATUS,C,20
SCIEZKA,C,64
SCIEZKA_2,C,64
JEDN_MIARY,C,3
KONTO_DCAP,C,6
LOKALIZ,C,2
BANK,C,50
)"},
    {"STREFY", R"(
KOD,N,3
NAZWA,C,40
OPIS,C,40
)"},
    {"DUMMY DUMMY_O DUMMY_H DUMMY_I DUMMY_Z DUMMY_E", R"(
DUMMY,C,10
)"},
};

}  // namespace

std::span<const StructureEntry> users_warehouses_structures() {
  return kEntries;
}

}  // namespace qel::data
