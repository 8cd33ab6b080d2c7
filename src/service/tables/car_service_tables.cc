/*
 * Holds the table structures and index tags of the car service, production and vehicle-sales
 * databases as constant text, and creates those databases on disk from it. Each public make
 * function collects pointers to the tables it needs and hands them to write_database(), which
 * first creates the .DBC with its .DBF files and then reopens each table that has tags to build
 * them. structure_of() turns the field text into a structure, both here and for outside callers.
 * The constants have static lifetime, so the spans and pointers handed out stay valid.
 */
#include "service/tables/car_service_tables.h"

#include <sstream>

#include "data/catalogue/field_text.h"
#include "platform/core/context.h"
#include "platform/store/dbc.h"
#include "platform/store/session.h"

namespace qel::service {

namespace {

// Unnamed tags take their names from their place, here t1 to t7, so inserting one in the middle
// renames those after it. STR pads numbers on the left to a fixed width, which makes text order
// equal numeric order: 42 sorts before 100.
constexpr SiblingTag kMainTags[] = {{"", "UPPER(nazwisko)", ""}, {"", "nr_rej_pl", ""},
                                    {"", "nr_nadwoz", ""},       {"", "marka", ""},
                                    {"", "model", ""},           {"", "STR(wlasciciel,6)", ""},
                                    {"", "STR(pozycja,6)", ""}};

// Tags 1-4 by their place; ZSER1..ZSER8 hold the open orders of one service.
constexpr SiblingTag kOrderTags[] = {{"", "STR(pozycja,6)+STR(zlecenie,6)", ""},
                                     {"", "STR(zlecenie,6)", ""},
                                     {"", "status+STR(pozycja,6)+STR(zlecenie,6)", ""},
                                     {"", "STR(zlecenie,6)+STR(pozycja,6)", "status='N'"},
                                     {"ZSER1", "STR(zlecenie,6)", "status='N' AND serwis=1"},
                                     {"ZSER2", "STR(zlecenie,6)", "status='N' AND serwis=2"},
                                     {"ZSER3", "STR(zlecenie,6)", "status='N' AND serwis=3"},
                                     {"ZSER4", "STR(zlecenie,6)", "status='N' AND serwis=4"},
                                     {"ZSER5", "STR(zlecenie,6)", "status='N' AND serwis=5"},
                                     {"ZSER6", "STR(zlecenie,6)", "status='N' AND serwis=6"},
                                     {"ZSER7", "STR(zlecenie,6)", "status='N' AND serwis=7"},
                                     {"ZSER8", "STR(zlecenie,6)", "status='N' AND serwis=8"}};

// The first key is 6+6+8+2 = 22 characters wide. Its first 12 characters, vehicle position and
// order, are shared by all lines of one order, so they stand together, sorted by index and then
// warehouse.
constexpr SiblingTag kLineTags[] = {
    {"", "STR(pozycja,6)+STR(zlecenie,6)+STR(indeks,8)+STR(magazyn,2)", ""},
    {"", "STR(indeks,8)", ""}};
constexpr SiblingTag kStaffTags[] = {{"", "STR(kod,6)", ""}};
constexpr SiblingTag kCategoryTags[] = {{"", "STR(kod_sp,4)", ""}};
constexpr SiblingTag kLoyaltyTags[] = {{"", "STR(indeks,8)", ""}, {"", "partnr", ""}};
// Shared by LISTA_RW and REZ_HIST; both must keep POZYCJA and ZLECENIE, or the building of their
// index fails.
constexpr SiblingTag kOrderLinkTags[] = {{"", "STR(pozycja,6)+STR(zlecenie,6)", ""}};
constexpr SiblingTag kReturnTags[] = {{"", "STR(zlecenie,6)", ""}};
// Tag t1 gathers the SPADY lines of one position, t2 those of one index. ZLECENIE is not part of
// either key.
constexpr SiblingTag kRejectedTags[] = {{"", "STR(pozycja,6)", ""}, {"", "STR(indeks,8)", ""}};

// Each entry is a file name, its fields as one NAME,TYPE,WIDTH or NAME,TYPE,WIDTH,DECIMALS per
// line, and its tags. The order of the lines becomes the field order of the table. A field named
// in a tag key or filter must exist in the same entry, and an empty tag list means the table gets
// no index.
constexpr SiblingTable kTables[] = {
    {"MAIN", R"(
POZYCJA,N,6
MARKA,C,20
MODEL,C,20
MODEL_TYP,C,20
WERSJA,C,20
NR_NADWOZ,C,20
NR_REJ_PL,C,30
NR_KOMIS,N,10
NR_SILNIKA,C,20
DAT_REJ_PL,D,8
KLASA,C,3
RODZAJ,C,1
NAZWISKO,C,30
IMIE,C,20
WLASCICIEL,N,6
UZYTKOWNIK,N,6
PLATNIK,N,6
TW,C,1
WLASNY,C,1
DATA_PRZ,D,8
START_GWAR,D,8
KOD_UZUP,C,20
NAST_PRZEG,D,8
DATA_TC,D,8
)",
     kMainTags},
    {"TYPY_MDL",
     R"(
KOD,C,4
OPIS,C,30
)",
     {}},
    {"ZLECENIA", R"(
ZLECENIE,N,6
POZYCJA,N,6
SERWIS,N,1
STATUS,C,1
STAT_OBS,C,1
TYP_ZLEC,C,1
DATA,D,8
TERMIN,D,8
TERMIN_G,C,5
DATA_START,D,8
GODZ_START,C,5
DATA_STOP,D,8
GODZ_STOP,C,5
CZAS_TMP,N,8,2
OPOZNIENIE,N,8,2
NUM_SER,N,3
EDYCJA,C,20
TW,C,1
TW_ILE,N,1
RABAT_2,N,5,1
KOD_CENY,C,1
KOD_SP,N,4
KOD_RW,N,4
NABYWCA,N,6
KLIENT,N,6
LICZNIK,N,8
MOTO_GODZ,N,8
SUMA_RW,N,14,2
OSOBA,C,50
TEL_OSOBA,C,25
EM_OSOBA,C,60
NOT_CENT,C,1
MECHANIK,N,6
UWAGI,M,10
INFO,M,10
USTE,M,10
NR_NADWOZ,C,20
DTR,C,1
DTR_KTO,N,6
DTR_NR,C,10
DTR_DOW,C,12
DTR_DOK,C,12
DTR_CEL,C,80
DTR_N1,C,20
DTR_N2,C,20
DTR_N3,C,20
DTR_N4,C,20
DTR_K1,C,20
DTR_K2,C,20
DTR_K3,C,20
DTR_K4,C,20
DTR_I1,N,4
DTR_I2,N,4
DTR_I3,N,4
DTR_I4,N,4
DTR_OPIS,C,80
PIC_1,C,254
PIC_2,C,254
PIC_3,C,254
PIC_4,C,254
PIC_5,C,254
PIC_6,C,254
PIC_7,C,254
PIC_8,C,254
TYP_CEN,C,1
KOSZT_DMAX,N,12,2
NUM_ZAM,C,20
DATA_PRZYJ,D,8
GODZ_PRZYJ,C,5
PLAN_FORM,C,1
OLD_PARTS,C,1
DEPO_DR,C,1
DEPO_KG,C,1
DEPO_OC,C,1
TRANSP_KL,C,1
USTE_DEC,C,1
NEWZ_DATA,D,8
NEWZ_GODZ,C,5
ZGODA_T,C,1
ZGODA_S,C,1
ZGODA_E,C,1
ZGODA_P,C,1
ZGODA_A,C,1
ZGODA_B,C,1
ZGODA_C,C,1
)",
     kOrderTags},
    {"REZERW", R"(
POZYCJA,N,6
ZLECENIE,N,6
INDEKS,N,8
MAGAZYN,N,2
LICZ_PORZ,N,5
NAZWA,C,50
KOD_PROD,C,20
PRODUCENT,C,10
JEDN_MIARY,C,4
UZUP,C,10
KAT_1,C,10
VAT,N,2
ILOSC,N,12,3
REZERWACJA,N,12,3
GOTOWE,N,12,3
REALIZACJA,N,12,3
WYDANO,N,12,3
ZAMOWIONO,N,12,3
CENAZ,N,14,4
CENAZ_2,N,14,4
CENAS,N,14,2
CENAR,N,14,2
CENAB,N,14,2
RABAT,N,5,1
RABAT_DOD,N,6,1
FIRMA,N,1
SYSTEM,N,1
STAT_ZAM,C,1
STAT_SP,C,1
EXT_OP,C,1
TW,C,1
TW_PRC,N,5,1
UWAGI,C,100
ZESTAW,C,1
S_SERWIS,C,1
DATA_REJ,D,8
GODZ_REJ,C,8
DATA_UPD,D,8
GODZ_UPD,C,8
WART_Z,N,16,3
SUMA_RW,N,16,3
USLUGA,C,1
STAT_IL,C,1
REKORD,N,8
STAT_HD,C,2
SSL,C,10
LOKAL,C,20
)",
     kLineTags},
    {"DEKS", R"(
KOD_SP,N,4
OPIS,C,40
KOD_RW,N,4
TO_KOSZT,C,1
)",
     kCategoryTags},
    {"LISTA_RW", R"(
POZYCJA,N,6
ZLECENIE,N,6
SERWIS,N,1
WART_Z,N,16,3
WART_S,N,16,3
MAGAZYN,N,2
SYSTEM,N,1
FIRMA,N,1
NUM_EWID,N,6
DATA,D,8
DOKUMENT,C,20
DOKUMENT_K,C,20
KATEGORIA,N,6
RODZAJ,C,3
DATA_REJ,D,8
GODZ_REJ,C,8
DATA_UPD,D,8
GODZ_UPD,C,8
TIME_REJ,T,8
KOD_SP,N,4
NR_NADWOZ,C,20
ODBIERA,N,6
ODB_PIN,N,6
USER_REJ,C,4
RODZ_POJ,C,1
KLAS_POJ,C,3
)",
     kOrderLinkTags},
    {"NIS_PAR", R"(
PARTNR,C,18
INDEKS,N,8
)",
     kLoyaltyTags},
    {"FAKTURY",
     R"(
FAKTURA,N,6
DATA,D,8
PLATNIK,N,6
WARTOSC,N,16,3
)",
     {}},
    {"ZWR_QEL", R"(
MAGAZYN,N,2
POZYCJA,N,6
ZLECENIE,N,6
INDEKS,N,8
ILOSC,N,12,3
ZWROCONO,N,12,3
CENAZ,N,14,4
CENAS,N,14,2
CENAR,N,14,2
UWAGI,C,60
TIME_REJ,T,8
USER_REJ,C,4
FIRMA,N,1
SYSTEM,N,1
WART_Z,N,16,3
)",
     kReturnTags},
    {"REZ_HIST", R"(
POZYCJA,N,6
ZLECENIE,N,6
INDEKS,N,8
NAZWA,C,50
KOD_PROD,C,20
ILOSC,N,12,3
CENAZ,N,14,4
MAGAZYN,N,2
DOKUMENT,C,20
DATA,D,8
NUM_EWID,N,6
TIME_REJ,T,8
)",
     kOrderLinkTags},
    {"SPADY",
     R"(
POZYCJA,N,6
ZLECENIE,N,6
INDEKS,N,8
MAGAZYN,N,2
REZERWACJA,N,12,3
STATUS,C,3
DATA,D,8
LICZ_PORZ,N,5
NAZWA,C,50
KOD_PROD,C,20
PRODUCENT,C,10
JEDN_MIARY,C,4
UZUP,C,10
FLAGA,C,1
ILOSC,N,12,3
CENAZ,N,14,4
CENAS,N,14,2
CENAR,N,14,2
VAT,N,2
KOD,C,10
OPER_MB,C,8
OPIS_1,C,60
OPIS_2,C,60
JEDNOSTKI,N,10,2
STAWKA,C,1
WSKAZNIK,N,12,2
TYP_OPER,C,1
TIME_REJ,T,8
USER_REJ,C,4
TIME_UPD,T,8
USER_UPD,C,4
ZLEC_NEW,N,6
DATA_NEW,D,8
REKORD,N,8
)",
     kRejectedTags},
    {"PRAC", R"(
KOD,N,6
IMIE,C,20
NAZWISKO,C,30
NAZWA,C,25
PIN,N,6
RODZAJ,C,1
NIP,C,14
NIP_0,C,14
TYP_PRAC,C,3
)",
     kStaffTags},
    {"OBROTY",
     R"(
ZLECENIE,N,6
INDEKS,N,8
ILOSC,N,12,3
DATA,D,8
)",
     {}},
};

