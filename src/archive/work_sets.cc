#include "archive/work_sets.h"

#include <initializer_list>
#include <string>

#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/field.h"
#include "platform/store/session.h"

namespace qel::archive {

namespace {

constexpr const char* kTObr[] = {"INDEKS,N,8",   "KOD_PROD,C,20", "NAZWA,C,50",   "ILOSC,N,12,3",
                                 "CENAZ,N,12,2", "CENAR,N,12,2",  "KONTR_KAT,C,7"};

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

constexpr const char* kRobSettlement[] = {
    "INDEKS,N,8",       "ILOSC,N,12,2",   "NAZWA,C,50",     "NAZWA_BRD,C,50", "KOD_PROD,C,20",
    "CENAS,N,12,2",     "CENAZ,N,12,2",   "CENAT,N,12,2",   "WALUTA,C,3",     "CENAZ_OLD,N,12,2",
    "CENAT_OLD,N,12,2", "TARYFA,C,12",    "VAT,N,2",        "JEDN_MIARY,C,6", "CENAR,N,12,2",
    "LOKAL,C,10",       "N_ILOSC,N,12,2", "N_CENAR,N,12,2", "N_CENAT,N,12,2", "N_CENAZ,N,12,2",
    "N_VAT,N,2",        "TYP,C,1",        "WAGA,N,14,3",    "KOD,C,1",        "UWAGI,C,250",
    "INFO_1,C,60"};

template <size_t N>
bool make(Context& cx, const char* alias, const char* const (&lines)[N]) {
  store::Structure fields;
  for (const char* l : lines) {
    store::FieldDef f;
    if (!store::parse_field_line(l, f)) return false;
    fields.push_back(f);
  }
  close_set(cx, alias);
  store::AreaGuard guard(cx);
  cx.session->select(0);
  return cx.session->create_cursor(alias, fields);
}

}  // namespace

void close_set(Context& cx, const char* alias) {
  if (int a = cx.session->area_of(alias)) cx.session->close(a);
}

bool make_t_obr(Context& cx) {
  return make(cx, "T_OBR", kTObr);
}

bool make_rob_view(Context& cx) {
  return make(cx, "ROB", kRobView);
}

bool make_rob_settlement(Context& cx) {
  return make(cx, "ROB", kRobSettlement);
}

}  // namespace qel::archive
