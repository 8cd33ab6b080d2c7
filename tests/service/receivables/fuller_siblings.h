// A substitute car-service database whose invoice, invoice-line and loyalty
// tables carry the fields the receivables and the loyalty import read,
// beside the other tables as the common substitute has them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/dbc.h"
#include "platform/store/session.h"
#include "service/tables/car_service_tables.h"

namespace qel::service::testing {

// Builds a car-service database on disk in which three tables have a fuller structure than in the
// common set. The constants hold the index tags and the field lists, one field to a line with
// name, type, width and decimals. The builder swaps these tables in by file name, creates the
// whole set within one database and then reopens the tables that have tags to index them.
inline constexpr SiblingTag kInvoiceTags[] = {{"", "STR(faktura,6)", ""},
                                              {"", "STR(nabywca,6)+DTOC(data)", ""}};
inline constexpr SiblingTag kInvoiceLineTags[] = {
    {"", "DTOC(data)+STR(num_ewid,6)+TTOC(time_rej)", ""}};
inline constexpr SiblingTag kLoyaltyListTags[] = {{"", "STR(indeks,8)", ""}, {"", "partnr", ""}};

inline const SiblingTable kFullerTables[] = {
    {"FAKTURY", R"(
NABYWCA,N,6
RODZAJ,C,1
DATA,D,8
TERMIN,D,8
FAKTURA,N,6
ROK,N,2
OPIS,C,3
WARTOSC,N,16,3
VAT,N,16,3
ZAL_KWT,N,16,3
ZAPLACONO,N,16,3
DOPLATA,N,16,3
NUM_EWID,N,6
TIME_REJ,T,8
)",
     kInvoiceTags},
    {"OBROTY", R"(
DATA,D,8
NUM_EWID,N,6
TIME_REJ,T,8
KOD,C,20
OPIS,C,40
OPIS_2,C,40
ILOSC,N,12,3
N_ILOSC,N,12,3
CENAR,N,14,2
N_CENAR,N,14,2
TO_MB,C,1
)",
     kInvoiceLineTags},
    {"NIS_PAR", R"(
PARTNR,C,18
SERVTYPE,C,4
INDEKS,N,8
)",
     kLoyaltyListTags},
};

// Writes VUD.DBC into `folder` with the fuller tables in place of the common ones.
inline bool make_fuller_car_service_database(const std::filesystem::path& folder) {
  std::vector<const SiblingTable*> tables;
  for (const SiblingTable& t : car_service_tables()) {
    const SiblingTable* use = &t;
    // The outer loop runs over the common list, so a fuller table takes effect only if its file
    // name occurs there too.
    for (const SiblingTable& f : kFullerTables)
      if (f.file == t.file) use = &f;
    tables.push_back(use);
  }
  std::filesystem::create_directories(folder);
  Context c;
  c.set_data_dir(folder);
  {
    // The block ends the database object's life before the session below opens the same files.
    auto db = store::Database::create(folder / "VUD.DBC", c.errors());
    if (!db) return false;
    for (const SiblingTable* t : tables)
      if (!db->create_table(folder / (std::string(t->file) + ".DBF"), structure_of(*t)))
        return false;
  }
  store::Session s(c);
  store::UseOptions uo;
  uo.mode = store::OpenMode::Exclusive;
  for (const SiblingTable* t : tables) {
    // Tables without tags are complete once created and need no opening.
    if (t->tags.empty()) continue;
    if (!s.use(folder / (std::string(t->file) + ".DBF"), uo)) return false;
    int n = 0;
    // Tags are named t1, t2 and so on within each table, so their order in the arrays above
    // decides both name and number.
    for (const SiblingTag& tag : t->tags)
      if (!s.index_on(*s.cur(), "t" + std::to_string(++n), std::string(tag.key),
                      std::string(tag.filter)))
        return false;
    s.close(s.current());
  }
  return true;
}

}  // namespace qel::service::testing
