/*
 * Computes the product card from the tables: ZLO gives the operation's product and quantity, CNZ
 * the names and units, ZS the components and REZ what was issued. Each component becomes one
 * CardRow, its shortage worked out from the unrounded figures. CNZ serves both the product and its
 * components, so the product's record is remembered and restored at the end.
 */
#include "production/card/product_card.h"

#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

using trade::num;
using trade::txt;

std::string three(double v) {
  return text::alltrim(text::str(trade::r3(v), 16, 3));
}

// gotowe + realizacja of the component's lines of the operation, all warehouses.
double issued(store::Session& s, double zl, double lp, double ind) {
  double sum = 0;
  // The key is fixed width with the operation before the order, the reverse of the ZLO key: lp 2,
  // order 15, component 340 gives "     2    15     340". Matching lines follow one another, so
  // the loop ends at the first that differs.
  if (!trade::seek_in(s, "REZ", 1, Value(text::str(lp, 6) + text::str(zl, 6) + text::str(ind, 8))))
    return 0;
  for (; !s.eof("REZ") && num(s, "REZ", "pozycja") == lp && num(s, "REZ", "zlecenie") == zl &&
         num(s, "REZ", "indeks") == ind;
       s.skip(1, "REZ"))
    sum += num(s, "REZ", "gotowe") + num(s, "REZ", "realizacja");
  return sum;
}

}  // namespace

ProductCard load_product_card(Context& cx, double zl, double lp) {
  ProductCard c;
  c.zlecenie = zl;
  c.lp = lp;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (trade::seek_in(s, "ZLO", 1, Value(text::str(zl, 6) + text::str(lp, 6)))) {
    c.title = text::left(text::alltrim(txt(s, "ZLO", "opis")), 250);
    c.ilosc = num(s, "ZLO", "ilosc");
    c.indeks = num(s, "ZLO", "indeks");
  }
  // pok_sklad
  std::string name, code, unit;
  const bool product = trade::seek_index(s, "CNZ", c.indeks);
  if (product) {
    name = text::alltrim(txt(s, "CNZ", "nazwa"));
    code = text::alltrim(txt(s, "CNZ", "kod_prod"));
    unit = txt(s, "CNZ", "jedn_miary");
  }
  // The component lookups below move CNZ; 0 means the product was not found and there is nothing
  // to go back to.
  const uint32_t product_rec = product ? s.recno("CNZ") : 0;
  // The quantity is rounded to whole units for this text alone: 12.4 shows as 12, while the
  // shortages use 12.4.
  c.info = "ZESTAW - [" + trade::int_text(c.indeks) + "] - " + name + " " + code +
           "    Ilość do produkcji: " +
           text::left(text::number_text(text::round_half(c.ilosc, 0), 0), 10) + "  " + unit;
  if (trade::seek_in(s, "ZS", 1, Value(text::str(c.indeks, 8)))) {
    for (; !s.eof("ZS") && num(s, "ZS", "indeks") == c.indeks; s.skip(1, "ZS")) {
      const double comp = num(s, "ZS", "indeks_bis");
      if (comp == 0) continue;
      // The window has a fixed set of kCardRows rows, so further components are left off.
      if (static_cast<int>(c.rows.size()) == kCardRows) break;
      CardRow r;
      r.indeks = comp;
      // A component without a CNZ record still gets its row, with "brak" as the name and no unit.
      if (trade::seek_index(s, "CNZ", comp)) {
        r.nazwa = text::rtrim(txt(s, "CNZ", "nazwa"));
        r.jm = txt(s, "CNZ", "jedn_miary");
        const std::string u = txt(s, "CNZ", "uzup");
        r.red = txt(s, "CNZ", "zestaw") == "Z";
        r.issued_hidden = r.red && (u.empty() || u[0] != 'U');
      }
      const double per_unit = num(s, "ZS", "ilosc");
      const double got = issued(s, c.zlecenie, c.lp, comp);
      const double required = per_unit * c.ilosc;
      r.per_unit = trade::r3(per_unit);
      r.issued = trade::r3(got);
      // With 2.5 per product, 10 to make and 20 issued, 25 - 20 leaves "5.000"; an excess leaves
      // the text empty.
      if (required - got > 0) r.missing = three(required - got);
      c.rows.push_back(r);
    }
  }
  if (product_rec) s.go(product_rec, "CNZ");
  return c;
}

}  // namespace qel::production
