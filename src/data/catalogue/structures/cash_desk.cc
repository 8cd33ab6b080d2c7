// Cash desk balances and operations, counter receipts.
// One entry per structure: the names it serves, then its fields in record order.
#include "data/catalogue/structures/structures.h"

namespace qel::data {
namespace {

constexpr StructureEntry kEntries[] = {
    {"STAN_KAS", R"(
DATA,D,8
KWOTA,N,17,2
KASA,N,2
)"},
    {"NUM_KAS", R"(
KASA,N,2
NUMER_KP,N,10
NUMER_KW,N,10
)"},
    {"OPER_KAS KAS_ROB", R"(
DATA,D,8
KWOTA,N,17,2
KONTO,C,15
STRONA,C,2
KONTRAHENT,N,6
NAZWA_KTR,C,50
OPIS,C,50
STATUS,C,1
MAGAZYN,N,3
NUM_EWID,N,6
SYMBOL,C,2
DOKUMENT,C,12
Z_DNIA,D,8
TYP_PLATN,C,1
NUMER,N,8
Z_GODZINY,C,8
DATA_REJ,D,8
GODZINA,C,8
KONTR_NR,N,6
KONTR_DT,D,8
KASA,N,2
TYP_KTR,C,1
TYP_OPER,C,1
SYSTEM,C,3
USER,C,4
KARTA,C,1
KARTA_TYP,C,1
BANK,C,1
TIME_REJ,T,8
REKORD,N,8
)"},
    {"PARAGONY", R"(
SPRZEDAWCA,C,4
PARAGON,C,13
INDEKS,N,8
SUBKONTO,N,5
CENAZ,N,12,2
CENAR,N,12,3
CENAS,N,12,2
CENABRT,N,12,2
VAT,N,2
ILOSC,N,10,3
WARTOSC,N,10,3
DATA,D,8
GODZINA,C,8
FISKALNY,C,1
ZAPLACONO,C,1
STATUS,C,1
KASJER,C,9
DATA_REJ,D,8
GODZ_REJ,C,5
STAN_PO,N,14,3
KASA,N,1
INFO_1,C,20
TIME_REJ,T,8
PRAC_REJ,N,6
KARTA,N,12,2
)"},
};

}  // namespace

std::span<const StructureEntry> cash_desk_structures() {
  return kEntries;
}

}  // namespace qel::data
