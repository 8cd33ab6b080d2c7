// The card pages' fixture: the contractors' context plus a car-service
// database (VUD.DBC in the data folder's "vud", ser_pth pointing at it)
// whose vehicle file, service orders and parts lines carry the fields and
// tags the card reads.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "contractors/contractors_fixture.h"
#include "data/open/sibling_folders.h"

namespace qel::contractors::testing {

using data::testing::Row;

// Lower-case names in the tag expressions given to MAIN below refer to these fields, so a renamed
// or dropped field breaks the indexing too. POZYCJA and WLASCICIEL are six wide because their tags
// use STR(...,6).
inline const store::Structure kVehicleFile{
    {"POZYCJA", 'N', 6},     {"WLASCICIEL", 'N', 6}, {"UZYTKOWNIK", 'N', 6}, {"PLATNIK", 'N', 6},
    {"NAZWISKO", 'C', 30},   {"IMIE", 'C', 20},      {"MARKA", 'C', 20},     {"MODEL_TYP", 'C', 20},
    {"MODEL", 'C', 20},      {"WERSJA", 'C', 20},    {"NR_REJ_PL", 'C', 30}, {"NR_NADWOZ", 'C', 20},
    {"NR_SILNIKA", 'C', 20}, {"DAT_REJ_PL", 'D', 8}, {"TW", 'C', 1},         {"WLASNY", 'C', 1},
    {"RODZAJ", 'C', 1},      {"KLASA", 'C', 3}};
// POZYCJA and ZLECENIE together form the table's single key, each padded to six characters.
inline const store::Structure kServiceOrders{
    {"POZYCJA", 'N', 6},  {"ZLECENIE", 'N', 6}, {"DATA", 'D', 8},  {"LICZNIK", 'N', 7},
    {"TYP_ZLEC", 'C', 1}, {"TW", 'C', 1},       {"STATUS", 'C', 1}};
// The key of a line is POZYCJA, ZLECENIE and INDEKS at widths 6, 6 and 8, twenty characters in
// all. Quantities keep three decimals, prices two.
inline const store::Structure kPartsLines{
    {"POZYCJA", 'N', 6},        {"ZLECENIE", 'N', 6},     {"INDEKS", 'N', 8},
    {"NAZWA", 'C', 40},         {"KOD_PROD", 'C', 20},    {"ILOSC", 'N', 12, 3},
    {"REZERWACJA", 'N', 12, 3}, {"GOTOWE", 'N', 12, 3},   {"REALIZACJA", 'N', 12, 3},
    {"WYDANO", 'N', 12, 3},     {"CENAR", 'N', 12, 2},    {"CENAS", 'N', 12, 2},
    {"RABAT", 'N', 5, 1},       {"RABAT_DOD", 'N', 5, 1}, {"MAGAZYN", 'N', 2},
    {"SYSTEM", 'N', 1},         {"UWAGI", 'C', 40},       {"TW", 'C', 1},
    {"STAT_SP", 'C', 1},        {"EXT_OP", 'C', 1}};

// Replaces every tag of a table of `folder` with the given ones, in order.
inline void retag(const std::filesystem::path& folder, const std::string& table,
                  const std::vector<std::string>& keys) {
  // A context and session of its own, apart from the test's, so the table can be opened
  // exclusively and is let go when the function returns.
  Context c;
  c.set_data_dir(folder);
  store::Session s(c);
  store::UseOptions uo;
  uo.mode = store::OpenMode::Exclusive;
  // A failed ASSERT leaves only this function: the caller goes on with its next table, and the
  // test still counts as failed.
  ASSERT_TRUE(s.use(table, uo)) << table;
  s.delete_tag(*s.cur(), "");
  // Tags are named by position, t1, t2 and so on, so the order of `keys` matters to code that
  // picks a tag by number.
  int n = 0;
  for (const std::string& k : keys)
    ASSERT_TRUE(s.index_on(*s.cur(), "t" + std::to_string(++n), k)) << table << " " << k;
}

// The car-service database in <data>/vud with the rows given.
inline void make_car_service(const std::filesystem::path& data, const std::vector<Row>& vehicles,
                             const std::vector<Row>& orders, const std::vector<Row>& lines) {
  using data::testing::make_database;
  // A minimal layout for the tables that only have to exist; they are made without rows.
  const store::Structure code{{"KOD", 'C', 4}, {"OPIS", 'C', 30}};
  // Tests must set ser_pth to this same folder name, as the desk scenario does.
  const std::filesystem::path vud = data / "vud";
  make_database(vud, "VUD",
                {{"MAIN", kVehicleFile, vehicles},
                 {"TYPY_MDL", code, {}},
                 {"ZLECENIA", kServiceOrders, orders},
                 {"REZERW", kPartsLines, lines},
                 {"DEKS", code, {}},
                 {"LISTA_RW", code, {}},
                 {"NIS_PAR", code, {}},
                 {"FAKTURY", code, {}},
                 {"ZWR_QEL", code, {}},
                 {"REZ_HIST", code, {}},
                 {"SPADY", code, {}},
                 {"PRAC", data::testing::kStaff, {}},
                 {"OBROTY", code, {}}});
  // Tags can be made only once the tables are on disk, so this follows make_database. The sixth
  // key sorts by owner, then by vehicle: owner 7 with vehicle 1 gives "     7     1". The seventh
  // finds a vehicle by its number alone.
  retag(vud, "MAIN",
        {"UPPER(nazwisko)", "nr_rej_pl", "nr_nadwoz", "marka", "model",
         "STR(wlasciciel,6)+STR(pozycja,6)", "STR(pozycja,6)"});
  // STR pads on the left, which keeps text order equal to number order: "     2" sorts before "
  // 10".
  retag(vud, "ZLECENIA", {"STR(pozycja,6)+STR(zlecenie,6)"});
  retag(vud, "REZERW", {"STR(pozycja,6)+STR(zlecenie,6)+STR(indeks,8)"});
}

}  // namespace qel::contractors::testing