// Keeps the operations of an order together and in numeric order of LP: for order 57, LP 2 gives "
// 57     2", which sorts before "    57    10" for LP 10.
constexpr SiblingTag kOperationTags[] = {{"", "STR(zlecenie,6)+STR(lp,6)", ""}};

// The production system's own tables; the others are the car service's structures.
constexpr SiblingTable kProductionOwn[] = {
    {"ZLEC_OP", R"(
ZLECENIE,N,6
LP,N,6
OPIS,C,60
SUMA_RW,N,16,3
)",
     kOperationTags},
    {"MASZYNY",
     R"(
KOD,N,6
OPIS,C,40
)",
     {}},
};

// The vehicle-sales database YOP.DBC: its car-release requests, as the
// release window and the registration read and write them. Tag 2 begins
// with the status, tag 4 finds a request by service order and vehicle.
constexpr SiblingTag kReleaseTags[] = {{"", "STR(pozycja,6)", ""},
                                       {"", "status+TTOC(time_rej)", ""},
                                       {"", "STR(poz_vud,6)", ""},
                                       {"", "STR(zlecenie,6)+STR(poz_vud,6)", ""}};

// make_vehicle_sales_database() passes on only the first entry, so a table added here must be
// added there as well.
constexpr SiblingTable kVehicleSales[] = {
    {"ZAM_WYD", R"(
STATUS,C,3
POZYCJA,N,6
POZ_VUD,N,6
ZAMOWIENIE,N,6
TIME_REJ,T,8
NR_PODW,C,25
NR_SILN,C,25
MARKA,C,20
MODEL,C,20
WERSJA,C,20
ZADANIE,M,4
KOMENT,M,4
TYP_ZAM,C,1
PLATNE,C,1
SERWIS,N,1
TIME_VUD,T,8
PRAC_VUD,N,6
TIME_QEL,T,8
USER_QEL,C,4
PRAC_QEL,N,6
TIME_UPD,T,8
USER_UPD,C,4
PRAC_UPD,N,6
ZLECENIE,N,6
ILOSC_RW,N,6
SUMA_RW,N,14,2
)",
     kReleaseTags},
};

