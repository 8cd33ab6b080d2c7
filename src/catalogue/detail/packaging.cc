/*
 * Loads and saves the four packaging levels of one product in KPL, with its caption and unit taken
 * from CN. The level number forms the field name, so array position n always maps to nazwa_n and
 * ilosc_n. Saving writes KPL first and then copies the level-1 quantity to CN.
 */
#include "catalogue/detail/packaging.h"

#include "catalogue/picker/picker_work_cursor.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

std::string level_field(const char* base, int n) {
  return base + std::to_string(n);
}

}  // namespace

PackagingLevels load_packaging(Context& cx, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  PackagingLevels p;
  // A closed KPL gives the same empty result as a product without an entry.
  if (!trade::is_open(s, "KPL") || !trade::seek_index(s, "KPL", ind)) return p;
  for (int n = 0; n < 4; ++n) {
    p.nazwa[n] = text::rtrim(trade::txt(s, "KPL", level_field("nazwa_", n)));
    p.ilosc[n] = trade::num(s, "KPL", level_field("ilosc_", n));
  }
  return p;
}

std::string packaging_caption(Context& cx, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  shell::lib::RecordGuard keep(s, "CN");
  if (!trade::seek_index(s, "CN", ind)) return "[" + trade::int_text(ind) + "]  ";
  return "[" + trade::int_text(ind) + "]  " + text::alltrim(trade::txt(s, "CN", "kod_prod")) +
         "  " + trade::txt(s, "CN", "nazwa");
}

std::string packaging_unit(Context& cx, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  shell::lib::RecordGuard keep(s, "CN");
  const std::string jm =
      trade::seek_index(s, "CN", ind) ? text::alltrim(trade::txt(s, "CN", "jedn_miary")) : "";
  return jm.empty() ? "SZTUKA" : jm;
}

bool save_packaging(Context& cx, double ind, const PackagingLevels& p) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "KPL") || !trade::is_open(s, "CN")) return false;
  // The appended record gets its index at once and stays current, so the write of the levels below
  // lands on it.
  if (!trade::seek_index(s, "KPL", ind)) {
    s.select("KPL");
    data::app_bl(cx);
    if (!s.replace("KPL", {{"indeks", Value(ind, 0)}})) return false;
  }
  trade::Fields f;
  for (int n = 0; n < 4; ++n) {
    const std::string name = text::left(p.nazwa[n], 10);
    // Level 0 is exempt: an unnamed level 2 typed as 12 is stored as 1, an unnamed level 0 keeps
    // its 12.
    const bool unnamed = n > 0 && text::alltrim(name).empty();
    f.emplace_back(level_field("nazwa_", n), Value(name));
    f.emplace_back(level_field("ilosc_", n), Value(unnamed ? 1.0 : p.ilosc[n], 3));
  }
  if (!s.replace("KPL", f)) return false;
  shell::lib::RecordGuard keep(s, "CN");
  // The levels are already stored, so a product missing from CN still counts as saved.
  if (!trade::seek_index(s, "CN", ind)) return true;
  return s.replace("CN", {{"opak_jedn", Value(p.ilosc[1])}});  // the N(7) field rounds
}

}  // namespace qel::catalogue
