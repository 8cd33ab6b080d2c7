#include "data/legacy_import/cnv_bazy_pl.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/legacy_import/polish_letters.h"
#include "data/library/cnv_nip.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::data {

namespace {

struct Converted {
  const char* table;
  std::initializer_list<const char*> fields;
  bool nip = false;  // nip_0 = cnv_nip(nip) as well
};

const Converted kTables[] = {
    {"KODY", {"nazwisko", "imie"}},
    {"ADRESY", {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"}},
    {"ODBIORCY", {"nazwa", "nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4", "kontakt", "info"}, true},
    {"DOSTAWCY", {"nazwa", "nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4", "kontakt", "info"}, true},
    {"OPER_KAS", {"nazwa_ktr"}},
    {"CENNIK", {"nazwa", "kod_prod"}},
    {"CLA", {"opis"}},
};

void convert_table(Context& cx, const Converted& t, std::string_view src, std::string_view trg) {
  store::Session& s = *cx.session;
  s.select(1);
  DbcRequest r;
  r.baza = "QEL";
  r.a_plik = t.table;
  r.stato = "E";
  r.ali = "TMP";
  if (!open_dbc(cx, r)) return;
  for (uint32_t rec = 1; rec <= s.reccount("TMP"); ++rec) {
    if (!s.go(rec, "TMP") || s.deleted("TMP")) continue;
    std::vector<std::pair<std::string, Value>> values;
    for (const char* f : t.fields)
      if (auto v = s.field("TMP", f))
        values.emplace_back(f, Value(convert_polish_letters(v->text(), src, trg)));
    if (t.nip)
      if (auto nip = s.field("TMP", "nip"))
        values.emplace_back("nip_0", Value(cnv_nip(nip->text())));
    s.replace("TMP", values);
  }
  s.close(s.area_of("TMP"));
}

}  // namespace

void cnv_bazy_pl(Context& cx, std::string_view src, std::string_view trg) {
  if (!cx.session) store::attach_session(cx);
  for (const Converted& t : kTables) convert_table(cx, t, src, trg);
  close_all(cx);
}

}  // namespace qel::data
