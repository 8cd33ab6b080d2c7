#include "data/open/seeds.h"

#include <string>
#include <utility>
#include <vector>

#include "data/open/slots.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::data {

namespace {

using Fields = std::vector<std::pair<std::string, Value>>;

// Runs `fn` with `alias` selected and the caller's area selected again after.
template <class Fn>
void in_alias(Context& cx, const char* alias, Fn fn) {
  store::Session& s = *cx.session;
  int back = s.current();
  if (s.area_of(alias) != 0) {
    s.select(alias);
    fn(s, *s.cur());
  }
  s.select(back);
}

bool has_key(store::Session& s, store::WorkArea& wa, const Value& key) {
  return wa.tag_order() && s.seek(wa, key);
}

void append(Context& cx, store::Session& s, const Fields& values) {
  app_bl(cx);
  s.replace("", values);
  s.unlock();
}

struct Category {
  int kategoria;
  int sub_kat;
  const char* opis;
  const char* fix;
};

constexpr Category kCategories[] = {
    {1, 0, "follow-up (po sprzed.)", "T"},
    {2, 0, "kontakt", "T"},
    {3, 0, "oferta", "T"},
    {4, 0, "umowa", "N"},
    {5, 0, "REKLAMACJA", "T"},
    {6, 0, "jazda testowa", "N"},
    {7, 0, "wizyta w serwisie", "N"},
    {8, 0, "sprzedaż", "N"},
    {9, 0, "wydanie pojazdu", "N"},
    {10, 0, "stracona sprzedaż", "N"},
    {11, 0, "inne", "N"},
    {12, 0, "wpłata zaliczki", "N"},
    {2, 1, "rozmowa handlowa", ""},
    {2, 2, "u klienta (wizyta)", ""},
    {2, 3, "u nas (wizyta)", ""},
    {2, 4, "kontakt po jeździe próbnej", ""},
    {2, 5, "kontakt po ofercie", ""},
    {2, 6, "kontakt po zdarzeniu - inne", ""},
    {2, 7, "akcja serwisowa (zawiadomienie)", ""},
    {2, 8, "mailing", ""},
    {2, 9, "korespondencja", ""},
    {2, 10, "ankieta", ""},
    {2, 11, "impreza (zaproszenie)", ""},
    {2, 12, "dni otwarte", ""},
    {2, 13, "monit", ""},
    {2, 14, "podziękowanie za zamówienie", ""},
    {2, 15, "podziękowanie za zakup", ""},
};

}  // namespace

void seed_hib_dek(Context& cx) {
  in_alias(cx, "HIB_DEK", [&](store::Session& s, store::WorkArea& wa) {
    for (const char* symbol : {"PW", "RW", "MM"}) {
      if (has_key(s, wa, Value(symbol))) continue;
      append(cx, s,
             {{"symbol", Value(symbol)},
              {"kod", Value(9999)},
              {"nazwa", Value(std::string("DOKUMENT ") + symbol)},
              {"konto", Value("000-0000-000000")},
              {"ceny", Value("ZD")}});
    }
  });
}

void seed_grupy(Context& cx) {
  in_alias(cx, "GRP", [&](store::Session& s, store::WorkArea& wa) {
    if (has_key(s, wa, Value(number_key(0, 3)))) return;
    append(cx, s, {{"pozycja", Value(0)}, {"nazwa", Value("- wszystkie towary -")}});
  });
}

void seed_trn_stat(Context& cx) {
  in_alias(cx, "T_STAT", [&](store::Session& s, store::WorkArea& wa) {
    for (const char* kind : {"CRM", "STN"})
      if (!has_key(s, wa, Value(kind))) append(cx, s, {{"trans_typ", Value(kind)}});
  });
}

void seed_crm_kat(Context& cx) {
  in_alias(cx, "CRK", [&](store::Session& s, store::WorkArea&) {
    if (s.reccount() != 0) return;
    for (const Category& c : kCategories)
      append(cx, s,
             {{"kategoria", Value(c.kategoria)},
              {"sub_kat", Value(c.sub_kat)},
              {"opis", Value(c.opis)},
              {"akt", Value("T")},
              {"fix", Value(c.fix)}});
    s.flush();
  });
}

}  // namespace qel::data
