#include "kits/list/kit_list.h"

#include "catalogue/picker/picker_work_cursor.h"
#include "data/tables/append.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::kits {
namespace {

using trade::num;
using trade::txt;

struct Card {
  bool found = false;
  std::string kod_prod, nazwa, nazwa_brd, jedn_miary, typ_zest, cen_zest, uzup;
  double vat = 0;
};

Card card_of(store::Session& s, double ind) {
  Card c;
  if (!trade::seek_index(s, "CNZ", ind)) return c;
  c.found = true;
  c.kod_prod = txt(s, "CNZ", "kod_prod");
  c.nazwa = txt(s, "CNZ", "nazwa");
  c.nazwa_brd = txt(s, "CNZ", "nazwa_brd");
  c.jedn_miary = txt(s, "CNZ", "jedn_miary");
  c.vat = num(s, "CNZ", "vat");
  c.typ_zest = txt(s, "CNZ", "typ_zest");
  c.cen_zest = txt(s, "CNZ", "cen_zest");
  c.uzup = txt(s, "CNZ", "uzup");
  return c;
}

bool append(Context& cx, const char* alias, const store::Fields& f) {
  cx.session->select(alias);
  data::app_bl(cx);
  return cx.session->replace(alias, f);
}

}  // namespace

std::string vat_text(double vat) {
  if (vat >= 0) return text::str(vat, 2);
  return vat == -1 ? "zw" : "np";
}

int build_kit_rows(Context& cx) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  catalogue::close_alias(cx, kKitRows);
  if (!catalogue::make_cursor(
          cx, kKitRows,
          catalogue::structure_of({"INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50", "NAZWA_BRD,C,50",
                                   "JEDN_MIARY,C,6", "VAT,N,2", "ILOSC,N,6", "TYP_ZEST,C,1",
                                   "CEN_ZEST,C,1"})))
    return 0;
  store::WorkArea* zs = s.area("ZS");
  if (!zs || !s.set_order(*zs, 1)) return 0;
  int kits = 0;
  s.go_top("ZS");
  while (!s.eof("ZS")) {
    const double kit = num(s, "ZS", "indeks");
    int rows = 0;
    for (; !s.eof("ZS") && num(s, "ZS", "indeks") == kit; s.skip(1, "ZS")) ++rows;
    const Card c = card_of(s, kit);
    if (!append(cx, kKitRows,
                {{"indeks", Value(kit, 0)},
                 {"kod_prod", Value(c.kod_prod)},
                 {"nazwa", Value(c.nazwa)},
                 {"nazwa_brd", Value(c.nazwa_brd)},
                 {"jedn_miary", Value(c.jedn_miary)},
                 {"vat", Value(c.vat, 0)},
                 {"ilosc", Value(rows, 0)},
                 {"typ_zest", Value(c.typ_zest)},
                 {"cen_zest", Value(c.cen_zest)}}))
      break;
    ++kits;
  }
  s.go_top(kKitRows);
  return kits;
}

bool build_component_rows(Context& cx, double kit) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!s.area(kComponentRows) &&
      !catalogue::make_cursor(
          cx, kComponentRows,
          catalogue::structure_of({"INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50", "NAZWA_BRD,C,50",
                                   "ILOSC,N,12,3", "JEDN_MIARY,C,6", "STAN,N,12,3",
                                   "STAN_DP,N,12,3", "USLUGA,C,1"})))
    return false;
  s.zap(kComponentRows);
  if (trade::seek_in(s, "ZS", 1, Value(text::str(kit, 8)))) {
    for (; !s.eof("ZS") && num(s, "ZS", "indeks") == kit; s.skip(1, "ZS")) {
      const double ind = num(s, "ZS", "indeks_bis");
      const Card c = card_of(s, ind);
      const bool service = !c.uzup.empty() && c.uzup[0] == 'U';
      double stan = 0, stan_dp = 0;
      if (!service && trade::seek_index(s, "MG", ind)) {
        stan = num(s, "MG", "stan");
        stan_dp = num(s, "MG", "stan_dp");
      }
      if (!append(cx, kComponentRows,
                  {{"indeks", Value(ind, 0)},
                   {"kod_prod", Value(c.kod_prod)},
                   {"nazwa", Value(c.nazwa)},
                   {"nazwa_brd", Value(c.nazwa_brd)},
                   {"ilosc", Value(text::r3(num(s, "ZS", "ilosc")), 3)},
                   {"jedn_miary", Value(c.jedn_miary)},
                   {"stan", Value(stan, 3)},
                   {"stan_dp", Value(stan_dp, 3)},
                   {"usluga", Value(service ? "T" : "N")}}))
        return false;
    }
  }
  s.go_top(kComponentRows);
  return true;
}

void hand_back_kit(Context& cx, double kit) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "CN")) return;
  trade::seek_index(s, "CN", kit);  // a kit without a card leaves CN past its end
}

void close_kit_list_rows(Context& cx) {
  catalogue::close_alias(cx, kKitRows);
  catalogue::close_alias(cx, kComponentRows);
}

}  // namespace qel::kits
