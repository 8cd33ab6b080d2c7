/*
 * Reads a kit's rows from ZS into a form, rebuilds single rows when an index is typed or picked,
 * and writes the whole set back by deleting and appending. Names, units and kinds come from
 * whichever CN record is current, so describe has to place CN before loaded_stock reads it. Rows
 * past the last place travel from loading to saving in not_shown; without that a save would lose
 * them.
 */
#include "kits/definition/kit_definition.h"

#include <algorithm>

#include "data/tables/append.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::kits {
namespace {

using trade::num;
using trade::seek_index;
using trade::txt;

// Reads the current CN record, so the caller must have found the goods first. Only the first
// character counts.
bool is_service(store::Session& s) {
  const std::string u = txt(s, "CN", "uzup");
  return !u.empty() && u[0] == 'U';
}

bool is_kit(store::Session& s) {
  return txt(s, "CN", "zestaw") == "Z";
}

// The component's name, unit and colour from CN; "brak" when it is not
// there. True with CN on the component when it is.
bool describe(store::Session& s, double ind, ComponentRow& r) {
  // The defaults are set before the search, so an unknown index also clears what an earlier index
  // left in the row.
  r.nazwa = "brak";
  r.jm.clear();
  r.red = false;
  if (ind == 0 || !seek_index(s, "CN", ind)) return false;
  r.nazwa = text::rtrim(txt(s, "CN", "nazwa"));
  r.jm = text::rtrim(txt(s, "CN", "jedn_miary"));
  r.red = is_kit(s);
  return true;
}

// The loaded row's stock: "usługa", MIN(stan, stan_dp), or hidden for a kit;
// CN stands on the component when it is in the catalogue.
void loaded_stock(store::Session& s, bool found, ComponentRow& r) {
  if (found && is_service(s)) {
    r.stan = "usługa";
    return;
  }
  if (found && is_kit(s)) {
    r.stock_hidden = true;
    return;
  }
  // With stan 10 and stan_dp 7 the row shows 7. Goods without an MG card show 0 here, whereas
  // picked_goods marks them with -999.
  double st = 0;
  if (seek_index(s, "MG", r.indeks)) st = std::min(num(s, "MG", "stan"), num(s, "MG", "stan_dp"));
  r.stan = stock_text(st);
}

}  // namespace

std::string stock_text(double v) {
  return v == -999 ? "-999" : text::number_text(v, 3);
}

KitDefinition load_kit_definition(Context& cx, double kit) {
  KitDefinition d;
  d.kit = kit;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // The opener leaves CN on the kit; a caller that did not is helped by a seek.
  const bool on_kit = (trade::is_open(s, "CN") && !s.eof("CN") && num(s, "CN", "indeks") == kit) ||
                      seek_index(s, "CN", kit);
  // Kept because describing the components moves CN; 0 means the kit was not found and there is no
  // place to go back to.
  const uint32_t kit_rec = on_kit ? s.recno("CN") : 0;
  std::string name, code;
  if (on_kit) {
    name = text::alltrim(txt(s, "CN", "nazwa"));
    code = txt(s, "CN", "kod_prod");
    d.cost_editable = txt(s, "CN", "typ_zest") == "P";
  }
  d.caption = "DEFINICJA ZESTAWU - [" + trade::int_text(kit) + "] - " + name + " " + code;
  if (trade::seek_in(s, "ZS", 1, Value(text::str(kit, 8)))) {
    while (!s.eof("ZS") && num(s, "ZS", "indeks") == kit) {
      const double ind = num(s, "ZS", "indeks_bis");
      const double qty = num(s, "ZS", "ilosc");
      // Such rows are put neither in rows nor in not_shown, so the next save removes them for
      // good.
      if (ind == 0) {
        s.skip(1, "ZS");
        continue;
      }
      // The 101st row with a component and those after it keep only index and quantity, which is
      // all a save needs from them.
      if (static_cast<int>(d.rows.size()) == kKitPlaces) {
        d.not_shown.push_back({ind, qty});
        s.skip(1, "ZS");
        continue;
      }
      // Every row repeats the two cost values, so the last row shown decides; a save writes one
      // pair to all rows.
      d.koszt_wyr = num(s, "ZS", "koszt_wyr");
      d.sztuk_wyr = num(s, "ZS", "sztuk_wyr");
      ComponentRow r;
      r.indeks = ind;
      r.ilosc = qty;
      loaded_stock(s, describe(s, ind, r), r);
      d.rows.push_back(r);
      s.skip(1, "ZS");
    }
  }
  if (kit_rec) s.go(kit_rec, "CN");
  return d;
}

// Starts from the previous row, which keeps its stock text. describe stands first in the condition
// because it must run for every index; the lock needs both a catalogue entry and the kit's own
// index.
ComponentRow typed_index(Context& cx, double kit, double ind, const ComponentRow& before) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  ComponentRow r = before;
  r.indeks = ind;
  r.ilosc = 0;
  r.locked = describe(s, ind, r) && ind == kit;
  return r;
}

// The stock is stan alone, without the comparison with stan_dp made on loading. Fields not set
// here, the quantity among them, stay as in `before`.
ComponentRow picked_goods(Context& cx, const ComponentRow& before) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  ComponentRow r = before;
  r.indeks = trade::var_num(cx, "glob_indeks");
  r.nazwa = text::alltrim(trade::var_text(cx, "glob_nazwa_1")) + " (" +
            text::alltrim(trade::var_text(cx, "glob_kod_prod")) + ")";
  r.jm = text::rtrim(trade::var_text(cx, "glob_jm"));
  r.stan = stock_text(seek_index(s, "MG", r.indeks) ? num(s, "MG", "stan") : -999);
  return r;
}

std::optional<int> save_kit_definition(Context& cx, const KitForm& f) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "ZS")) return std::nullopt;
  // Every stored row of the kit goes, those of component 0 too.
  if (trade::seek_in(s, "ZS", 1, Value(text::str(f.kit, 8))))
    while (!s.eof("ZS") && num(s, "ZS", "indeks") == f.kit) {
      if (!s.delete_record("ZS")) break;
      s.skip(1, "ZS");
    }
  int count = 0;
  // The area is selected before each append because app_bl is given no table name. The cost values
  // are repeated on every row.
  auto append = [&](const trade::KitRow& r) {
    s.select("ZS");
    data::app_bl(cx);
    return s.replace("ZS", {{"indeks", Value(f.kit, 0)},
                            {"indeks_bis", Value(r.ind, 0)},
                            {"ilosc", Value(r.qty, 5)},
                            {"koszt_wyr", Value(f.koszt_wyr, 2)},
                            {"sztuk_wyr", Value(f.sztuk_wyr, 3)}});
  };
  for (const trade::KitRow& r : f.places) {
    // Empty places are normal, as the form hands over all of them; an index with quantity 0 is
    // dropped too.
    if (r.ind == 0 || r.qty == 0) continue;
    if (!append(r)) break;
    ++count;
  }
  // Written back but not counted: 100 places and 3 rows not shown return 100.
  for (const trade::KitRow& r : f.not_shown)
    if (!append(r)) break;
  s.flush();
  return count;
}

}  // namespace qel::kits
