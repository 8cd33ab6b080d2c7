/*
 * Holds the field and tag lists of the workshop tables and of two print cursors as constant data,
 * and turns the table list into files or open areas. make_workshop_tables and open_workshop_tables
 * both walk kTables, so an entry added there is created and opened with no other change. The
 * opener expects one DBF per entry, named after it, so a folder has to be filled before it is
 * opened. The cursors stay outside that list and are only handed out as descriptions.
 */
#include "service/workshop/workshop_tables.h"

#include <string>

#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::service {

namespace {

constexpr SiblingTag kLineTags[] = {{"", "STR(pozycja,6)+STR(zlecenie,6)+STR(lp,4)", ""}};
constexpr SiblingTag kCatalogueTags[] = {{"", "kod", ""}};
// DTOS writes the day as yyyymmdd, so the records of one order follow each other by date.
constexpr SiblingTag kTimeTags[] = {{"", "STR(zlecenie,6)+DTOS(dnia)", ""}};

// Shared by ZLO and ZLOD through joining of adjacent literals, so the last field must keep its
// closing newline or the next field would run into it.
#define QEL_LINE_FIELDS                                                            \
  "POZYCJA,N,6\nZLECENIE,N,6\nLP,N,4\nSTAT_HD,C,2\nJEDNOSTKI,N,10,2\nSTAWKA,C,1\n" \
  "RABAT,N,5,1\nRABAT_DOD,N,6,1\nWSKAZNIK,N,12,2\nMECHANIK,N,6\nMECH_2,N,6\n"      \
  "MECH_3,N,6\nMECH_4,N,6\nMECH_5,N,6\nJEDN_MIARY,C,4\nTYP_OPER,C,1\nTW,C,1\nSSL,C,20\n"

constexpr SiblingTag kCampaignTags[] = {{"", "DTOC(data)+STR(num_ewid,6)", ""}};
// A vehicle can be sought by the whole 17-character number or by its last 14, since SUBSTR from
// position 4 skips the first three.
constexpr SiblingTag kCampaignCarTags[] = {{"", "DTOC(data)+STR(num_ewid,6)", ""},
                                           {"", "nr_nadwoz", ""},
                                           {"", "SUBSTR(nr_nadwoz,4,14)", ""}};

constexpr SiblingTable kTables[] = {
    {"ZLO", QEL_LINE_FIELDS "KOD,C,10\n", kLineTags},
    {"ZLOD", QEL_LINE_FIELDS "OPIS_1,C,60\nOPIS_2,C,60\nOPER_MB,C,8\n", kLineTags},
    {"OPER", "KOD,C,10\nOPIS_1,C,60\nOPIS_2,C,60\n", kCatalogueTags},
    {"LISTA_ZL", "ZLECENIE,N,6\nCZYNNOSC,N,2\nDNIA,D,8\nSTART,C,8\nSTOP,C,8\nMECHANIK,N,6\n",
     kTimeTags},
    {"A_LIST", "DATA,D,8\nNUM_EWID,N,6\nOZNACZENIE,C,30\nOPIS_1,C,80\nOPIS_2,C,80\nOPIS_3,C,80\n",
     kCampaignTags},
    {"A_PART",
     "NR_NADWOZ,C,17\nDATA,D,8\nNUM_EWID,N,6\nROZLICZONO,C,20\nTIME_ROZL,T,8\nUSER_ROZL,C,4\n"
     "DATA_3,D,8\n",
     kCampaignCarTags},
};

// SSL has a fixed width of 20, so lines group by it first and then run by LICZ_PORZ within each
// group.
constexpr SiblingTag kRobdTags[] = {{"rbd1", "ssl+STR(licz_porz,5)", ""}};
constexpr SiblingTable kRobd{"ROBD",
                             "TYP_REK,C,1\nREKORD,N,8\nLICZ_PORZ,N,5\nKOD,C,20\nOPIS_1,C,60\n"
                             "OPIS_2,C,60\nINDEKS,N,8\nKOD_PROD,C,20\nJEDNOSTKI,N,10,2\n"
                             "STAWKA,C,1\nWSKAZNIK,N,12,2\nMECHANIK,N,6\nMECH_2,N,6\nMECH_3,N,6\n"
                             "MECH_4,N,6\nMECH_5,N,6\nJEDN_MIARY,C,4\nTYP_OPER,C,1\nTW,C,1\n"
                             "OPER_MB,C,8\nRABAT,N,5,1\nRABAT_DOD,N,6,1\nSSL,C,20\nVAT,N,2\n"
                             "ILOSC,N,12,3\nCENAS,N,14,2\nCENAR,N,14,2\nWARTOSC,N,14,2\n"
                             "REZERWACJA,N,12,3\nGOTOWE,N,12,3\nREALIZACJA,N,12,3\nCENAZ,N,14,4\n"
                             "CENAB,N,14,2\nMAGAZYN,N,2\nFIRMA,N,1\nSYSTEM,N,1\nSTAT_ZAM,C,1\n"
                             "ZESTAW,C,1\nLOKAL,C,20\nBLOK_R,C,1\nCZAS_REAL,N,12,2\nSSL_NUM,N,3\n",
                             kRobdTags};

// kcp1 puts the entries in order of time, by day and then start; kcp2 follows their running
// number.
constexpr SiblingTag kKcpTags[] = {{"kcp1", "DTOS(data)+start", ""},
                                   {"kcp2", "STR(licz_porz,5)", ""}};
constexpr SiblingTable kKcp{"KCP",
                            "LICZ_PORZ,N,4\nDATA,D,8\nSTART,C,8\nSTOP,C,8\nMECHANIK,N,6\n"
                            "CZYNNOSC,N,2\nMECH_OPIS,C,100\nCZAS_OPIS,C,100\nCZAS,N,6\n",
                            kKcpTags};

}  // namespace

std::span<const SiblingTable> workshop_tables() {
  return kTables;
}
const SiblingTable& robd_cursor() {
  return kRobd;
}
const SiblingTable& kcp_cursor() {
  return kKcp;
}

// Works in a Context and Session of its own, so the caller's work areas are not touched. A failure
// returns at once and leaves the tables made before it in the folder.
bool make_workshop_tables(Context&, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  Context c;
  c.set_data_dir(folder);
  store::Session s(c);
  for (const SiblingTable& t : kTables) {
    const std::filesystem::path f = folder / (std::string(t.file) + ".DBF");
    if (!s.create(f, structure_of(t), std::string(t.file))) return false;
    int n = 0;
    // Tags are named by their place in the list: A_PART gets t1, t2 and t3. Reordering a tag list
    // therefore renames its tags.
    for (const SiblingTag& tag : t.tags)
      if (!s.index_on(*s.cur(), "t" + std::to_string(++n), std::string(tag.key), "")) return false;
    s.close(s.current());
  }
  return true;
}

bool open_workshop_tables(Context& cx, const std::filesystem::path& folder) {
  // The caller's session must already exist. Its current area is remembered here and selected
  // again once the last table is open.
  store::Session& s = *cx.session;
  const int back = s.current();
  for (const SiblingTable& t : kTables) {
    store::UseOptions uo;
    uo.alias = std::string(t.file);
    uo.area = -1;
    if (!s.use(folder / (std::string(t.file) + ".DBF"), uo)) return false;
  }
  s.select(back);
  return true;
}

}  // namespace qel::service
