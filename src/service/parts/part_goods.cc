/*
 * Turns a part code into goods: a price from the supplier list, a card in CN, a currency price in
 * DEW and a stock card in MG. goods_of_part runs the steps in that order, because a new card needs
 * the list's group and the DEW and MG rows need the card's index. Rows that may be missing are
 * looked for again under their table's lock before one is appended. The helpers share the
 * session's record positions, so a seek in one helper decides which record the next read sees.
 */
#include "service/parts/part_goods.h"

#include <filesystem>

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"
#include "trade/posting/new_record.h"
#include "trade/posting/numbering.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::Fields;
using trade::num;
using trade::txt;

// The defaults stand for a code without a usable list row: price 0 and a blank group that still
// has its two characters.
struct Listed {
  double cena = 0;
  std::string grupa = "  ";
};

std::string upper_trim(const std::string& s) {
  return text::upper(text::alltrim(s));
}

Listed price_list_row(store::Session& s, const std::string& code, PartVariant v) {
  Listed out;
  if (!trade::is_open(s, "CEN_ZEW")) return out;
  const std::string key = upper_trim(code);
  if (key.empty() || !trade::seek_in(s, "CEN_ZEW", 1, Value(key))) return out;
  // The seek finds the first code beginning with the key, an equal one before
  // longer ones; only the XFR list takes a longer code.
  const bool equal = upper_trim(txt(s, "CEN_ZEW", "kod_prod")) == key;
  // With the key "AB12" standing on "AB123", a part list takes that row's price and group, while
  // the catalogue gets the empty answer.
  if (!equal && v == PartVariant::Catalogue) return out;
  out.cena = num(s, "CEN_ZEW", "cena_d");
  out.grupa = text::pad_right(text::left(txt(s, "CEN_ZEW", "grupa"), 2), 2);
  return out;
}

// The key is padded to the code's 20 characters, so a short code cannot match a longer one that
// merely begins with it.
bool find_goods(store::Session& s, const std::string& code) {
  return trade::seek_in(s, "CN", 2, Value(text::pad_right(text::upper(code), 20)));
}

// The index search starts where IND_FIR.MEM says, read now: another station
// may have moved it since this one last looked.
void reread_ind_fir(Context& cx) {
  const auto file = shell::settings::file_in(cx.data_dir(), "IND_FIR.MEM");
  // The search starts at 1 when the file is missing, cannot be restored or holds no numeric
  // ind_fir.
  double start = 1;
  std::error_code ec;
  if (!file.empty() && std::filesystem::exists(file, ec)) {
    vars::VarStore one;
    if (one.restore(file))
      if (const Value* v = one.find("ind_fir"); v && v->is_number()) start = v->number();
  }
  trade::set_var(cx, "ind_fir", Value(start, 0));
}

// Returns the card's index, or 0 when the lock is not held or no card was made. `made` is set just
// for a card appended here.
double new_card(Context& cx, const PartCode& part, const Listed& listed, bool& made) {
  store::Session& s = *cx.session;
  trade::FileLock lock(s, "CN");
  if (!lock.held()) return 0;
  // If another station added the code in the meantime, CN now stands on its card, and the caller
  // takes the name from there because `made` stays false.
  if (find_goods(s, part.code)) return num(s, "CN", "indeks");
  reread_ind_fir(cx);
  // Flag "B" and group "12" give " B12" padded to 10. An empty flag becomes a space, so the group
  // keeps its place in columns 3 and 4.
  const std::string uzup =
      text::pad_right(" " + text::left(text::pad_right(part.flag, 1), 1) + listed.grupa, 10);
  const double ind =
      trade::new_goods_card(cx, {{"kod_prod", Value(part.code)},
                                 {"uzup", Value(uzup)},
                                 {"nazwa", Value(text::left(part.nazwa, 50))},
                                 {"vat", Value(trade::var_num(cx, "glob_vat_a", 23), 0)},
                                 {"jedn_miary", Value("szt.")},
                                 {"dostawca", Value(trade::var_num(cx, "cen_dost"), 0)}});
  trade::set_var(cx, "z_ord", Value(1));
  made = ind != 0;
  return ind;
}

void currency_price(store::Session& s, double ind, const PartCode& part, const Listed& listed,
                    const std::string& waluta) {
  if (!trade::is_open(s, "DEW")) return;
  const Fields price = {
      {"waluta", Value(waluta)}, {"waluta_r", Value(waluta)}, {"cenar", Value(listed.cena, 2)}};
  // Looked for again under DEW's lock: two stations loading one new code
  // must not give its card two currency rows.
  Fields f = {{"indeks", Value(ind, 0)}, {"kod_prod", Value(part.code)}};
  f.insert(f.end(), price.begin(), price.end());
  const trade::Keyed got = trade::find_or_append(s, "DEW", 1, Value(text::str(ind, 8)), f);
  // A row that already has a price is left alone; one with price 0 gets the currency and the list
  // price.
  if (got == trade::Keyed::Found && num(s, "DEW", "cenar") == 0) s.replace("DEW", price);
}

// Answers the unit cost and leaves MG on the goods' record. With stan 4 and stan_wz 100 the cost
// is 25; with stan 0 there is nothing to divide by, so cenaz and then cenad are used. The answer
// is 0 when MG is not open or no row could be had.
double stock_card(store::Session& s, double ind) {
  if (!trade::is_open(s, "MG")) return 0;
  // Under MG's lock, so one index never gets two stock cards.
  if (trade::find_or_append(s, "MG", 1, Value(text::str(ind, 8)), {{"indeks", Value(ind, 0)}}) ==
      trade::Keyed::Failed)
    return 0;
  const double stan = num(s, "MG", "stan");
  if (stan != 0) return num(s, "MG", "stan_wz") / stan;
  if (const double cenaz = num(s, "MG", "cenaz"); cenaz != 0) return cenaz;
  return num(s, "MG", "cenad");
}

}  // namespace

std::string catalogue_code(const std::string& code) {
  return text::pad_right(upper_trim(code), 20);
}

PartGoods goods_of_part(Context& cx, const PartCode& part, PartVariant variant) {
  trade::AreaGuard guard(cx);
  store::Session& s = *cx.session;
  PartGoods out;
  const Listed listed = price_list_row(s, part.code, variant);
  out.cena = listed.cena;
  out.grupa = listed.grupa;
  // Without CN the caller still gets the list price and group, with indeks left at 0.
  if (!trade::is_open(s, "CN")) return out;
  if (find_goods(s, part.code)) {
    out.indeks = num(s, "CN", "indeks");
    out.nazwa = text::rtrim(txt(s, "CN", "nazwa"));
  } else {
    out.indeks = new_card(cx, part, listed, out.made);
    if (out.indeks == 0) return out;
    out.nazwa =
        out.made ? text::rtrim(text::left(part.nazwa, 50)) : text::rtrim(txt(s, "CN", "nazwa"));
  }
  trade::seek_index(s, "CN", out.indeks);
  // The catalogue asks for a DEW row even at price 0, in the cen_waluta currency; a part list does
  // so just for a listed price, in EUR.
  const bool priced = variant == PartVariant::Catalogue || listed.cena != 0;
  if (priced)
    currency_price(s, out.indeks, part, listed,
                   variant == PartVariant::Catalogue
                       ? text::alltrim(trade::var_text(cx, "cen_waluta"))
                       : std::string("EUR"));
  out.cost = stock_card(s, out.indeks);
  return out;
}

}  // namespace qel::service
