// The structure catalogue: every entry parses into a valid DBF structure,
// every name gives the field count of its structure, and the lookup rules
// (exact names, families, unknown names) hold.
#include <gtest/gtest.h>

#include <set>

#include "data/catalogue/catalogue.h"
#include "data/catalogue/database_lists.h"

namespace qel::data {
namespace {

// Drives the structure catalogue through its lookups and checks the answers against a hand-kept
// table of field counts. def_baza writes a structure's lines into a vector the caller supplies and
// returns a count, while structure_of gives the same structure parsed into field definitions; the
// tests hold the two against each other. The slots start as a single space because a blank slot is
// what ends the count, so a vector must be fresh unless the test is about leftovers. The last test
// leaves structures aside and checks which list of table names a folder path selects.
struct Count {
  const char* name;
  int fields;
};

// Field counts of every table name and of a few family members.
constexpr Count kCounts[] = {
    {"KODY", 24},      {"MAGAZYNY", 10}, {"STREFY", 3},    {"DUMMY", 1},     {"DUMMY_O", 1},
    {"DUMMY_H", 1},    {"DUMMY_I", 1},   {"DUMMY_Z", 1},   {"DUMMY_E", 1},   {"CENNIK", 78},
    {"CENY_DEW", 21},  {"TAB_KUR", 8},   {"CLA", 6},       {"RAB_GR", 20},   {"ZAMIEN", 10},
    {"ZESTAWY", 8},    {"KOMPLETY", 9},  {"GRUPY", 5},     {"GR_LISTA", 3},  {"LIST_TOW", 118},
    {"GRUPA_1", 1},    {"GRUPA_2", 1},   {"GRUPA_3", 1},   {"GRUPA_4", 1},   {"GRUPA_5", 1},
    {"GRUPA_6", 1},    {"GRUPA_7", 1},   {"GRUPA_8", 1},   {"GRUPA_9", 1},   {"LISTA_I", 2},
    {"GR_KL", 5},      {"KL_TW2", 14},   {"KL_TW3", 14},   {"KL_TW4", 14},   {"ODBIORCY", 155},
    {"DOSTAWCY", 155}, {"ODB_CENT", 38}, {"ADRESY", 9},    {"MAGAZYN", 113}, {"DOS_PART", 33},
    {"SERIES", 9},     {"ANALIZA", 8},   {"BRAKI", 7},     {"REJESTR", 98},  {"OBROTY", 41},
    {"OBR_KOM", 6},    {"OBR_WYP", 22},  {"FAKTURY", 79},  {"FAK_DEW", 39},  {"DOSTAWY", 49},
    {"DOS_DEW", 35},   {"FAKTURA", 62},  {"NOTA", 62},     {"BUFOR", 33},    {"BUFOR_M", 33},
    {"DOKUMENT", 87},  {"DOK_P01", 16},  {"ZAM_PARO", 59}, {"ZAM_PARD", 59}, {"ZAM_PART", 59},
    {"ZAMOW", 50},     {"ZAM_P", 12},    {"ZAM_ROB", 8},   {"STAN_KAS", 3},  {"NUM_KAS", 3},
    {"OPER_KAS", 30},  {"KAS_ROB", 30},  {"PARAGONY", 25}, {"HIB", 27},      {"HIB_ROB5", 10},
    {"DEF_KNT", 7},    {"DEF_ADR", 11},  {"DEFR_ADR", 9},  {"DEFR_ZAK", 56}, {"DEFR_SPR", 54},
    {"LISTA_PL", 13},  {"WSK_DEW", 12},  {"ROB_SPR1", 13}, {"ROB_SPR2", 14}, {"ROB_SPR3", 6},
    {"ZAM_ARCO", 68},  {"ZAM_ARCD", 68}, {"ZAM_ARCH", 68}, {"WYDANIA", 32},  {"WYD_PART", 38},
    {"ZAM_LOST", 11},  {"ZAM_TMP", 16},  {"WYP_ZLEC", 20}, {"WYP_LIST", 12}, {"WYP_ZWRT", 13},
    {"WYP_CENY", 7},   {"WPLATY", 37},   {"FAKT_ZAL", 63}, {"FAK_LIST", 16}, {"NOTY", 17},
    {"BANK", 8},       {"OPER_BAN", 20}, {"NUM_PAR", 87},  {"STANOWIS", 13}, {"HIB_DEK", 18},
    {"DEKS", 2},       {"STR_KST", 64},  {"CENY_SPE", 20}, {"OZN_ODB", 6},   {"CENY_PG", 11},
    {"CENY_MB", 13},   {"CENY_DB", 24},  {"CENY_SB", 7},   {"CENY_VL", 15},  {"CENY_SU", 7},
    {"CENY_FI", 15},   {"CENY_NS", 7},   {"CENY_BM", 11},  {"CENY_OP", 6},   {"CENY_FD", 12},
    {"CENY_HN", 10},   {"IMP_SAAB", 12}, {"CEN_OP", 1},    {"KONTRAKT", 25}, {"KONTAKTY", 47},
    {"KLUCZE", 6},     {"KATEGOR", 3},   {"PUNKTY", 6},    {"DEPOZYTY", 43}, {"CRM", 70},
    {"CRM_KAT", 5},    {"CRM_READ", 43}, {"TRN_STAT", 4},  {"CRM_TMP", 2},   {"ZLC_ZEMB", 6},
    {"ZLC_QORV", 9},   {"ZLC_PART", 17}, {"REJ_QORV", 19}, {"OBR_QORV", 12}, {"ROB_WEXP", 16},
    {"IMP_MR", 21},    {"ROB_ZAK", 19},  {"IMP_PC", 28},   {"IMP_GM", 24},   {"IMP_NIS", 13},
    {"IMP_MR2", 1},    {"IMP_OP", 9},    {"IMP_NISC", 20}, {"DICT", 3},      {"FAST", 5},
    {"ODDZIALY", 12},  {"S_GRAD", 8},    {"RAP_FST", 13},  {"REM_ROB", 4},   {"REM_PLK1", 103},
    {"REM_PLK2", 6},   {"REMANENT", 7},  {"RAP_REM", 24},  {"RAP_WART", 60}, {"RAP_STAN", 7},
    {"RAP_SZAP", 13},  {"ROB_WAG", 10},  {"PLAN", 30},     {"RAPORT", 16},   {"RAP_SWW", 8},
    {"ZB_ROB", 8},     {"RAP_OBR", 7},   {"RAP_RAN", 8},   {"RP_KL", 7},     {"RP_TW", 10},
    {"RP_KL_TW", 12},  {"WYR_NCH", 7},   {"IDAC", 9},      {"ROB_SPR", 17},  {"RAP_BMW", 7},
    {"RAP_BMW2", 3},   {"RAP_RPR", 10},  {"ZMIANY", 7},    {"ZM_BLOK", 6},   {"PL_ROB3", 14},
    {"UNI_F1", 17},    {"UNI_T1", 4},    {"UNI_F2", 14},   {"UNI_T2", 7},    {"BAZA_M", 8},
    {"ECR", 5},        {"PLN_PRD", 24},  {"ROB_ZLEC", 6},  {"ROB_PART", 19}, {"BUFX", 33},
    {"ZAM_W12", 50},   {"ZAM_OLD", 50},  {"ZAM_D", 50},
};

TEST(Catalogue, EveryNameGivesItsFieldCount) {
  for (const Count& c : kCounts) {
    // Built anew for each name. If one vector served the whole loop, the 118 lines of LIST_TOW
    // would still stand behind the 5 of GR_KL and be counted with them.
    std::vector<std::string> slots(kStructureSlots, " ");
    EXPECT_EQ(def_baza(c.name, slots), c.fields) << c.name;
    EXPECT_EQ(structure_of(c.name).size(), static_cast<size_t>(c.fields)) << c.name;
  }
}

// Checks each entry in two steps: first that no line was lost in parsing, then that each field
// obeys the rules of its type.
TEST(Catalogue, EveryEntryIsAValidStructure) {
  for (const StructureEntry& e : catalogue()) {
    std::vector<std::string> lines = field_lines(e);
    // An entry's names are parted by spaces, and the first one is enough to fetch the structure.
    // With a single name find() gives npos, and substr then takes the whole text.
    store::Structure s = structure_of(std::string(e.names.substr(0, e.names.find(' '))));
    // A line that cannot be parsed shows up as a structure shorter than the list of raw lines, so
    // the sizes are compared before the fields are looked at.
    ASSERT_EQ(s.size(), lines.size()) << e.names << ": a line does not parse";
    EXPECT_LE(s.size(), static_cast<size_t>(kStructureSlots)) << e.names;
    std::set<std::string> seen;
    for (const store::FieldDef& f : s) {
      EXPECT_TRUE(seen.insert(f.name).second) << e.names << " repeats " << f.name;
      EXPECT_NE(std::string("CNDTM").find(f.type), std::string::npos) << e.names << " " << f.name;
      EXPECT_GT(f.len, 0) << e.names << " " << f.name;
      // Dates and datetimes must be 8 wide and memos 10. For C, N and L the field's own length is
      // used, so the comparison below holds by itself and only the test for a length above 0
      // limits them.
      int width = f.type == 'D' || f.type == 'T' ? 8 : f.type == 'M' ? 10 : f.len;
      EXPECT_EQ(f.len, width) << e.names << " " << f.name;
      // Decimals need room for the point and a digit before it: N 5,2 passes because 2 < 4, N 3,2
      // fails because 2 < 2 is false. The separate test for 0 lets N 1,0 through, where 0 < 0
      // would refuse it. Other types must have no decimals.
      EXPECT_TRUE(f.type == 'N' ? f.dec < f.len - 1 || f.dec == 0 : f.dec == 0)
          << e.names << " " << f.name;
    }
  }
}

// Walks the entries by hand instead of calling find_structure, which gives a single answer and so
// could not reveal that a second entry also matches the name.
TEST(Catalogue, EveryListedNameSelectsExactlyOneEntry) {
  std::vector<std::string_view> names(main_tables().begin(), main_tables().end());
  names.insert(names.end(), warehouse_tables().begin(), warehouse_tables().end());
  names.insert(names.end(), analysis_tables().begin(), analysis_tables().end());
  // FAKTURA is already among the main tables. A repeated name does no harm here, since each one is
  // counted from zero.
  for (std::string_view t : {"FAKTURA", "DOKUMENT", "BUFOR", "BUFOR_M"}) names.push_back(t);
  for (std::string_view n : names) {
    int serving = 0;
    for (const StructureEntry& e : catalogue()) {
      std::string_view rest = e.names;
      bool serves = false;
      while (!rest.empty()) {
        size_t sp = rest.find(' ');
        // The result is gathered over the words of one entry, so an entry that matches through two
        // of its words still counts once.
        serves = serves || name_matches(rest.substr(0, sp), n);
        // After the last word the rest must become empty by this branch. Without it npos + 1 would
        // wrap to 0, the text would never shrink and the loop would not end.
        rest = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
      }
      serving += serves;
    }
    EXPECT_EQ(serving, 1) << n;
  }
}

// Looks at the lines themselves, where the count test above sees just their number.
TEST(Catalogue, DefBazaFillsTheCallersSlots) {
  std::vector<std::string> slots(kStructureSlots, " ");
  ASSERT_EQ(def_baza("KODY", slots), 24);
  EXPECT_EQ(slots[7], "KASA,N,2");
  EXPECT_EQ(slots[12], "SERWIS,C,8");
  // The 24 lines of KODY take slots 0 to 23, so slot 24 is the first that must still be blank.
  EXPECT_EQ(slots[24], " ");

  // Members of a family must give identical lines. Comparing whole vectors also covers the blank
  // slots after the structure.
  std::vector<std::string> g5(kStructureSlots, " "), g9(kStructureSlots, " ");
  EXPECT_EQ(def_baza("GRUPA_5", g5), 1);
  EXPECT_EQ(def_baza("GRUPA_9", g9), 1);
  EXPECT_EQ(g5, g9);

  std::vector<std::string> buf(kStructureSlots, " "), bufm(kStructureSlots, " ");
  def_baza("BUFOR", buf);
  def_baza("BUFOR_M", bufm);
  EXPECT_EQ(buf, bufm);

  // ZAM_PARO begins with "ZAM_" but is an order position, not an order file.
  EXPECT_EQ(structure_of("ZAM_PARO").size(), 59u);
  // Lookup results are compared directly: ZAM_PARO must lead to an entry of its own, while
  // ZAM_OBCE, which the count table does not list, must lead to the same one as ZAMOW.
  EXPECT_NE(find_structure("ZAM_PARO"), find_structure("ZAMOW"));
  EXPECT_EQ(find_structure("ZAM_OBCE"), find_structure("ZAMOW"));
  EXPECT_EQ(structure_of("ODBIORCY").size(), 155u);
}

// Each near miss differs slightly from a valid name: DOK_P01 has two digits where these have none
// or three, GRUPA_ runs from 1 to 9, and the lower-case name shows that case matters.
TEST(Catalogue, UnknownNamesAndNearMissesGiveNothing) {
  for (const char* name :
       {"NIEZNANA", "DOK_P", "DOK_P001", "GRUPA_0", "GRUPA_10", "ZAM_X", "", "kody"}) {
    std::vector<std::string> slots(kStructureSlots, " ");
    EXPECT_EQ(def_baza(name, slots), 0) << name;
    // An unknown name must leave the caller's slots untouched, besides giving 0.
    EXPECT_EQ(slots, std::vector<std::string>(kStructureSlots, " ")) << name;
  }
}

TEST(Catalogue, CountStopsAtTheFirstBlankSlot) {
  // A slot left filled beyond the structure by an earlier call still counts.
  std::vector<std::string> slots(kStructureSlots, " ");
  def_baza("CENNIK", slots);
  // CENNIK fills slots 0 to 77 and KODY then overwrites 0 to 23. Slots 24 to 77 still hold lines
  // of CENNIK, so the first blank is slot 78 and that is the result, not 24.
  EXPECT_EQ(def_baza("KODY", slots), 78);
  std::vector<std::string> full(kStructureSlots, "X,C,1");
  // With no blank slot at all the count must stop at the end of the vector.
  EXPECT_EQ(def_baza("KODY", full), kStructureSlots);
}

TEST(DatabaseLists, DefBazyByFolder) {
  struct Case {
    const char* folder;
    int count;
    const char* first;
  };
  // The closing backslash matters: ANALIZA as a folder with one selects the single analysis table,
  // while the bare word falls to the warehouse list. An empty path means the main list.
  const Case cases[] = {{"", 149, "CENY_DEW"},
                        {"MAG_01\\", 37, "ANALIZA"},
                        {"C:\\DANE\\ANALIZA\\", 1, "RAPORT"},
                        {"ANALIZA", 37, "ANALIZA"}};
  for (const Case& c : cases) {
    // One slot more than the longest list of 149, so that the slot just past the count exists in
    // each case and can be checked for its old value.
    std::vector<std::string> bazy(150, "x");
    EXPECT_EQ(def_bazy(c.folder, bazy), c.count) << c.folder;
    EXPECT_EQ(bazy[0], c.first) << c.folder;
    EXPECT_EQ(bazy[static_cast<size_t>(c.count)], "x") << "slots beyond the count stay";
  }
  EXPECT_EQ(main_tables()[5], "FAKTURA");
  // The second FAKTURA makes the 149 entries name 148 different tables, so code that goes through
  // this list meets that table twice.
  EXPECT_EQ(main_tables()[103], "FAKTURA");
  for (std::string_view shared : {"OPER_KAS", "STAN_KAS", "DUMMY"}) {
    int in_main = 0, in_warehouse = 0;
    for (auto t : main_tables()) in_main += t == shared;
    for (auto t : warehouse_tables()) in_warehouse += t == shared;
    EXPECT_EQ(in_main, 1) << shared;
    EXPECT_EQ(in_warehouse, 1) << shared;
  }
}

}  // namespace
}  // namespace qel::data