// Works in two passes, files first and indexes second, and returns false at the first failure.
// What was written up to then stays on disk, so a false result can leave a partial database in the
// folder.
bool write_database(Context& cx, const std::filesystem::path& folder, const std::string& base,
                    const std::vector<const SiblingTable*>& tables) {
  std::filesystem::create_directories(folder);
  {
    // The inner block ends the life of db before the second pass, which opens the same files
    // exclusively.
    auto db = store::Database::create(folder / (base + ".DBC"), cx.errors());
    if (!db) return false;
    for (const SiblingTable* t : tables)
      if (!db->create_table(folder / (std::string(t->file) + ".DBF"), structure_of(*t)))
        return false;
  }
  // A context and session of its own, pointed at the new folder, so the caller's open work areas
  // and current area are left alone.
  Context c;
  c.set_data_dir(folder);
  store::Session s(c);
  store::UseOptions uo;
  // Adding tags to a table's structural index needs exclusive use, as usual in xBase.
  uo.mode = store::OpenMode::Exclusive;
  for (const SiblingTable* t : tables) {
    // Tables without tags, such as FAKTURY or OBROTY, are complete after the first pass and are
    // not opened again.
    if (t->tags.empty()) continue;
    if (!s.use(folder / (std::string(t->file) + ".DBF"), uo)) return false;
    int n = 0;
    for (const SiblingTag& tag : t->tags) {
      // Named tags count too, so the number is always the place in the list. In kOrderTags the
      // first four become t1 to t4 and ZSER1 stands fifth; an unnamed tag added after ZSER8 would
      // be t13.
      ++n;
      const std::string name = tag.name.empty() ? "t" + std::to_string(n) : std::string(tag.name);
      if (!s.index_on(*s.cur(), name, std::string(tag.key), std::string(tag.filter))) return false;
    }
    // Closes the table before the next one is used, so only one is open exclusively at a time.
    s.close(s.current());
  }
  return true;
}

}  // namespace

