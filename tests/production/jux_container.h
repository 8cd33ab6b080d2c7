// A small container of the production system: JUX.DBC with its six tables,
// the fields the production windows read and write, and the orderings they
// rely on (orders 1 active and 2 all by number, operations by order and
// number, material lines by operation, order, material and warehouse,
// machines and staff by code). Rows are added through the open aliases.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/dbc.h"
#include "platform/store/field.h"
#include "platform/store/session.h"

namespace qel::production::testing {

// Describes the production tables as data and builds them on disk from that description. Short
// text lines become field definitions, jux_tables joins them with index keys, and
// make_jux_container walks the result twice: first to create the tables inside the container, then
// to open each one and add its tags. A new field or ordering therefore needs a change only in the
// description. The order of tags counts, since callers select an ordering by its position.
inline store::Structure fields_of(std::initializer_list<const char*> lines) {
  store::Structure st;
  for (const char* l : lines) {
    store::FieldDef d;
    // A line that does not parse adds no field, so the structure comes out shorter than the list.
    if (store::parse_field_line(l, d)) st.push_back(d);
  }
  return st;
}

struct JuxTable {
  const char* file;
  store::Structure fields;
  std::vector<std::pair<const char*, const char*>> tags;  // name, key
  // Later tags are built without a filter. In ZLECENIA the first two tags share one key, and only
  // this filter makes the first hold just the orders with status N.
  const char* first_filter = "";                          // filter of the first tag
};

inline std::vector<JuxTable> jux_tables() {
  std::vector<const char*> op = {
      "ZLECENIE,N,6",   "LP,N,6",         "OPIS,C,200",     "OPERACJA,N,8",   "KOLOR,N,10",
      "INDEKS,N,8",     "NAZWA,C,50",     "KOD_PROD,C,20",  "JEDN_MIARY,C,6", "ILOSC,N,16,3",
      "GOTOWE,N,16,3",  "SUMA_RW,N,14,2", "SUMA_PW,N,14,2", "CZAS_JEDN,N,10", "CZAS_NOM,N,10",
      "CZAS_REAL,N,10", "DATA_START,D,8", "GODZ_START,C,8", "MASZYNA,N,8",    "PRACOWNIK,N,6",
      "DATA,D,8"};
  static const char* workers[] = {"PRAC_2,N,6", "PRAC_3,N,6", "PRAC_4,N,6", "PRAC_5,N,6",
                                  "PRAC_6,N,6", "PRAC_7,N,6", "PRAC_8,N,6", "PRAC_9,N,6"};
  // The worker fields go after DATA, at the end of the operation's structure.
  for (const char* w : workers) op.push_back(w);
  store::Structure ops;
  // Lines are parsed one at a time here, and at(0) throws if one yields no field, so a mistyped
  // operation field stops the test at once.
  for (const char* l : op) ops.push_back(fields_of({l}).at(0));
  return {
      {"ZLECENIA",
       fields_of({"ZLECENIE,N,6", "DATA,D,8", "NUM_ZAM,C,20", "OPIS,C,60", "PRIORYTET,N,3",
                  "KONTRAHENT,N,6", "STATUS,C,1", "SUMA_RW,N,14,2", "TIME_KON,T,8"}),
       {{"ZLEC1", "STR(zlecenie,6)"},
        {"ZLEC2", "STR(zlecenie,6)"},
        {"ZLEC3", "DTOS(data)"},
        {"ZLEC4", "STR(zlecenie,6)"}},
       "status = 'N'"},
      {"ZLEC_OP", ops, {{"ZLEC_OP1", "STR(zlecenie,6)+STR(lp,6)"}}},
      {"REZERW",
       fields_of({"POZYCJA,N,6",       "ZLECENIE,N,6",   "INDEKS,N,8",        "MAGAZYN,N,2",
                  "SYSTEM,N,1",        "NAZWA,C,50",     "KOD_PROD,C,20",     "PRODUCENT,C,20",
                  "JEDN_MIARY,C,6",    "UZUP,C,10",      "VAT,N,2",           "ILOSC,N,12,3",
                  "REZERWACJA,N,12,3", "GOTOWE,N,12,3",  "REALIZACJA,N,12,3", "WYDANO,N,12,3",
                  "CENAZ,N,12,4",      "CENAZ_2,N,12,4", "CENAR,N,12,2",      "CENAB,N,12,2",
                  "CENAS,N,12,2",      "RABAT,N,5,1",    "RABAT_DOD,N,5,1",   "FIRMA,N,2",
                  "UWAGI,C,60",        "STAT_ZAM,C,1",   "STAT_SP,C,1",       "ZESTAW,C,1",
                  "S_SERWIS,C,1",      "TW,C,1",         "TW_PRC,N,5,1",      "EXT_OP,C,1",
                  "USLUGA,C,1",        "DATA_REJ,D,8",   "GODZ_REJ,C,8",      "DATA_UPD,D,8",
                  "GODZ_UPD,C,8",      "SUMA_RW,N,14,2", "WART_Z,N,14,2",     "ZAMOWIONO,N,12,3",
                  "REKORD,N,10"}),
       {{"REZERW1", "STR(pozycja,6)+STR(zlecenie,6)+STR(indeks,8)+STR(magazyn,2)"}}},
      {"LISTA_RW",
       fields_of({"POZYCJA,N,6", "ZLECENIE,N,6", "WART_Z,N,14,2", "WART_S,N,14,2", "MAGAZYN,N,2",
                  "SYSTEM,N,1", "FIRMA,N,2", "NUM_EWID,N,6", "DATA,D,8", "TIME_REJ,T,8",
                  "DOKUMENT,C,20", "DOKUMENT_K,C,20", "KATEGORIA,N,6", "RODZAJ,C,2", "DATA_REJ,D,8",
                  "GODZ_REJ,C,8", "DATA_UPD,D,8", "GODZ_UPD,C,8", "USER_REJ,C,4"}),
       {}},
      {"MASZYNY", fields_of({"KOD,N,8", "NUMER,N,6", "NAZWA,C,40"}), {{"MASZ1", "STR(kod,8)"}}},
      {"PRAC", fields_of({"KOD,N,6", "IMIE,C,20", "NAZWISKO,C,30"}), {{"PRAC1", "STR(kod,6)"}}},
  };
}

// Writes JUX.DBC with the six empty tables and their tags into `folder`.
inline void make_jux_container(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // The context serves only the building and ends with this function; a test opens the finished
  // folder through a context of its own.
  Context cx;
  cx.set_data_dir(folder);
  {
    // The inner block ends the life of the database object before the session below opens the same
    // tables exclusively.
    auto db = store::Database::create(folder / "JUX.DBC", cx.errors());
    // A failed ASSERT leaves only this function, not the calling test, so a caller that must stop
    // has to check for the failure itself.
    ASSERT_TRUE(db);
    for (const JuxTable& t : jux_tables())
      ASSERT_TRUE(db->create_table(folder / (std::string(t.file) + ".DBF"), t.fields)) << t.file;
  }
  store::Session s(cx);
  for (const JuxTable& t : jux_tables()) {
    store::UseOptions uo;
    // Exclusive use is what building the tags of a table calls for; nothing else has it open at
    // this point.
    uo.mode = store::OpenMode::Exclusive;
    ASSERT_TRUE(s.use(folder / (std::string(t.file) + ".DBF"), uo)) << t.file;
    bool first = true;
    // LISTA_RW has no tags, so for it the loop does nothing and the table is merely opened and
    // closed.
    for (const auto& [tag, key] : t.tags) {
      ASSERT_TRUE(s.index_on(*s.cur(), tag, key, first ? t.first_filter : "")) << tag;
      // Cleared after the first tag, so ZLEC1 gets the status filter and ZLEC2, with the same key,
      // lists all the orders.
      first = false;
    }
    // Each table is closed before the next is opened, so none remains held exclusively when a test
    // starts to use the folder.
    s.close(s.current());
  }
}

}  // namespace qel::production::testing
