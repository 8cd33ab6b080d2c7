/*
 * Defines the column layouts of two work sets and creates them through the shared make_set, whose
 * result is passed on. A column is written as name, type letter, width and, for numbers with a
 * fraction, decimals.
 */
#include "archive/work_sets.h"

namespace qel::archive {

namespace {

constexpr const char* kTObr[] = {"INDEKS,N,8",   "KOD_PROD,C,20", "NAZWA,C,50",   "ILOSC,N,12,3",
                                 "CENAZ,N,12,2", "CENAR,N,12,2",  "KONTR_KAT,C,7"};

// The column names are a contract with the code that reads ROB by name. The view's line detail
// takes the new side of a correction from the N_ columns, and REKORD leads from a row back to its
// OBR record.
constexpr const char* kRobView[] = {
    "INDEKS,N,8",    "NAZWA,C,80",       "NAZWA_BRD,C,50",    "KOD_PROD,C,20",  "KOD_DOSTAW,C,20",
    "SERIA,C,20",    "DATA_WAZ,D,8",     "CENAZ,N,14,4",      "CENAT,N,14,4",   "WALUTA,C,3",
    "CENAR,N,14,4",  "CENAS,N,14,4",     "ILOSC,N,14,3",      "VAT,N,2",        "TARYFA,C,12",
    "KRAJ,C,2",      "GRUPA,C,2",        "KOD,C,1",           "CENAB,N,14,4",   "REKORD,N,7",
    "REK_OBR,N,7",   "LOKAL,C,20",       "LOKAL_REZ,C,20",    "JEDN_MIARY,C,3", "REK_PART,N,7",
    "PKWIU,C,14",    "ZESTAW,C,1",       "TYP_ZEST,C,1",      "CEN_ZEST,C,1",   "KWOTA_VAT,N,14,3",
    "RABAT,N,10,3",  "RABAT_DOD,N,10,3", "N_ILOSC,N,14,3",    "N_CENAR,N,14,4", "N_CENAZ,N,14,4",
    "N_VAT,N,2",     "N_CENAT,N,14,4",   "N_KWOTA_VA,N,14,3", "KAT_TOW,C,3",    "STATUS,C,1",
    "TYP,C,1",       "KOMENT,C,240",     "KMT,C,250",         "KONTR_NR,N,6",   "KONTR_DT,D,8",
    "KONTR_KAT,C,7", "LINE_DR,C,1",      "SUBKONTO,N,5",      "WG_ZAM,C,20",    "WG_ZAM_D,D,8",
    "WG_ZAM_P,N,5",  "CERTYFIKAT,C,20",  "ILOSC_2,N,14,3",    "WAGA,N,14,3",    "DOKUMENT,C,20",
    "CENAZ1,N,12,2", "INFO_1,C,60"};

}  // namespace

bool make_t_obr(Context& cx) {
  return shell::lib::make_set(cx, "T_OBR", kTObr);
}

bool make_rob_view(Context& cx) {
  return shell::lib::make_set(cx, "ROB", kRobView);
}

}  // namespace qel::archive