std::span<const SiblingTable> car_service_tables() {
  return kTables;
}

// The comparison is exact and case-sensitive: "PRAC" is found, "prac" gives nullptr. The result
// points into the constant table and must not be freed.
const SiblingTable* car_service_table(std::string_view file) {
  for (const SiblingTable& t : kTables)
    if (t.file == file) return &t;
  return nullptr;
}

// A line that does not parse as a field is dropped without an error. That takes care of the empty
// first line, which each field text has because its raw string starts with a line break, but a
// mistyped field also just goes missing from the table.
store::Structure structure_of(const SiblingTable& t) {
  store::Structure out;
  std::istringstream in{std::string(t.fields)};
  for (std::string line; std::getline(in, line);)
    if (auto f = data::parse_field_text(line)) out.push_back(*f);
  return out;
}

bool make_car_service_database(Context& cx, const std::filesystem::path& folder,
                               const std::string& base) {
  std::vector<const SiblingTable*> all;
  for (const SiblingTable& t : kTables) all.push_back(&t);
  return write_database(cx, folder, base, all);
}

bool make_production_database(Context& cx, const std::filesystem::path& folder) {
  std::vector<const SiblingTable*> all;
  // These four share their structure and tags with the car service, so a change to one of them in
  // kTables changes the production database too. Each name must match an entry exactly, because
  // write_database() dereferences the pointers as they come.
  for (const char* f : {"ZLECENIA", "PRAC", "REZERW", "LISTA_RW"})
    all.push_back(car_service_table(f));
  // With the two tables added here, JUX.DBC holds six.
  for (const SiblingTable& t : kProductionOwn) all.push_back(&t);
  return write_database(cx, folder, "JUX", all);
}

// Creates YOP.DBC with the single table ZAM_WYD and its four tags, t1 to t4.
bool make_vehicle_sales_database(Context& cx, const std::filesystem::path& folder) {
  return write_database(cx, folder, "YOP", {&kVehicleSales[0]});
}

}  // namespace qel::service
