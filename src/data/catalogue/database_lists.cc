// The tables of each database, in the sequence the verification builds them.
#include "data/catalogue/database_lists.h"

namespace qel::data {
namespace {

// The main database QEL.DBC; FAKTURA stands twice, at 6 and 104.
constexpr std::string_view kMain[] = {
    "CENY_DEW", "DOKUMENT", "DOSTAWCY", "DOSTAWY",  "DUMMY",    "FAKTURA",  "FAKTURY",  "GRUPA_1",
    "GRUPA_2",  "GRUPA_3",  "GRUPA_4",  "GRUPA_5",  "GRUPA_6",  "GRUPA_7",  "GRUPA_8",  "GRUPA_9",
    "GRUPY",    "GR_LISTA", "OPER_KAS", "KODY",     "HIB",      "LIST_TOW", "LISTA_I",  "ODBIORCY",
    "RAB_GR",   "ROB_SPR1", "ROB_SPR2", "STAN_KAS", "STREFY",   "TAB_KUR",  "ZAMIEN",   "ZESTAWY",
    "CLA",      "ADRESY",   "MAGAZYNY", "CENNIK",   "HIB_ROB5", "KL_TW2",   "KOMPLETY", "BUFOR",
    "ZAMOW",    "ZAM_ARCH", "WPLATY",   "PL_ROB3",  "DUMMY_O",  "NOTA",     "HIB_DEK",  "WSK_DEW",
    "RAP_SWW",  "DOS_DEW",  "FAK_DEW",  "ZB_ROB",   "DEKS",     "BANK",     "OPER_BAN", "WYP_ZLEC",
    "BAZA_M",   "WYP_CENY", "RAP_OBR",  "ROB_SPR3", "RAP_RAN",  "DUMMY_H",  "KL_TW3",   "KL_TW4",
    "ZMIANY",   "CENY_SPE", "DUMMY_I",  "DUMMY_Z",  "OZN_ODB",  "STR_KST",  "GR_KL",    "UNI_F1",
    "UNI_T1",   "UNI_F2",   "UNI_T2",   "CENY_MB",  "CENY_OP",  "CENY_VL",  "CENY_PG",  "CENY_FD",
    "CENY_HN",  "WYDANIA",  "RP_KL",    "RP_TW",    "RP_KL_TW", "WYR_NCH",  "PLN_PRD",  "NOTY",
    "KONTRAKT", "ROB_ZLEC", "ROB_PART", "IDAC",     "ECR",      "ROB_SPR",  "DEPOZYTY", "RAP_BMW",
    "RAP_BMW2", "DUMMY_E",  "RAP_RPR",  "CEN_OP",   "ZM_BLOK",  "CENY_BM",  "FAST",     "FAKTURA",
    "RAP_FST",  "RAP_REM",  "ZLC_QORV", "ZLC_ZEMB", "ZLC_PART", "REJ_QORV", "OBR_QORV", "ROB_WEXP",
    "FAKT_ZAL", "CENY_NS",  "IMP_NIS",  "IMP_NISC", "NUM_PAR",  "ZAM_ARCO", "ZAM_ARCD", "STANOWIS",
    "CRM_TMP",  "KAS_ROB",  "FAK_LIST", "IMP_SAAB", "CENY_SB",  "KONTAKTY", "KATEGOR",  "S_GRAD",
    "DICT",     "BUFOR_M",  "CENY_DB",  "CENY_SU",  "CENY_FI",  "ODDZIALY", "ODB_CENT", "CRM",
    "CRM_KAT",  "CRM_READ", "TRN_STAT", "KLUCZE",   "PUNKTY",   "KST",      "TPK",      "HIB_ROB",
    "HIB_ZNAK", "HIB_KLS",  "HIB_KTR",  "REJ_SPR",  "REJ_ZAK",
};

// Every warehouse database MAG_nn\QEL_nn.DBC.
constexpr std::string_view kWarehouse[] = {
    "ANALIZA",  "BRAKI",    "DOS_PART", "DUMMY",    "MAGAZYN",  "OBROTY",   "REJESTR",  "ZAM_ROB",
    "ZAM_PART", "ROB_ZAK",  "OPER_KAS", "STAN_KAS", "REM_ROB",  "RAP_WART", "RAP_STAN", "WYP_LIST",
    "WYP_ZWRT", "OBR_WYP",  "SERIES",   "IMP_MR",   "IMP_MR2",  "IMP_OP",   "IMP_GM",   "PLAN",
    "WYD_PART", "REM_PLK1", "REM_PLK2", "ROB_WAG",  "RAP_SZAP", "ZAM_LOST", "REMANENT", "IMP_PC",
    "PARAGONY", "ZAM_PARO", "ZAM_PARD", "ZAM_P",    "OBR_KOM",
};

// A folder ending in "ANALIZA\": nothing creates or opens it.
constexpr std::string_view kAnalysis[] = {"RAPORT"};

}  // namespace

std::span<const std::string_view> main_tables() {
  return kMain;
}
std::span<const std::string_view> warehouse_tables() {
  return kWarehouse;
}
std::span<const std::string_view> analysis_tables() {
  return kAnalysis;
}

std::span<const std::string_view> tables_of_folder(std::string_view path_tmp) {
  if (path_tmp.empty()) return main_tables();
  if (path_tmp.size() >= 8 && path_tmp.substr(path_tmp.size() - 8) == "ANALIZA\\")
    return analysis_tables();
  return warehouse_tables();
}

int def_bazy(std::string_view path_tmp, std::vector<std::string>& bazy) {
  auto list = tables_of_folder(path_tmp);
  if (bazy.size() < list.size()) bazy.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i) bazy[i] = std::string(list[i]);
  return static_cast<int>(list.size());
}

}  // namespace qel::data
